/*
 * Builds the alignment polygon of a train as one CBPolygonLine per train element, with line index
 * matching element position. GeneratePolygon first runs CheckLine over every element to count
 * cardans, single-plane couplings, fixed fixations and the static machine, then picks the
 * reference machine. RecalculateAllLines then walks the elements in order with one
 * SRecalculateData: each coupling stores its result in the record, and the next machine line
 * starts from the previous machine's end shifted by that result. If any step fails, the lines are
 * cleared and false is returned; otherwise lines are reused by the next generation.
 */
#include "shaftmodel/train/CBPolygon.h"

#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <new>

namespace {

// Sentinel for an unset value, compared against lengths and angles before they are used.
const double kPolygonU = CJXUnit::UNDEFINED_VALUE;

} // namespace

CBPolygon::CBPolygon(CBTrain& train)
    : QObject(nullptr)
    , m_Train(train)
{
    // The list owns its lines, so clear and remove also delete them.
    m_Lines.setAutoDelete(true);
    Init();
}

CBPolygon::~CBPolygon()
{
    ClearAllLines();
}

CBPolygonLine* CBPolygon::GetLineAt(long index) const
{
    // Negative or too large indices give null instead of reaching into the list.
    if (index < 0 || index >= GetNumberOfLines())
        return nullptr;
    return m_Lines[uint(index)];
}

CBPolygonLine* CBPolygon::AddPolygonLine(bool atEnd)
{
    // With nothrow a failed allocation yields null instead of an exception, so callers must check
    // the result.
    auto* line = new (std::nothrow) CBPolygonLine();
    if (!line) {
        SetError(KIND_CHECK, MSG_NO_LINE, QStringLiteral("AddPolygonLine"), QString());
        return nullptr;
    }
    // Inserting at the front shifts the index of every existing line by one.
    if (atEnd)
        m_Lines.append(line);
    else
        m_Lines.insert(0, line);
    return line;
}

void CBPolygon::ClearAllLines()
{
    m_Lines.clear();
}

void CBPolygon::ClearLines(long first)
{
    // Removes from the back so the remaining indices stay valid. For example, five lines and first
    // 3 removes index 4 then 3, leaving 0 to 2; a first at or beyond the count removes nothing.
    if (first < 0)
        first = 0;
    for (long i = GetNumberOfLines() - 1; i >= first; --i)
        m_Lines.remove(uint(i));
}

bool CBPolygon::InitRecalculateData(SRecalculateData& data, EResultType type)
{
    // Resets every field so a pass starts at the origin with no accumulated angle. The short flex
    // coupling type with a zero result makes the first machine start exactly at the origin. Always
    // returns true.
    data.sideEnd(0.0, 0.0);
    data.topEnd(0.0, 0.0);
    data.sideResult = { 0.0, 0.0 };
    data.topResult = { 0.0, 0.0 };
    data.dSideAngle = 0.0;
    data.dTopAngle = 0.0;
    data.lCouplingType = CBBaseCoupling::CT_SHORT_FLEX;
    data.dCouplingLength = 0.0;
    data.lStaticMachineIndex = -1;
    data.lCardanCount = 0;
    data.bCardanPass = false;
    data.dSideCardanOffset = 0.0;
    data.dTopCardanOffset = 0.0;
    data.lFixedCount = 0;
    data.lMachinesWithFixed = 0;
    data.lMachinesWithSeveralFixed = 0;
    data.lLastMachineWithSeveralFixed = -1;
    data.lSinglePlaneCount = 0;
    data.lSinglePlaneAfterStatic = -1;
    data.eResultType = type;
    return true;
}

bool CBPolygon::GeneratePolygon(EResultType type)
{
    // Lines beyond the element count are dropped. Existing lines are overwritten in place, and
    // missing ones are appended by RecalculateLine.
    const long count = m_Train.GetNumberOfElements();
    m_SideCardanOffsets.clear();
    m_TopCardanOffsets.clear();
    m_CardanOffsetApplied.clear();
    if (GetNumberOfLines() > count)
        ClearLines(count);
    SRecalculateData data;
    InitRecalculateData(data, type);
    // This pass only counts; it touches the lines only when an element is missing, and then clears
    // them all.
    for (long i = 0; i < count; ++i)
        if (!CheckLine(i, data))
            return false;

    // Without a static machine, the one machine with several fixed
    // fixations (and none fixed elsewhere) serves as one.
    long staticIndex = data.lStaticMachineIndex;
    // For example, with no static machine and only one machine holding fixed fixations, two of
    // them fixed, that machine becomes the reference. If two machines hold fixed fixations, no
    // reference is chosen.
    if (staticIndex == -1 && data.lMachinesWithSeveralFixed == 1 && data.lMachinesWithFixed == 1
        && data.lFixedCount > 1)
        staticIndex = data.lLastMachineWithSeveralFixed;
    m_lStaticMachineIndex = staticIndex;
    m_lNumberOfFixedFeet = data.lFixedCount;
    // Cardan offsets are only computed when there is a reference machine to measure them from.
    m_bCardanOffsetInUse = data.lCardanCount > 0 && staticIndex != -1;

    if (!RecalculateAllLines(type, data))
        return false;
    AdjustToFixedFixations(staticIndex);

    m_bSinglePlaneOnOneSide = false;
    if (staticIndex != -1) {
        CalculateSinglePlanePositions(int(staticIndex), data);
        // The flag is set only when the count of single-plane couplings after the static machine
        // is zero or all of them; the initial -1 leaves it false.
        if (data.lSinglePlaneCount > 0
            && (data.lSinglePlaneAfterStatic == 0 || data.lSinglePlaneAfterStatic == data.lSinglePlaneCount))
            m_bSinglePlaneOnOneSide = true;
    }

    if (m_bCardanOffsetInUse) {
        // A second pass from a fresh record applies the cardan offsets.
        CalculateCardanOffsets(int(staticIndex));
        InitRecalculateData(data, type);
        data.bCardanPass = true;
        if (!RecalculateAllLines(type, data))
            return false;
        AdjustToFixedFixations(staticIndex);
    }
    // Runs once, after the last pass, so the angles reflect the final positions.
    UpdateLineAngles();
    return true;
}

bool CBPolygon::RecalculateAllLines(EResultType type, SRecalculateData& data)
{
    const long count = m_Train.GetNumberOfElements();
    // Stops at the first failing element; RecalculateLine has already cleared the lines by then.
    for (long i = 0; i < count; ++i)
        if (!RecalculateLine(type, i, data))
            return false;
    return true;
}

void CBPolygon::CountFixedFixations(CBMachine& machine, long position, SRecalculateData& data)
{
    long fixed = 0;
    for (long j = 0; j < machine.GetNumberOfFixations(); ++j) {
        const CBFixation* fixation = machine.GetFixationAt(j);
        if (fixation && fixation->GetFixed())
            ++fixed;
    }
    // Across the train, counts every fixed fixation and every machine holding one. Only a machine
    // with at least two fixed fixations is remembered, and a later one overwrites an earlier one.
    data.lFixedCount += fixed;
    if (fixed > 0)
        ++data.lMachinesWithFixed;
    if (fixed > 1) {
        ++data.lMachinesWithSeveralFixed;
        data.lLastMachineWithSeveralFixed = position;
    }
}

bool CBPolygon::CheckLine(long index, SRecalculateData& data)
{
    // A negative index is treated as the first element; an index past the end has nothing to check
    // and counts as success.
    const long position = index < 0 ? 0 : index;
    if (position >= m_Train.GetNumberOfElements())
        return true;
    CBTrainElement* element = m_Train.GetElementAt(position);
    if (!element) {
        ClearAllLines();
        SetError(KIND_BAD_ARGUMENT, MSG_NO_ELEMENT, QStringLiteral("CheckLine"), QString());
        return false;
    }
    if (element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING) {
        // The cast relies on the element type; couplings are only counted here.
        const auto type = static_cast<CBCoupling*>(element)->GetCouplingType();
        if (type == CBBaseCoupling::CT_CARDAN)
            ++data.lCardanCount;
        else if (type == CBBaseCoupling::CT_SINGLE_PLAIN)
            ++data.lSinglePlaneCount;
        return true;
    }
    auto* machine = static_cast<CBMachine*>(element);
    // A later static machine overwrites an earlier one, so the last one wins.
    if (machine->IsStatic())
        data.lStaticMachineIndex = index;
    CountFixedFixations(*machine, position, data);
    return true;
}

bool CBPolygon::RecalculateLine(EResultType type, long index, SRecalculateData& data)
{
    const long position = index < 0 ? 0 : index;
    const long count = m_Train.GetNumberOfElements();
    if (position >= count)
        return true;
    CBTrainElement* element = m_Train.GetElementAt(position);
    if (!element) {
        ClearAllLines();
        SetError(KIND_BAD_ARGUMENT, MSG_NO_ELEMENT, QStringLiteral("RecalculateLine"), QString());
        return false;
    }
    // Lines are visited in element order, so an appended line lands at this position.
    CBPolygonLine* line = GetLineAt(position);
    if (!line)
        line = AddPolygonLine(true);
    if (!line) {
        ClearAllLines();
        return false;
    }

    if (element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING) {
        auto* coupling = static_cast<CBCoupling*>(element);
        // The coupling's results stay in the record; they decide where the next machine line
        // starts and how it is tilted. The coupling line itself gets no planes.
        if (!coupling->GetResult(type, data.sideResult, data.topResult)) {
            ClearAllLines();
            return false;
        }
        line->SetLineLength(coupling->GetTotalLength());
        data.dCouplingLength = line->GetLineLength();
        line->SetLineType(CBPolygonLine::LINE_TYPE_COUPLING);
        line->SetResult(data.sideResult, data.topResult);
        data.lCouplingType = coupling->GetCouplingType();
        // In the cardan pass the offsets are read by element position; QMap's operator[] reads 0.0
        // for a position without an entry and inserts it.
        if (data.lCouplingType == CBBaseCoupling::CT_CARDAN && data.bCardanPass) {
            data.dSideCardanOffset = m_SideCardanOffsets[int(position)];
            data.dTopCardanOffset = m_TopCardanOffsets[int(position)];
        }
        return true;
    }

    auto* machine = static_cast<CBMachine*>(element);
    const bool vSupport = machine->GetVSupport();
    double front = 0.0;
    double back = 0.0;
    if (vSupport) {
        const double frontDegrees = machine->GetVSupportAngleFront().GetValue();
        const double backDegrees = machine->GetVSupportAngleBack().GetValue();
        // V-support angles arrive in degrees and are converted to radians; an unset angle becomes
        // 0.
        front = frontDegrees != kPolygonU ? CJXUnit::Degree2Rad(frontDegrees) : 0.0;
        back = backDegrees != kPolygonU ? CJXUnit::Degree2Rad(backDegrees) : 0.0;
    }
    if (machine->IsStatic())
        data.lStaticMachineIndex = index;
    line->SetLineType(CBPolygonLine::LINE_TYPE_MACHINE);
    // The start still follows the angles of the machines before.
    const CBBasePoint sideStart = CalculatePlane(data, DIRECTION_X);
    const CBBasePoint topStart = CalculatePlane(data, DIRECTION_Y);
    const bool first = position == 0;
    const bool last = position == count - 1;
    line->SetLineLength(GetMachineLineLength(*machine, first, last, index));
    // The machine's angle is the negated sum of all coupling angles before it. For example,
    // coupling angles 0.001 and then 0.002 tilt the third machine line by -0.003; the first
    // machine has 0, since the record starts with zero results.
    data.dSideAngle += data.sideResult.angle;
    data.dTopAngle += data.topResult.angle;
    line->SetAngle(-data.dSideAngle, DIRECTION_X);
    line->SetAngle(-data.dTopAngle, DIRECTION_Y);
    // The line writes its end points back into the record, and the next machine line starts from
    // there.
    if (!line->GeneratePlanes(*machine, sideStart, topStart, first, last, data.sideEnd, data.topEnd, vSupport,
            front, back, false)) {
        ClearAllLines();
        return false;
    }
    // Counts into the same record that CheckLine already filled, so the totals include both
    // passes.
    CountFixedFixations(*machine, position, data);
    return true;
}

CBBasePoint CBPolygon::CalculatePlane(SRecalculateData& data, EDirection direction)
{
    CBBasePoint point = direction == DIRECTION_X ? data.sideEnd : data.topEnd;
    // An unset coupling length is written back as 0 so that it adds no distance.
    if (data.dCouplingLength == kPolygonU)
        data.dCouplingLength = 0.0;
    const double length = data.dCouplingLength;
    const SCouplingResult& result = direction == DIRECTION_X ? data.sideResult : data.topResult;
    const double accumulated = direction == DIRECTION_X ? data.dSideAngle : data.dTopAngle;
    switch (data.lCouplingType) {
    // A single-plane coupling leaves the start at the previous end.
    case CBBaseCoupling::CT_SINGLE_PLAIN:
        break;
    // A cardan advances by its length; its offset is added only in the second pass, from the
    // values CalculateCardanOffsets stored.
    case CBBaseCoupling::CT_CARDAN:
        point.SetX(point.GetX() + length);
        if (data.bCardanPass)
            point.SetY(
                point.GetY() + (direction == DIRECTION_X ? data.dSideCardanOffset : data.dTopCardanOffset));
        break;
    case CBBaseCoupling::CT_SPACER:
        // The offset of a spacer is the one at its middle.
        point.SetX(point.GetX() + length);
        // For example, offset 0.2, length 100, angle 0.001 and no accumulated angle give a rise of
        // 0.2 - 0.05 = 0.15. The accumulated angle used is the one before this coupling's angle is
        // added.
        point.SetY(point.GetY() + result.offset - 0.5 * length * result.angle - length * accumulated);
        break;
    default:
        // Any other coupling moves only in Y, by its offset, and adds no length.
        point.SetY(point.GetY() + result.offset);
        break;
    }
    return point;
}

double CBPolygon::GetMachineLineLength(CBMachine& machine, bool first, bool last, long)
{
    double length = machine.GetTotalLength();
    bool noFixations = machine.GetNumberOfFixations() == 0;
    // A static machine always gets the fixed length, whatever its own length.
    if (machine.IsStatic())
        return CBPolygonLine::MACHINE_LENGTH;
    // An unknown length stays unknown, so that no plane is placed by it.
    if (last) {
        // Clearing noFixations lets a machine that is both last and first with no fixations still
        // gain the end distance: 1000 + 100 = 1100. A machine with fixations and length 500 at
        // both ends gets 700.
        if (noFixations) {
            length = CBPolygonLine::MACHINE_LENGTH;
            noFixations = false;
        } else if (length != kPolygonU) {
            length += CBPolygonLine::FIRST_LAST_PLANE_DISTANCE;
        }
    }
    if (first) {
        if (noFixations)
            length = CBPolygonLine::MACHINE_LENGTH;
        else if (length != kPolygonU)
            length += CBPolygonLine::FIRST_LAST_PLANE_DISTANCE;
    }
    return length;
}

CBPolygonLine::SMaxMinValues CBPolygon::GetMaxMinXYValues(long first, long last) const
{
    // The bounds start at extreme values so the first plane replaces them; with no planes they are
    // returned unchanged.
    CBPolygonLine::SMaxMinValues values { -1e10, 1e10, -1e10, 1e10, -1e10, 1e10, -1e10, 1e10 };
    if (first == ALL_LINES && last == ALL_LINES) {
        for (long i = 0; i < GetNumberOfLines(); ++i)
            GetLineAt(i)->GetMaxMinXYValues(values);
        return values;
    }
    for (long i = first; i <= last; ++i)
        if (const CBPolygonLine* line = GetLineAt(i))
            line->GetMaxMinXYValues(values);
    return values;
}

bool CBPolygon::GetLastPlainCoordinates(CBPolygonLine* line, CBBasePoint& side, CBBasePoint& top)
{
    side(0.0, 0.0);
    top(0.0, 0.0);
    // A null line or a line without planes fails. The lines are cleared, which may delete the line
    // passed in, and both points are left at zero.
    const CBPolygonPlane* plane = line ? line->GetPlaneAt(line->GetNumberOfPlanes() - 1) : nullptr;
    if (!plane) {
        ClearAllLines();
        SetError(KIND_BAD_ARGUMENT, MSG_NO_ELEMENT, QStringLiteral("GetLastPlainCoordinates"), QString());
        return false;
    }
    side(plane->GetX(DIRECTION_X), plane->GetY(DIRECTION_X));
    top(plane->GetX(DIRECTION_Y), plane->GetY(DIRECTION_Y));
    return true;
}

void CBPolygon::PolygonOutput() const
{
    // Prints every line in order, each with its planes.
    for (long i = 0; i < GetNumberOfLines(); ++i)
        GetLineAt(i)->PolygonLineOutput();
}
