/*
 * Keeps one device's attributes behind a recursive lock that each getter and setter takes for
 * itself, so the GUI thread and a port worker can use a description at the same time. Strings are
 * deep-copied on the way in and out, so the two threads never share string data. Copying goes
 * attribute by attribute through these accessors, so at most one description's lock is held at a
 * time. The default sensor address, the type names and the shown port name are worked out from the
 * stored attributes.
 */
#include "devcore/framework/CMDDeviceDescription.h"

#include "common/CJXBluetoothName.h"
#include "hardware/CJXHardwareUnit.h"

#include <QMutexLocker>

namespace {

// A copy that shares no string data with the source, so the worker thread and
// the GUI thread never touch the same reference count.
QString DescriptionDeepCopy(const QString& text)
{
    // isNull keeps a null string null; any other text gets a fresh buffer built from its
    // characters, so the copy shares no reference count with text.
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace

CMDDeviceDescription::CMDDeviceDescription(CMDCommon::EDeviceType type)
    : m_eDeviceType(type)
    , m_iId(-1)
    , m_ePort(CJXPort::PORT_NONE)
    , m_llBluetoothAddress(0)
    , m_dSensorConstant(0.0)
    , m_iSensorAddress(0)
    , m_bAvailable(false)
    , m_pEventReceiver(nullptr)
{
    // Init gives the sensor address its default for the type passed in; the id stays -1 until
    // SetId.
    Init();
}

CMDDeviceDescription::CMDDeviceDescription(const CMDDeviceDescription& other)
    : CMDDeviceDescription(CMDCommon::DEVICE_TYPE_NONE)
{
    // The qualified call runs this class's assignment, not a derived override.
    CMDDeviceDescription::operator=(other);
    // The assignment skips empty parameters, so they are copied again here; they are read from
    // other before this lock is taken, keeping to one lock at a time.
    const CMDParameters parameters = other.GetParameters();
    QMutexLocker locker(&m_Lock);
    m_Parameters = parameters;
}

CMDDeviceDescription::~CMDDeviceDescription() = default;

CMDDeviceDescription& CMDDeviceDescription::operator=(const CMDDeviceDescription& other)
{
    if (this == &other)
        return *this;
    m_eDeviceType = other.m_eDeviceType;
    SetId(other.GetId());
    StorePort(other.GetCommunicationPort());
    StoreBluetoothName(other.GetBluetoothName());
    StoreBluetoothAddress(other.GetBluetoothAddress());
    StoreScanTime(other.GetScanTime());
    StoreListOfDevices(other.GetListOfDevices());
    StoreLinearizationDate(other.GetLinearizationDate());
    StoreSensorConstant(other.GetSensorConstant());
    StoreSensorAddress(other.GetSensorAddress());
    StoreAvailable(other.IsAvialable());
    // Only the receiver pointer is copied, so both descriptions post to the same object, which
    // neither of them deletes.
    SetEventReceiver(other.GetEventReceiver());
    StoreParameters(other.GetParameters());
    return *this;
}

void CMDDeviceDescription::Init()
{
    QMutexLocker locker(&m_Lock);
    m_dSensorConstant = 0.0;
    m_llBluetoothAddress = 0;
    // Init leaves the id, port, name and parameters alone; it resets the sensor constant and the
    // Bluetooth address and picks the sensor address from the current type.
    m_iSensorAddress = GetDefaultSensorAddress(m_eDeviceType);
}

int CMDDeviceDescription::GetId() const
{
    QMutexLocker locker(&m_Lock);
    return m_iId;
}

void CMDDeviceDescription::SetId(int id)
{
    QMutexLocker locker(&m_Lock);
    m_iId = id;
}

CJXPort::EPort CMDDeviceDescription::GetCommunicationPort() const
{
    QMutexLocker locker(&m_Lock);
    return m_ePort;
}

void CMDDeviceDescription::StorePort(CJXPort::EPort port)
{
    QMutexLocker locker(&m_Lock);
    m_ePort = port;
}

int CMDDeviceDescription::GetSensorAddress() const
{
    QMutexLocker locker(&m_Lock);
    return m_iSensorAddress;
}

void CMDDeviceDescription::StoreSensorAddress(int address)
{
    QMutexLocker locker(&m_Lock);
    m_iSensorAddress = address;
}

QString CMDDeviceDescription::GetBluetoothName() const
{
    QMutexLocker locker(&m_Lock);
    return DescriptionDeepCopy(m_strBluetoothName);
}

void CMDDeviceDescription::StoreBluetoothName(const QString& name)
{
    // The copy is made before the lock is taken, so its allocation happens outside the lock.
    const QString copy = DescriptionDeepCopy(name);
    QMutexLocker locker(&m_Lock);
    m_strBluetoothName = copy;
}

long long CMDDeviceDescription::GetBluetoothAddress() const
{
    QMutexLocker locker(&m_Lock);
    return m_llBluetoothAddress;
}

void CMDDeviceDescription::StoreBluetoothAddress(long long address)
{
    QMutexLocker locker(&m_Lock);
    m_llBluetoothAddress = address;
}

QDateTime CMDDeviceDescription::GetScanTime() const
{
    QMutexLocker locker(&m_Lock);
    return m_ScanTime;
}

void CMDDeviceDescription::StoreScanTime(QDateTime time)
{
    QMutexLocker locker(&m_Lock);
    m_ScanTime = time;
}

Q3ValueList<int> CMDDeviceDescription::GetListOfDevices() const
{
    QMutexLocker locker(&m_Lock);
    return m_ListOfDevices;
}

void CMDDeviceDescription::StoreListOfDevices(Q3ValueList<int> devices)
{
    QMutexLocker locker(&m_Lock);
    m_ListOfDevices = devices;
}

QDateTime CMDDeviceDescription::GetLinearizationDate() const
{
    QMutexLocker locker(&m_Lock);
    return m_LinearizationDate;
}

void CMDDeviceDescription::StoreLinearizationDate(QDateTime date)
{
    QMutexLocker locker(&m_Lock);
    m_LinearizationDate = date;
}

double CMDDeviceDescription::GetSensorConstant() const
{
    QMutexLocker locker(&m_Lock);
    return m_dSensorConstant;
}

void CMDDeviceDescription::StoreSensorConstant(double constant)
{
    QMutexLocker locker(&m_Lock);
    m_dSensorConstant = constant;
}

bool CMDDeviceDescription::IsAvialable() const
{
    QMutexLocker locker(&m_Lock);
    return m_bAvailable;
}

void CMDDeviceDescription::StoreAvailable(bool available)
{
    QMutexLocker locker(&m_Lock);
    m_bAvailable = available;
}

void CMDDeviceDescription::StoreParameters(CMDParameters parameters)
{
    if (parameters.GetCount() == 0)
        return;
    QMutexLocker locker(&m_Lock);
    m_Parameters = parameters;
}

CMDParameters CMDDeviceDescription::GetParameters() const
{
    QMutexLocker locker(&m_Lock);
    return m_Parameters;
}

int CMDDeviceDescription::GetDefaultSensorAddress(CMDCommon::EDeviceType type) const
{
    switch (type) {
    // Gyrenta gets the character 'X'; Zerotronic gets two 'F' characters packed into one int, the
    // first in the high byte.
    case CMDCommon::DEVICE_TYPE_GYRENTA:
        return 'X';
    case CMDCommon::DEVICE_TYPE_ZEROTRONIC:
        return ('F' << 8) | 'F';
    default:
        return 0;
    }
}

QString CMDDeviceDescription::GetDeviceName(CMDCommon::EDeviceType type)
{
    static const char* const names[] = {
        "",
        "BRIXEL",
        "GYRENTA",
        "MITUTOYO",
        "DUNVETH",
        "PX62",
        "ZEROTRONIC",
        "MANUAL",
        "SLOPIRA",
        "BD MODULE",
        "TREMBIT",
        "GEO",
        "ZYMB",
        "VESP",
        "KW7",
        "RFID SCANNER",
        "TN8",
    };
    // The assert ties the table length to DEVICE_TYPE_END, so a new device type without a name
    // here fails to compile; entries are indexed by the enum's value, so their order must follow
    // it.
    static_assert(sizeof names / sizeof names[0] == CMDCommon::DEVICE_TYPE_END, "one name per device type");
    const int index = int(type);
    // A type outside the table gives a null QString.
    if (index < 0 || index >= CMDCommon::DEVICE_TYPE_END)
        return QString();
    return QString::fromLatin1(names[index]);
}

QString CMDDeviceDescription::GetDeviceTypeName() const
{
    return GetDeviceName(m_eDeviceType);
}

QString CMDDeviceDescription::GetCommunicationPortName(bool shortName) const
{
    // The lock is taken again inside GetCommunicationPort and GetBluetoothName; the recursive
    // mutex allows that, and holding it across both keeps the port and the name from one state.
    QMutexLocker locker(&m_Lock);
    const CJXPort::EPort port = GetCommunicationPort();
    QString name;
    if (CJXPort::IsRadioPort(port))
        name = m_eDeviceType == CMDCommon::DEVICE_TYPE_TREMBIT ? GetTrembitLabelName() : GetBluetoothName();
    else
        name = CJXHardwareUnit::GetPortName(port);
    return shortName ? CJXBluetoothName::GetShortBluetoothName(name) : name;
}

QString CMDDeviceDescription::GetTrembitLabelName() const
{
    QMutexLocker locker(&m_Lock);
    const QString name = GetBluetoothName();
    if (m_eDeviceType != CMDCommon::DEVICE_TYPE_TREMBIT)
        return name;
    const QString prefix = QString::fromLatin1(CJXBluetoothName::GetTrembitPrefixName());
    // remove drops every case-sensitive occurrence of the prefix, not only a leading one, and the
    // rest is read as hexadecimal.
    const QString suffix = QString(name).remove(prefix, Qt::CaseSensitive);
    bool ok = false;
    const qlonglong number = suffix.toLongLong(&ok, 16);
    if (!ok)
        return name;
    // Example: a suffix "1A" parses to 26 and gives the prefix, a space and 00026; a suffix that
    // is not hexadecimal returns the Bluetooth name unchanged.
    return QString("%1 %2").arg(prefix).arg(number, 5, 10, QLatin1Char('0'));
}

bool CMDDeviceDescription::AddComboDevice(int id)
{
    // The check and the append run under one lock, so two threads cannot both add the same id.
    QMutexLocker locker(&m_Lock);
    if (m_ListOfDevices.contains(id))
        return false;
    m_ListOfDevices.append(id);
    return true;
}

QObject* CMDDeviceDescription::GetEventReceiver() const
{
    QMutexLocker locker(&m_Lock);
    return m_pEventReceiver;
}

void CMDDeviceDescription::SetEventReceiver(QObject* receiver)
{
    QMutexLocker locker(&m_Lock);
    m_pEventReceiver = receiver;
}
