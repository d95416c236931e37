/*
 * Keeps one coupling's move result: for each direction, an initial angle, offset and raw offset, a
 * current angle and offset, and a list of move points with an index to the one shown. Init sets
 * every value to the undefined marker and the index to -1. SetDeltaAngle and SetDeltaOffset add a
 * delta to the initial value and write the result either into the current values or into the
 * current move point. PresentedValue returns the current values while no point is chosen;
 * otherwise it returns the chosen point, shifted against the coupling's fixed move point.
 * Serialize writes and reads the fields in one fixed order, which the loading branch must mirror.
 */
#include "shaftmodel/measurements/CBMoveMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"

namespace {

// The undefined marker; every test against it in this file is an exact equality.
const double kMoveU = CJXUnit::UNDEFINED_VALUE;
const int kMoveStoredPairs = 2;
// Bytes per stored double, used to cap a stored count at the doubles the record can still hold.
const qint64 kMoveDoubleSize = 8;

// An undefined delta makes the sum undefined, so base 1.5 with an undefined delta gives the
// marker, not 1.5.
double MoveSum(double base, double delta)
{
    return delta == kMoveU ? kMoveU : base + delta;
}

} // namespace

CBMoveMeasurement::CBMoveMeasurement(CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(parent, name)
    , m_MovePoints(this)
{
    // Init runs after the members are built, so every value starts undefined and the move point
    // list starts empty.
    Init();
}

CBMoveMeasurement::CBMoveMeasurement(const CBMoveMeasurement* source, CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(source, parent, name)
    , m_MovePoints(this)
{
    // Init comes first, so a null source still yields a fresh, fully undefined measurement.
    Init();
    if (!source)
        return;
    CopyMoveValues(*source);
    // Rotation angles are copied one at a time through GetAngleAt, and the count is then taken
    // from the copied list rather than from the source.
    for (int i = 0; i < source->GetNumberOfAngles(); ++i)
        m_aRotationAngles.append(source->GetAngleAt(i));
    m_iNumberOfAngles = m_aRotationAngles.count();
    m_MovePoints.Clear();
    m_MovePoints = source->m_MovePoints;
}

CBMoveMeasurement::~CBMoveMeasurement()
{
    // Before going away, the measurement reports its move point list's global index to the train,
    // but only while the coupling still exists and has a train.
    if (m_pMeasurementCoupling)
        if (CBTrain* train = m_pMeasurementCoupling->GetTrain())
            train->OnMoveMeasurementRemoved(m_MovePoints.GetGlobalListIndex());
}

void CBMoveMeasurement::Init()
{
    // Slot 0 holds X and slot 1 holds Y, matching Index, which maps DIRECTION_Y to 1 and every
    // other direction to 0.
    for (int i = 0; i < 2; ++i) {
        m_aCurrentAngle[i] = kMoveU;
        m_aCurrentOffset[i] = kMoveU;
        m_aInitAngle[i] = kMoveU;
        m_aInitOffset[i] = kMoveU;
        m_aInitRawOffset[i] = kMoveU;
    }
    m_dSensorConstant = kMoveU;
    m_dDistanceBetweenFirstPlaneAndPosts = kMoveU;
    m_uParentMeasurementID = 0;
    m_FirstMeasuredPoint = CBMeasuredPoint();
    m_SecondMeasuredPoint = CBMeasuredPoint();
    m_aRotationAngles.clear();
    m_eReliability = RELIABILITY_NONE;
    m_pMeasurementCoupling = nullptr;
    m_eMoveMode = MOVE_NONE;
    m_iNumberOfAngles = 0;
    m_MovePoints.Clear();
    // -1 means no move point is chosen, and PresentedValue then falls back to the current values.
    m_iCurrentMovePoint = -1;
    // Non-recursive, so only the measurement's own state is cleared; the move points were emptied
    // just above.
    ClearState(false);
}

void CBMoveMeasurement::CopyMoveValues(const CBMoveMeasurement& source)
{
    for (int i = 0; i < 2; ++i) {
        m_aCurrentAngle[i] = source.m_aCurrentAngle[i];
        m_aCurrentOffset[i] = source.m_aCurrentOffset[i];
        m_aInitAngle[i] = source.m_aInitAngle[i];
        m_aInitOffset[i] = source.m_aInitOffset[i];
        m_aInitRawOffset[i] = source.m_aInitRawOffset[i];
    }
    // Copies only numbers, mode and ids. Rotation angles and move points are copied by the two
    // callers after this call; the measured points and the coupling pointer are not copied by it.
    m_eReliability = source.m_eReliability;
    m_iCurrentMovePoint = source.m_iCurrentMovePoint;
    m_eMoveMode = source.m_eMoveMode;
    m_dSensorConstant = source.m_dSensorConstant;
    m_dDistanceBetweenFirstPlaneAndPosts = source.m_dDistanceBetweenFirstPlaneAndPosts;
    m_uParentMeasurementID = source.m_uParentMeasurementID;
}

CBMoveMeasurement& CBMoveMeasurement::operator=(const CBMoveMeasurement& other)
{
    // Without this guard, clearing m_MovePoints would also wipe the source's points before they
    // are copied.
    if (this == &other)
        return *this;
    CopyMoveValues(other);
    CBSensorBaseMeasurement::operator=(other);
    m_aRotationAngles = other.m_aRotationAngles;
    m_iNumberOfAngles = m_aRotationAngles.count();
    m_MovePoints.Clear();
    m_MovePoints = other.m_MovePoints;
    emit signalModified();
    return *this;
}

CBCoupling* CBMoveMeasurement::GetMeasurementCoupling() const
{
    return m_pMeasurementCoupling;
}

// Setters

void CBMoveMeasurement::SetInitAngle(EDirection direction, double angle)
{
    // Writing the current angle as well makes a fresh start read as a zero delta.
    m_aInitAngle[Index(direction)] = angle;
    m_aCurrentAngle[Index(direction)] = angle;
    emit signalModified();
}

void CBMoveMeasurement::SetInitOffset(EDirection direction, double offset, double rawOffset)
{
    m_aInitOffset[Index(direction)] = offset;
    m_aCurrentOffset[Index(direction)] = offset;
    // Only the initial raw offset is stored; RecalculateOffsetsDueToDimensionChange later rebuilds
    // the initial offset from it.
    m_aInitRawOffset[Index(direction)] = rawOffset;
    emit signalModified();
}

void CBMoveMeasurement::SetCurrentAngle(EDirection direction, double angle)
{
    m_aCurrentAngle[Index(direction)] = angle;
    emit signalModified();
}

void CBMoveMeasurement::SetCurrentOffset(EDirection direction, double offset)
{
    m_aCurrentOffset[Index(direction)] = offset;
    emit signalModified();
}

void CBMoveMeasurement::SetParentMeasurementID(unsigned int id)
{
    m_uParentMeasurementID = id;
    emit signalModified();
}

void CBMoveMeasurement::SetMoveMode(EMoveDirections mode)
{
    m_eMoveMode = mode;
    emit signalModified();
}

void CBMoveMeasurement::SetSensorConstant(double constant)
{
    m_dSensorConstant = constant;
    emit signalModified();
}

void CBMoveMeasurement::SetMeasurementCoupling(CBCoupling* coupling)
{
    m_pMeasurementCoupling = coupling;
    emit signalModified();
}

void CBMoveMeasurement::SetDistanceBetweenFirstPlaneAndPosts(double distance)
{
    // Skips the signal when the value is unchanged, unlike SetSensorConstant, which always emits.
    if (distance == m_dDistanceBetweenFirstPlaneAndPosts)
        return;
    m_dDistanceBetweenFirstPlaneAndPosts = distance;
    emit signalModified();
}

void CBMoveMeasurement::SetMoveReliability(EReliability reliability)
{
    if (reliability == m_eReliability)
        return;
    m_eReliability = reliability;
    emit signalModified();
}

void CBMoveMeasurement::SetCurrentMovePoint(int index)
{
    if (index == m_iCurrentMovePoint)
        return;
    m_iCurrentMovePoint = index;
    emit signalModified();
}

// Deltas and presented values

CBMovePoint* CBMoveMeasurement::CurrentPoint() const
{
    // Negative indexes are rejected before the unsigned comparison, so -1 cannot wrap into a huge
    // index.
    if (m_iCurrentMovePoint < 0 || unsigned(m_iCurrentMovePoint) >= m_MovePoints.GetCount())
        return nullptr;
    return m_MovePoints.GetAt(unsigned(m_iCurrentMovePoint));
}

bool CBMoveMeasurement::SetDeltaAngle(EDirection direction, double delta, bool toMovePoint)
{
    const int d = Index(direction);
    // The current-value path emits signalModified and always succeeds. The move-point path emits
    // nothing here and fails when no point is chosen. Example: initial angle 0.20 plus delta 0.05
    // stores 0.25.
    if (!toMovePoint) {
        m_aCurrentAngle[d] = MoveSum(m_aInitAngle[d], delta);
        emit signalModified();
        return true;
    }
    CBMovePoint* point = CurrentPoint();
    if (!point)
        return false;
    point->SetAngle(direction, MoveSum(m_aInitAngle[d], delta));
    return true;
}

bool CBMoveMeasurement::SetDeltaOffset(EDirection direction, double delta, bool toMovePoint, double rawOffset)
{
    const int d = Index(direction);
    if (!toMovePoint) {
        m_aCurrentOffset[d] = MoveSum(m_aInitOffset[d], delta);
        emit signalModified();
        return true;
    }
    CBMovePoint* point = CurrentPoint();
    if (!point)
        return false;
    point->SetOffset(direction, MoveSum(m_aInitOffset[d], delta));
    // Only a defined raw offset reaches the point; the current-value path ignores rawOffset
    // entirely.
    if (rawOffset != kMoveU)
        point->SetRawOffset(direction, rawOffset);
    return true;
}

bool CBMoveMeasurement::PresentedValue(double& value, EDirection direction, bool angle)
{
    const int d = Index(direction);
    // With no point chosen, the current values are returned without any status check.
    if (m_iCurrentMovePoint == -1) {
        value = angle ? m_aCurrentAngle[d] : m_aCurrentOffset[d];
        return true;
    }
    const CBMovePoint* point = CurrentPoint();
    if (!point)
        return false;
    // A point that is neither valid nor shown yields the undefined marker, yet the call still
    // returns true, so true does not promise a number.
    if (point->GetStatus() != CBMovePoint::STATUS_VALID && point->GetStatus() != CBMovePoint::STATUS_SHOWN) {
        value = kMoveU;
        return true;
    }
    value = angle ? point->GetAngle(direction) : point->GetOffset(direction);
    const CBCoupling* coupling = m_pMeasurementCoupling;
    // Example: point 0.30, fixed move point 0.10 and initial shaft value 0.05 give 0.30 - 0.10 +
    // 0.05 = 0.25.
    if (coupling && value != kMoveU) {
        // Shown relative to the fixed move point, from where the shafts started.
        value = angle
            ? value - coupling->GetFixedMovePointAngle(direction) + coupling->GetInitShaftAngle(direction)
            : value - coupling->GetFixedMovePointOffset(direction) + coupling->GetInitShaftOffset(direction);
    }
    return true;
}

bool CBMoveMeasurement::GetAngle(double& angle, EDirection direction)
{
    return PresentedValue(angle, direction, true);
}

bool CBMoveMeasurement::GetOffset(double& offset, EDirection direction)
{
    return PresentedValue(offset, direction, false);
}

bool CBMoveMeasurement::Check()
{
    // Fails when any of the four current values is undefined, before the base check is ever asked.
    for (int d = 0; d < 2; ++d)
        if (m_aCurrentAngle[d] == kMoveU || m_aCurrentOffset[d] == kMoveU)
            return false;
    return CBSensorBaseMeasurement::Check();
}

// Rotation angles and move points

void CBMoveMeasurement::AddAngle(double angle)
{
    // Duplicates are found by exact comparison, so 90.0 added twice is kept once, while 90.0001 is
    // kept as a separate angle.
    if (m_aRotationAngles.contains(angle))
        return;
    m_aRotationAngles.append(angle);
    m_iNumberOfAngles = m_aRotationAngles.count();
    emit signalModified();
}

double CBMoveMeasurement::GetAngleAt(int index) const
{
    // An index out of range returns the undefined marker instead of failing.
    if (index < 0 || index >= m_aRotationAngles.count())
        return kMoveU;
    return m_aRotationAngles.at(index);
}

void CBMoveMeasurement::AddMovePoint()
{
    // The new point becomes the current one without emitting signalModified.
    m_MovePoints.Add(0);
    m_iCurrentMovePoint = int(m_MovePoints.GetCount()) - 1;
}

void CBMoveMeasurement::SetCurrentMovePointToFirstOne()
{
    const int count = int(m_MovePoints.GetCount());
    // Skips points marked for deletion and stops at the first null point. If every point is
    // marked, the index stays as it was; the signal is emitted only when the index actually
    // changes.
    for (int i = 0; i < count; ++i) {
        const CBMovePoint* point = m_MovePoints.GetAt(unsigned(i));
        if (!point)
            return;
        if (point->IsPointToBeDeleted())
            continue;
        if (i != m_iCurrentMovePoint) {
            m_iCurrentMovePoint = i;
            emit signalModified();
        }
        return;
    }
}

void CBMoveMeasurement::SetCurrentMovePointToLastOne()
{
    // The same search as SetCurrentMovePointToFirstOne, run from the end of the list.
    for (int i = int(m_MovePoints.GetCount()) - 1; i >= 0; --i) {
        const CBMovePoint* point = m_MovePoints.GetAt(unsigned(i));
        if (!point)
            return;
        if (point->IsPointToBeDeleted())
            continue;
        if (i != m_iCurrentMovePoint) {
            m_iCurrentMovePoint = i;
            emit signalModified();
        }
        return;
    }
}

QDateTime CBMoveMeasurement::GetTimeAt(int index) const
{
    // An index of -1, no chosen point, an index out of range or a null point all fall back to the
    // measurement's own time.
    if (index == -1 || m_iCurrentMovePoint == -1 || index < 0 || unsigned(index) >= m_MovePoints.GetCount())
        return GetTime();
    const CBMovePoint* point = m_MovePoints.GetAt(unsigned(index));
    return point ? point->GetTime() : GetTime();
}

double CBMoveMeasurement::CorrectedSensorDistance(double distance) const
{
    // Gyrenta adds a fixed class constant, Gyrenta-Vesk adds the plane-to-posts distance, Vesk
    // subtracts it, and every other type keeps the distance. Example: distance 200 and plane
    // distance 30 give 230 for Gyrenta-Vesk and 170 for Vesk.
    switch (GetSensorType()) {
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA:
        return distance + CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET;
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK:
        return distance + m_dDistanceBetweenFirstPlaneAndPosts;
    case CJXKorvathenSensor::SENSOR_TYPE_VESK:
        return distance - m_dDistanceBetweenFirstPlaneAndPosts;
    default:
        return distance;
    }
}

void CBMoveMeasurement::RecalculateOffsetsDueToDimensionChange()
{
    CBCoupling* coupling = m_pMeasurementCoupling;
    if (!coupling)
        return;
    CBBaseCoupling& values = *coupling;
    const CBBaseCoupling::ECouplingType type = values.GetCouplingType();
    const double distance = CorrectedSensorDistance(coupling->GetDistFromSensorToCoupling().GetValue());
    const double length = values.GetCouplingLength().GetValue();
    // The initial offsets are recalculated only when both raw offsets are defined, and replaced
    // only when both results are defined, so X and Y always come from the same calculation.
    if (m_aInitRawOffset[0] != kMoveU && m_aInitRawOffset[1] != kMoveU) {
        double offsets[2];
        for (int d = 0; d < 2; ++d)
            offsets[d] = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(
                m_aInitRawOffset[d], m_aInitAngle[d], distance, length, type);
        if (offsets[0] != kMoveU && offsets[1] != kMoveU) {
            m_aInitOffset[0] = offsets[0];
            m_aInitOffset[1] = offsets[1];
        }
    }
    // Each point with both raw offsets defined gets its recalculated offset added to the newly
    // recalculated initial offset; points lacking either raw offset or result are left as they
    // are.
    for (unsigned int i = 0; i < m_MovePoints.GetCount(); ++i) {
        CBMovePoint* point = m_MovePoints.GetAt(i);
        if (!point || point->GetRawOffset(DIRECTION_X) == kMoveU || point->GetRawOffset(DIRECTION_Y) == kMoveU)
            continue;
        double offsets[2];
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y })
            offsets[direction] = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(point->GetRawOffset(direction),
                point->GetAngle(direction), distance, length, type);
        if (offsets[0] == kMoveU || offsets[1] == kMoveU)
            continue;
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y })
            point->SetOffset(direction, m_aInitOffset[direction] + offsets[direction]);
    }
}

// State and errors

void CBMoveMeasurement::SetState(int bits, bool recursive)
{
    CBSensorBaseMeasurement::SetState(bits, recursive);
    // A recursive call with bits 0 does not reach the move points.
    if (recursive && bits != 0)
        m_MovePoints.SetState(bits);
}

void CBMoveMeasurement::ClearState(bool recursive)
{
    CBSensorBaseMeasurement::ClearState(recursive);
    if (recursive)
        m_MovePoints.ClearState();
}

void CBMoveMeasurement::ClearError(bool recursive)
{
    CBSensorBaseMeasurement::ClearError(recursive);
    if (recursive)
        m_MovePoints.ClearError();
}

long CBMoveMeasurement::GetRecursiveError(bool clear)
{
    // The move points are asked only when the measurement's own error is zero.
    if (const long own = GetLastError(clear))
        return own;
    return m_MovePoints.GetRecursiveError(clear);
}

// Archive

bool CBMoveMeasurement::SerializeDoubleArray(CBArchive& archive, double* values, int count)
{
    // Once the archive holds an error, nothing is read or written; the method returns true on
    // every path.
    if (archive.GetLastError(false) != 0)
        return true;
    if (archive.IsStoring()) {
        archive << count;
        for (int i = 0; i < count; ++i)
            archive << values[i];
        return true;
    }
    // Loading zero-fills the target first, so entries missing from the record read as 0.0 rather
    // than undefined.
    for (int i = 0; i < count; ++i)
        values[i] = 0.0;
    int stored = 0;
    archive >> stored;
    // Never more doubles than the record holds.
    const qint64 available = archive.GetLastObjectUnreadBytes() / kMoveDoubleSize;
    if (qint64(stored) > available)
        stored = int(available);
    // Values beyond count are still read and dropped so the stream stays aligned. Example: 3
    // stored into a pair reads all three and discards the third.
    for (int i = 0; i < stored; ++i) {
        double value = 0.0;
        archive >> value;
        if (i < count)
            values[i] = value;
    }
    return true;
}

bool CBMoveMeasurement::Serialize(CBArchive& archive)
{
    // The order is: four pairs, parent id, sensor constant, two measured points, rotation angles,
    // a reserved word, move points, raw offsets, then mode, plane distance and reliability.
    // Loading has to follow exactly the same order.
    if (Begin(archive, CLASS_ID) && CBSensorBaseMeasurement::Serialize(archive)) {
        SerializeDoubleArray(archive, m_aCurrentAngle, kMoveStoredPairs);
        SerializeDoubleArray(archive, m_aCurrentOffset, kMoveStoredPairs);
        SerializeDoubleArray(archive, m_aInitAngle, kMoveStoredPairs);
        SerializeDoubleArray(archive, m_aInitOffset, kMoveStoredPairs);
        if (archive.IsStoring()) {
            archive << m_uParentMeasurementID << m_dSensorConstant;
            m_FirstMeasuredPoint.Serialize(archive);
            m_SecondMeasuredPoint.Serialize(archive);
            archive << int(m_aRotationAngles.count());
            for (double angle : qAsConst(m_aRotationAngles))
                archive << angle;
            // A reserved zero word, which loading reads back at the end of the else branch and
            // ignores.
            archive << 0U;
        } else {
            archive >> m_uParentMeasurementID >> m_dSensorConstant;
            m_FirstMeasuredPoint.Serialize(archive);
            m_SecondMeasuredPoint.Serialize(archive);
            int count = 0;
            archive >> count;
            // The stored count is capped by the unread bytes the same way SerializeDoubleArray
            // caps its count.
            const qint64 available = archive.GetLastObjectUnreadBytes() / kMoveDoubleSize;
            if (qint64(count) > available)
                count = int(available);
            m_aRotationAngles.clear();
            for (int i = 0; i < count; ++i) {
                double angle = 0.0;
                archive >> angle;
                m_aRotationAngles.append(angle);
            }
            m_iNumberOfAngles = m_aRotationAngles.count();
            unsigned int reserved = 0;
            archive >> reserved;
        }
        m_MovePoints.Serialize(archive);
        SerializeDoubleArray(archive, m_aInitRawOffset, kMoveStoredPairs);
        if (archive.IsStoring()) {
            archive << int(m_eMoveMode) << m_dDistanceBetweenFirstPlaneAndPosts << int(m_eReliability);
        } else {
            // Mode and reliability are stored as ints and cast back to the enums on load.
            int mode = MOVE_NONE;
            int reliability = RELIABILITY_NONE;
            archive >> mode >> m_dDistanceBetweenFirstPlaneAndPosts >> reliability;
            m_eMoveMode = EMoveDirections(mode);
            m_eReliability = EReliability(reliability);
        }
    }
    // End runs even when Begin or the base serialization failed; the result reflects only the
    // archive's error state.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
