// The reference line of the alignment polygon, the V-support values, the
// line angles relative to it and the offsets applied at cardan shafts.

#include "basemodel/CBMath.h"
#include "common/CJXMath.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"

#include <functional>

namespace {

// Appends one (X, Y) pair per direction as two flat entries, so the size of a vector is twice its
// point count: size 0, 2 and 4 mean none, one and two points.
void ReferenceAddPlane(const CBPolygonPlane& plane, Q3ValueVector<double>& side, Q3ValueVector<double>& top)
{
    side.append(plane.GetX(DIRECTION_X));
    side.append(plane.GetY(DIRECTION_X));
    top.append(plane.GetX(DIRECTION_Y));
    top.append(plane.GetY(DIRECTION_Y));
}

// Every fixation plane of every machine line, machine by machine.
void ReferenceForEachFixationPlane(
    const CBPolygon& polygon, const std::function<void(CBPolygonPlane&)>& visit)
{
    // Steps by two because machine lines sit at even indexes with coupling lines between them;
    // UpdateVSupport relies on the same layout.
    for (long i = 0; i < polygon.GetNumberOfLines(); i += 2) {
        const CBPolygonLine* line = polygon.GetLineAt(i);
        // Plane 0 and the last plane are the start and end planes, so only indexes 1 to n-2 are
        // fixations; a line with two planes or fewer contributes nothing.
        for (long j = 1; line && j < line->GetNumberOfPlanes() - 1; ++j)
            if (CBPolygonPlane* plane = line->GetPlaneAt(j))
                visit(*plane);
    }
}

bool ReferenceIsCardan(CBTrainElement* element)
{
    return element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING
        && static_cast<CBCoupling*>(element)->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
}

bool ReferenceFeetZeroed(CBTrainElement* element)
{
    return element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_MACHINE
        && static_cast<CBMachine*>(element)->AreTheLastFeetAfterCardanZeroed();
}

} // namespace

// Gathers the reference points: with a static line, its start and end planes give two points and
// so an exact line; otherwise every fixed fixation is used. If that yields no point or only one,
// every fixation is taken instead, and pointIndex records the last fixed one so the fit is forced
// through it. The V-support values are refreshed last because they derive from the shifted Y
// values.
void CBPolygon::AdjustToFixedFixations(long staticIndex)
{
    Q3ValueVector<double> side;
    Q3ValueVector<double> top;
    long pointIndex = -1;
    if (staticIndex != -1) {
        // The static machine's own line becomes the reference.
        if (const CBPolygonLine* line = GetLineAt(staticIndex)) {
            if (const CBPolygonPlane* plane = line->GetPlaneAt(0))
                ReferenceAddPlane(*plane, side, top);
            if (const CBPolygonPlane* plane = line->GetPlaneAt(line->GetNumberOfPlanes() - 1))
                ReferenceAddPlane(*plane, side, top);
        }
    } else {
        ReferenceForEachFixationPlane(*this, [&](CBPolygonPlane& plane) {
            if (plane.GetFixed())
                ReferenceAddPlane(plane, side, top);
        });
    }
    // A single fixed fixation gives a side size of 2 and lands here; with no fixed fixation
    // pointIndex stays -1 and the fit becomes a plain least-squares fit.
    if (side.size() == 0 || side.size() == 2) {
        // Too few: a fit through all fixations, through a single fixed one.
        side.clear();
        top.clear();
        long number = 0;
        ReferenceForEachFixationPlane(*this, [&](CBPolygonPlane& plane) {
            ReferenceAddPlane(plane, side, top);
            if (plane.GetFixed())
                pointIndex = number;
            ++number;
        });
    }
    // The vectors are empty only when no machine has a fixation; the Y values then stay unchanged,
    // but the V-support is still recalculated.
    if (!side.isEmpty())
        TransformResults(pointIndex, side, top);
    UpdateVSupport();
}

// Picks the fit from the point count: two points give the exact line through them, more points
// give least squares, through point pointIndex when one is given. With two fixations in all and
// one of them fixed, size 4 wins and pointIndex is ignored. Fewer than two points leave every
// plane unchanged.
void CBPolygon::TransformResults(
    long pointIndex, const Q3ValueVector<double>& side, const Q3ValueVector<double>& top)
{
    double sideSlope = 0.0;
    double sideIntercept = 0.0;
    double topSlope = 0.0;
    double topIntercept = 0.0;
    if (side.size() == 0 || side.size() == 2)
        return;
    if (side.size() == 4) {
        CBMath::GetLinePassingTwoPoints(side[0], side[1], side[2], side[3], sideSlope, sideIntercept);
        if (top.size() == 4)
            CBMath::GetLinePassingTwoPoints(top[0], top[1], top[2], top[3], topSlope, topIntercept);
    } else if (pointIndex == -1) {
        CBMath::GetLeastSquares(side, sideSlope, sideIntercept);
        CBMath::GetLeastSquares(top, topSlope, topIntercept);
    } else {
        CBMath::GetLeastSquaresForPoint(side, pointIndex, sideSlope, sideIntercept);
        CBMath::GetLeastSquaresForPoint(top, pointIndex, topSlope, topIntercept);
    }
    // The fitted lines are now subtracted from every plane, so every Y afterwards is a deviation
    // from the reference line.
    RecalculateToReferenceLine(sideSlope, sideIntercept, topSlope, topIntercept);
}

// Shifts each plane's Y by the reference line's value at its X, on every line including coupling
// lines. Slope 0.01, intercept 0.5, X 100 and Y 2.0 give 2.0 - (1.0 + 0.5) = 0.5. It relies on
// each index below the counts returning a non-null line and plane.
void CBPolygon::RecalculateToReferenceLine(
    double sideSlope, double sideIntercept, double topSlope, double topIntercept)
{
    for (long i = 0; i < GetNumberOfLines(); ++i) {
        const CBPolygonLine* line = GetLineAt(i);
        for (long j = 0; j < line->GetNumberOfPlanes(); ++j) {
            CBPolygonPlane* plane = line->GetPlaneAt(j);
            plane->SetY(plane->GetY(DIRECTION_X) - (sideSlope * plane->GetX(DIRECTION_X) + sideIntercept),
                DIRECTION_X);
            plane->SetY(
                plane->GetY(DIRECTION_Y) - (topSlope * plane->GetX(DIRECTION_Y) + topIntercept), DIRECTION_Y);
        }
    }
}

// Sets each machine line's angle per direction to the slope from its first to its last plane;
// first (0, 0.1) and last (500, 0.35) give 0.25 / 500 = 0.0005. Coupling lines are skipped, and a
// zero X span keeps the previous angle.
void CBPolygon::UpdateLineAngles()
{
    for (long i = 0; i < GetNumberOfLines(); ++i) {
        CBPolygonLine* line = GetLineAt(i);
        if (line->GetLineType() != CBPolygonLine::LINE_TYPE_MACHINE)
            continue;
        const CBPolygonPlane* first = line->GetPlaneAt(0);
        const CBPolygonPlane* last = line->GetPlaneAt(line->GetNumberOfPlanes() - 1);
        if (!first || !last)
            continue;
        for (const EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            const double dx = last->GetX(direction) - first->GetX(direction);
            const double dy = last->GetY(direction) - first->GetY(direction);
            if (dx != 0.0)
                line->SetAngle(dy / dx, direction);
        }
    }
}

// Only machine lines with the V-support flag set are touched, using their own front and back
// angles; the start and end planes get no support values.
void CBPolygon::UpdateVSupport()
{
    for (long i = 0; i < GetNumberOfLines(); i += 2) {
        const CBPolygonLine* line = GetLineAt(i);
        if (!line || !line->GetVSupport())
            continue;
        const double sineFront = CJXMath::Sin(line->GetVSupportAngleFront());
        const double cosineFront = CJXMath::Cos(line->GetVSupportAngleFront());
        const double sineBack = CJXMath::Sin(line->GetVSupportAngleBack());
        const double cosineBack = CJXMath::Cos(line->GetVSupportAngleBack());
        for (long j = 1; j < line->GetNumberOfPlanes() - 1; ++j)
            line->GetPlaneAt(j)->FillInVSupport(sineFront, cosineFront, sineBack, cosineBack);
    }
}

// Counts the single-plain couplings behind the static element in the train, or sets -1 when there
// is no static element; with no such coupling behind it the count is 0.
void CBPolygon::CalculateSinglePlanePositions(int staticIndex, SRecalculateData& data)
{
    data.lSinglePlaneAfterStatic = -1;
    if (staticIndex == -1)
        return;
    data.lSinglePlaneAfterStatic = 0;
    for (long i = staticIndex + 1; i < m_Train.GetNumberOfElements(); ++i) {
        CBTrainElement* element = m_Train.GetElementAt(i);
        if (element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING
            && static_cast<CBCoupling*>(element)->GetCouplingType() == CBBaseCoupling::CT_SINGLE_PLAIN)
            ++data.lSinglePlaneAfterStatic;
    }
}

// Walks away from the static element, each walk starting from zero: without one, the train's flip
// decides the direction; at either end one walk covers the whole train; in the middle, two walks
// go outwards on each side.
void CBPolygon::CalculateCardanOffsets(int staticIndex)
{
    m_SideCardanOffsets.clear();
    m_TopCardanOffsets.clear();
    m_CardanOffsetApplied.clear();
    const int count = int(m_Train.GetNumberOfElements());
    if (staticIndex == -1) {
        if (m_Train.IsTrainFlipped())
            CalculateCardanOffsetsDecreasing(count - 1, 0);
        else
            CalculateCardanOffsetsIncreasing(0, count - 1);
    } else if (staticIndex == 0) {
        CalculateCardanOffsetsIncreasing(0, count - 1);
    } else if (staticIndex == count - 1) {
        CalculateCardanOffsetsDecreasing(count - 1, 0);
    } else {
        CalculateCardanOffsetsDecreasing(staticIndex - 1, 0);
        CalculateCardanOffsetsIncreasing(staticIndex + 1, count - 1);
    }
}

// The index is used for train elements and polygon lines alike, and the machine is the neighbour
// beyond the cardan. Its fixation next to the cardan is used, or the far one when its last feet
// after the cardan are zeroed. The stored offset is the step from the previous cardan's value:
// walking upwards from 0, Y 0.3 gives -0.3, and a following cardan with Y 0.5 gives 0.3 - 0.5 =
// -0.2. Both the cardan and the machine are marked as applied.
void CBPolygon::CardanOffsetAt(
    int cardan, int machine, bool increasing, double& previousSide, double& previousTop)
{
    const CBPolygonLine* line = GetLineAt(machine);
    // A machine beyond the cardan needs two fixations to be turned.
    if (!line || line->GetNumberOfPlanes() <= 3)
        return;
    const bool farFixation = ReferenceFeetZeroed(m_Train.GetElementAt(machine));
    const long nearIndex = increasing ? 1 : line->GetNumberOfPlanes() - 2;
    const long farIndex = increasing ? line->GetNumberOfPlanes() - 2 : 1;
    const CBPolygonPlane* plane = line->GetPlaneAt(farFixation ? farIndex : nearIndex);
    if (!plane)
        return;
    const double side = plane->GetY(DIRECTION_X);
    const double top = plane->GetY(DIRECTION_Y);
    m_SideCardanOffsets[cardan] = increasing ? previousSide - side : side - previousSide;
    m_TopCardanOffsets[cardan] = increasing ? previousTop - top : top - previousTop;
    m_CardanOffsetApplied[cardan] = 1;
    m_CardanOffsetApplied[machine] = 1;
    previousSide = side;
    previousTop = top;
}

// previousSide and previousTop carry each machine's value to the next cardan of the same walk.
void CBPolygon::CalculateCardanOffsetsIncreasing(int first, int last)
{
    double previousSide = 0.0;
    double previousTop = 0.0;
    for (int i = first; i <= last; ++i)
        if (ReferenceIsCardan(m_Train.GetElementAt(i)))
            CardanOffsetAt(i, i + 1, true, previousSide, previousTop);
}

void CBPolygon::CalculateCardanOffsetsDecreasing(int first, int last)
{
    double previousSide = 0.0;
    double previousTop = 0.0;
    for (int i = first; i >= last; --i)
        if (ReferenceIsCardan(m_Train.GetElementAt(i)))
            CardanOffsetAt(i, i - 1, false, previousSide, previousTop);
}

// Indexes never stored default to 0 and so count as not applied.
bool CBPolygon::IsCardanOffsetApplied(int index) const
{
    return m_CardanOffsetApplied.value(index, 0) == 1;
}
