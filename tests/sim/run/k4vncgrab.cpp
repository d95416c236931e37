// k4vncgrab: a screenshot of a program on Qt's VNC platform.
//
//   k4vncgrab [--timeout SECONDS] PORT FILE.png
//
// Connects to the port on this machine, speaks RFB 3.8 without
// authentication, reads one whole frame in raw encoding and writes it as a
// PNG. Exits 0 on success, 1 when no frame came within the time-out (10 s by
// default), 2 on a wrong call.
#include "tests/sim/run/RfbClient.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

int VncGrabUsage()
{
    std::fprintf(stderr, "usage: k4vncgrab [--timeout SECONDS] PORT FILE.png\n");
    return 2;
}

bool VncGrabNumber(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return *text && end && *end == '\0' && *value >= low && *value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    long seconds = 10;
    int first = 1;
    if (argc == 5 && QByteArray(argv[1]) == "--timeout") {
        if (!VncGrabNumber(argv[2], 1, 3600, &seconds))
            return VncGrabUsage();
        first = 3;
    } else if (argc != 3) {
        return VncGrabUsage();
    }
    long port = 0;
    if (!VncGrabNumber(argv[first], 1, 65535, &port))
        return VncGrabUsage();
    const QString file = QFile::decodeName(argv[first + 1]);

    k4test::RfbClient client;
    const int timeoutMs = int(seconds * 1000);
    if (!client.Connect(uint16_t(port), timeoutMs) || !client.ReadFrame(timeoutMs)) {
        std::fprintf(stderr, "k4vncgrab: port %ld: %s\n", port, qPrintable(client.Error()));
        return 1;
    }
    if (!client.Image().save(file, "PNG")) {
        std::fprintf(stderr, "k4vncgrab: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%dx%d %s\n", client.Image().width(), client.Image().height(), qPrintable(file));
    return 0;
}
