#pragma once

#include "hardware/CJXHardwareDevice.h"

#include <QString>
#include <QtGlobal>

// The one USB memory stick of the instrument: whether one is present and
// whether and where it is mounted. Users read the flags directly. A stick is
// mounted only when a user needs it, each time on a fresh directory.
class CJXHardwarePendrive : public CJXHardwareDevice {
public:
    enum : unsigned short {
        PENDRIVE_ADDED_EVENT = 4056,
        PENDRIVE_REMOVED_EVENT = 4057,
        PENDRIVE_UPGRADE_EVENT = 4060
    };
    static const char* const MOUNT_POINT_PREFIX;
    // Written by the system when a stick holds a firmware upgrade: two lines,
    // each a number.
    static const char* const UPGRADE_MARKER_FILE;

    // Adopts a mount that already exists.
    CJXHardwarePendrive();
    // Unmounts a mounted stick.
    ~CJXHardwarePendrive() override;

    // Reads "/proc/mounts" for a stick mounted by an earlier run.
    void Init();
    // Mounts the stick writable if possible (read-only when the system only
    // allows that); true when it is mounted afterwards.
    bool Mount();
    // Unmounts the stick; true when nothing was mounted or the unmount
    // succeeded. The mount is forgotten either way.
    bool Unmount();
    // Called by the hot-plug listener: false when a stick was added, true
    // when it was removed.
    void SetPendriveRemovedState(bool removed);
    // Free bytes on the mounted stick; 0 when none is mounted.
    quint64 GetEmptySpaceSize();

    bool m_bRemoved = true;
    bool m_bMounted = false;
    bool m_bReadOnly = true;
    QString m_strMountDirectory;

private:
    void ReportUpgradeMarker();
};
