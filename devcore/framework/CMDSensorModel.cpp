#include "devcore/framework/CMDSensorModel.h"

#include <QMutexLocker>
#include <QtGlobal>

#include <new>

CMDSensorModel* CMDSensorModel::s_pInstancePrivate = nullptr;
QMutex CMDSensorModel::s_LockPrivate;
std::atomic<int> CMDSensorModel::s_eExMode { EX_MODE_ALL };
std::atomic<int> CMDSensorModel::s_eBtMode { CMDCommon::BLUETOOTH_MODE_DEFAULT };
std::atomic<int> CMDSensorModel::s_iKobbelMinVersion { 0 };

CMDSensorModel::CMDSensorModel() = default;

CMDSensorModel::~CMDSensorModel() = default;

CMDSensorModel* CMDSensorModel::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDSensorModel;
    return s_pInstancePrivate;
}

void CMDSensorModel::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

CMDSensorModel::EExMode CMDSensorModel::GetExMode()
{
    return static_cast<EExMode>(s_eExMode.load());
}

bool CMDSensorModel::SetExMode(EExMode mode)
{
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning("CMDSensorModel::SetExMode() Error: Ex Mode can not be set when instance of CMDSensorModel "
                 "exists in memory.");
        return false;
    }
    s_eExMode = mode;
    return true;
}

CMDCommon::EBluetoothMode CMDSensorModel::GetBluetoothMode()
{
    return static_cast<CMDCommon::EBluetoothMode>(s_eBtMode.load());
}

bool CMDSensorModel::SetBluetoothMode(CMDCommon::EBluetoothMode mode)
{
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning("CMDSensorModel::SetBluetoothMode() Error: Bluetooth Mode can not be set when instance of "
                 "CMDSensorModel exists in memory.");
        return false;
    }
    s_eBtMode = mode;
    return true;
}

int CMDSensorModel::GetKobbelMinVersionLimit()
{
    return s_iKobbelMinVersion;
}

bool CMDSensorModel::SetKobbelMinVersionLimit(int version)
{
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning(
            "CMDSensorModel::SetKobbelMinVersionLimit() Error: Kobbel minimum version limit can not be set "
            "when instance of CMDSensorModel exists in memory.");
        return false;
    }
    s_iKobbelMinVersion = version;
    return true;
}
