#pragma once

// A pseudo-terminal at the cable port's device for the targets that run a
// controller's reader against what a peer sends; the device layer's waits
// are skipped.

#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "hardware/CJXHardware.h"
#include "fuzz/support/FuzzSupport.h"

#include <QByteArray>
#include <QDir>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace k4fuzz {

struct CableLine {
    int master = -1;
    int slave = -1;
};

// Made on first use, once per process.
inline CableLine& CableLineSetUp()
{
    static CableLine line = [] {
        CableLine made;
        CMDBaseDeviceController::s_pfnSleepMs = [](int) {};
        QDir().mkpath(Sysroot() + "/dev");
        QDir().mkpath(Sysroot() + "/tmp");
        char name[256] = {};
        if (::openpty(&made.master, &made.slave, name, nullptr, nullptr) != 0)
            CheckFailed("a pseudo-terminal opens", __FILE__, __LINE__);
        termios raw {};
        ::tcgetattr(made.slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(made.slave, TCSANOW, &raw);
        const QByteArray link = CJXPlatform::Path8("/dev/JXSerialPort0");
        if (::symlink(name, link.constData()) != 0)
            CheckFailed("the device link is made", __FILE__, __LINE__);
        ::fcntl(made.master, F_SETFL, ::fcntl(made.master, F_GETFL) | O_NONBLOCK);
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        return made;
    }();
    return line;
}

// Empties the line, then puts the peer's bytes on it. Bytes an earlier
// input left unread would otherwise reach this one's reader.
inline void CableLineSend(CableLine& line, const QByteArray& sent)
{
    char drain[4096];
    while (::read(line.master, drain, sizeof(drain)) > 0) { }
    ::tcflush(line.slave, TCIOFLUSH);
    if (!sent.isEmpty() && ::write(line.master, sent.constData(), size_t(sent.size())) != sent.size())
        CheckFailed("the peer's bytes are on the line", __FILE__, __LINE__);
}

} // namespace k4fuzz
