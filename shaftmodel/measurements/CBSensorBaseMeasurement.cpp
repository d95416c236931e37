/*
 * Holds the sensor setup of a measurement and builds on CBBaseMeasurement: sensor type, laser
 * position, the distances from the sensor to the coupling and to the laser, two serial numbers and
 * calibration dates, the averaging index and the measurement direction. Each setter signals only
 * when its value changes, except the copying and clearing helpers, which always signal.
 * CalculateMeasurementDirection infers the turning sense from a series of angles. Serialize writes
 * the base part first, then these fields. The serial numbers and dates are written as
 * count-prefixed blocks that a reader tolerates when they are shorter, longer or missing.
 */
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"

#include <cmath>

// Deprecation warnings and GCC's free-nonheap-object warning are off for this file, up to the
// QT_WARNING_POP at its end.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")

namespace {

const long kSensorBaseMessageNoDistance = 316000;
const long kSensorBaseMessageType0 = 316001;
const long kSensorBaseMessageType1 = 316002;
const long kSensorBaseMessageType4 = 316004;
const long kSensorBaseMessageOtherType = 316005;

// Shared static text: every new measurement takes it without an allocation.
QString SensorBaseUndefinedSerial()
{
    return QStringLiteral("undefined");
}
// One serial number and one calibration date for each of the two valid sensor positions.
const int kSensorBaseStoredEntries = 2;
// A mode the screens use only while measuring; it is kept as mode 0.
const int kSensorBaseTransientMode = 5;

} // namespace

// Static, so one list is shared by all measurements and filled on first request.
QLinkedList<CJXKorvathenSensor::ESensorType> CBSensorBaseMeasurement::m_aSensorTypes;

CBSensorBaseMeasurement::CBSensorBaseMeasurement(CBObject* parent, const char* name)
    : CBBaseMeasurement(parent, name)
{
    Init();
}

CBSensorBaseMeasurement::CBSensorBaseMeasurement(
    const CBSensorBaseMeasurement* source, CBObject* parent, const char* name)
    : CBBaseMeasurement(source, parent, name)
{
    Init();
    // The base part is copied from source in any case. The sensor setup is copied only when source
    // is given; with null it keeps the Init defaults.
    if (source)
        CopySetup(*source);
}

CBSensorBaseMeasurement::~CBSensorBaseMeasurement()
{
    // The values outlive this body; their last signals must not reach a
    // measurement that is half gone.
    disconnect(&m_DistanceFromSensorToCoupling, nullptr, this, nullptr);
    disconnect(&m_DistanceFromSensorToLaser, nullptr, this, nullptr);
}

void CBSensorBaseMeasurement::Init()
{
    m_eSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
    m_eLaserPosition = LASER_POSITION_NORMAL;
    m_iSensorAveragingIndex = DEFAULT_AVERAGING_LEVEL;
    m_eMeasurementDirection = MEASUREMENT_DIRECTION_UNDEFINED;
    for (int i = 0; i < kSensorBaseStoredEntries; ++i) {
        m_aSensorSerialNumber[i] = SensorBaseUndefinedSerial();
        m_aCalibrationDate[i] = QDate();
    }
    SetReferenceType(EReferenceType(2));
    m_DistanceFromSensorToCoupling.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_DistanceFromSensorToLaser.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // Both validators receive this measurement as context, and changes to either distance are
    // re-emitted as its own signal.
    m_DistanceFromSensorToCoupling.SetValidateMethod(&ValidateDistanceFromSensorToCoupling, this);
    m_DistanceFromSensorToLaser.SetValidateMethod(&ValidateDistanceFromLaserToSensor, this);
    connect(&m_DistanceFromSensorToCoupling, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_DistanceFromSensorToLaser, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

void CBSensorBaseMeasurement::CopySetup(const CBSensorBaseMeasurement& source)
{
    // Copies without signalling; operator= signals afterwards and the constructor does not.
    for (int i = 0; i < kSensorBaseStoredEntries; ++i) {
        m_aSensorSerialNumber[i] = source.m_aSensorSerialNumber[i];
        m_aCalibrationDate[i] = source.m_aCalibrationDate[i];
    }
    m_DistanceFromSensorToCoupling = source.m_DistanceFromSensorToCoupling;
    m_DistanceFromSensorToLaser = source.m_DistanceFromSensorToLaser;
    m_eSensorType = source.m_eSensorType;
    m_eLaserPosition = source.m_eLaserPosition;
    m_iSensorAveragingIndex = source.m_iSensorAveragingIndex;
    m_eMeasurementDirection = source.m_eMeasurementDirection;
}

CBSensorBaseMeasurement& CBSensorBaseMeasurement::operator=(const CBSensorBaseMeasurement& other)
{
    // Self-assignment skips the copy but still runs the base assignment and signals.
    if (this != &other)
        CopySetup(other);
    CBBaseMeasurement::operator=(other);
    emit signalModified();
    return *this;
}

void CBSensorBaseMeasurement::SetDistanceFromSensorToCoupling(double value, const QString& text)
{
    // An equal value with the same text leaves the distance untouched and sends no signal.
    if (m_DistanceFromSensorToCoupling.IsEqual(value, text))
        return;
    m_DistanceFromSensorToCoupling.SetValueAndString(value, text);
    emit signalModified();
}

void CBSensorBaseMeasurement::SetDistanceFromSensorToLaser(double value, const QString& text)
{
    if (m_DistanceFromSensorToLaser.IsEqual(value, text))
        return;
    m_DistanceFromSensorToLaser.SetValueAndString(value, text);
    emit signalModified();
}

void CBSensorBaseMeasurement::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (m_eSensorType == type)
        return;
    m_eSensorType = type;
    emit signalModified();
}

void CBSensorBaseMeasurement::SetLaserPosition(ELaserPosition position)
{
    if (m_eLaserPosition == position)
        return;
    m_eLaserPosition = position;
    emit signalModified();
}

void CBSensorBaseMeasurement::SetSensorAveragingIndex(int index)
{
    if (m_iSensorAveragingIndex == index)
        return;
    m_iSensorAveragingIndex = index;
    emit signalModified();
}

void CBSensorBaseMeasurement::SetMeasurementDirection(EMeasurementDirection direction)
{
    if (m_eMeasurementDirection == direction)
        return;
    m_eMeasurementDirection = direction;
    emit signalModified();
}

bool CBSensorBaseMeasurement::IsValidPosition(ESensorPositionType position)
{
    // Only these two positions index the two-entry arrays. Any other position reads an undefined
    // serial number or a null date, and its writes are ignored.
    return position == SENSOR_POSITION_LASER || position == SENSOR_POSITION_SENSOR;
}

QString CBSensorBaseMeasurement::GetSensorSerialNumber(ESensorPositionType position) const
{
    if (!IsValidPosition(position))
        return SensorBaseUndefinedSerial();
    return m_aSensorSerialNumber[position];
}

void CBSensorBaseMeasurement::SetSensorSerialNumber(ESensorPositionType position, const QString& serialNumber)
{
    if (!IsValidPosition(position) || m_aSensorSerialNumber[position] == serialNumber)
        return;
    m_aSensorSerialNumber[position] = serialNumber;
    emit signalModified();
}

QDate CBSensorBaseMeasurement::GetCalibrationDate(ESensorPositionType position) const
{
    if (!IsValidPosition(position))
        return QDate();
    return m_aCalibrationDate[position];
}

void CBSensorBaseMeasurement::SetCalibrationDate(ESensorPositionType position, const QDate& date)
{
    if (!IsValidPosition(position) || m_aCalibrationDate[position] == date)
        return;
    m_aCalibrationDate[position] = date;
    emit signalModified();
}

void CBSensorBaseMeasurement::SetMeasurementMode(EMeasurementMode mode)
{
    if (GetMeasurementMode() == mode)
        return;
    // The transient mode is stored as none. If the mode is already none, the base setter is
    // skipped and only a signal is sent. For example, from none, setting mode 5 only signals,
    // while from another mode it stores none.
    const EMeasurementMode stored = mode == kSensorBaseTransientMode ? MEASUREMENT_MODE_NONE : mode;
    if (GetMeasurementMode() == stored)
        emit signalModified();
    else
        CBBaseMeasurement::SetMeasurementMode(stored);
}

void CBSensorBaseMeasurement::CopyDimensionsAndSensorSetup(const CBSensorBaseMeasurement& setup)
{
    // Unlike CopySetup, this leaves the serial numbers, dates, averaging index and direction as
    // they are, and it always signals.
    m_eSensorType = setup.m_eSensorType;
    m_eLaserPosition = setup.m_eLaserPosition;
    m_DistanceFromSensorToCoupling = setup.m_DistanceFromSensorToCoupling;
    m_DistanceFromSensorToLaser = setup.m_DistanceFromSensorToLaser;
    emit signalModified();
}

void CBSensorBaseMeasurement::ClearMeasurementData()
{
    m_eSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
    m_iSensorAveragingIndex = DEFAULT_AVERAGING_LEVEL;
    m_eLaserPosition = LASER_POSITION_NORMAL;
    for (int i = 0; i < kSensorBaseStoredEntries; ++i) {
        m_aSensorSerialNumber[i] = SensorBaseUndefinedSerial();
        m_aCalibrationDate[i] = QDate();
    }
    // Each distance becomes undefined with empty text.
    m_DistanceFromSensorToCoupling.SetValueAndString(CJXUnit::UNDEFINED_VALUE, QString());
    m_DistanceFromSensorToLaser.SetValueAndString(CJXUnit::UNDEFINED_VALUE, QString());
    m_eMeasurementDirection = MEASUREMENT_DIRECTION_UNDEFINED;
    // The base class clears its own data before this class sends its one signal.
    CBBaseMeasurement::ClearMeasurementData();
    emit signalModified();
}

bool CBSensorBaseMeasurement::Check()
{
    QString message;
    long error = 0;
    // Only a missing coupling distance makes the check fail; the laser distance is not checked.
    if (!m_DistanceFromSensorToCoupling.IsDefined()) {
        message += g_Translator.GetString(kSensorBaseMessageNoDistance);
        error = kSensorBaseMessageNoDistance;
    }
    if (error != 0)
        SetError(CBErrorHandler::KIND_CHECK, error, QStringLiteral("Check"), message);
    return error == 0;
}

QLinkedList<CJXKorvathenSensor::ESensorType>& CBSensorBaseMeasurement::GetAvailableSensorTypes()
{
    // The first call fills the list with type 0, GYRENTA and VESK. It is returned by reference, so
    // a caller's changes reach every measurement.
    if (m_aSensorTypes.isEmpty())
        m_aSensorTypes << CJXKorvathenSensor::ESensorType(0) << CJXKorvathenSensor::SENSOR_TYPE_GYRENTA
                       << CJXKorvathenSensor::SENSOR_TYPE_VESK;
    return m_aSensorTypes;
}

QString CBSensorBaseMeasurement::GetSensorTypeName(CJXKorvathenSensor::ESensorType type)
{
    switch (int(type)) {
    case 0:
        return g_Translator.GetString(kSensorBaseMessageType0);
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA:
        return g_Translator.GetString(kSensorBaseMessageType1);
    case CJXKorvathenSensor::SENSOR_TYPE_VESK:
        return g_Translator.GetString(kSensorBaseMessageType4);
    default:
        // Every type not listed above shares one name.
        return g_Translator.GetString(kSensorBaseMessageOtherType);
    }
}

bool CBSensorBaseMeasurement::ValidateDistanceFromSensorToCoupling(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Both bounds of the range are allowed.
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

bool CBSensorBaseMeasurement::ValidateDistanceFromLaserToSensor(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Sensor and laser never touch: the message names the range above 0.
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, false, true);
}

CBBaseMeasurement::EMeasurementDirection CBSensorBaseMeasurement::CalculateMeasurementDirection(
    const Q3ValueList<double>& angles)
{
    // An empty list gives no direction.
    if (angles.isEmpty())
        return MEASUREMENT_DIRECTION_UNDEFINED;
    int forward = 0;
    int backward = 0;
    double previous = CJXUnit::UNDEFINED_VALUE;
    for (double angle : angles) {
        // Normalizes the angle into the range from 0 up to 360: -90 becomes 270 and 370 becomes
        // 10.
        double current = std::fmod(angle, 360.0);
        if (current < 0.0)
            current += 360.0;
        if (previous == CJXUnit::UNDEFINED_VALUE) {
            // the first angle only sets the start
        } else if (previous == 0.0) {
            // A step from exactly 0 counts as forward when it lands below 180 and as backward
            // above it; landing on 180 counts neither way.
            if (current > 180.0)
                ++backward;
            else if (current < 180.0)
                ++forward;
        } else if (current == 0.0) {
            // A step onto exactly 0 counts as forward from above 180 (350 to 0) and as backward
            // from below 180 (90 to 0).
            if (previous > 180.0)
                ++forward;
            else if (previous < 180.0)
                ++backward;
        } else {
            // step is the shorter turn between the two angles, from 0 to 180; steps of 0 and 180
            // count neither way.
            double step = std::fmod(std::fabs(current - previous), 360.0);
            if (step > 180.0)
                step = 360.0 - step;
            if (step != 0.0 && step != 180.0) {
                // A forward step across 0 lands one turn further on.
                if (current < previous)
                    current += 360.0;
                // From 350 to 10: step 20, current becomes 370 and 350 + 20 = 370, so forward.
                // From 20 to 10: step 10, current becomes 370, and 20 + 10 is not 370, so
                // backward.
                if (std::fabs(previous + step - current) < 0.001)
                    ++forward;
                else
                    ++backward;
            }
        }
        // previous keeps the unwrapped angle. After 370, an angle of 20 gives step 10 and current
        // 380, so it counts as forward.
        previous = current;
    }
    // One way needs at least twice as many steps as the other. For example, 4 forward and 2
    // backward give increasing, while 3 and 2 give undefined.
    if (forward > 0 && forward >= 2 * backward)
        return MEASUREMENT_DIRECTION_INCREASING;
    if (backward > 0 && backward >= 2 * forward)
        return MEASUREMENT_DIRECTION_DECREASING;
    return MEASUREMENT_DIRECTION_UNDEFINED;
}

bool CBSensorBaseMeasurement::SerializeSensorSerialNumberArray(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        // The count is written first, so a reader can accept a different count.
        archive << kSensorBaseStoredEntries;
        for (int i = 0; i < kSensorBaseStoredEntries; ++i)
            archive << m_aSensorSerialNumber[i];
        return archive.GetLastError(false) == 0;
    }
    // Reading first empties both entries, so entries missing from the record stay empty.
    for (int i = 0; i < kSensorBaseStoredEntries; ++i)
        m_aSensorSerialNumber[i] = QString();
    int count = 0;
    archive >> count;
    // A damaged count ends with the record instead of looping on.
    for (int i = 0; i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd(); ++i) {
        QString serialNumber;
        archive >> serialNumber;
        // Entries past the second are read and dropped.
        if (i < kSensorBaseStoredEntries)
            m_aSensorSerialNumber[i] = serialNumber;
    }
    return archive.GetLastError(false) == 0;
}

bool CBSensorBaseMeasurement::SerializeCalibrationDateArray(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << kSensorBaseStoredEntries;
        for (int i = 0; i < kSensorBaseStoredEntries; ++i)
            archive << m_aCalibrationDate[i];
        return archive.GetLastError(false) == 0;
    }
    // Reading first nulls both dates; missing entries stay null, and extra ones are read and
    // dropped.
    for (int i = 0; i < kSensorBaseStoredEntries; ++i)
        m_aCalibrationDate[i] = QDate();
    int count = 0;
    archive >> count;
    for (int i = 0; i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd(); ++i) {
        QDate date;
        archive >> date;
        if (i < kSensorBaseStoredEntries)
            m_aCalibrationDate[i] = date;
    }
    return archive.GetLastError(false) == 0;
}

bool CBSensorBaseMeasurement::Serialize(CBArchive& archive)
{
    // When Begin fails, the result is the archive's error state and not simply false.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    // The sensor fields are handled only when the base part succeeds; End runs in either case.
    if (CBBaseMeasurement::Serialize(archive)) {
        if (archive.IsStoring()) {
            // The order is sensor type, laser position, the two distances, the serial number
            // block, the averaging index twice, the direction, then the date block. Reading
            // follows the same order.
            archive << int(m_eSensorType) << int(m_eLaserPosition) << m_DistanceFromSensorToCoupling
                    << m_DistanceFromSensorToLaser;
            SerializeSensorSerialNumberArray(archive);
            archive << m_iSensorAveragingIndex << m_iSensorAveragingIndex << int(m_eMeasurementDirection);
            SerializeCalibrationDateArray(archive);
        } else {
            int type = 0;
            int position = 0;
            archive >> type >> position >> m_DistanceFromSensorToCoupling >> m_DistanceFromSensorToLaser;
            m_eSensorType = CJXKorvathenSensor::ESensorType(type);
            m_eLaserPosition = ELaserPosition(position);
            SerializeSensorSerialNumberArray(archive);
            int direction = 0;
            // Both copies go into the index; the second one stays.
            archive >> m_iSensorAveragingIndex >> m_iSensorAveragingIndex >> direction;
            m_eMeasurementDirection = EMeasurementDirection(direction);
            // A record that ends before the date block keeps the dates this measurement already
            // holds.
            if (!archive.IsLastObjectEnd())
                SerializeCalibrationDateArray(archive);
        }
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

QT_WARNING_POP
