// mcusim: the power and keyboard microcontroller on a pseudo-terminal, for a
// desktop run of the daemon and the programs.
//
//   mcusim [--keys FIFO] [--mains] [link]
//   mcusim --key-names
//
//   link          where the line appears (default "/dev/ttyS2" below
//                 K4_SYSROOT)
//   --keys FIFO   also take lines from that FIFO (scripts/run writes the
//                 keys typed into its terminal there)
//   --mains       a full battery on external power
//   --key-names   prints the key names, one a line, and exits
//
// Lines on standard input or the FIFO send frames to the daemon:
//   NAME              the instrument's key NAME (see --key-names), pressed
//                     and released; a long key ("long-left") is held with
//                     repeats every 100 ms for 1.5 s
//   key VALUE CODE    key 0x0101 (value 1 press, 2 repeat, 0 release)
//   event CODE VALUE  event 0xFE00 (battery: code = charge << 8, value = flags)
//   battery MV CHARGE FLAGS
//                     the battery record the controller answers from now
//                     on: millivolts, charge in percent, state flags
//   debug TEXT        debug text 0xFF80
//   frame ID [HEX]    any frame, data as hex digits
//   raw HEX           bytes as they stand
// Keys follow one another in the order of their lines. It runs until SIGINT
// or SIGTERM.
#include "tests/sim/mcu/McuSimulator.h"
#include "tools/cli/CommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using McuSimClock = std::chrono::steady_clock;

// The instrument's keys by the Linux key codes of the hard-key table.
struct McuSimKey {
    const char* name;
    uint8_t code;
    bool held;
};

const McuSimKey MCUSIM_KEYS[] = {
    { "enter", 28, false },
    { "back", 48, false },
    { "menu", 50, false },
    { "clear", 46, false },
    { "f1", 59, false },
    { "f2", 60, false },
    { "f3", 61, false },
    { "left", 105, false },
    { "right", 106, false },
    { "up", 103, false },
    { "down", 108, false },
    { "long-left", 105, true },
    { "long-right", 106, true },
    { "long-up", 103, true },
    { "long-down", 108, true },
    { "long-menu", 50, true },
    { "0", 11, false },
    { "1", 2, false },
    { "2", 3, false },
    { "3", 4, false },
    { "4", 5, false },
    { "5", 6, false },
    { "6", 7, false },
    { "7", 8, false },
    { "8", 9, false },
    { "9", 10, false },
    { "minus", 12, false },
    { "point", 52, false },
};

const int MCUSIM_CLICK_MS = 50;
const int MCUSIM_REPEAT_MS = 100;
const int MCUSIM_HOLD_MS = 1500;

// Key frames due at their times, in order.
struct McuSimKeyFrame {
    McuSimClock::time_point due;
    uint8_t value;
    uint8_t code;
};

class McuSimKeyQueue {
public:
    void Press(const McuSimKey& key)
    {
        const McuSimClock::time_point start = std::max(McuSimClock::now(), m_last);
        const int releaseMs = key.held ? MCUSIM_HOLD_MS : MCUSIM_CLICK_MS;
        Add(start, 1, key.code);
        if (key.held)
            for (int ms = MCUSIM_REPEAT_MS; ms < releaseMs; ms += MCUSIM_REPEAT_MS)
                Add(start + std::chrono::milliseconds(ms), 2, key.code);
        Add(start + std::chrono::milliseconds(releaseMs), 0, key.code);
    }
    // Sends what is due; the milliseconds until the next frame, or -1.
    int SendDue(k4test::McuSimulator& sim)
    {
        const McuSimClock::time_point now = McuSimClock::now();
        while (!m_frames.empty() && m_frames.front().due <= now) {
            sim.SendKey(m_frames.front().value, m_frames.front().code);
            m_frames.pop_front();
        }
        if (m_frames.empty())
            return -1;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_frames.front().due - now);
        return int(wait.count()) + 1;
    }

private:
    void Add(McuSimClock::time_point due, uint8_t value, uint8_t code)
    {
        m_frames.push_back({ due, value, code });
        m_last = due;
    }
    std::deque<McuSimKeyFrame> m_frames;
    McuSimClock::time_point m_last;
};

const McuSimKey* McuSimFindKey(const QByteArray& name)
{
    for (const McuSimKey& key : MCUSIM_KEYS)
        if (name == key.name)
            return &key;
    return nullptr;
}

// The controller's 28-byte battery record.
QByteArray McuSimBatteryRecord(uint16_t millivolts, uint8_t charge, uint8_t flags)
{
    QByteArray battery(k4test::McuSimulator::BATTERY_BYTES, '\0');
    battery[0] = char(millivolts & 0xFF);
    battery[1] = char(millivolts >> 8);
    battery[4] = char(charge);
    battery[5] = char(flags);
    return battery;
}

unsigned long McuSimNumber(const QByteArray& text, bool* ok)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.constData(), &end, 0);
    *ok = !text.isEmpty() && end && *end == '\0';
    return value;
}

bool McuSimCommand(k4test::McuSimulator& sim, McuSimKeyQueue& keys, const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    const int space = trimmed.indexOf(' ');
    const QByteArray verb = space < 0 ? trimmed : trimmed.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : trimmed.mid(space + 1).trimmed();
    const QList<QByteArray> args = rest.simplified().split(' ');
    bool ok1 = false, ok2 = false;
    if (const McuSimKey* key = space < 0 ? McuSimFindKey(verb) : nullptr) {
        keys.Press(*key);
        return true;
    } else if (verb == "key" && args.size() == 2) {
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
    } else if (verb == "battery" && args.size() == 3) {
        bool ok3 = false;
        const unsigned long millivolts = McuSimNumber(args[0], &ok1), charge = McuSimNumber(args[1], &ok2),
                            flags = McuSimNumber(args[2], &ok3);
        if (ok1 && ok2 && ok3 && millivolts <= 0xFFFF && charge <= 0xFF && flags <= 0xFF) {
            sim.SetBattery(McuSimBatteryRecord(uint16_t(millivolts), uint8_t(charge), uint8_t(flags)));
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

// The lines of one input; false once it has ended.
bool McuSimReadLines(int fd, QByteArray& input, k4test::McuSimulator& sim, McuSimKeyQueue& keys)
{
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0)
        return false;
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    input.append(buffer, int(n));
    int newline;
    while ((newline = input.indexOf('\n')) >= 0) {
        const QByteArray line = input.left(newline);
        input.remove(0, newline + 1);
        if (!McuSimCommand(sim, keys, line))
            std::fprintf(stderr, "mcusim: not understood: %s\n", line.constData());
    }
    // A line without an end that fills the buffer is no command.
    if (input.size() > 4096)
        input.clear();
    return true;
}

// The control FIFO, opened for reading and writing so that it never ends
// when a writer closes it; -1 when it is not a FIFO.
int McuSimOpenFifo(const char* path)
{
    const int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

const char MCUSIM_USAGE[]
    = "usage: mcusim [--keys FIFO] [--mains] [LINK]\n"
      "       mcusim --key-names\n"
      "The power and keyboard microcontroller on a pseudo-terminal linked at LINK\n"
      "(default /dev/ttyS2 below K4_SYSROOT, which must then be set).\n"
      "  --keys FIFO   also take lines from that FIFO\n"
      "  --mains       a full battery on external power\n"
      "  --key-names   print the key names, one a line, and end\n"
      "Lines on standard input (or the FIFO) send frames: a key name (enter,\n"
      "long-left, ...), key VALUE CODE, event CODE VALUE, battery MV CHARGE FLAGS,\n"
      "debug TEXT, frame ID [HEX], raw HEX. The end of the input leaves it running:\n"
      "it ends on SIGINT (Ctrl-C) or SIGTERM.\n";

} // namespace

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, MCUSIM_USAGE, { { "--keys", k4cli::VALUE }, { "--mains" }, { "--key-names" } });
    if (line.Done())
        return line.Status();
    if (line.Has("--key-names")) {
        if (argc != 2)
            return line.Refuse("--key-names stands alone");
        for (const McuSimKey& key : MCUSIM_KEYS)
            std::printf("%s\n", key.name);
        return 0;
    }
    if (line.Positional().size() > 1)
        return line.Refuse("one link at most");
    const std::string keysOption = line.Value("--keys");
    const char* keysPath = line.Has("--keys") ? keysOption.c_str() : nullptr;
    const char* link = line.Positional().empty() ? nullptr : line.Positional()[0];
    const bool mains = line.Has("--mains");
    // Never this machine's own serial port.
    if (!link && qEnvironmentVariableIsEmpty("K4_SYSROOT")) {
        std::fprintf(stderr, "mcusim: K4_SYSROOT is not set: the line would be this machine's /dev/ttyS2\n");
        return k4cli::CommandLine::REFUSED;
    }
    const int keysFd = keysPath ? McuSimOpenFifo(keysPath) : -1;
    if (keysPath && keysFd < 0) {
        std::fprintf(stderr, "mcusim: %s is no FIFO\n", keysPath);
        return 1;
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
    // 8.4 V, full, on the charger's supply and no longer charging.
    if (mains)
        sim.SetBattery(McuSimBatteryRecord(8400, 100, 0x10));
    if (signals < 0 || !sim.Start(link ? QString::fromLocal8Bit(link) : QString())) {
        std::fprintf(stderr, "mcusim: cannot open the line\n");
        return 1;
    }
    std::printf("mcusim: %s -> %s\n", qPrintable(sim.LinkPath()), qPrintable(sim.SlaveName()));
    std::fflush(stdout);

    McuSimKeyQueue keys;
    QByteArray input, control;
    bool inputOpen = true;
    for (;;) {
        const int waitMs = keys.SendDue(sim);
        pollfd fds[3] = { { signals, POLLIN, 0 }, { inputOpen ? 0 : -1, POLLIN, 0 }, { keysFd, POLLIN, 0 } };
        if (poll(fds, 3, waitMs) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents && !McuSimReadLines(0, input, sim, keys))
            inputOpen = false; // keep running without commands
        if (fds[2].revents)
            McuSimReadLines(keysFd, control, sim, keys);
    }
    sim.Stop();
    if (keysFd >= 0)
        close(keysFd);
    return 0;
}
