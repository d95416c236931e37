#pragma once

#include <QString>

// Access to the device's fixed paths. On the instrument they are used as they
// stand; on a desktop or in tests K4_SYSROOT names a folder that stands in for
// the device's root, and every fixed path is taken below it.
class CJXPlatform {
public:
    // "/dev/fb0" -> "$K4_SYSROOT/dev/fb0" when K4_SYSROOT is set, else unchanged.
    // Relative paths are never changed.
    static QString Path(const QString& devicePath);

    // The same for C callers that need 8-bit text.
    static QByteArray Path8(const char* devicePath);

    // The sysroot in force (empty on the device).
    static QString Sysroot();
};
