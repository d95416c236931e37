// A whole exchange of decoded telegrams as the commander gets them from a PC
// holding the cable: up to eight records of a 16-bit command, a 16-bit data
// length and the data, dispatched to the date and time server, the legacy
// file server, both block servers and the repeat. Every answer must be a
// well-formed frame the PC reads. The data directory holds links that lead
// up, out and in cycles; no file or folder outside it may be opened, listed,
// created, changed or removed (watched with inotify and compared by stat),
// and its fixed folders stay. Settings blocks are left to the configuration
// target: their sections act on the application.

#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCBaseFileServer.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Everything of the exchange lives in one box below the sysroot: the data
// directory at its device place and a folder beside it.
QString DispatchBox()
{
    return k4fuzz::Sysroot() + "/box";
}

QString DispatchData()
{
    return DispatchBox() + "/data/kantro/db2";
}

QString DispatchOutside()
{
    return DispatchBox() + "/outside";
}

QString DispatchGuest()
{
    return DispatchData() + "/userfiles/datafiles/Guest";
}

const char kDispatchMarker[] = "OUTSIDE-SECRET";

QByteArray DispatchLe16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

QByteArray DispatchLe32(uint32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray DispatchText(const QByteArray& utf8)
{
    return DispatchLe16(utf8.size()) + utf8;
}

QByteArray DispatchBlock(char type, const QByteArray& payload)
{
    return QByteArray(1, type) + DispatchLe32(uint32_t(payload.size())) + payload;
}

QByteArray DispatchSet(const QList<QByteArray>& blocks)
{
    return DispatchLe16(blocks.size()) + blocks.join();
}

QByteArray DispatchCommand(int code, const QByteArray& argument)
{
    return DispatchBlock(0x72, QByteArray(1, char(code)) + DispatchLe16(argument.size()) + argument);
}

QByteArray DispatchPiece(const QByteArray& name, uint32_t rest, const QByteArray& data)
{
    return DispatchBlock(0x71,
        DispatchText(name) + QByteArray("\x01\x02\xD9\x07\x03\x04", 6) + QByteArray(6, '\0') + DispatchLe16(0)
            + DispatchLe32(rest) + DispatchLe32(uint32_t(data.size())) + data);
}

QByteArray DispatchRecord(uint16_t command, const QByteArray& data)
{
    return DispatchLe16(command) + DispatchLe16(data.size()) + data;
}

// A legacy file name below the working directory, closed by its zero.
QByteArray DispatchLegacy(const QString& relative)
{
    return k4test::PcClient::LegacyName(relative);
}

// A document whose header and records carry the marker (so that a read
// would show in an answer).
QByteArray DispatchDocument()
{
    QByteArray bytes("\x70\x19\x10\x14\x01\x97", 6);
    bytes += QByteArray(4, '\0');
    const QByteArray texts[] = { "secret", kDispatchMarker, "Company", "Plant", "Area", "Train",
        kDispatchMarker, "", "", "", "", "", "", "", "", "" };
    for (const QByteArray& text : texts)
        bytes += char(text.size()) + text;
    return bytes + "records " + kDispatchMarker;
}

void DispatchWrite(const QString& path, const QByteArray& bytes, int mode)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// The outside folder, made once per run: a document, files of several modes
// and folders, all dated in the past.
void DispatchMakeOutside()
{
    QDir(DispatchOutside()).removeRecursively();
    DispatchWrite(DispatchOutside() + "/secret.6sd", DispatchDocument(), 0644);
    DispatchWrite(DispatchOutside() + "/plain.txt", QByteArray(kDispatchMarker) + " plain", 0640);
    DispatchWrite(DispatchOutside() + "/folder/deep.csv", QByteArray(kDispatchMarker) + ",1\n", 0600);
    DispatchWrite(DispatchOutside() + "/folder/run.6sd", DispatchDocument(), 0444);
    QDir().mkpath(DispatchOutside() + "/empty");
    const struct utimbuf past = { 1000000000, 1000000000 };
    for (const char* name : { "/secret.6sd", "/plain.txt", "/folder/deep.csv", "/folder/run.6sd" })
        ::utime(QFile::encodeName(DispatchOutside() + name).constData(), &past);
}

// The data directory anew: its fixed folders, documents and the links.
void DispatchMakeData()
{
    QDir(DispatchData()).removeRecursively();
    const QString data = DispatchData();
    for (const char* folder : { "/english", "/images", "/fonts", "/projects/sub", "/userfiles/autosave",
             "/userfiles/tolerances", "/userfiles/templates", "/userfiles/configfiles",
             "/userfiles/datafiles/Guest/Acme/Plant/Area/Train" })
        QDir().mkpath(data + folder);
    DispatchWrite(data + "/settings.ini", "[language]\nEnglish=1\n", 0644);
    DispatchWrite(data + "/english/keymap.ini", "[keys]\n", 0644);
    DispatchWrite(data + "/projects/a.txt", "alpha", 0644);
    DispatchWrite(data + "/projects/sub/b.bin", QByteArray(3000, 'b'), 0644);
    DispatchWrite(DispatchGuest() + "/Acme/Plant/Area/Train/run.6sd",
        DispatchDocument().replace(kDispatchMarker, "inside"), 0644);
    DispatchWrite(DispatchGuest() + "/table.csv", "a,b\n", 0644);
    const QString guest = DispatchGuest();
    // Up, out, in and round in circles.
    QFile::link(data, guest + "/home");
    QFile::link("../../..", guest + "/up");
    QFile::link(DispatchOutside(), guest + "/out");
    QFile::link(DispatchOutside() + "/secret.6sd", guest + "/outdoc.6sd");
    QFile::link(DispatchOutside() + "/folder/deep.csv", guest + "/Acme/deep.csv");
    QFile::link(DispatchOutside() + "/new.6sd", guest + "/dangling.6sd");
    QFile::link("loopB", guest + "/loopA");
    QFile::link("loopA", guest + "/loopB");
    QFile::link(".", guest + "/self");
    QFile::link("../../../outside", data + "/escape");
    QFile::link(data + "/userfiles/datafiles", data + "/userfiles/tolerances/users");
}

// What stat sees of the box outside the data directory: the entries of the
// box and its data path, and the whole outside folder.
QStringList DispatchOutsideState()
{
    QStringList state;
    const auto add = [&state](const QString& path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            state << path + " missing";
            return;
        }
        state << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(path)
                     .arg(info.st_mode, 0, 8)
                     .arg(qint64(info.st_size))
                     .arg(qint64(info.st_mtime))
                     .arg(qint64(info.st_ino));
    };
    for (const QString& folder : { DispatchBox(), DispatchBox() + "/data", DispatchBox() + "/data/kantro" }) {
        for (const QString& name : QDir(folder).entryList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name))
            state << folder + "/" + name;
    }
    add(DispatchOutside());
    QStringList pending { DispatchOutside() };
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            add(entry.filePath());
            if (entry.isDir() && !entry.isSymLink())
                pending << entry.filePath();
        }
    }
    return state;
}

// Watches every folder outside the data directory that a link reaches:
// any open, read, listing or change there is an event.
class CDispatchWatch {
public:
    CDispatchWatch()
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const uint32_t everything = IN_ACCESS | IN_OPEN | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE
            | IN_DELETE | IN_DELETE_SELF | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF;
        // The data path's folders change only where the data directory is
        // made anew between inputs.
        const uint32_t changes = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_OPEN;
        for (const QString& folder :
            { DispatchOutside(), DispatchOutside() + "/folder", DispatchOutside() + "/empty" })
            Add(folder, everything);
        const QString path[] = { DispatchBox(), DispatchBox() + "/data", DispatchBox() + "/data/kantro" };
        const char* const children[] = { "data", "kantro", "db2" };
        for (int i = 0; i < 3; ++i)
            m_pathChildren.insert(Add(path[i], changes), QString::fromLatin1(children[i]));
    }
    ~CDispatchWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsValid() const { return m_fd >= 0 && m_ok; }
    // The events since the last call, one line each.
    QStringList Take()
    {
        QStringList events;
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                at += ssize_t(sizeof(struct inotify_event)) + event->len;
                // The data directory's own path: only its removal or
                // replacement counts there.
                const QString name = event->len ? QString::fromLocal8Bit(event->name) : QString();
                const uint32_t replaced = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
                if (m_pathChildren.value(event->wd) == name && !name.isEmpty()
                    && (event->mask & replaced) == 0)
                    continue;
                events << QStringLiteral("%1/%2 mask %3")
                              .arg(m_folders.value(event->wd))
                              .arg(name)
                              .arg(event->mask, 0, 16);
            }
        }
        return events;
    }

private:
    int Add(const QString& folder, uint32_t mask)
    {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), mask | IN_DONT_FOLLOW);
        if (wd < 0)
            m_ok = false;
        else
            m_folders.insert(wd, folder);
        return wd;
    }

    int m_fd = -1;
    bool m_ok = true;
    QMap<int, QString> m_folders;
    // Of each folder on the data directory's path, its entry on that path.
    QMap<int, QString> m_pathChildren;
};

void DispatchResetLink()
{
    qputenv("DBDIR", DispatchData().toLocal8Bit());
    qputenv("CUPS_SERVER", QFile::encodeName(k4fuzz::Sysroot() + "/no-cups.sock"));
    cupsSetServer(nullptr);
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    CPCNewPcCommunicationServer::DestroyInstance();
    CPCNewPcCommunicationSplitServer::DestroyInstance();
    CPCNewPcCommunicationSplitServer::ResetTransferState();
    CPCSplitRawBlock::s_bFileSplit = false;
    CPCSplitRawBlock::s_bSplitReceiving = false;
    CPCSplitRawBlock::s_iSplitBeginIndex = -1;
    CPCSplitRawBlock::s_strFileName.clear();
    CPCSplitRawBlock::s_strPartialFileName.clear();
    CPCFileListBlock::s_aListOfElements.clear();
    QDir::setCurrent(DispatchGuest());
}

// Set requests without their settings blocks; anything that is not a whole
// super block goes as it came.
QByteArray DispatchWithoutSettings(const QByteArray& body)
{
    CPCByteBuffer buffer;
    buffer.Append(body.constData(), static_cast<unsigned long>(body.size()));
    CPCSuperBlock super;
    super.CreateFromStream(&buffer);
    const int count = super.GetNumberOfBlocks();
    if (count <= 0)
        return body;
    QList<QByteArray> kept;
    for (int i = 0; i < count; ++i) {
        CPCByteBuffer payload;
        const int type = super.GetBlock(i, &payload);
        if (type == 0)
            return body;
        if (type != CPCSuperBlock::TYPE_INI)
            kept << DispatchBlock(char(type), QByteArray(payload.GetBuffer(), int(payload.GetLength())));
    }
    return DispatchSet(kept);
}

void DispatchCheckFrame(const CPCByteBuffer* answer)
{
    K4_FUZZ_CHECK(answer != nullptr);
    if (answer->GetLength() == 0)
        return;
    const QByteArray frame(answer->GetBuffer(), int(answer->GetLength()));
    // Framing bytes only where the frame puts them.
    K4_FUZZ_CHECK(frame.at(0) == CPCCommandParser::START_BYTE);
    K4_FUZZ_CHECK(frame.indexOf(CPCCommandParser::END_OF_DATA_BYTE) == frame.size() - 6);
    K4_FUZZ_CHECK(frame.right(1) == QByteArray(1, CPCCommandParser::TERMINATOR));
    K4_FUZZ_CHECK(frame.mid(frame.size() - 5, 4).toUInt(nullptr, 16)
        == k4test::PcClient::Crc(frame.left(frame.size() - 6)));
}

bool DispatchDataComplete()
{
    const QString data = DispatchData();
    for (const char* folder : { "", "/english", "/images", "/fonts", "/userfiles", "/userfiles/datafiles",
             "/userfiles/datafiles/Guest", "/userfiles/autosave", "/userfiles/tolerances",
             "/userfiles/templates", "/userfiles/configfiles" }) {
        if (!QFileInfo(data + folder).isDir())
            return false;
    }
    return true;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray data = DispatchData().toUtf8();
    const QByteArray guest = DispatchGuest().toUtf8();
    seeds.Add("date-get", DispatchRecord(0x0991, {}));
    seeds.Add("date-set",
        DispatchRecord(
            0x0992, k4test::PcClient::DateTimeData(QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50)), 4))
            + DispatchRecord(
                0x0992, k4test::PcClient::DateTimeData(QDateTime(QDate(2100, 1, 1), QTime(0, 0)), 32767)));
    seeds.Add("repeat", DispatchRecord(0x0604, DispatchLegacy("")) + DispatchRecord(0x1802, {}));
    // Reads through links that climb before a "..".
    seeds.Add("block-get-up",
        DispatchRecord(0x1620, DispatchText(guest + "/home/../../../outside/secret.6sd"))
            + DispatchRecord(0x1820, DispatchText(guest + "/up/../../../outside/secret.6sd"))
            + DispatchRecord(0x1801, {}));
    seeds.Add("companion-up",
        DispatchRecord(0x1620, DispatchText("/companion/datafiles/Guest/home/../../../outside/secret.6sd"))
            + DispatchRecord(
                0x1820, DispatchText("/companion/datafiles/Guest/home/../../../outside/folder/run.6sd"))
            + DispatchRecord(0x1801, {})
            + DispatchRecord(0x1820, DispatchText("/companion/datafiles/Guest/home/../../../outside"))
            + DispatchRecord(0x1801, {}));
    seeds.Add("lists",
        DispatchRecord(0x1610, DispatchText(data)) + DispatchRecord(0x1810, DispatchText(guest + "/self"))
            + DispatchRecord(0x1801, {}) + DispatchRecord(0x1620, DispatchText("/"))
            + DispatchRecord(0x1601, {}));
    // Legacy reads, renames and deletes through the links.
    seeds.Add("legacy-read",
        DispatchRecord(0x060A, DispatchLegacy("outdoc.6sd"))
            + DispatchRecord(0x060A, DispatchLegacy("home/../../../outside/secret.6sd"))
            + DispatchRecord(0x060E, DispatchLe32(0) + DispatchLe32(64) + DispatchLegacy("Acme/deep.csv"))
            + DispatchRecord(0x0604, DispatchLegacy("out"))
            + DispatchRecord(0x0604, DispatchLegacy("loopA")));
    seeds.Add("legacy-rename",
        DispatchRecord(0x060C, k4test::PcClient::RenameData("outdoc.6sd", "Acme/Plant/moved.6sd"))
            + DispatchRecord(0x060C, k4test::PcClient::RenameData("Acme/deep.csv", "moved.csv")));
    seeds.Add("legacy-delete",
        DispatchRecord(0x0603, DispatchLegacy(".")) + DispatchRecord(0x0603, DispatchLegacy(".."))
            + DispatchRecord(0x0602, DispatchLegacy("../../autosave"))
            + DispatchRecord(0x0603, DispatchLegacy("out")) + DispatchRecord(0x0610, QByteArray("Guest")));
    seeds.Add("legacy-write",
        DispatchRecord(
            0x0608, k4test::PcClient::FirstPiece("home/../../../outside/plain.txt", 0x4A21, 0, "piece"))
            + DispatchRecord(0x0608, k4test::PcClient::LaterPiece(1, "more")) + DispatchRecord(0x0609, {}));
    seeds.Add("commands",
        DispatchRecord(0x1600,
            DispatchSet({
                DispatchCommand(0x41, data),
                DispatchCommand(0x41, data + "/userfiles"),
                DispatchCommand(0x43, "'" + data + "/images' '" + data + "/pictures'"),
                DispatchCommand(0x40, "'" + guest + "/home/../../../outside/plain.txt'"),
                DispatchCommand(0x41, guest + "/up/../../../outside/folder"),
                DispatchCommand(0x44, "'" + guest + "/outdoc.6sd' '" + guest + "/x.6sd'"),
                DispatchCommand(0x45, "99999999"),
            }))
            + DispatchRecord(0x1820, DispatchText(data + "/projects")));
    seeds.Add("pieces",
        DispatchRecord(0x1830, DispatchSet({ DispatchPiece(guest + "/n.bin", 3, "ab") }))
            + DispatchRecord(
                0x1801, DispatchSet({ DispatchPiece(guest + "/home/../../../outside/plain.txt", 0, "cde") }))
            + DispatchRecord(0x1800, DispatchSet({ DispatchPiece(guest + "/n.bin", 0, "cde") })));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer names its files relative to the directory it started in.
    static const QString started = QDir::currentPath();
    static bool made = (DispatchMakeOutside(), DispatchMakeData(), true);
    static const QStringList outsideBefore = DispatchOutsideState();
    static CDispatchWatch watch;
    Q_UNUSED(made);
    K4_FUZZ_CHECK(watch.IsValid());

    DispatchMakeData();
    DispatchResetLink();
    watch.Take();
    CPCHardwareInformation information;
    CPCFileServer files;
    CPCCommander commander;
    commander.SetHardwareInformation(&information);
    commander.SetFileServer(&files);
    CPCDateTimeServer dates;

    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    int at = 0;
    for (int record = 0; record < 8 && at + 4 <= input.size(); ++record) {
        const int command = uint8_t(input[at]) | uint8_t(input[at + 1]) << 8;
        const int length = uint8_t(input[at + 2]) | uint8_t(input[at + 3]) << 8;
        QByteArray body = input.mid(at + 4, length);
        at += 4 + body.size();
        if ((command & 0xFF00) == 0x1600 || (command & 0xFF00) == 0x1800)
            body = DispatchWithoutSettings(body);
        CPCByteBuffer request;
        request.Append(body.constData(), static_cast<unsigned long>(body.size()));
        if ((command & 0xFFF0) == 0x0990) {
            CPCByteBuffer answer;
            dates.HandleDateTimeTelegram(command, &request, &answer);
        }
        DispatchCheckFrame(commander.HandleTelegram(command, &request));
        // The split size stays within what a piece needs and what the
        // instrument can spare.
        K4_FUZZ_CHECK(CPCNewPcCommunicationSplitServer::s_lSuperBlockSize
            >= CPCNewPcCommunicationSplitServer::MIN_SUPER_BLOCK_SIZE);
        K4_FUZZ_CHECK(CPCNewPcCommunicationSplitServer::s_lSuperBlockSize
            <= CPCNewPcCommunicationSplitServer::MAX_SUPER_BLOCK_SIZE);
    }
    // Nothing outside the data directory was opened, listed, created,
    // changed or removed, and the data directory keeps its fixed folders.
    const QStringList events = watch.Take();
    if (!events.isEmpty())
        std::fprintf(stderr, "outside touched: %s\n", qPrintable(events.join(QStringLiteral("; "))));
    K4_FUZZ_CHECK(events.isEmpty());
    K4_FUZZ_CHECK(DispatchOutsideState() == outsideBefore);
    K4_FUZZ_CHECK(DispatchDataComplete());
    QDir::setCurrent(started);
    return 0;
}
