/*
 * Wraps mount, umount, statfs and sync in virtual methods. Instance gives the installed object, or
 * else a static one of this base class. SetInstance swaps the installed object atomically, so a
 * pointer taken from an earlier call does not follow later swaps.
 */
#include "hardware/CJXMountSystem.h"

#include <atomic>
#include <cerrno>

#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
std::atomic<CJXMountSystem*> s_mountSystemInstalled { nullptr };
} // namespace

CJXMountSystem::~CJXMountSystem() = default;

int CJXMountSystem::Mount(
    const QByteArray& device, const QByteArray& directory, const char* type, unsigned long flags)
{
    if (mount(device.constData(), directory.constData(), type, flags, nullptr) == 0)
        return 0;
    // A failure that left errno at 0 still returns EIO, so it is never read as success.
    return errno ? errno : EIO;
}

int CJXMountSystem::Unmount(const QByteArray& directory)
{
    if (umount(directory.constData()) == 0)
        return 0;
    return errno ? errno : EIO;
}

bool CJXMountSystem::FreeSpace(const QByteArray& directory, quint64& bytes)
{
    struct statfs info;
    if (statfs(directory.constData(), &info) != 0)
        return false;
    // Both factors are widened first: 4096-byte blocks times 2,000,000 free gives 8,192,000,000,
    // past 32 bits.
    bytes = quint64(info.f_bsize) * quint64(info.f_bfree);
    return true;
}

void CJXMountSystem::Sync()
{
    sync();
}

CJXMountSystem* CJXMountSystem::Instance()
{
    static CJXMountSystem system;
    CJXMountSystem* installed = s_mountSystemInstalled.load();
    return installed ? installed : &system;
}

void CJXMountSystem::SetInstance(CJXMountSystem* system)
{
    s_mountSystemInstalled.store(system);
}
