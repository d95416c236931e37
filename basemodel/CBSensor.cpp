/*
 * Holds one sensor's settings and reports each change through its own signal followed by
 * signalModified. Init fills in defaults. The setters change one field each and skip equal values.
 * Assignment replays the other sensor through those setters, and Serialize writes or reads the
 * fields in one fixed order.
 */
#include "basemodel/CBSensor.h"

#include "basemodel/CBArchive.h"

CBSensor::CBSensor(QObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

// Init runs first, so a null source still leaves a complete default sensor.
CBSensor::CBSensor(const CBSensor* source, QObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (source)
        CopyFrom(*source);
}

CBSensor::~CBSensor() = default;

// Copies the fields directly, so unlike operator= it emits no signals.
void CBSensor::CopyFrom(const CBSensor& other)
{
    m_eSensorType = other.m_eSensorType;
    m_strSerialNumber = other.m_strSerialNumber;
    m_strBluetoothDeviceName = other.m_strBluetoothDeviceName;
    m_lAveragingLevel = other.m_lAveragingLevel;
    m_lAddress = other.m_lAddress;
    m_ePort = other.m_ePort;
    m_llBluetoothAddress = other.m_llBluetoothAddress;
}

void CBSensor::Init()
{
    m_eSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
    m_strSerialNumber = QString();
    m_strBluetoothDeviceName = QString();
    m_lAveragingLevel = CJXKorvathenSensor::GetAveragingDefault();
    // The address follows the type chosen just above.
    m_lAddress = CJXKorvathenSensor::GetAddressUniversal(m_eSensorType);
    m_llBluetoothAddress = 0;
    m_ePort = CJXPort::PORT_RS232_1;
    // Leaves the fresh defaults marked as not modified.
    ClearState(false);
}

bool CBSensor::Initialize()
{
    Init();
    return true;
}

void CBSensor::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (type == m_eSensorType)
        return;
    m_eSensorType = type;
    emit signalSensorTypeChanged(int(type));
    emit signalModified();
}

void CBSensor::SetSerialNumber(QString serialNumber)
{
    if (serialNumber == m_strSerialNumber)
        return;
    m_strSerialNumber = serialNumber;
    emit signalSerialNumberChanged(serialNumber);
    emit signalModified();
}

void CBSensor::SetAveragingLevel(long level)
{
    // Compared before validation: asking again for an unknown level reports
    // the default level once more.
    if (level == m_lAveragingLevel)
        return;
    // Stores the level that the validator returns for the current type, so the emitted value can
    // differ from the one asked for.
    m_lAveragingLevel = CJXKorvathenSensor::GetAveragingLevelValidated(m_eSensorType, level);
    emit signalAveragingChanged(int(m_lAveragingLevel));
    emit signalModified();
}

QString CBSensor::GetAveragingLevelString() const
{
    return CJXKorvathenSensor::GetAveragingLevelString(m_eSensorType, m_lAveragingLevel, false);
}

void CBSensor::SetAddress(long address)
{
    if (address == m_lAddress)
        return;
    m_lAddress = address;
    emit signalAddressChanged(int(address));
    emit signalModified();
}

void CBSensor::SetSensorPort(CJXPort::EPort port)
{
    if (port == m_ePort)
        return;
    m_ePort = port;
    emit signalPortChanged(int(port));
    emit signalModified();
}

void CBSensor::SetBluetoothAddress(long long address)
{
    if (address == m_llBluetoothAddress)
        return;
    m_llBluetoothAddress = address;
    emit signalBluetoothAddressChanged(Q_INT64(address));
    emit signalModified();
}

void CBSensor::SetBluetoothDeviceName(QString name)
{
    if (name == m_strBluetoothDeviceName)
        return;
    m_strBluetoothDeviceName = name;
    emit signalBluetoothDeviceNameChanged(name);
    emit signalModified();
}

// Resets to the same defaults as Init, but without ClearState, and always announces one
// modification even when nothing changed.
void CBSensor::ClearMeasurementData()
{
    m_eSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
    m_strSerialNumber = QString();
    m_strBluetoothDeviceName = QString();
    m_lAveragingLevel = CJXKorvathenSensor::GetAveragingDefault();
    m_lAddress = CJXKorvathenSensor::GetAddressUniversal(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    m_ePort = CJXPort::PORT_RS232_1;
    m_llBluetoothAddress = 0;
    emit signalModified();
}

// Goes through the setters, so each field that differs emits its own signal. The type is set
// before the averaging level, so the level is validated against the new type.
CBSensor& CBSensor::operator=(const CBSensor& other)
{
    SetSensorType(other.m_eSensorType);
    SetSerialNumber(other.m_strSerialNumber);
    SetAveragingLevel(other.m_lAveragingLevel);
    SetAddress(other.m_lAddress);
    SetSensorPort(other.m_ePort);
    SetBluetoothAddress(other.m_llBluetoothAddress);
    SetBluetoothDeviceName(other.m_strBluetoothDeviceName);
    return *this;
}

bool CBSensor::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsLoading()) {
            int type = 0;
            int port = 0;
            // Loading must read in exactly the order used for storing; the enums travel as int.
            archive >> type >> m_strSerialNumber >> m_lAveragingLevel >> m_lAddress >> port
                >> m_llBluetoothAddress >> m_strBluetoothDeviceName;
            m_eSensorType = CJXKorvathenSensor::ESensorType(type);
            m_ePort = CJXPort::EPort(port);
        } else {
            archive << int(m_eSensorType) << m_strSerialNumber << m_lAveragingLevel << m_lAddress
                    << int(m_ePort) << m_llBluetoothAddress << m_strBluetoothDeviceName;
        }
        // End runs only after a successful Begin. In either case the result reflects any archive
        // error.
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
