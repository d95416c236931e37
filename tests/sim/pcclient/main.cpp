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
//   pcclient keys [CODE...]           presses the keys (Linux key codes) as the
//                                     instrument's keypad does (records into
//                                     the key device the daemon writes) and
//                                     prints the keys the instrument reports
//                                     for 3 s
//   pcclient ls DIR                   the paths the instrument offers (split list)
//   pcclient get DIR TARGET           fetches DIR (split get) into the folder TARGET
//   pcclient put FILE DEVICEPATH      sends FILE in compressed pieces
// It first asks for the clock until the program answers (the program opens
// the port some seconds after the host was attached), then runs the command.
#include "tests/sim/pcclient/PcClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QStringList>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: pcclient gettime | settime \"yyyy-MM-dd hh:mm:ss\" [zone]"
        " | send CODE [hexdata] [--before HEX] [--checksum HEX] [--read-bytes N [--hold]] | screen FILE.png"
        " | keys [CODE...] | ls DIR | get DIR TARGET | put FILE DEVICEPATH\n");
    return 2;
}

void Print(const k4test::PcClient::Answer& answer)
{
    std::printf("code %04X data %s\n", unsigned(answer.code), answer.data.toHex(' ').constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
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
    if (args[0] == "gettime") {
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
    if (args[0] == "settime" && args.size() >= 2) {
        const QDateTime when = QDateTime::fromString(args[1], "yyyy-MM-dd hh:mm:ss");
        const int zone = args.size() >= 3 ? args[2].toInt() : -999;
        if (!when.isValid())
            return Usage();
        if (!client.Request(0x0992, k4test::PcClient::DateTimeData(when, zone), answer, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        Print(answer);
        return answer.code == 1 ? 0 : 1;
    }
    if (args[0] == "send" && args.size() >= 2) {
        bool ok = false;
        const uint16_t code = uint16_t(args[1].toUInt(&ok, 16));
        if (!ok)
            return Usage();
        QByteArray data;
        QByteArray before;
        int checksum = -1;
        int readBytes = -1;
        bool hold = false;
        for (int i = 2; i < args.size(); ++i) {
            const bool hasValue = i + 1 < args.size();
            if (args[i] == "--hold") {
                hold = true;
            } else if (args[i] == "--before" && hasValue) {
                before = QByteArray::fromHex(args[++i].toLatin1());
            } else if (args[i] == "--checksum" && hasValue) {
                checksum = int(args[++i].toUInt(&ok, 16));
                if (!ok || checksum > 0xFFFF)
                    return Usage();
            } else if (args[i] == "--read-bytes" && hasValue) {
                readBytes = args[++i].toInt(&ok);
                if (!ok || readBytes < 0)
                    return Usage();
            } else if (i == 2 && !args[i].startsWith("--")) {
                data = QByteArray::fromHex(args[i].toLatin1());
            } else {
                return Usage();
            }
        }
        if (hold && readBytes < 0)
            return Usage();
        if (!client.Write(before + k4test::PcClient::Frame(code, data, checksum)))
            return std::fprintf(stderr, "pcclient: cannot write to the port\n"), 1;
        if (readBytes >= 0) {
            // A PC that stops reading: the rest of the answer is left on the line.
            const QByteArray read = client.ReadAtMost(readBytes, wait);
            std::printf("read %d bytes\n", int(read.size()));
            std::fflush(stdout);
            if (hold) {
                // The port stays open, unread, until the input ends.
                char line[256];
                while (std::fgets(line, sizeof line, stdin)) { }
            }
            return read.size() == readBytes ? 0 : 1;
        }
        if (!client.ReadAnswer(answer, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        Print(answer);
        return 0;
    }
    if (args[0] == "screen" && args.size() >= 2) {
        QImage image;
        if (!client.Screen(image, 320, 240, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        if (!image.save(args[1], "PNG"))
            return std::fprintf(stderr, "pcclient: cannot write %s\n", qPrintable(args[1])), 1;
        return 0;
    }
    if (args[0] == "keys") {
        // The first poll starts the instrument's key listener.
        QList<QPair<int, int>> keys;
        if (!client.LastKeys(keys, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        for (int i = 1; i < args.size(); ++i) {
            bool ok = false;
            const uint16_t code = uint16_t(args[i].toUInt(&ok, 0));
            if (!ok
                || !k4test::PcClient::WriteKeyRecords(
                    k4test::PcClient::KeyPress(code), QStringLiteral("/dev/input/krelay0")))
                return std::fprintf(stderr, "pcclient: cannot press %s\n", qPrintable(args[i])), 1;
        }
        for (int poll = 0; poll < 6; ++poll) {
            QThread::msleep(500);
            if (!client.LastKeys(keys, wait))
                return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
            for (const auto& key : keys)
                std::printf("key %02X status %d\n", unsigned(key.first), key.second);
        }
        return 0;
    }
    if (args[0] == "ls" && args.size() >= 2) {
        QStringList paths;
        if (!client.List(args[1], paths, true, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        for (const QString& path : paths)
            std::printf("%s\n", qPrintable(path));
        return 0;
    }
    if (args[0] == "get" && args.size() >= 3) {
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
    if (args[0] == "put" && args.size() >= 3) {
        QFile in(args[1]);
        if (!in.open(QIODevice::ReadOnly))
            return std::fprintf(stderr, "pcclient: cannot read %s\n", qPrintable(args[1])), 1;
        QList<uint32_t> codes;
        if (!client.Put(args[2], in.readAll(), 8000, true, &codes, wait))
            return std::fprintf(stderr, "pcclient: %s\n", qPrintable(client.Error())), 1;
        const bool stored = !codes.isEmpty() && codes.last() != 2;
        std::printf("%s\n", stored ? "stored" : "refused");
        return stored ? 0 : 1;
    }
    return Usage();
}
