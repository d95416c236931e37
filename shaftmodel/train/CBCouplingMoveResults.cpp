// The values a coupling keeps for a move: the fixed move point and the
// shafts at the start of a move measurement.

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/train/CBCoupling.h"

namespace {

// Y maps to slot 1 and every other direction to slot 0, matching the horizontal-0, vertical-1
// order the setters use.
int CouplingMoveIndex(EDirection direction)
{
    return direction == DIRECTION_Y ? 1 : 0;
}

} // namespace

void CBCoupling::SetFixedMovePointResults(
    SCouplingResult horizontal, SCouplingResult vertical, double sensorOffset0, double sensorOffset1)
{
    // Each value is paired with its member, so one loop checks and writes all six.
    struct {
        double value;
        double* member;
    } entries[] = {
        { horizontal.offset, &m_aFixedMovePointOffset[0] },
        { vertical.offset, &m_aFixedMovePointOffset[1] },
        { horizontal.angle, &m_aFixedMovePointAngle[0] },
        { vertical.angle, &m_aFixedMovePointAngle[1] },
        { sensorOffset0, &m_aFixedMovePointSensorOffset[0] },
        { sensorOffset1, &m_aFixedMovePointSensorOffset[1] },
    };
    bool changed = false;
    for (const auto& entry : entries) {
        // An undefined value keeps what is there.
        if (entry.value == CJXUnit::UNDEFINED_VALUE || entry.value == *entry.member)
            continue;
        *entry.member = entry.value;
        changed = true;
    }
    // One signal at most, however many values changed.
    if (changed)
        emit signalModified();
}

void CBCoupling::RemoveFixedMovePointResults()
{
    // Zeros are defined values, so all six are reset. The signal fires only if one of them was not
    // already 0.
    SetFixedMovePointResults({ 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, 0.0);
}

// Unlike the fixed point setter, this writes all four values unconditionally, undefined ones
// included, and emits no signal.
void CBCoupling::SetInitShaftResultsForMoveMeasurement(
    const SCouplingResult& horizontal, const SCouplingResult& vertical)
{
    m_aInitShaftOffset[0] = horizontal.offset;
    m_aInitShaftAngle[0] = horizontal.angle;
    m_aInitShaftOffset[1] = vertical.offset;
    m_aInitShaftAngle[1] = vertical.angle;
}

void CBCoupling::RemoveInitShaftResultsForMoveMeasurement()
{
    SetInitShaftResultsForMoveMeasurement({ 0.0, 0.0 }, { 0.0, 0.0 });
}

double CBCoupling::GetFixedMovePointAngle(EDirection direction) const
{
    return m_aFixedMovePointAngle[CouplingMoveIndex(direction)];
}

double CBCoupling::GetFixedMovePointOffset(EDirection direction) const
{
    return m_aFixedMovePointOffset[CouplingMoveIndex(direction)];
}

double CBCoupling::GetFixedMovePointSensorOffset(EDirection direction) const
{
    return m_aFixedMovePointSensorOffset[CouplingMoveIndex(direction)];
}

double CBCoupling::GetInitShaftAngle(EDirection direction) const
{
    return m_aInitShaftAngle[CouplingMoveIndex(direction)];
}

double CBCoupling::GetInitShaftOffset(EDirection direction) const
{
    return m_aInitShaftOffset[CouplingMoveIndex(direction)];
}

// Recomputes both fixed move point offsets from the stored sensor offsets and angles, with the
// sensor-to-coupling distance shifted by change. Nothing is emitted.
void CBCoupling::RecalculateInitOffsetsDueToDimensionChange(double change)
{
    const ECouplingType type = GetCouplingType();
    double distance = GetDistFromSensorToCoupling().GetValue();
    // An unknown distance stays unknown, whatever the change.
    if (distance != CJXUnit::UNDEFINED_VALUE)
        distance += change;
    const double length = CBBaseCoupling::GetCouplingLength().GetValue();
    // Without both sensor offsets there is nothing to recompute from.
    if (m_aFixedMovePointSensorOffset[0] == CJXUnit::UNDEFINED_VALUE
        || m_aFixedMovePointSensorOffset[1] == CJXUnit::UNDEFINED_VALUE)
        return;
    const double offset0 = CalculateMeasuredOffsetToCoupling(
        m_aFixedMovePointSensorOffset[0], m_aFixedMovePointAngle[0], distance, length, type);
    const double offset1 = CalculateMeasuredOffsetToCoupling(
        m_aFixedMovePointSensorOffset[1], m_aFixedMovePointAngle[1], distance, length, type);
    // Both offsets are written or neither, so the two directions never come from different
    // distances.
    if (offset0 == CJXUnit::UNDEFINED_VALUE || offset1 == CJXUnit::UNDEFINED_VALUE)
        return;
    m_aFixedMovePointOffset[0] = offset0;
    m_aFixedMovePointOffset[1] = offset1;
}

// Scans move measurements in list order and returns the angle of the first point that is not
// marked for deletion and has a defined angle. It returns UNDEFINED_VALUE when there is none;
// Serialize uses it for records without a stored initial angle.
double CBCoupling::GetAngleFromFirstValidMovePoint() const
{
    for (long i = 0; i < GetNumberOfMeasurements(); ++i) {
        const CBBaseMeasurement* measurement = GetMeasurementAt(i);
        if (!measurement || measurement->GetClassID() != CBMoveMeasurement::CLASS_ID)
            continue;
        const CBMovePointList& points = static_cast<const CBMoveMeasurement*>(measurement)->GetMovePoints();
        for (unsigned int p = 0; p < points.GetCount(); ++p) {
            const CBMovePoint* point = points.GetAt(p);
            if (!point || point->IsPointToBeDeleted())
                continue;
            const double angle = point->GetMeasuredPoint().GetAngle();
            if (angle != CJXUnit::UNDEFINED_VALUE)
                return angle;
        }
    }
    return CJXUnit::UNDEFINED_VALUE;
}

void CBCoupling::SetMoveInitialAngle(double angle, bool manual)
{
    // An unchanged angle and manual flag emit nothing.
    if (angle == m_dMoveInitialAngle && manual == m_bMoveInitialAngleManual)
        return;
    m_dMoveInitialAngle = angle;
    m_bMoveInitialAngleManual = manual;
    emit signalModified();
}
