#include "devcore/framework/CMDKobbelDeviceController.h"

#include <QMutexLocker>

namespace {

// A copy that shares no string data with the caller's, as the two threads
// must not touch one reference count.
QString KobbelDeepCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace

CMDKobbelDeviceController::CMDKobbelDeviceController()
    : m_llBluetoothAddress(0)
{
}

CMDKobbelDeviceController::CMDKobbelDeviceController(long long address, const QString& name)
    : m_llBluetoothAddress(address)
    , m_strBluetoothName(KobbelDeepCopy(name))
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
