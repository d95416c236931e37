// Received raw and split raw block payloads written to the instrument, into
// a data directory of the run's own: the first byte chooses the raw restore,
// a first split piece or a piece of a transfer under way; the rest is the
// payload. Nothing may be written outside the data directory, which holds
// a link that leads out.

#include "hardware/CJXSystemClock.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSplitRawBlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString RestoreData()
{
    return k4fuzz::Sysroot() + "/data";
}

QString RestoreOutside()
{
    return k4fuzz::Sysroot() + "/outside";
}

// A fresh data directory with a folder, a link out and a current directory inside.
void RestoreSetUp()
{
    k4fuzz::RemoveTree("data");
    k4fuzz::RemoveTree("outside");
    QDir().mkpath(RestoreData() + "/projects");
    QDir().mkpath(RestoreOutside());
    QFile::link(RestoreOutside(), RestoreData() + "/escape");
    QFile::link(RestoreOutside() + "/new", RestoreData() + "/dangling");
    qputenv("DBDIR", RestoreData().toLocal8Bit());
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    QDir::setCurrent(RestoreData() + "/projects");
    CPCSplitRawBlock::s_bFileSplit = false;
    CPCSplitRawBlock::s_bSplitReceiving = false;
    CPCSplitRawBlock::s_iSplitBeginIndex = -1;
    CPCSplitRawBlock::s_strFileName.clear();
    CPCSplitRawBlock::s_strPartialFileName.clear();
    CPCSplitRawBlock::s_PartialFileIdentity = CPCSplitRawBlock::FileIdentity();
    CPCSplitRawBlock::ResetGivenUpMemory();
}

QByteArray RestoreLe16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

QByteArray RestoreLe32(uint32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// What the transfer of mode 2 expects still: the middle piece of the seeds'
// source (2,503 bytes in pieces of 1,000) continues it.
const qint64 kRestoreAnnounced = 1503;

QByteArray RestorePayload(const QByteArray& name, int units, uint32_t rest, const QByteArray& data)
{
    return RestoreLe16(name.size()) + name + QByteArray("\x01\x02\xD9\x07\x03\x04", 6) + QByteArray(6, '\0')
        + RestoreLe16(units) + RestoreLe32(rest) + RestoreLe32(uint32_t(data.size())) + data;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QString started = QDir::currentPath();
    RestoreSetUp();
    // Names relative to the current directory, so that the seeds hold in any run.
    const QString source = "source.txt";
    k4fuzz::WriteFile("data/projects/source.txt", QByteArray(2500, 'k') + "end");
    CPCRawBlock raw;
    raw.Create(source);
    seeds.Add("raw", QByteArray(1, char(0)) + QByteArray(raw.GetBuffer(), int(raw.GetLength())));
    for (;;) {
        CPCSplitRawBlock piece;
        if (piece.CreateSplit(source, 1000, false) < 0)
            break;
        const QByteArray bytes(piece.GetBuffer(), int(piece.GetLength()));
        seeds.Add(QString("split-%1").arg(seeds.All().size()), QByteArray(1, char(seeds.All().size() == 1 ? 1 : 2)) + bytes);
        if (!CPCSplitRawBlock::s_bFileSplit)
            break;
    }
    seeds.Add("relative", QByteArray(1, char(1)) + RestorePayload("sub/file.txt", 0, 0, "abc"));
    seeds.Add("climbing", QByteArray(1, char(0)) + RestorePayload("../../outside/x", 0, 0, "abc"));
    seeds.Add("through-link", QByteArray(1, char(1)) + RestorePayload("../escape/x", 0, 0, "abc"));
    seeds.Add("dangling", QByteArray(1, char(2)) + RestorePayload("../dangling", 0, 0, "abc"));
    seeds.Add("bad-zlib", QByteArray(1, char(2)) + RestorePayload("z.bin", 1, 0, "not zlib"));
    // Announcing 2 GiB still to come, and a last piece short of what was announced.
    seeds.Add("huge-rest", QByteArray(1, char(1)) + RestorePayload("big.bin", 0, 0x80000000u, "ab"));
    seeds.Add("short-last", QByteArray(1, char(2)) + RestorePayload("source.txt", 0, 0, "abc"));
    RestoreSetUp();
    QDir::setCurrent(started);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer names its files relative to the directory it started in.
    static const QString started = QDir::currentPath();
    RestoreSetUp();
    if (size < 1) {
        QDir::setCurrent(started);
        return 0;
    }
    CPCByteBuffer payload;
    payload.Append(reinterpret_cast<const char*>(data + 1), static_cast<unsigned long>(size - 1));
    const int mode = data[0] % 3;
    bool applied = false;
    if (mode == 0) {
        applied = CPCRawBlock::RestoreFileFromBlock(&payload);
    } else {
        if (mode == 2) {
            // Receiving source.txt, its first ten bytes in their temporary
            // file: continuations for other names are refused.
            QString receiving;
            CPCDataPath::Resolve(RestoreData() + "/projects/source.txt", receiving);
            k4fuzz::WriteFile("data/projects/source.txt.0.part", QByteArray(10, 'k'));
            CPCSplitRawBlock::s_bFileSplit = true;
            CPCSplitRawBlock::s_bSplitReceiving = true;
            CPCSplitRawBlock::s_iSplitBeginIndex = 10;
            CPCSplitRawBlock::s_iSplitRemaining = kRestoreAnnounced;
            CPCSplitRawBlock::s_strFileName = receiving;
            CPCSplitRawBlock::s_strPartialFileName = receiving + ".0.part";
            struct stat made {};
            if (::stat(QFile::encodeName(CPCSplitRawBlock::s_strPartialFileName).constData(), &made) == 0)
                CPCSplitRawBlock::s_PartialFileIdentity = { quint64(made.st_dev), quint64(made.st_ino) };
            CPCSplitRawBlock::s_iSplitReceivedMs = CJXSystemClock::Instance()->MonotonicMs();
        }
        applied = CPCSplitRawBlock::RestoreSplitFileFromBlock(&payload);
        // A piece that was not applied leaves the state as it was, or ends
        // the transfer under way with its pieces (their file left empty, as
        // the mark of the upload).
        const QString pieces = RestoreData() + "/projects/source.txt.0.part";
        const bool unchanged = CPCSplitRawBlock::s_bFileSplit == (mode == 2)
            && CPCSplitRawBlock::s_iSplitBeginIndex == (mode == 2 ? 10 : -1);
        const bool ended = mode == 2 && !CPCSplitRawBlock::s_bFileSplit
            && CPCSplitRawBlock::s_iSplitBeginIndex == -1 && QFileInfo(pieces).size() == 0
            && !QFileInfo::exists(RestoreData() + "/projects/source.txt");
        if (!applied)
            K4_FUZZ_CHECK(unchanged || ended);
        // A transfer under way never counts beyond what a file may hold.
        if (CPCSplitRawBlock::s_bFileSplit)
            K4_FUZZ_CHECK(qint64(CPCSplitRawBlock::s_iSplitBeginIndex) + CPCSplitRawBlock::s_iSplitRemaining
                <= CPCSplitRawBlock::SPLIT_MOST_BYTES);
        // Only the file the transfer began is ever continued.
        if (mode == 2) {
            const QStringList top
                = QDir(RestoreData()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            for (const QString& entry : top)
                K4_FUZZ_CHECK(entry == "projects" || entry == "escape" || entry == "dangling");
            const QStringList made = QDir(RestoreData() + "/projects")
                                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            // The pieces in their temporary file while the transfer goes
            // on, in the file itself once it is whole; once given up, only
            // empty marks of the upload.
            for (const QString& entry : made) {
                const bool mark = (entry == "source.txt.0.part" || CPCSplitRawBlock::IsPartFileName(entry))
                    && QFileInfo(RestoreData() + "/projects/" + entry).size() == 0;
                K4_FUZZ_CHECK(CPCSplitRawBlock::s_bFileSplit ? entry == "source.txt.0.part"
                                                             : entry == "source.txt" || mark);
            }
        }
    }
    // Nothing leaves the data directory: the folder beside it stays empty
    // and the sysroot holds nothing new.
    K4_FUZZ_CHECK(QDir(RestoreOutside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    const QStringList top = QDir(k4fuzz::Sysroot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& entry : top)
        K4_FUZZ_CHECK(entry == "data" || entry == "outside" || entry == "input" || entry == "seed.txt");
    QDir::setCurrent(started);
    Q_UNUSED(applied);
    return 0;
}
