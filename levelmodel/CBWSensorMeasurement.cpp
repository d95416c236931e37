/*
 * Holds one sensor reading together with the details of how it was taken. The SetPoint family
 * stores both planes of the sample, the angle, the aux value and the temperature, stamps the
 * current time and emits signalModified, while the plain setters emit only on a real change. State
 * changes, error clearing and error queries reach into the tubes when asked to recurse, and the
 * tubes' signalModified is forwarded as the measurement's own. Serialize writes the fields in a
 * fixed order and also loads shorter records that stop after the calibration dates.
 */
#include "levelmodel/CBWSensorMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

CBWSensorMeasurement::CBWSensorMeasurement(CBObject* parent, const char* name)
    : CBWMeasurement(parent, name)
{
    Init();
}

CBWSensorMeasurement::CBWSensorMeasurement(
    const CBWSensorMeasurement* source, CBObject* parent, const char* name)
    : CBWMeasurement(source, parent, name)
{
    Init();
    // Init runs first, so a null source leaves the defaults and a source overwrites all of them.
    if (source)
        CopySensorFields(*source);
}

CBWSensorMeasurement::~CBWSensorMeasurement() = default;

void CBWSensorMeasurement::Init()
{
    // The temperature gets only its representation here and the tubes keep their contents;
    // UniqueConnection keeps a second call from connecting the tubes' signal twice.
    m_MeasuredPoint = CBMeasuredPoint();
    m_MeasuredPoint.SetUndefined();
    m_Temperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
    m_iAveraging = AVERAGING_DEFAULT;
    m_strSensorSerialNo = QString();
    m_strLaserSerialNo = QString();
    m_SensorCalibrationDate = QDate();
    m_LaserCalibrationDate = QDate();
    m_eSensorType = CJXKorvathenSensor::ESensorType(0);
    m_dAveragingValue = 0.0;
    m_dAuxValue = CJXUnit::UNDEFINED_VALUE;
    m_eLaserType = JXCommonValues::MD_LASER_TYPE_4;
    connect(&m_Tubes, &CBObject::signalModified, this, &CBObject::signalModified, Qt::UniqueConnection);
    ClearState(true);
}

void CBWSensorMeasurement::CopySensorFields(const CBWSensorMeasurement& other)
{
    // Copies all twelve fields declared in this class; the base part is left to the caller.
    m_Temperature = other.m_Temperature;
    m_iAveraging = other.m_iAveraging;
    m_strSensorSerialNo = other.m_strSensorSerialNo;
    m_strLaserSerialNo = other.m_strLaserSerialNo;
    m_SensorCalibrationDate = other.m_SensorCalibrationDate;
    m_LaserCalibrationDate = other.m_LaserCalibrationDate;
    m_eSensorType = other.m_eSensorType;
    m_Tubes = other.m_Tubes;
    m_MeasuredPoint = other.m_MeasuredPoint;
    m_dAuxValue = other.m_dAuxValue;
    m_eLaserType = other.m_eLaserType;
    m_dAveragingValue = other.m_dAveragingValue;
}

CBWSensorMeasurement& CBWSensorMeasurement::operator=(const CBWSensorMeasurement& other)
{
    if (&other == this)
        return *this;
    CopySensorFields(other);
    CBWMeasurement::operator=(other);
    return *this;
}

int CBWSensorMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWSensorMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_SENSOR;
}

void CBWSensorMeasurement::SetState(int bits, bool recursive)
{
    CBWMeasurement::SetState(bits, recursive);
    // Only a recursive call reaches the tubes; ClearState and ClearError below follow the same
    // rule.
    if (recursive)
        m_Tubes.SetState(bits, recursive);
}

void CBWSensorMeasurement::ClearState(bool recursive)
{
    CBWMeasurement::ClearState(recursive);
    if (recursive)
        m_Tubes.ClearState(recursive);
}

void CBWSensorMeasurement::ClearError(bool recursive)
{
    CBWMeasurement::ClearError(recursive);
    if (recursive)
        m_Tubes.ClearError(recursive);
}

long CBWSensorMeasurement::GetRecursiveError(bool clear)
{
    const long own = CBWMeasurement::GetRecursiveError(clear);
    // The measurement's own error takes precedence: the tubes are asked, and with clear set
    // cleared, only when it is zero.
    return own != 0 ? own : m_Tubes.GetRecursiveError(clear);
}

CBWResultXy CBWSensorMeasurement::GetResult() const
{
    // Only the first plane enters the result; the second-plane values stored by SetPoint are not
    // used here.
    CBWResultXy result(m_MeasuredPoint.GetXAtFirstPlane(), m_MeasuredPoint.GetYAtFirstPlane());
    result -= m_Tubes.GetResult();
    return result;
}

double CBWSensorMeasurement::GetAngle() const
{
    return m_MeasuredPoint.GetAngle();
}

CBValue& CBWSensorMeasurement::GetTemperature()
{
    return m_Temperature;
}

bool CBWSensorMeasurement::HasExtend()
{
    // A manual extension of zero or less counts as none.
    return m_Tubes.GetTubeCount() > 0 || m_Tubes.GetManual().GetValue() > 0.0;
}

bool CBWSensorMeasurement::SetPoint(
    double x1, double y1, double angle, double aux, double temperature, double x2, double y2, double)
{
    m_MeasuredPoint.SetXAtFirstPlane(x1);
    m_MeasuredPoint.SetYAtFirstPlane(y1);
    m_MeasuredPoint.SetXAtSecondPlane(x2);
    m_MeasuredPoint.SetYAtSecondPlane(y2);
    m_MeasuredPoint.SetAnagle(angle);
    m_dAuxValue = aux;
    m_Temperature = temperature;
    // The time is stamped after all values are stored, and the call reports success; the eighth
    // argument is ignored.
    SetCurrentTime();
    emit signalModified();
    return true;
}

bool CBWSensorMeasurement::SetMeasuredPoint(
    double x1, double y1, double angle, double aux, double x2, double y2, double eighth)
{
    return SetPoint(x1, y1, angle, aux, CJXUnit::UNDEFINED_VALUE, x2, y2, eighth);
}

bool CBWSensorMeasurement::SetMeasuredPoint(double x1, double y1, double angle, double aux,
    double temperature, int averaging, double x2, double y2, double eighth)
{
    // SetPoint is virtual, so an override may refuse the point; the averaging then stays as it
    // was.
    const bool taken = SetPoint(x1, y1, angle, aux, temperature, x2, y2, eighth);
    if (taken)
        m_iAveraging = averaging;
    return taken;
}

bool CBWSensorMeasurement::SetMeasuredPointAvg(double x1, double y1, double angle, double aux,
    double temperature, double averagingValue, double x2, double y2, double eighth)
{
    const bool taken = SetPoint(x1, y1, angle, aux, temperature, x2, y2, eighth);
    if (taken)
        m_dAveragingValue = averagingValue;
    return taken;
}

bool CBWSensorMeasurement::IsPointMeasured(EPointNumber point) const
{
    // Only the first point can count as measured, and only once its angle is defined.
    if (point != POINT_FIRST || m_MeasuredPoint.GetAngle() == CJXUnit::UNDEFINED_VALUE)
        return false;
    const bool xDefined = m_MeasuredPoint.GetXAtFirstPlane() != CJXUnit::UNDEFINED_VALUE;
    const bool yDefined = m_MeasuredPoint.GetYAtFirstPlane() != CJXUnit::UNDEFINED_VALUE;
    switch (m_eSensorType) {
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA:
        return xDefined && yDefined;
    case CJXKorvathenSensor::SENSOR_TYPE_VESK:
        // With laser types 2 and 3 the y position alone counts.
        if (m_eLaserType == JXCommonValues::MD_LASER_TYPE_2
            || m_eLaserType == JXCommonValues::MD_LASER_TYPE_3)
            return yDefined;
        return xDefined && yDefined;
    // Sensor types other than the two handled above count as measured as soon as the angle is
    // defined.
    default:
        return true;
    }
}

void CBWSensorMeasurement::SetAveraging(int averaging)
{
    // Like the other setters here, emits signalModified only when the value actually changes.
    if (averaging == m_iAveraging)
        return;
    m_iAveraging = averaging;
    emit signalModified();
}

void CBWSensorMeasurement::SetSensorSerialNo(const QString& serialNo)
{
    if (serialNo == m_strSensorSerialNo)
        return;
    m_strSensorSerialNo = serialNo;
    emit signalModified();
}

void CBWSensorMeasurement::SetLaserSerialNo(const QString& serialNo)
{
    if (serialNo == m_strLaserSerialNo)
        return;
    m_strLaserSerialNo = serialNo;
    emit signalModified();
}

void CBWSensorMeasurement::SetSensorCalibrationDate(const QDate& date)
{
    if (date == m_SensorCalibrationDate)
        return;
    m_SensorCalibrationDate = date;
    emit signalModified();
}

void CBWSensorMeasurement::SetLaserCalibrationDate(const QDate& date)
{
    if (date == m_LaserCalibrationDate)
        return;
    m_LaserCalibrationDate = date;
    emit signalModified();
}

void CBWSensorMeasurement::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (type == m_eSensorType)
        return;
    m_eSensorType = type;
    emit signalModified();
}

void CBWSensorMeasurement::SetLaserType(JXCommonValues::EMDLaserType type)
{
    if (type == m_eLaserType)
        return;
    m_eLaserType = type;
    emit signalModified();
}

void CBWSensorMeasurement::SetExtend(const CBWExtend& tubes)
{
    m_Tubes = tubes;
}

bool CBWSensorMeasurement::Serialize(CBArchive& archive)
{
    // When Begin fails nothing is read or written, and the archive's error state alone decides the
    // result.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBWMeasurement::Serialize(archive)) {
        if (archive.IsStoring()) {
            m_MeasuredPoint.Serialize(archive);
            // Order here and in the loading branch must match: point, temperature, averaging,
            // sensor serial, sensor type as int, tubes, averaging value, laser serial, both dates,
            // aux value, laser type as int.
            archive << m_Temperature << m_iAveraging << m_strSensorSerialNo << int(m_eSensorType);
            m_Tubes.Serialize(archive);
            archive << m_dAveragingValue << m_strLaserSerialNo << m_SensorCalibrationDate
                    << m_LaserCalibrationDate << m_dAuxValue << int(m_eLaserType);
        } else {
            int sensorType = 0;
            // Stays 0 for short records, so their laser type becomes EMDLaserType(0).
            int laserType = 0;
            m_MeasuredPoint.Serialize(archive);
            archive >> m_Temperature >> m_iAveraging >> m_strSensorSerialNo >> sensorType;
            m_eSensorType = CJXKorvathenSensor::ESensorType(sensorType);
            m_Tubes.Serialize(archive);
            archive >> m_dAveragingValue >> m_strLaserSerialNo >> m_SensorCalibrationDate
                >> m_LaserCalibrationDate;
            // Records of older readings end here.
            if (archive.IsLastObjectEnd()) {
                m_dAuxValue = CJXUnit::UNDEFINED_VALUE;
            } else {
                archive >> m_dAuxValue;
                archive >> laserType;
            }
            m_eLaserType = JXCommonValues::EMDLaserType(laserType);
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
