/*
 * Holds the measuring equipment of a document as a laser part and a sensor part, with the bit mask
 * m_iModules recording which of them are present. Both parts exist inside the unit at all times.
 * The mask decides which part the accessors use and which part Serialize writes and reads. Init
 * wires each part's signals to the unit's signals of the same meaning, so views connect to the
 * unit only. For an absent part the getters return fallback values and the setters do nothing.
 */
#include "basemodel/CBMeasuringUnit.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "translate/CITranslator.h"

CBMeasuringUnit::CBMeasuringUnit(QObject* parent, const char* name)
    : CBObject(parent, name)
    , m_iModules(0)
{
    Init();
}

// Init wires the parts before the mask and both parts are copied from source. A null source leaves
// an empty unit with no module.
CBMeasuringUnit::CBMeasuringUnit(const CBMeasuringUnit* source, QObject* parent, const char* name)
    : CBObject(parent, name)
    , m_iModules(0)
{
    Init();
    if (source) {
        m_iModules = source->m_iModules;
        m_Laser = source->m_Laser;
        m_Sensor = source->m_Sensor;
    }
}

CBMeasuringUnit::~CBMeasuringUnit() = default;

// Both constructors call this. It resets the mask to no module and clears only the unit's own
// state bits, not those of the parts.
void CBMeasuringUnit::Init()
{
    m_iModules = 0;
    // Disconnecting first means a repeated Init leaves exactly one connection per signal. Qt would
    // otherwise add a duplicate and forward each change twice.
    DisconnectParts();
    ConnectParts();
    ClearState(false);
}

void CBMeasuringUnit::DisconnectParts()
{
    disconnect(&m_Laser, &CBObject::signalModified, this, &CBObject::signalModified);
    disconnect(&m_Laser, &CBLaser::signalLaserTypeChanged, this, &CBMeasuringUnit::signalLaserTypeChanged);
    disconnect(&m_Laser, &CBLaser::signalLaserSerialNumberChanged, this,
        &CBMeasuringUnit::signalLaserSerialNumberChanged);
    disconnect(&m_Sensor, &CBObject::signalModified, this, &CBObject::signalModified);
    disconnect(
        &m_Sensor, &CBSensor::signalSensorTypeChanged, this, &CBMeasuringUnit::signalSensorTypeChanged);
    disconnect(
        &m_Sensor, &CBSensor::signalSerialNumberChanged, this, &CBMeasuringUnit::signalSerialNumberChanged);
    disconnect(&m_Sensor, &CBSensor::signalAveragingChanged, this, &CBMeasuringUnit::signalAveragingChanged);
    disconnect(&m_Sensor, &CBSensor::signalAddressChanged, this, &CBMeasuringUnit::signalAddressChanged);
    disconnect(&m_Sensor, &CBSensor::signalPortChanged, this, &CBMeasuringUnit::signalPortChanged);
    disconnect(&m_Sensor, &CBSensor::signalBluetoothAddressChanged, this,
        &CBMeasuringUnit::signalBluetoothAddressChanged);
    disconnect(&m_Sensor, &CBSensor::signalBluetoothDeviceNameChanged, this,
        &CBMeasuringUnit::signalBluetoothDeviceNameChanged);
}

void CBMeasuringUnit::ConnectParts()
{
    connect(&m_Laser, &CBObject::signalModified, this, &CBObject::signalModified);
    connect(&m_Laser, &CBLaser::signalLaserTypeChanged, this, &CBMeasuringUnit::signalLaserTypeChanged);
    connect(&m_Laser, &CBLaser::signalLaserSerialNumberChanged, this,
        &CBMeasuringUnit::signalLaserSerialNumberChanged);
    connect(&m_Sensor, &CBObject::signalModified, this, &CBObject::signalModified);
    connect(&m_Sensor, &CBSensor::signalSensorTypeChanged, this, &CBMeasuringUnit::signalSensorTypeChanged);
    connect(
        &m_Sensor, &CBSensor::signalSerialNumberChanged, this, &CBMeasuringUnit::signalSerialNumberChanged);
    connect(&m_Sensor, &CBSensor::signalAveragingChanged, this, &CBMeasuringUnit::signalAveragingChanged);
    connect(&m_Sensor, &CBSensor::signalAddressChanged, this, &CBMeasuringUnit::signalAddressChanged);
    connect(&m_Sensor, &CBSensor::signalPortChanged, this, &CBMeasuringUnit::signalPortChanged);
    connect(&m_Sensor, &CBSensor::signalBluetoothAddressChanged, this,
        &CBMeasuringUnit::signalBluetoothAddressChanged);
    connect(&m_Sensor, &CBSensor::signalBluetoothDeviceNameChanged, this,
        &CBMeasuringUnit::signalBluetoothDeviceNameChanged);
}

// With recursive set, the same bits also go to the laser and the sensor, whether or not their
// module is present. Bits 0 reach this class's ClearState through the base call, which already
// clears the parts.
void CBMeasuringUnit::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (recursive) {
        m_Laser.SetState(bits, recursive);
        m_Sensor.SetState(bits, recursive);
    }
}

void CBMeasuringUnit::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive) {
        m_Laser.ClearState(recursive);
        m_Sensor.ClearState(recursive);
    }
}

// Clears the data of both parts regardless of the mask, unlike the module accessors.
void CBMeasuringUnit::ClearMeasurementData()
{
    m_Laser.ClearMeasurementData();
    m_Sensor.ClearMeasurementData();
}

// Emits signalModified even when nothing differed, so every assignment marks the unit modified.
CBMeasuringUnit& CBMeasuringUnit::operator=(const CBMeasuringUnit& other)
{
    m_iModules = other.m_iModules;
    m_Laser = other.m_Laser;
    m_Sensor = other.m_Sensor;
    emit signalModified();
    return *this;
}

// Adding a sensor that is already present returns true and leaves it untouched. Only a newly added
// sensor is initialized and announced.
bool CBMeasuringUnit::AddSensor()
{
    if (IsSensor())
        return true;
    m_iModules |= MODULE_SENSOR;
    // A new sensor always starts from the defaults.
    m_Sensor.Initialize();
    // The preferred port depends on the sensor type, so it is looked up after Initialize, using
    // the type the fresh sensor has.
    m_Sensor.SetSensorPort(CJXKorvathenSensor::GetPreferedPort(m_Sensor.GetSensorType()));
    emit signalSensorEnabled(true);
    emit signalModified();
    return true;
}

void CBMeasuringUnit::RemoveSensor()
{
    if (!IsSensor())
        return;
    // The sensor's data is dropped on removal. A later AddSensor reinitializes it anyway.
    m_iModules &= ~MODULE_SENSOR;
    m_Sensor.ClearMeasurementData();
    emit signalSensorEnabled(false);
    emit signalModified();
}

bool CBMeasuringUnit::AddLaser()
{
    if (IsLaser())
        return true;
    // The laser keeps what it held before it was removed.
    m_iModules |= MODULE_LASER;
    emit signalLaserEnabled(true);
    emit signalModified();
    return true;
}

void CBMeasuringUnit::RemoveLaser()
{
    if (!IsLaser())
        return;
    // Only the bit is cleared. The laser data stays for a later AddLaser.
    m_iModules &= ~MODULE_LASER;
    emit signalLaserEnabled(false);
    emit signalModified();
}

// modules may combine both bits. With both set, the laser is added before the sensor, and a false
// from AddLaser stops before the sensor is touched.
bool CBMeasuringUnit::AddModule(EModule modules)
{
    if ((modules & MODULE_LASER) && !AddLaser())
        return false;
    if (modules & MODULE_SENSOR)
        return AddSensor();
    return true;
}

// The sensor is removed before the laser. Each removal emits its own enabled signal and its own
// signalModified.
void CBMeasuringUnit::RemoveModule(EModule modules)
{
    if (modules & MODULE_SENSOR)
        RemoveSensor();
    if (modules & MODULE_LASER)
        RemoveLaser();
}

CBLaser::ELaserType CBMeasuringUnit::GetLaserType() const
{
    return IsLaser() ? m_Laser.GetLaserType() : CBLaser::LASER_TYPE_0;
}

// Without a laser, the name comes from the translator rather than from the laser object.
QString CBMeasuringUnit::GetLaserTypeName() const
{
    return IsLaser() ? m_Laser.GetLaserTypeName() : CITranslator::Str(255);
}

void CBMeasuringUnit::SetLaserType(CBLaser::ELaserType type)
{
    if (IsLaser())
        m_Laser.SetLaserType(type);
}

double CBMeasuringUnit::GetLaserRangeValue() const
{
    return IsLaser() ? m_Laser.GetLaserRangeValue() : 0.0;
}

QString CBMeasuringUnit::GetLaserSerialNumber() const
{
    return IsLaser() ? m_Laser.GetSerialNumber() : QString();
}

void CBMeasuringUnit::SetLaserSerialNumber(QString serialNumber)
{
    if (IsLaser())
        m_Laser.SetSerialNumber(serialNumber);
}

CJXKorvathenSensor::ESensorType CBMeasuringUnit::GetSensorType() const
{
    return IsSensor() ? m_Sensor.GetSensorType() : CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
}

void CBMeasuringUnit::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (IsSensor())
        m_Sensor.SetSensorType(type);
}

long CBMeasuringUnit::GetAveragingLevel() const
{
    // Without a sensor, the sensor class's default averaging level is returned, not 0.
    return IsSensor() ? m_Sensor.GetAveragingLevel() : CJXKorvathenSensor::GetAveragingDefault();
}

QString CBMeasuringUnit::GetAveragingLevelString() const
{
    return IsSensor() ? m_Sensor.GetAveragingLevelString() : CBBaseValue::EMPTY_STRING;
}

void CBMeasuringUnit::SetAveragingLevel(long level)
{
    if (IsSensor())
        m_Sensor.SetAveragingLevel(level);
}

QString CBMeasuringUnit::GetSerialNumber() const
{
    return IsSensor() ? m_Sensor.GetSerialNumber() : QString();
}

void CBMeasuringUnit::SetSerialNumber(QString serialNumber)
{
    if (IsSensor())
        m_Sensor.SetSerialNumber(serialNumber);
}

long CBMeasuringUnit::GetAddress() const
{
    return IsSensor() ? m_Sensor.GetAddress() : 0;
}

void CBMeasuringUnit::SetAddress(long address)
{
    if (IsSensor())
        m_Sensor.SetAddress(address);
}

CJXPort::EPort CBMeasuringUnit::GetSensorPort() const
{
    return IsSensor() ? m_Sensor.GetSensorPort() : CJXPort::PORT_RS232_1;
}

void CBMeasuringUnit::SetSensorPort(CJXPort::EPort port)
{
    if (IsSensor())
        m_Sensor.SetSensorPort(port);
}

long long CBMeasuringUnit::GetBluetoothAddress() const
{
    return IsSensor() ? m_Sensor.GetBluetoothAddress() : 0;
}

void CBMeasuringUnit::SetBluetoothAddress(long long address)
{
    if (IsSensor())
        m_Sensor.SetBluetoothAddress(address);
}

QString CBMeasuringUnit::GetBluetoothDeviceName() const
{
    return IsSensor() ? m_Sensor.GetBluetoothDeviceName() : QString();
}

void CBMeasuringUnit::SetBluetoothDeviceName(QString name)
{
    if (IsSensor())
        m_Sensor.SetBluetoothDeviceName(name);
}

// Record layout: the mask, then the laser record if its bit is set, then the sensor record if its
// bit is set. Loading reads the mask first so it knows which records follow. For example, a mask
// of 3 writes and reads both parts, and a mask of 1 only the sensor.
bool CBMeasuringUnit::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsLoading()) {
            archive >> m_iModules;
            // A part the file does not hold ends with its defaults.
            m_Laser.ClearMeasurementData();
            m_Sensor.ClearMeasurementData();
        } else {
            archive << m_iModules;
        }
        if (IsLaser())
            m_Laser.Serialize(archive);
        if (IsSensor())
            m_Sensor.Serialize(archive);
        End(archive, CLASS_ID);
    }
    // The result comes from the archive's error state alone. The return values of the parts'
    // Serialize and of End are not consulted.
    return archive.GetLastError(false) == 0;
}
