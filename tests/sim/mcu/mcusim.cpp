// mcusim: the power and keyboard microcontroller on a pseudo-terminal, for a
// desktop run of the daemon and the programs.
//
//   mcusim [link]     link: where the line appears (default "/dev/ttyS2"
//                     below K4_SYSROOT)
//
// Lines on standard input send frames to the daemon:
//   key VALUE CODE    key 0x0101 (value 1 press, 2 repeat, 0 release)
//   event CODE VALUE  event 0xFE00 (battery: code = charge << 8, value = flags)
//   debug TEXT        debug text 0xFF80
//   frame ID [HEX]    any frame, data as hex digits
//   raw HEX           bytes as they stand
// It runs until SIGINT or SIGTERM.
#include "tests/sim/mcu/McuSimulator.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

unsigned long McuSimNumber(const QByteArray& text, bool* ok)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.constData(), &end, 0);
    *ok = !text.isEmpty() && end && *end == '\0';
    return value;
}

bool McuSimCommand(k4test::McuSimulator& sim, const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    const int space = trimmed.indexOf(' ');
    const QByteArray verb = space < 0 ? trimmed : trimmed.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : trimmed.mid(space + 1).trimmed();
    const QList<QByteArray> args = rest.simplified().split(' ');
    bool ok1 = false, ok2 = false;
    if (verb == "key" && args.size() == 2) {
        const unsigned long value = McuSimNumber(args[0], &ok1), code = McuSimNumber(args[1], &ok2);
        if (ok1 && ok2 && value <= 0xFF && code <= 0xFF) {
            sim.SendKey(uint8_t(value), uint8_t(code));
            return true;
        }
    } else if (verb == "event" && args.size() == 2) {
        const unsigned long code = McuSimNumber(args[0], &ok1), value = McuSimNumber(args[1], &ok2);
        if (ok1 && ok2 && code <= 0xFFFF && value <= 0xFFFF) {
            sim.SendEvent(uint16_t(code), uint16_t(value));
            return true;
        }
    } else if (verb == "debug") {
        sim.SendDebugText(rest);
        return true;
    } else if (verb == "frame" && !rest.isEmpty()) {
        const unsigned long id = McuSimNumber(args[0], &ok1);
        const QByteArray hex = args.size() > 1 ? args.mid(1).join() : QByteArray();
        if (ok1 && id <= 0xFFFF) {
            sim.SendFrame(uint16_t(id), QByteArray::fromHex(hex));
            return true;
        }
    } else if (verb == "raw") {
        sim.SendRaw(QByteArray::fromHex(rest));
        return true;
    } else if (verb.isEmpty()) {
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: mcusim [link]\n");
        return 2;
    }
    // Blocked before the simulator's thread starts, so that only the
    // signal descriptor below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    k4test::McuSimulator sim;
    if (signals < 0 || !sim.Start(argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString())) {
        std::fprintf(stderr, "mcusim: cannot open the line\n");
        return 1;
    }
    std::printf("mcusim: %s -> %s\n", qPrintable(sim.LinkPath()), qPrintable(sim.SlaveName()));
    std::fflush(stdout);

    QByteArray input;
    bool inputOpen = true;
    for (;;) {
        pollfd fds[2] = { { signals, POLLIN, 0 }, { inputOpen ? 0 : -1, POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (!fds[1].revents)
            continue;
        char buffer[512];
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0) {
            inputOpen = false; // keep running without commands
            continue;
        }
        input.append(buffer, int(n));
        int newline;
        while ((newline = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(newline);
            input.remove(0, newline + 1);
            if (!McuSimCommand(sim, line))
                std::fprintf(stderr, "mcusim: not understood: %s\n", line.constData());
        }
    }
    sim.Stop();
    return 0;
}
