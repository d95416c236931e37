/*
 * Keeps one move point's readings and writes them to the archive. Each setter compares before it
 * writes and emits signalModified only on a real change, so listeners hear nothing for a repeated
 * value. operator= and SetMeasuredPoint emit on every call. Init gives every numeric field the
 * undefined unit value and stamps the point with the current local time, and both constructors run
 * it before anything else. Serialize stores the fields in a fixed order that loading reads back
 * field by field, so the two branches must change together.
 */
#include "shaftmodel/measurements/CBMovePoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBLocalTime.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"

namespace {

// Undefined marker for every measured value until a setter or the archive supplies one.
const double kMovePointU = CJXUnit::UNDEFINED_VALUE;
// Written twice in each record in otherwise empty slots; loading reads both into a throwaway.
const int kMovePointReserved = -1;
// Translator entry for a status outside 0..7. It lies just past the per-status entries, which run
// from CLASS_ID + 0 to CLASS_ID + 7.
const long kMovePointMsgOtherStatus = 364008;

} // namespace

CBMovePoint::CBMovePoint(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBMovePoint::CBMovePoint(const CBMovePoint* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    // Init runs first so that a null source still leaves a fully defined point. With a source, the
    // assignment then overwrites every field and emits signalModified.
    Init();
    if (source)
        *this = *source;
}

CBMovePoint::~CBMovePoint() = default;

void CBMovePoint::Init()
{
    m_dTemperature1 = kMovePointU;
    m_dTemperature2 = kMovePointU;
    m_Time = CBLocalTime::Now();
    m_bUsedForReplays = true;
    m_eStatus = STATUS_VALID;
    for (int i = 0; i < 2; ++i) {
        m_aAngle[i] = kMovePointU;
        m_aOffset[i] = kMovePointU;
        m_aRawOffset[i] = kMovePointU;
    }
    m_MeasuredPoint.SetUndefined();
    m_dSensorConstant = kMovePointU;
    m_bToBeDeleted = false;
    m_eBatteryStatus = BATTERY_STATUS_NONE;
    m_dVibrationVelocityRMS = kMovePointU;
    ClearState(false);
}

CBMovePoint& CBMovePoint::operator=(const CBMovePoint& other)
{
    // Self-assignment returns at once, without a signal.
    if (this == &other)
        return *this;
    m_dTemperature1 = other.m_dTemperature1;
    m_dTemperature2 = other.m_dTemperature2;
    m_Time = other.m_Time;
    m_bUsedForReplays = other.m_bUsedForReplays;
    m_eStatus = other.m_eStatus;
    for (int i = 0; i < 2; ++i) {
        m_aAngle[i] = other.m_aAngle[i];
        m_aOffset[i] = other.m_aOffset[i];
        m_aRawOffset[i] = other.m_aRawOffset[i];
    }
    m_MeasuredPoint = other.m_MeasuredPoint;
    m_dSensorConstant = other.m_dSensorConstant;
    m_bToBeDeleted = other.m_bToBeDeleted;
    m_eBatteryStatus = other.m_eBatteryStatus;
    m_dVibrationVelocityRMS = other.m_dVibrationVelocityRMS;
    emit signalModified();
    return *this;
}

bool CBMovePoint::SetIfChanged(double& member, double value)
{
    // Exact comparison: 1.0 against 1.0000001 counts as a change and emits. The return tells the
    // caller whether it did.
    if (member == value)
        return false;
    member = value;
    emit signalModified();
    return true;
}

bool CBMovePoint::SetTime(const QDateTime& time)
{
    if (time != m_Time) {
        m_Time = time;
        emit signalModified();
    }
    // Reports success in every case, whether or not the time changed.
    return true;
}

bool CBMovePoint::SetCurrentTime()
{
    return SetTime(QDateTime::currentDateTime());
}

void CBMovePoint::SetUsedForReplays(bool used)
{
    if (used == m_bUsedForReplays)
        return;
    m_bUsedForReplays = used;
    emit signalModified();
}

void CBMovePoint::SetStatus(EStatus status)
{
    if (status == m_eStatus)
        return;
    m_eStatus = status;
    emit signalModified();
}

QString CBMovePoint::GetStatusString() const
{
    // Statuses 0..7 map to CLASS_ID + status, so STATUS_VALID reads CLASS_ID + 7. Any other value,
    // such as one a loaded record may carry, gets the shared entry for other statuses.
    if (m_eStatus >= STATUS_0 && m_eStatus <= STATUS_VALID)
        return g_Translator.GetString(CLASS_ID + int(m_eStatus));
    return g_Translator.GetString(int(kMovePointMsgOtherStatus));
}

void CBMovePoint::SetSensorConstant(double constant)
{
    SetIfChanged(m_dSensorConstant, constant);
}

void CBMovePoint::SetAngle(EDirection direction, double angle)
{
    SetIfChanged(m_aAngle[Index(direction)], angle);
}

void CBMovePoint::SetOffset(EDirection direction, double offset)
{
    SetIfChanged(m_aOffset[Index(direction)], offset);
}

void CBMovePoint::SetRawOffset(EDirection direction, double offset)
{
    SetIfChanged(m_aRawOffset[Index(direction)], offset);
}

void CBMovePoint::SetBatteryStatus(EBatteryStatus status)
{
    if (status == m_eBatteryStatus)
        return;
    m_eBatteryStatus = status;
    emit signalModified();
}

void CBMovePoint::SetVibrationVelocityRMS(double velocity)
{
    SetIfChanged(m_dVibrationVelocityRMS, velocity);
}

void CBMovePoint::SetTemperatureValue(double first, double second)
{
    // Both values are compared together, and one signal goes out even when both change.
    if (first == m_dTemperature1 && second == m_dTemperature2)
        return;
    m_dTemperature1 = first;
    m_dTemperature2 = second;
    emit signalModified();
}

void CBMovePoint::SetPointToBeDeleted()
{
    if (m_bToBeDeleted)
        return;
    m_bToBeDeleted = true;
    emit signalModified();
}

// No comparison here: every call emits signalModified, even when the point already holds these
// values.
void CBMovePoint::SetMeasuredPoint(double x1, double y1, double angle, double x2, double y2)
{
    m_MeasuredPoint.SetXAtFirstPlane(x1);
    m_MeasuredPoint.SetYAtFirstPlane(y1);
    m_MeasuredPoint.SetXAtSecondPlane(x2);
    m_MeasuredPoint.SetYAtSecondPlane(y2);
    m_MeasuredPoint.SetAnagle(angle);
    emit signalModified();
}

void CBMovePoint::SetMeasuredPointAvg(
    double x1, double y1, double angle, double temperature, double, double x2, double y2)
{
    // Written without its own signal; the SetMeasuredPoint call that follows emits for both.
    m_dTemperature1 = temperature;
    SetMeasuredPoint(x1, y1, angle, x2, y2);
}

bool CBMovePoint::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsStoring()) {
            const int reserved = kMovePointReserved;
            // The time goes out as 32-bit unsigned seconds since the epoch. An invalid time, a
            // time before the epoch or one beyond the 32-bit range is written as 0. A pre-epoch
            // date, for instance, gives negative seconds and stores 0, which loads back as an
            // invalid time.
            const qint64 seconds = m_Time.isValid() ? m_Time.toSecsSinceEpoch() : 0;
            const unsigned int time = seconds < 0 || seconds > 0xFFFFFFFFLL ? 0U : unsigned(seconds);
            archive << reserved << m_aAngle[0] << m_aAngle[1] << reserved << m_aOffset[0] << m_aOffset[1]
                    << m_dTemperature1 << time << m_bUsedForReplays << int(m_eStatus) << m_dSensorConstant;
            // The measured point writes its own fields between the two groups, so the place of
            // each group in the record is fixed for reading.
            m_MeasuredPoint.Serialize(archive);
            archive << m_aRawOffset[0] << m_aRawOffset[1] << m_bToBeDeleted << m_dTemperature2
                    << short(m_eBatteryStatus) << m_dVibrationVelocityRMS;
        } else {
            int reserved = 0;
            unsigned int time = 0;
            int status = 0;
            archive >> reserved >> m_aAngle[0] >> m_aAngle[1] >> reserved >> m_aOffset[0] >> m_aOffset[1]
                >> m_dTemperature1 >> time >> m_bUsedForReplays >> status >> m_dSensorConstant;
            // The writer stores a time never set as 0.
            m_Time = time == 0 ? QDateTime() : CBLocalTime::FromStoredSeconds(time);
            // Any stored int becomes a status, including one outside the enum; GetStatusString
            // answers such values with the shared text.
            m_eStatus = EStatus(status);
            m_MeasuredPoint.Serialize(archive);
            short battery = 0;
            archive >> m_aRawOffset[0] >> m_aRawOffset[1] >> m_bToBeDeleted >> m_dTemperature2 >> battery
                >> m_dVibrationVelocityRMS;
            // Only the low byte of the stored short is kept, so a stored 0x0102 loads as 0x02.
            m_eBatteryStatus = EBatteryStatus(static_cast<unsigned char>(battery & 0xFF));
        }
    }
    // End runs even when Begin refused the record. The result is the archive's error state, not
    // that of Begin.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
