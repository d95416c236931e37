#pragma once

#include <QByteArray>
#include <QtGlobal>

// The system calls through which the memory stick is mounted, unmounted and
// measured. Tests install a fake that answers per device and directory, so no
// test ever mounts anything on the machine it runs on.
class CJXMountSystem {
public:
    virtual ~CJXMountSystem();

    // mount(2); 0 on success, else the error number.
    virtual int Mount(
        const QByteArray& device, const QByteArray& directory, const char* type, unsigned long flags);
    // umount(2); 0 on success, else the error number.
    virtual int Unmount(const QByteArray& directory);
    // statfs(2): block size times the free blocks; false when it fails.
    virtual bool FreeSpace(const QByteArray& directory, quint64& bytes);
    // sync(2).
    virtual void Sync();

    // The one in use; `SetInstance(nullptr)` goes back to the system's.
    static CJXMountSystem* Instance();
    static void SetInstance(CJXMountSystem* system);
};
