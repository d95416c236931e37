// pcclient: the PC's side of the instrument's PC link, for a program that
// runs on the desktop. It makes its own pseudo-terminal at the USB port's
// path below $K4_SYSROOT, tells the program a host is attached, and runs one
// command:
//   pcclient gettime
//   pcclient settime "yyyy-MM-dd hh:mm:ss" [zone in half hours, -999 keeps it]
//   pcclient send CODE [hexadecimal data] [--before HEX] [--checksum HEX] [--read-bytes N [--hold]]
//                                     a telegram; --before writes raw bytes
//                                     ahead of it (garbage, a torn telegram),
//                                     --checksum sends that checksum in place
//                                     of the right one, --read-bytes reads only
//                                     that much of the answer and leaves, or
//                                     with --hold keeps the port open without
//                                     reading until its input ends
//   pcclient screen FILE.png          the instrument's screen as a picture
//   pcclient keys [CODE...]           presses the keys (Linux key codes, decimal) as the
//                                     instrument's keypad does (records into
//                                     the key device the daemon writes) and
//                                     prints the keys the instrument reports
//                                     for 3 s
//   pcclient ls DIR                   the paths the instrument offers (split list)
//   pcclient get DIR TARGET           fetches DIR (split get) into the folder TARGET
//   pcclient put FILE DEVICEPATH [--hold-after N]
//                                     sends FILE in compressed pieces; with
//                                     --hold-after, once the pieces answered
//                                     hold N bytes of it, prints "held" and
//                                     sends the rest only after a line (or
//                                     the end) of its input, no piece on the
//                                     line meanwhile
// It first asks for the clock until the program answers (the program opens
// the port some seconds after the host was attached), then runs the command.
// Every argument is checked before the port is made; without K4_SYSROOT it
// refuses to start (the port would be this machine's own). Answers print
// their code with its meaning: 0001 done (set, stored), 0002 refused; every
// command ends with status 1 on a refusal.
#include "tests/sim/pcclient/PcClient.h"
#include "tools/cli/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char PCCLIENT_USAGE[]
    = "usage: pcclient COMMAND, one of\n"
      "  gettime                        the program's clock\n"
      "  settime \"yyyy-MM-dd hh:mm:ss\" [ZONE]\n"
      "                                 sets it (ZONE in half hours; -999 or none keeps it)\n"
      "  send CODE [HEXDATA] [--before HEX] [--checksum HEX] [--read-bytes N [--hold]]\n"
      "                                 any telegram: CODE in hexadecimal (0991), data as\n"
      "                                 hexadecimal bytes; --before writes raw bytes ahead\n"
      "                                 of it, --checksum sends that checksum in place of\n"
      "                                 the right one, --read-bytes reads only N bytes of\n"
      "                                 the answer (--hold: then keeps the port open\n"
      "                                 without reading until standard input ends)\n"
      "  screen FILE.png                the instrument's screen as a picture\n"
      "  keys [CODE...]                 presses keys (Linux key codes, decimal: 28 Enter,\n"
      "                                 50 Menu) and prints the keys the instrument\n"
      "                                 reports for 3 s (key codes in hexadecimal)\n"
      "  ls DIR                         the paths the instrument offers below DIR\n"
      "  get DIR TARGET                 fetches DIR into the folder TARGET\n"
      "  put FILE DEVICEPATH [--hold-after N]\n"
      "                                 sends FILE to DEVICEPATH; --hold-after: once the\n"
      "                                 pieces answered hold N bytes of it, prints \"held\"\n"
      "                                 and goes on after a line of standard input\n"
      "It makes the instrument's USB port below K4_SYSROOT (which must be set), asks\n"
      "for the clock until the program answers, then runs the command. Answer codes:\n"
      "0001 done (set, stored), 0002 refused; a refusal ends with status 1.\n";

// What the PC link's answer codes say.
const char* Meaning(uint32_t code, const char* done)
{
    return code == 1 ? done : code == 2 ? "refused" : nullptr;
}

void Print(const k4test::PcClient::Answer& answer)
{
    const char* meaning = answer.display ? nullptr : Meaning(answer.code, "done");
    std::printf("code %04X%s%s%s data %s\n", unsigned(answer.code), meaning ? " (" : "", meaning ? meaning : "",
        meaning ? ")" : "", answer.data.toHex(' ').constData());
}

// Hexadecimal bytes, two digits each.
bool HexBytes(const QString& text, QByteArray* bytes)
{
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hex.match(text).hasMatch())
        return false;
    *bytes = QByteArray::fromHex(text.toLatin1());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, PCCLIENT_USAGE,
        { { "--before", k4cli::VALUE }, { "--checksum", k4cli::VALUE }, { "--read-bytes", k4cli::VALUE },
            { "--hold" }, { "--hold-after", k4cli::VALUE } },
        k4cli::NEGATIVE_NUMBERS);
    if (line.Done())
        return line.Status();
    QStringList args;
    for (const char* arg : line.Positional())
        args.append(QString::fromLocal8Bit(arg));
    if (args.isEmpty())
        return line.Refuse("no command");
    const QString command = args[0];
    // Each command with the number of its arguments; files and folders never
    // start with '-' (that is a mistyped option).
    struct Shape {
        const char* name;
        int least;
        int most;
        bool paths; // every argument names a file or folder
    };
    static const Shape shapes[] = { { "gettime", 0, 0, false }, { "settime", 1, 2, false }, { "send", 1, 2, false },
        { "screen", 1, 1, true }, { "keys", 0, 1000, false }, { "ls", 1, 1, true }, { "get", 2, 2, true },
        { "put", 2, 2, true } };
    const Shape* shape = nullptr;
    for (const Shape& candidate : shapes)
        if (command == QLatin1String(candidate.name))
            shape = &candidate;
    if (!shape)
        return line.Refuse("unknown command " + command.toStdString());
    if (args.size() - 1 < shape->least || args.size() - 1 > shape->most)
        return line.Refuse("wrong number of arguments for " + command.toStdString());
    for (int i = 1; shape->paths && i < args.size(); ++i)
        if (!k4cli::CommandLine::NamesPath(line.Positional()[size_t(i)]))
            return line.Refuse("no file or folder " + args[i].toStdString());
    if (command != "send"
        && (line.Has("--before") || line.Has("--checksum") || line.Has("--read-bytes") || line.Has("--hold")))
        return line.Refuse("--before, --checksum, --read-bytes and --hold belong to send");
    if (command != "put" && line.Has("--hold-after"))
        return line.Refuse("--hold-after belongs to put");
    int holdAfter = -1;
    if (line.Has("--hold-after")) {
        bool ok = false;
        holdAfter = QString::fromStdString(line.Value("--hold-after")).toInt(&ok);
        if (!ok || holdAfter < 0)
            return line.Refuse("--hold-after takes a count of bytes");
    }

    // Every argument checked before the port is made.
    QDateTime when;
    int zone = -999;
    if (command == "settime") {
        when = QDateTime::fromString(args[1], "yyyy-MM-dd hh:mm:ss");
        bool ok = true;
        if (args.size() > 2)
            zone = args[2].toInt(&ok);
        if (!when.isValid() || !ok)
            return line.Refuse("a date \"yyyy-MM-dd hh:mm:ss\" and a zone in half hours");
    }
    uint16_t code = 0;
    QByteArray data;
    QByteArray before;
    int checksum = -1;
    int readBytes = -1;
    const bool hold = line.Has("--hold");
    if (command == "send") {
        bool ok = false;
        const uint32_t value = args[1].toUInt(&ok, 16);
        if (!ok || value > 0xFFFF)
            return line.Refuse("a telegram code of four hexadecimal digits");
        code = uint16_t(value);
        if (args.size() > 2 && !HexBytes(args[2], &data))
            return line.Refuse("data as hexadecimal bytes");
        if (line.Has("--before") && !HexBytes(QString::fromStdString(line.Value("--before")), &before))
            return line.Refuse("--before takes hexadecimal bytes");
        if (line.Has("--checksum")) {
            checksum = int(QString::fromStdString(line.Value("--checksum")).toUInt(&ok, 16));
            if (!ok || checksum > 0xFFFF)
                return line.Refuse("--checksum takes four hexadecimal digits");
        }
        if (line.Has("--read-bytes")) {
            readBytes = QString::fromStdString(line.Value("--read-bytes")).toInt(&ok);
            if (!ok || readBytes < 0)
                return line.Refuse("--read-bytes takes a count of bytes");
        }
        if (hold && readBytes < 0)
            return line.Refuse("--hold goes with --read-bytes");
    }
    QList<uint16_t> keyCodes;
    if (command == "keys") {
        for (int i = 1; i < args.size(); ++i) {
            bool ok = false;
            const uint32_t value = args[i].toUInt(&ok, 10);
            if (!ok || value > 0xFFFF)
                return line.Refuse("key codes are decimal numbers: " + args[i].toStdString());
            keyCodes.append(uint16_t(value));
        }
    }
    // Never this machine's own USB port.
    if (qEnvironmentVariableIsEmpty("K4_SYSROOT")) {
        std::fprintf(stderr, "pcclient: K4_SYSROOT is not set: the port would be this machine's /dev/ttygs0\n");
        return k4cli::CommandLine::REFUSED;
    }

    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    k4test::PcClient client;
    if (!client.Open()) {
        std::fprintf(stderr, "pcclient: cannot make the port\n");
        return 1;
    }
    // A new connection state makes the running link open the new terminal:
    // one that differs from the last, or the link keeps the old one.
    k4test::PcClient::SetConnectionState(k4test::PcClient::ConnectionState() % 1000 + 1);

    k4test::PcClient::Answer answer;
    const int wait = 30000;
    // The PC's time-out before it asks again, and how often it asks.
    if (!client.Connect(5000, 8))
        return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
    if (command == "gettime") {
        if (!client.Request(0x0991, QByteArray(), answer, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        if (answer.data.size() < 12)
            return Print(answer), 1;
        auto field = [&](int i) {
            return int(int16_t(uint8_t(answer.data[2 * i]) | uint8_t(answer.data[2 * i + 1]) << 8));
        };
        std::printf(
            "%04d-%02d-%02d %02d:%02d:%02d", field(2), field(1), field(0), field(3), field(4), field(5));
        if (answer.data.size() >= 14)
            std::printf(" zone %d", field(6));
        std::printf("\n");
        return 0;
    }
    if (command == "settime") {
        if (!client.Request(0x0992, k4test::PcClient::DateTimeData(when, zone), answer, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        const char* meaning = Meaning(answer.code, "set");
        std::printf("code %04X (%s)\n", unsigned(answer.code), meaning ? meaning : "unknown");
        return answer.code == 1 ? 0 : 1;
    }
    if (command == "send") {
        if (!client.Write(before + k4test::PcClient::Frame(code, data, checksum)))
            return std::fprintf(stderr, "pcclient: cannot write to the port\n"), 1;
        if (readBytes >= 0) {
            // A PC that stops reading: the rest of the answer is left on the line.
            const QByteArray read = client.ReadAtMost(readBytes, wait);
            std::printf("read %d bytes\n", int(read.size()));
            std::fflush(stdout);
            if (hold) {
                // The port stays open, unread, until the input ends.
                char text[256];
                while (std::fgets(text, sizeof text, stdin)) { }
            }
            return read.size() == readBytes ? 0 : 1;
        }
        if (!client.ReadAnswer(answer, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        Print(answer);
        // A refusal is a failure here as in every other command.
        return !answer.display && answer.code == 2 ? 1 : 0;
    }
    if (command == "screen") {
        QImage image;
        if (!client.Screen(image, 320, 240, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        if (!image.save(args[1], "PNG"))
            return std::fprintf(stderr, "pcclient: cannot write %s\n", qPrintable(args[1])), 1;
        return 0;
    }
    if (command == "keys") {
        // The first poll starts the instrument's key listener.
        QList<QPair<int, int>> keys;
        if (!client.LastKeys(keys, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        for (const uint16_t key : keyCodes)
            if (!k4test::PcClient::WriteKeyRecords(k4test::PcClient::KeyPress(key), QStringLiteral("/dev/input/krelay0")))
                return std::fprintf(stderr, "pcclient: cannot press %u\n", unsigned(key)), 1;
        for (int poll = 0; poll < 6; ++poll) {
            QThread::msleep(500);
            if (!client.LastKeys(keys, wait))
                return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
            for (const auto& key : keys)
                std::printf("key %02X status %d\n", unsigned(key.first), key.second);
        }
        return 0;
    }
    if (command == "ls") {
        QStringList paths;
        if (!client.List(args[1], paths, true, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        for (const QString& path : paths)
            std::printf("%s\n", qPrintable(path));
        return 0;
    }
    if (command == "get") {
        QList<k4test::PcClient::File> files;
        if (!client.Get(args[1], files, true, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        for (const k4test::PcClient::File& file : files) {
            // Every name lands below the target, whatever it says.
            const QString target = QDir::cleanPath(args[2] + QLatin1Char('/') + file.name);
            if (!target.startsWith(QDir::cleanPath(args[2]) + QLatin1Char('/'))) {
                std::fprintf(stderr, "pcclient: skipped %s\n", qPrintable(file.name));
                continue;
            }
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(file.content) != file.content.size())
                return std::fprintf(stderr, "pcclient: cannot write %s\n", qPrintable(target)), 1;
            std::printf("%s %d\n", qPrintable(file.name), int(file.content.size()));
        }
        return 0;
    }
    if (command == "put") {
        QFile in(args[1]);
        if (!in.open(QIODevice::ReadOnly))
            return std::fprintf(stderr, "pcclient: cannot read %s\n", qPrintable(args[1])), 1;
        QList<uint32_t> codes;
        bool held = false;
        const auto answered = [&](int sent) {
            if (held || holdAfter < 0 || sent < holdAfter)
                return;
            held = true;
            std::printf("held\n");
            std::fflush(stdout);
            char text[256];
            if (!std::fgets(text, sizeof text, stdin)) { }
        };
        if (!client.Put(args[2], in.readAll(), 8000, true, &codes, wait, answered))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        const bool stored = !codes.isEmpty() && codes.last() != 2;
        std::printf("%s\n", stored ? "stored" : "refused");
        return stored ? 0 : 1;
    }
    return line.Refuse("unknown command " + command.toStdString());
}
