#pragma once

#include "devproto/CMDCommon.h"

#include <QMutex>

#include <atomic>

// The application's way into the device layer. Created on first use;
// deleting it tears the device layer down. Three class-wide settings must be
// fixed before it exists: the extended mode, the Bluetooth mode and the
// lowest accepted adapter-box version.
class CMDSensorModel {
public:
    // Which radio devices the registry admits.
    enum EExMode : int {
        EX_MODE_ALL = 0,
        // Only devices behind the explosion-proof adapter box.
        EX_MODE_EX_ONLY = 1,
        // Only devices not behind it.
        EX_MODE_NON_EX_ONLY = 2
    };

    CMDSensorModel();
    virtual ~CMDSensorModel();

    // The instance, created on first use under s_LockPrivate.
    static CMDSensorModel* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    // The setters refuse, with a warning, while an instance exists.
    static EExMode GetExMode();
    static bool SetExMode(EExMode mode);
    static CMDCommon::EBluetoothMode GetBluetoothMode();
    static bool SetBluetoothMode(CMDCommon::EBluetoothMode mode);
    static int GetKobbelMinVersionLimit();
    static bool SetKobbelMinVersionLimit(int version);

    static CMDSensorModel* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    // Port workers read them while the GUI thread may set them.
    static std::atomic<int> s_eExMode;
    static std::atomic<int> s_eBtMode;
    static std::atomic<int> s_iKobbelMinVersion;
};
