#include "devcore/framework/CMDKobbelDeviceController.h"

#include <QMutexLocker>

namespace {

// A copy that shares no string data with the caller's, as the two threads
// must not touch one reference count.
QString KobbelDeepCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

const int KOBBEL_DEFAULT_BAUD = 9600;

// The box's line at a baud rate, also used for the sensor behind it.
CMDCommunicationParameters KobbelBoxParameters(int baud)
{
    return CMDCommunicationParameters(
        baud, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
}

} // namespace

CMDKobbelDeviceController::CMDKobbelDeviceController()
    : m_llBluetoothAddress(0)
    , m_SensorCommunicationParams(KobbelBoxParameters(KOBBEL_DEFAULT_BAUD))
{
}

CMDKobbelDeviceController::CMDKobbelDeviceController(long long address, const QString& name)
    : m_llBluetoothAddress(address)
    , m_strBluetoothName(KobbelDeepCopy(name))
    , m_SensorCommunicationParams(KobbelBoxParameters(KOBBEL_DEFAULT_BAUD))
{
}

CMDKobbelDeviceController::~CMDKobbelDeviceController() = default;

void CMDKobbelDeviceController::SetBluetoothAddress(long long address)
{
    QMutexLocker locker(&m_IdentityLock);
    m_llBluetoothAddress = address;
}

long long CMDKobbelDeviceController::GetBluetoothAddress() const
{
    QMutexLocker locker(&m_IdentityLock);
    return m_llBluetoothAddress;
}

void CMDKobbelDeviceController::SetBluetoothName(const QString& name)
{
    const QString copy = KobbelDeepCopy(name);
    QMutexLocker locker(&m_IdentityLock);
    m_strBluetoothName = copy;
}

QString CMDKobbelDeviceController::GetBluetoothName() const
{
    QMutexLocker locker(&m_IdentityLock);
    return KobbelDeepCopy(m_strBluetoothName);
}

const CMDCommunicationParameters& CMDKobbelDeviceController::GetSensorCommunicationParams() const
{
    return m_SensorCommunicationParams;
}
