/*
 * Maps absolute device paths below the folder named by K4_SYSROOT; Path8 wraps Path for 8-bit
 * callers.
 */
#include "platform/CJXPlatform.h"

QString CJXPlatform::Sysroot()
{
    QString root = QString::fromLocal8Bit(qgetenv("K4_SYSROOT"));
    // Trailing slashes go so "/srv/root/" gives "/srv/root/dev/fb0"; a lone "/" stays, and Path
    // treats it as no sysroot.
    while (root.length() > 1 && root.endsWith('/'))
        root.chop(1);
    return root;
}

QString CJXPlatform::Path(const QString& devicePath)
{
    if (!devicePath.startsWith('/'))
        return devicePath;
    const QString root = Sysroot();
    if (root.isEmpty() || root == "/")
        return devicePath;
    // Already inside the sysroot (a path handed on from another call).
    if (devicePath == root || devicePath.startsWith(root + '/'))
        return devicePath;
    return root + devicePath;
}

QByteArray CJXPlatform::Path8(const char* devicePath)
{
    // A null pointer becomes an empty, relative path, which comes back unchanged.
    return Path(QString::fromLocal8Bit(devicePath ? devicePath : "")).toLocal8Bit();
}
