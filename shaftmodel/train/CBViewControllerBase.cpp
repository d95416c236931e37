/*
 * Builds and maintains the rotated view of a train. CreateRotatedTrain copies a train, flips it
 * and hands it to ReinitializeMeasurements, which replaces each mirrored coupling's measurements
 * with one manual measurement made from the source coupling's measured result.
 * FlipResultBasedOnCpgFormat supplies the sign and order rules that turn a result pair into how it
 * reads from the other side. ConvertMoveViewMode swaps left and right move directions while the
 * view-rotated flag is set.
 */
#include "shaftmodel/train/CBViewControllerBase.h"

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QString>

#include <memory>
#include <new>

namespace {

// A negated undefined value stays undefined.
double ViewControllerNegated(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE ? value : -value;
}

bool ViewControllerDefined(double value)
{
    return value != CJXUnit::UNDEFINED_VALUE;
}

} // namespace

CBViewControllerBase::CBViewControllerBase()
{
    Init();
}

CBViewControllerBase::~CBViewControllerBase() = default;

void CBViewControllerBase::Init()
{
    m_bViewRotated = false;
}

void CBViewControllerBase::SetViewRotated(bool rotated)
{
    m_bViewRotated = rotated;
}

CBTrain* CBViewControllerBase::CreateRotatedTrain(CBTrain* train)
{
    if (!train)
        return nullptr;
    // The nothrow allocation turns a failed allocation into a null return instead of an exception.
    CBTrain* rotated = new (std::nothrow) CBTrain(train, nullptr, nullptr, false);
    if (!rotated)
        return nullptr;
    // The copy is flipped before results are carried over, because the mirror index used there
    // assumes reversed element order.
    rotated->FlipTrain();
    ReinitializeMeasurements(train, rotated);
    return rotated;
}

void CBViewControllerBase::ReinitializeMeasurements(CBTrain* source, CBTrain* rotated)
{
    if (!source || !rotated)
        return;
    const long rotatedCount = rotated->GetNumberOfElements();
    // Only odd positions are visited, and only those holding a coupling with available measured
    // results are carried over. Example: with 5 elements, source positions 1 and 3 pair with
    // rotated positions 3 and 1.
    for (long i = 1; i < source->GetNumberOfElements(); i += 2) {
        CBTrainElement* element = source->GetElementAt(i);
        CBTrainElement* mirror = rotated->GetElementAt(rotatedCount - i - 1);
        if (!element || !mirror || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_COUPLING)
            continue;
        auto* e = qobject_cast<CBCoupling*>(element);
        auto* r = qobject_cast<CBCoupling*>(mirror);
        if (!e || !r || !e->AreResultsAvailable())
            continue;
        SCouplingResult horizontal;
        SCouplingResult vertical;
        if (!e->GetMeasuredResult(horizontal, vertical, -1))
            continue;

        // A spacer carries its result over as the two offsets.
        const CBBaseCoupling::ECouplingFormat sourceFormat = e->GetCouplingFormat();
        const CBBaseCoupling::ECouplingFormat mirrorFormat = r->GetCouplingFormat();
        const bool spacer = e->GetCouplingType() == CBBaseCoupling::CT_SPACER;
        // The formats are switched on both couplings for the read and restored at the end of the
        // pass, whether or not the carry-over succeeded.
        if (spacer) {
            e->SetCouplingFormat(CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
            r->SetCouplingFormat(CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
        }

        double values[2][2] = { { CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE },
            { CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE } };
        // Both directions are always read, but ok ends false if either one fails, and the values
        // are then left unused.
        bool ok = true;
        for (int direction = 0; direction < 2; ++direction) {
            QString firstText;
            QString secondText;
            ok = e->GetResultInCurrentUnits(EDirection(direction), firstText, secondText,
                     values[direction][0], values[direction][1], RESULT_MEASURED)
                && ok;
        }
        // Each pair is formatted in place, serving as both input and output.
        for (auto& pair : values)
            e->FormatResultUnitValues(pair[0], pair[1], pair[0], pair[1]);

        if (ok) {
            std::unique_ptr<CBManualMeasurement> measurement(
                new (std::nothrow) CBManualMeasurement(static_cast<CBObject*>(nullptr), nullptr));
            std::unique_ptr<CBBaseCoupling> valueSet(new (std::nothrow) CBBaseCoupling);
            if (measurement && valueSet) {
                *valueSet = *static_cast<CBBaseCoupling*>(r);
                // For a spacer the source's format at this point is the offset pair, which is why
                // the flip reads it here rather than using sourceFormat.
                const CBBaseCoupling::ECouplingFormat format = e->GetCouplingFormat();
                for (int direction = 0; direction < 2; ++direction)
                    FlipResultBasedOnCpgFormat(
                        format, EDirection(direction), values[direction][0], values[direction][1]);
                measurement->SetValuesInCurrentUnits(values[1][0], values[1][1], DIRECTION_Y, *valueSet);
                measurement->SetValuesInCurrentUnits(values[0][0], values[0][1], DIRECTION_X, *valueSet);
                measurement->SetUsedToAverage(true);
                measurement->SetTime();
                // The mirror keeps only this one measurement, marked for averaging and
                // time-stamped.
                r->RemoveAllMeasurements();
                r->AddMeasurement(*measurement, false);
            }
        }

        if (spacer) {
            e->SetCouplingFormat(sourceFormat);
            r->SetCouplingFormat(mirrorFormat);
        }
    }
}

bool CBViewControllerBase::FlipResultBasedOnCpgFormat(
    CBBaseCoupling::ECouplingFormat format, EDirection direction, double& first, double& second)
{
    // Any other direction is returned unchanged.
    if (direction != DIRECTION_X && direction != DIRECTION_Y)
        return true;
    const bool horizontal = direction == DIRECTION_X;
    switch (format) {
    // For an angle format only the horizontal angle changes sign.
    case CBBaseCoupling::CF_ANGLE:
        if (horizontal)
            first = ViewControllerNegated(first);
        break;
    case CBBaseCoupling::CF_GAP:
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        // Example: horizontal (0.2, 0.5) becomes (-0.2, 0.5) and vertical (0.2, 0.5) becomes (0.2,
        // -0.5); undefined values stay undefined.
        if (horizontal)
            first = ViewControllerNegated(first);
        else
            second = ViewControllerNegated(second);
        break;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT: {
        // Each value is written only from a defined one.
        const double oldFirst = first;
        const double oldSecond = second;
        // The two offsets swap sides, and vertical ones also change sign: horizontal (0.2, 0.5)
        // becomes (0.5, 0.2), and vertical (0.2, 0.5) becomes (-0.5, -0.2).
        if (ViewControllerDefined(oldSecond))
            first = horizontal ? oldSecond : -oldSecond;
        if (ViewControllerDefined(oldFirst))
            second = horizontal ? oldFirst : -oldFirst;
        break;
    }
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT: {
        const double oldFirst = first;
        // Left and right swap, and horizontal values also change sign: horizontal (0.2, 0.5)
        // becomes (-0.5, -0.2), and vertical becomes (0.5, 0.2).
        first = horizontal ? ViewControllerNegated(second) : second;
        second = horizontal ? ViewControllerNegated(oldFirst) : oldFirst;
        break;
    }
    default:
        break;
    }
    return true;
}

CBMoveMeasurement::EMoveDirections CBViewControllerBase::ConvertMoveViewMode(
    CBMoveMeasurement::EMoveDirections mode) const
{
    // Without rotation every mode passes through; with it, only the four left and right modes swap
    // and all others stay the same.
    if (!m_bViewRotated)
        return mode;
    switch (mode) {
    case CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC:
        return CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC;
    case CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC:
        return CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC;
    case CBMoveMeasurement::MOVE_LEFT_STATIC_FREE:
        return CBMoveMeasurement::MOVE_RIGHT_STATIC_FREE;
    case CBMoveMeasurement::MOVE_RIGHT_STATIC_FREE:
        return CBMoveMeasurement::MOVE_LEFT_STATIC_FREE;
    default:
        return mode;
    }
}
