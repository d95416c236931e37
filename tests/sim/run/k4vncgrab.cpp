// k4vncgrab: a screenshot of a program on Qt's VNC platform.
//
//   k4vncgrab [--timeout SECONDS] PORT FILE.png
//
// Connects to the port on this machine, speaks RFB 3.8 without
// authentication, reads one whole frame in raw encoding and writes it as a
// PNG. Exits 0 on success, 1 when no frame came within the time-out (10 s by
// default), 2 on a wrong call (--help: the usage).
#include "tests/sim/run/RfbClient.h"
#include "tools/cli/CommandLine.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

const char VNCGRAB_USAGE[]
    = "usage: k4vncgrab [--timeout SECONDS] PORT FILE.png\n"
      "Writes one whole frame of the VNC server on PORT of this machine (Qt's VNC\n"
      "platform, no password) as a PNG. Exits 1 when no frame came within the\n"
      "time-out (10 s by default).\n";

bool VncGrabNumber(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return *text && end && *end == '\0' && *value >= low && *value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, VNCGRAB_USAGE, { { "--timeout", k4cli::VALUE } });
    if (line.Done())
        return line.Status();
    long seconds = 10;
    if (line.Has("--timeout") && !VncGrabNumber(line.Value("--timeout").c_str(), 1, 3600, &seconds))
        return line.Refuse("a time-out of 1 to 3600 seconds");
    if (line.Positional().size() != 2)
        return line.Refuse("a port and a file");
    long port = 0;
    if (!VncGrabNumber(line.Positional()[0], 1, 65535, &port))
        return line.Refuse("a port of 1 to 65535");
    const QString file = QFile::decodeName(line.Positional()[1]);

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
