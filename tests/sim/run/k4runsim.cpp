// k4runsim: the instrument's peers that a desktop run of a measuring program
// needs besides the microcontroller (scripts/run starts it):
//
//   k4runsim --sensor brixel|gyrenta|veskgyr|none --commands LOG --requests LOG
//            [--control FIFO] [--keys FIFO]
//
// Below K4_SYSROOT it serves the command service's socket "/tmp/runit.sock",
// answering every command with no output and exit status 0 and appending
// its text to the commands log, and puts the chosen sensor on a
// pseudo-terminal linked at "/dev/JXSerialPort0" (cable port 1; the sensor
// on a shaft turning at 10 degrees a second), appending
// every request it answered to the requests log. Lines read from the control
// FIFO steer the shaft: "stop" holds it where it is, "turn" turns it again,
// "at DEGREES" moves it to that angle and holds it there. With --keys it is
// the kernel's key input device: the input records written into that FIFO
// (the daemon's "/dev/input/krelay0") reach every reader, as the input core
// hands them to each open event device: the program's hard-key FIFO behind
// "/dev/JXHardKeys" always, the FIFO "/dev/input/event0" while someone (the
// PC link's key listener) reads it. Nothing is ever run. It ends on SIGINT
// or SIGTERM, removing the socket and the link.
#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/sim/sensorline/SensorLine.h"
#include "tests/sim/vesk/VeskSimulator.h"
#include "tests/sim/vesk/VeskWire.h"
#include "tools/cli/CommandLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

const int RUNSIM_LOG_WAIT_MS = 200;

// Printable text of request bytes: other bytes as \xHH.
QByteArray RunSimPrintable(const QByteArray& bytes)
{
    QByteArray text;
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\')
            text += c;
        else
            text += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return text;
}

// Appends lines to a log file, each written at once.
class RunSimLog {
public:
    explicit RunSimLog(const QString& path)
        : m_file(path)
    {
    }
    bool Open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered); }
    void Append(const QByteArray& line) { m_file.write(line + '\n'); }

private:
    QFile m_file;
};

// Lines of a source that counts its entries: `wait(n)` is true once there are
// at least n, `lines(from)` gives the entries from that index on as lines.
struct RunSimSource {
    std::function<bool(int)> wait;
    std::function<QList<QByteArray>(int)> lines;
};

void RunSimFollow(const RunSimSource& source, RunSimLog& log, const std::atomic<bool>& stop)
{
    int written = 0;
    for (;;) {
        // What came before the stop is still written.
        const bool stopping = stop.load();
        if (source.wait(written + 1)) {
            const QList<QByteArray> lines = source.lines(written);
            for (const QByteArray& line : lines)
                log.Append(line);
            written += lines.size();
        }
        if (stopping)
            break;
    }
}

template <typename T>
QList<QByteArray> RunSimFrom(
    const QList<T>& entries, int from, const std::function<QByteArray(const T&)>& line)
{
    QList<QByteArray> lines;
    for (int i = from; i < entries.size(); ++i)
        lines << line(entries.at(i));
    return lines;
}

struct RunSimSensor {
    std::unique_ptr<k4test::SensorLine> line;
    RunSimSource source;
    // Moves a turning sensor's clock on by so many milliseconds; empty for a
    // sensor at rest.
    std::function<void(qint64)> advance;
    // The turning shaft's angle in degrees.
    std::function<double()> angle;
};

// Every run's shaft turns at this speed.
const double RUNSIM_DEGREES_PER_SECOND = 10.0;

// The shaft as the control lines leave it: turning with the wall clock or
// held at an angle.
class RunSimShaft {
public:
    explicit RunSimShaft(const RunSimSensor& sensor)
        : m_sensor(sensor)
    {
    }
    // The wall clock moved on: a turning shaft follows it.
    void Tick(qint64 ms)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_turning)
            m_sensor.advance(ms);
    }
    // One control line; the answer for the log, empty for a line it does
    // not know.
    QByteArray Control(const QByteArray& line)
    {
        const QList<QByteArray> words = line.simplified().split(' ');
        std::lock_guard<std::mutex> lock(m_lock);
        if (words.size() == 1 && words[0] == "stop") {
            m_turning = false;
        } else if (words.size() == 1 && words[0] == "turn") {
            m_turning = true;
        } else if (words.size() == 2 && words[0] == "at") {
            bool ok = false;
            const double target = words[1].toDouble(&ok);
            if (!ok || !std::isfinite(target))
                return QByteArray();
            m_turning = false;
            // Forward through the shortest turn that reaches the angle.
            double delta = std::fmod(target - m_sensor.angle(), 360.0);
            if (delta < 0.0)
                delta += 360.0;
            m_sensor.advance(qint64(std::llround(delta * 1000.0 / RUNSIM_DEGREES_PER_SECOND)));
        } else {
            return QByteArray();
        }
        return QByteArray(m_turning ? "shaft turning at " : "shaft held at ")
            + QByteArray::number(m_sensor.angle(), 'f', 1) + " degrees";
    }

private:
    const RunSimSensor& m_sensor;
    std::mutex m_lock;
    bool m_turning = true;
};

RunSimSensor RunSimMakeSensor(const QByteArray& family)
{
    RunSimSensor sensor;
    if (family == "brixel") {
        auto* brixel = new k4test::BrixelSimulator;
        // A software type the cable probe accepts; alone on its line it also
        // answers the requests in the Gyrenta framing.
        brixel->SetSoftwareType(-9136);
        brixel->SetGyrentaFraming(true);
        // A shaft turning at 10 degrees a second with a small offset and
        // angularity, so that a sweep or static measurement can be finished.
        k4test::BrixelSimulator::TurningShaft shaft;
        shaft.offsetX = 120;
        shaft.offsetY = -80;
        shaft.angularity = 300;
        shaft.degreesPerSecond = RUNSIM_DEGREES_PER_SECOND;
        // Readings that wander by a thousandth, as a real detector's do:
        // the program hears only of changed readings, and the live move
        // follows them on a held shaft.
        shaft.jitter = 1;
        brixel->StartTurning(shaft);
        sensor.advance = [brixel](qint64 ms) { brixel->AdvanceTurningClock(ms); };
        sensor.angle = [brixel] { return brixel->ShaftAngle(); };
        sensor.line.reset(brixel);
        sensor.source.wait = [brixel](int n) { return brixel->WaitForRequests(n, RUNSIM_LOG_WAIT_MS); };
        sensor.source.lines = [brixel](int from) {
            return RunSimFrom<k4test::BrixelSimulator::Request>(
                brixel->Requests(), from, [](const k4test::BrixelSimulator::Request& r) {
                    return QByteArray(r.gyrentaFramed ? "brixel gyrenta-framed " : "brixel ")
                        + RunSimPrintable(r.command);
                });
        };
    } else if (family == "gyrenta") {
        auto* gyrenta = new k4test::GyrentaSimulator;
        // Tables under which the readings mean what they say, so that the
        // inclinometer gives the shaft's angle.
        gyrenta->SetInternalParametersText(k4test::GyrentaSimulator::ParametersForTurning());
        k4test::GyrentaSimulator::TurningShaft shaft;
        shaft.offsetX1 = 120;
        shaft.offsetY1 = -80;
        shaft.radius1 = 300;
        shaft.offsetX2 = 60;
        shaft.offsetY2 = -40;
        shaft.radius2 = 500;
        shaft.degreesPerSecond = RUNSIM_DEGREES_PER_SECOND;
        gyrenta->StartTurning(shaft);
        sensor.advance = [gyrenta](qint64 ms) { gyrenta->AdvanceTurningClock(ms); };
        sensor.angle = [gyrenta] { return gyrenta->ShaftAngle(); };
        sensor.line.reset(gyrenta);
        sensor.source.wait = [gyrenta](int n) { return gyrenta->WaitForRequests(n, RUNSIM_LOG_WAIT_MS); };
        sensor.source.lines = [gyrenta](int from) {
            return RunSimFrom<k4test::GyrentaSimulator::Request>(
                gyrenta->Requests(), from, [](const k4test::GyrentaSimulator::Request& r) {
                    return "gyrenta address " + RunSimPrintable(QByteArray(1, r.address)) + " "
                        + RunSimPrintable(r.data);
                });
        };
    } else if (family == "veskgyr") {
        auto* vesk = new k4test::VeskSimulator(k4test::VeskWire::CLASS_VESKGYR);
        // Coordinates in millionths of a millimetre.
        k4test::VeskSensor::TurningShaft shaft;
        shaft.offsetX1 = 120000;
        shaft.offsetY1 = -80000;
        shaft.radius1 = 300000;
        shaft.offsetX2 = 60000;
        shaft.offsetY2 = -40000;
        shaft.radius2 = 500000;
        shaft.degreesPerSecond = RUNSIM_DEGREES_PER_SECOND;
        shaft.averagingMs = 100;
        vesk->StartTurning(shaft);
        sensor.advance = [vesk](qint64 ms) { vesk->AdvanceTurningClock(ms); };
        sensor.angle = [vesk] { return vesk->ShaftAngle(); };
        sensor.line.reset(vesk);
        sensor.source.wait = [vesk](int n) { return vesk->WaitForRequests(n, RUNSIM_LOG_WAIT_MS); };
        sensor.source.lines = [vesk](int from) {
            return RunSimFrom<k4test::VeskSensor::Request>(
                vesk->Requests(), from, [](const k4test::VeskSensor::Request& r) {
                    return "veskgyr telegram 0x" + QByteArray::number(r.telegramId, 16).rightJustified(4, '0')
                        + " " + r.data.toHex();
                });
        };
    }
    return sensor;
}

const char RUNSIM_USAGE[]
    = "usage: k4runsim --sensor brixel|gyrenta|veskgyr|none --commands LOG --requests LOG\n"
      "                [--control FIFO] [--keys FIFO]\n"
      "The command service and a sensor on cable port 1 for a desktop run, below\n"
      "K4_SYSROOT (which must be set): every command is answered with no output\n"
      "and status 0 and appended to the commands LOG, every sensor request to the\n"
      "requests LOG. Lines of the control FIFO steer the shaft (stop, turn, at\n"
      "DEGREES); with --keys it hands the key records written into that FIFO to\n"
      "the programs. It ends on SIGINT or SIGTERM.\n";

} // namespace

// The key device's input core: every whole record to each reader.
class RunSimKeyRelay {
public:
    static const int RECORD_SIZE = 16;

    ~RunSimKeyRelay()
    {
        for (int fd : { m_iInput, m_iHardKeys, m_iListener })
            if (fd >= 0)
                close(fd);
    }

    // Read and write: neither FIFO ends when its other side closes, and the
    // program's keys wait for it while it starts.
    bool Open(const QString& input)
    {
        m_iInput = open(QFile::encodeName(input).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        m_iHardKeys = open(CJXPlatform::Path8("/dev/JXHardKeys").constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_iInput >= 0 && m_iHardKeys >= 0)
            return true;
        for (int* fd : { &m_iInput, &m_iHardKeys })
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        return false;
    }
    int Descriptor() const { return m_iInput; }

    void Relay()
    {
        char buffer[RECORD_SIZE * 64];
        const ssize_t got = read(m_iInput, buffer, sizeof buffer);
        if (got <= 0)
            return;
        m_Pending.append(buffer, int(got));
        const int whole = m_Pending.size() / RECORD_SIZE * RECORD_SIZE;
        if (whole == 0)
            return;
        const QByteArray records = m_Pending.left(whole);
        m_Pending.remove(0, whole);
        // A reader that takes nothing loses keys rather than stopping them.
        if (write(m_iHardKeys, records.constData(), size_t(records.size())) != records.size())
            std::fprintf(stderr, "k4runsim: the hard-key device is full: keys dropped\n");
        WriteToListener(records);
    }

private:
    // Only a reader that listens now gets them: one that opens later starts
    // with the keys pressed from then on.
    void WriteToListener(const QByteArray& records)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_iListener < 0)
                m_iListener
                    = open(CJXPlatform::Path8("/dev/input/event0").constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_iListener < 0)
                return;
            if (write(m_iListener, records.constData(), size_t(records.size())) == records.size())
                return;
            // The reader went (and may be back on a new opening).
            close(m_iListener);
            m_iListener = -1;
        }
    }

    int m_iInput = -1;
    int m_iHardKeys = -1;
    int m_iListener = -1;
    QByteArray m_Pending;
};

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, RUNSIM_USAGE,
        { { "--sensor", k4cli::VALUE }, { "--commands", k4cli::VALUE }, { "--requests", k4cli::VALUE },
            { "--control", k4cli::VALUE }, { "--keys", k4cli::VALUE } });
    if (line.Done())
        return line.Status();
    const QByteArray family = QByteArray::fromStdString(line.Value("--sensor"));
    const QString commandsPath = QFile::decodeName(line.Value("--commands").c_str());
    const QString requestsPath = QFile::decodeName(line.Value("--requests").c_str());
    const QString controlPath = QFile::decodeName(line.Value("--control").c_str());
    const QString keysPath = QFile::decodeName(line.Value("--keys").c_str());
    if (!line.Positional().empty())
        return line.Refuse(std::string("no argument ") + line.Positional()[0]);
    if (commandsPath.isEmpty() || requestsPath.isEmpty())
        return line.Refuse("--commands and --requests name the logs");
    if (!QList<QByteArray>({ "brixel", "gyrenta", "veskgyr", "none" }).contains(family))
        return line.Refuse("--sensor brixel, gyrenta, veskgyr or none");
    // Never this machine's own /tmp/runit.sock or serial port.
    if (CJXPlatform::Sysroot().isEmpty()) {
        std::fprintf(stderr, "k4runsim: K4_SYSROOT is not set\n");
        return 2;
    }

    RunSimLog commandsLog(commandsPath), requestsLog(requestsPath);
    if (!commandsLog.Open() || !requestsLog.Open()) {
        std::fprintf(stderr, "k4runsim: cannot write the logs\n");
        return 1;
    }

    // Blocked before any thread starts, so that only the descriptor sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A key reader that went is seen in the write's result.
    std::signal(SIGPIPE, SIG_IGN);
    const int stopSignalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    k4test::CommandServiceSimulator service;
    RunSimSensor sensor = RunSimMakeSensor(family);
    const QString port = CJXPlatform::Path("/dev/JXSerialPort0");
    if (stopSignalFd < 0 || !service.Start() || (sensor.line && !sensor.line->Start(port))) {
        std::fprintf(stderr, "k4runsim: cannot open the command socket or the sensor's line\n");
        service.Stop();
        unlink(CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH).constData());
        return 1;
    }
    std::printf(
        "k4runsim: command service on %s", CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH).constData());
    if (sensor.line)
        std::printf(", %s sensor on %s -> %s", family.constData(), qPrintable(port),
            qPrintable(sensor.line->SlaveName()));
    std::printf("\n");
    std::fflush(stdout);

    std::atomic<bool> stop { false };
    const RunSimSource commands { [&service](
                                      int n) { return service.WaitForCommands(n, RUNSIM_LOG_WAIT_MS); },
        [&service](int from) {
            QList<QByteArray> lines;
            const QStringList all = service.Commands();
            for (int i = from; i < all.size(); ++i)
                lines << RunSimPrintable(all.at(i).toUtf8());
            return lines;
        } };
    std::thread commandFollower([&] { RunSimFollow(commands, commandsLog, stop); });
    std::thread sensorFollower;
    if (sensor.line)
        sensorFollower = std::thread([&] { RunSimFollow(sensor.source, requestsLog, stop); });
    RunSimShaft shaft(sensor);
    // The turning sensor follows the wall clock, ten steps a second.
    std::mutex turnLock;
    std::condition_variable turnWake;
    std::thread turner;
    if (sensor.advance) {
        turner = std::thread([&] {
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            std::unique_lock<std::mutex> lock(turnLock);
            while (!turnWake.wait_for(lock, std::chrono::milliseconds(100), [&] { return stop.load(); })) {
                const qint64 now = clock.elapsed();
                shaft.Tick(now - last);
                last = now;
            }
        });
    }

    // Read and write: the FIFO never reports its end when a writer closes.
    const int controlFd
        = controlPath.isEmpty() ? -1 : open(QFile::encodeName(controlPath).constData(), O_RDWR | O_CLOEXEC);
    if (!controlPath.isEmpty() && controlFd < 0)
        std::fprintf(stderr, "k4runsim: cannot open the control FIFO %s\n", qPrintable(controlPath));
    RunSimKeyRelay keys;
    if (!keysPath.isEmpty() && !keys.Open(keysPath))
        std::fprintf(stderr, "k4runsim: cannot open the key FIFOs %s and /dev/JXHardKeys\n", qPrintable(keysPath));
    QByteArray control;
    for (;;) {
        pollfd fds[3] = { { stopSignalFd, POLLIN, 0 }, { keys.Descriptor(), POLLIN, 0 }, { controlFd, POLLIN, 0 } };
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents) {
            signalfd_siginfo info;
            if (read(stopSignalFd, &info, sizeof info) == ssize_t(sizeof info))
                break;
            continue;
        }
        if (fds[1].revents) {
            keys.Relay();
            continue;
        }
        if (!fds[2].revents)
            continue;
        char buffer[256];
        const ssize_t got = read(controlFd, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        control.append(buffer, int(got));
        // Only whole lines; a line too long to be a control line is dropped.
        for (int end; (end = control.indexOf('\n')) >= 0;) {
            const QByteArray line = control.left(end).trimmed();
            control.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            const QByteArray answer = sensor.angle ? shaft.Control(line) : QByteArray("no turning shaft");
            std::printf("k4runsim: %s: %s\n", line.constData(),
                answer.isEmpty() ? "unknown shaft control" : answer.constData());
            std::fflush(stdout);
        }
        if (control.size() > 256)
            control.clear();
    }
    if (controlFd >= 0)
        close(controlFd);

    {
        std::lock_guard<std::mutex> lock(turnLock);
        stop.store(true);
    }
    turnWake.notify_all();
    if (turner.joinable())
        turner.join();
    commandFollower.join();
    if (sensorFollower.joinable())
        sensorFollower.join();
    if (sensor.line)
        sensor.line->Stop();
    service.Stop();
    unlink(CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH).constData());
    close(stopSignalFd);
    return 0;
}
