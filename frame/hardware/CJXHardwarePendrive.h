#pragma once

#include "frame/hardware/CJXHardwareDevice.h"

#include <QString>

// The one USB memory stick of the instrument: whether one is present and
// whether and where it is mounted. Users read the flags directly.
class CJXHardwarePendrive : public CJXHardwareDevice {
public:
    static const char* const MOUNT_POINT_PREFIX;

    CJXHardwarePendrive();
    // Unmounts a mounted stick.
    ~CJXHardwarePendrive() override;

    // Unmounts the stick; true when nothing was mounted or the unmount
    // succeeded. The mount is forgotten either way.
    bool Unmount();

    bool m_bRemoved = true;
    bool m_bMounted = false;
    bool m_bReadOnly = true;
    QString m_strMountDirectory;
};
