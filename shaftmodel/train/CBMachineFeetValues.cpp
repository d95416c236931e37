// The values of a machine's end fixations at its couplings, its axial
// geometry and the pivoting of simulator values.

#include "basemodel/SCouplingResult.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <cmath>

namespace {

// Marker for an unknown value; each calculation below compares against it and treats a match as
// not known.
const double kFeetValuesU = CJXUnit::UNDEFINED_VALUE;

// Adds value only when it is defined, so an unknown thermal growth or simulator value contributes
// nothing and the sum keeps what it had.
void FeetValuesAdd(double& sum, double value)
{
    if (value != kFeetValuesU)
        sum += value;
}

} // namespace

void CBMachine::LocateInTrain(bool& first, bool& last, CBTrainElement** next) const
{
    first = false;
    last = false;
    if (next)
        *next = nullptr;
    CBTrain* train = GetTrain();
    if (!train)
        return;
    const long position = train->GetPosition(this);
    const long count = train->GetNumberOfElements();
    first = position == 0;
    // A machine alone in its train is both first and last, and next is looked up only when the
    // machine was found and is not last.
    last = position == count - 1;
    if (next && position >= 0 && !last)
        *next = train->GetElementAt(position + 1);
}

long CBMachine::CalculateFeetValues(
    EResultType type, double& firstX, double& firstY, double& lastX, double& lastY)
{
    // All four outputs start at zero, so a machine without fixations, or the last values of a
    // single fixation, come back as zero rather than undefined.
    firstX = firstY = lastX = lastY = 0.0;
    const long count = GetNumberOfFixations();
    CBFixation* first = GetFixationAt(0);
    if (!first)
        return count;
    bool growth = GetThermalGrowth();
    bool simulator = false;
    // Plain simulation types use simulator values only. The target-with-simulation types add
    // simulator values on top of thermal growth when that option is on. Every other type uses
    // thermal growth alone. E.g. growth on, RESULT_TARGET_WITH_SIMULATION, first X growth 0.1 and
    // simulator 0.05 give firstX 0.15.
    switch (type) {
    case RESULT_SIMULATION:
    case RESULT_MEASURED_WITH_SIMULATION:
        growth = false;
        simulator = true;
        break;
    case RESULT_TARGET_WITH_SIMULATION:
    case RESULT_MEASURED_TO_TARGET_WITH_SIMULATION:
        simulator = true;
        break;
    default:
        break;
    }
    CBFixation* last = count > 1 ? GetFixationAt(count - 1) : nullptr;
    if (growth) {
        FeetValuesAdd(firstX, first->GetXThermalGrowth().GetValue());
        FeetValuesAdd(firstY, first->GetYThermalGrowth().GetValue());
        if (last) {
            FeetValuesAdd(lastX, last->GetXThermalGrowth().GetValue());
            FeetValuesAdd(lastY, last->GetYThermalGrowth().GetValue());
        }
    }
    if (simulator) {
        FeetValuesAdd(firstX, first->GetSimulatorValue(DIRECTION_X));
        FeetValuesAdd(firstY, first->GetSimulatorValue(DIRECTION_Y));
        if (last) {
            FeetValuesAdd(lastX, last->GetSimulatorValue(DIRECTION_X));
            FeetValuesAdd(lastY, last->GetSimulatorValue(DIRECTION_Y));
        }
    }
    return count;
}

void CBMachine::FixationsToCouplingResult(
    bool rightOfCoupling, SCouplingResult& first, SCouplingResult& second, EResultType type)
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    const long count = CalculateFeetValues(type, a, b, c, d);
    first = { 0.0, 0.0 };
    second = { 0.0, 0.0 };
    if (count <= 0)
        return;
    // sign is +1 when the coupling lies on the machine's left and -1 when it lies on its right;
    // only pure offsets use it, while the sloped case writes its signs out.
    const double sign = rightOfCoupling ? 1.0 : -1.0;
    // A single fixation gives only an offset per direction; the angles stay zero.
    if (count == 1) {
        first.offset = sign * a;
        second.offset = sign * b;
        return;
    }
    CBFixation* last = GetFixationAt(count - 1);
    if (!last)
        return;
    const double left = GetDistanceToLeftReference().GetValue();
    const double length = last->GetReferenceDistance().GetValue();
    const double right = GetDistanceToRightReference().GetValue();
    bool isFirst = false;
    bool isLast = false;
    // Zeros are returned when the requested side has no coupling (the first machine asked for its
    // left, the last for its right), when the span is unknown or zero, or when a needed reference
    // distance is unknown.
    LocateInTrain(isFirst, isLast, nullptr);
    // A machine inside a train needs both distances, whichever side is asked.
    if ((rightOfCoupling && isFirst) || (!rightOfCoupling && isLast) || (left == kFeetValuesU && !isFirst)
        || length == kFeetValuesU || length == 0.0 || (right == kFeetValuesU && !isLast))
        return;
    // u and v are the first and last values in one direction, placed at left and left+length from
    // the coupling, and the line through them is carried to the coupling. E.g. u 0.1, v 0.3,
    // length 200, left 100: slope 0.001, angle -0.001, offset 0.3 - 300*0.001 = 0.
    const auto line = [&](double u, double v, SCouplingResult& result) {
        if (u == kFeetValuesU || v == kFeetValuesU)
            return;
        if (u == v) {
            result.offset = sign * u;
            return;
        }
        // A difference of at least the span length is not turned into a slope; that result stays
        // zero.
        if (std::fabs(v - u) >= length)
            return;
        const double slope = (v - u) / length;
        if (rightOfCoupling) {
            result.angle = -slope;
            result.offset = v - (left + length) * slope;
        } else {
            result.angle = slope;
            // Left of the coupling, the line is carried past the last fixation by the right
            // distance and then negated.
            result.offset = -(u + (length + right) * slope);
        }
    };
    line(a, c, first);
    line(b, d, second);
}

// Repeats the tests of FixationsToCouplingResult without the train position. Only a single
// fixation returns true; with more fixations the answer lies in the flags and the call returns
// false.
bool CBMachine::CheckFixationsToCouplingResult(
    bool& distanceKnown, bool& firstUsable, bool& secondUsable, EResultType type)
{
    distanceKnown = false;
    firstUsable = false;
    secondUsable = false;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    const long count = CalculateFeetValues(type, a, b, c, d);
    if (count <= 0)
        return false;
    if (count == 1) {
        firstUsable = true;
        secondUsable = true;
        return true;
    }
    CBFixation* last = GetFixationAt(count - 1);
    if (!last)
        return false;
    const double length = last->GetReferenceDistance().GetValue();
    if (length == kFeetValuesU)
        return false;
    distanceKnown = true;
    for (double value : { a, b, c, d })
        if (value == kFeetValuesU)
            return false;
    // Same test as the line helper: the ends are equal, or they differ by less than the span.
    firstUsable = a == c || length > std::fabs(c - a);
    secondUsable = b == d || length > std::fabs(d - b);
    return false;
}

double CBMachine::GetFixationDistance(long index, bool withinMachine)
{
    CBFixation* fixation = GetFixationAt(index);
    if (!GetTrain() || !fixation)
        return kFeetValuesU;
    // The first fixation is the origin, so its own reference distance is never read. E.g. left 150
    // and reference 400 give 550 when the machine is not first.
    const double distance = index == 0 ? 0.0 : fixation->GetReferenceDistance().GetValue();
    bool isFirst = false;
    bool isLast = false;
    LocateInTrain(isFirst, isLast, nullptr);
    if (withinMachine || isFirst)
        return distance;
    const double left = GetDistanceToLeftReference().GetValue();
    if (left == kFeetValuesU || distance == kFeetValuesU)
        return kFeetValuesU;
    return left + distance;
}

// In a train, the length adds the left distance unless the machine is first and the right distance
// unless it is last, subtracts a following coupling's total length, and adds the last reference
// distance when there are two or more fixations. E.g. 100 + 120 - 50 + 400 = 570. Any unknown part
// makes the whole length unknown.
double CBMachine::GetTotalLength()
{
    const CBValue& left = GetDistanceToLeftReference();
    const CBValue& right = GetDistanceToRightReference();
    bool isFirst = false;
    bool isLast = false;
    CBTrainElement* next = nullptr;
    LocateInTrain(isFirst, isLast, &next);
    // The coupling behind the machine brings a length of its own.
    const bool nextIsCoupling = next && next->GetElementType() == ELEMENT_TYPE_COUPLING;
    const long count = GetNumberOfFixations();
    // Without fixations only the left distance counts, less a following coupling; an undefined
    // left distance is returned unchanged.
    if (count == 0) {
        double length = left.GetValue();
        if (GetTrain() && left.GetValue() != kFeetValuesU && !isLast && nextIsCoupling) {
            const double coupling = next->GetTotalLength();
            if (coupling == kFeetValuesU)
                return kFeetValuesU;
            length -= coupling;
        }
        return length;
    }
    CBFixation* last = GetFixationAt(count - 1);
    if (!GetTrain())
        return last ? last->GetReferenceDistance().GetValue() : kFeetValuesU;
    double length = 0.0;
    if (!isFirst) {
        if (!left.IsDefined())
            return kFeetValuesU;
        length += left.GetValue();
    }
    if (!isLast) {
        if (!right.IsDefined())
            return kFeetValuesU;
        length += right.GetValue();
        if (nextIsCoupling) {
            const double coupling = next->GetTotalLength();
            if (coupling == kFeetValuesU)
                return kFeetValuesU;
            length -= coupling;
        }
    }
    if (count > 1) {
        if (!last || !last->GetReferenceDistance().IsDefined())
            return kFeetValuesU;
        length += last->GetReferenceDistance().GetValue();
    }
    return length;
}

// Turns the machine about a pivot by scaling given's value by the ratio of the distances from the
// pivot. E.g. pivot on the left at 100, span 400, given first with 0.2: 0.2 * 500 / 100 = 1.0 for
// the last fixation.
void CBMachine::SetSimulatorValueChangeOnPivotPoint(
    CBFixation* toSet, CBFixation* given, bool pivotOnLeft, EDirection direction)
{
    const long count = GetNumberOfFixations();
    if (!toSet || !given || count < 2)
        return;
    CBFixation* first = GetFixationAt(0);
    CBFixation* last = GetFixationAt(count - 1);
    bool givenIsFirst = false;
    // Only the two end fixations, in either order, are accepted; anything else leaves toSet
    // untouched.
    if (given == first && toSet == last)
        givenIsFirst = true;
    else if (!(given == last && toSet == first))
        return;
    const double value = given->GetSimulatorValue(direction);
    const double length = last->GetReferenceDistance().GetValue();
    const double pivot
        = pivotOnLeft ? GetDistanceToLeftReference().GetValue() : GetDistanceToRightReference().GetValue();
    if (value == kFeetValuesU || length == kFeetValuesU || length == 0.0 || pivot == kFeetValuesU
        || pivot == 0.0)
        return;
    // From the pivot to the far end over from the pivot to the near end.
    const double numerator = givenIsFirst == pivotOnLeft ? pivot + length : pivot;
    const double denominator = givenIsFirst == pivotOnLeft ? pivot : pivot + length;
    if (denominator == 0.0)
        return;
    const double result = value * numerator / denominator;
    if (result == kFeetValuesU)
        return;
    toSet->SetSimulatorValue(result, direction);
}

void CBMachine::ClearSimulatorValues()
{
    for (long i = 0; i < GetNumberOfFixations(); ++i)
        if (CBFixation* fixation = GetFixationAt(i))
            fixation->ClearSimulatorValue();
}
