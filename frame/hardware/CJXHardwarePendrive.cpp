/*
 * Unmount calls sync, then umount, and clears the stored directory and flag even when umount
 * fails; the destructor unmounts.
 */
#include "frame/hardware/CJXHardwarePendrive.h"

#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

const char* const CJXHardwarePendrive::MOUNT_POINT_PREFIX = "/tmp/pendrive";

CJXHardwarePendrive::CJXHardwarePendrive() = default;

CJXHardwarePendrive::~CJXHardwarePendrive()
{
    Unmount();
}

bool CJXHardwarePendrive::Unmount()
{
    if (!m_bMounted)
        return true;
    sync();
    const bool unmounted = umount(QFile::encodeName(m_strMountDirectory).constData()) == 0;
    m_strMountDirectory = QString();
    m_bMounted = false;
    return unmounted;
}
