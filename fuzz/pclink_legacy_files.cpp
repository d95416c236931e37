// The legacy file server of the PC link over a run of requests in a data
// directory of its own: each request is a command byte, a 16-bit length and
// its body. Nothing outside the data directory may change.

#include "basemodel/CBKorvathenZorIrir.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace {

// Commands the first byte of each request picks from, by that byte modulo the 15 entries: byte 16
// gives 16 % 15 = 1, which is 0x0600. The seeds store indices into this table, so reordering it
// changes what they send.
const long kLegacyFuzzCommands[] = { 3, 0x0600, 0x0602, 0x0603, 0x0604, 0x0606, 0x0607, 0x0608, 0x0609, 0x060A,
    0x060C, 0x060D, 0x060E, 0x0610, 0x0611 };

// Builds a saved document header with a fixed date, the path parts P, A and M below the given
// company, and a 300-character comment, then appends "records". The climbing seed passes
// "../../.." as the company, and the file placed outside the data directory uses "Other".
QByteArray LegacyFuzzDocument(const QString& company)
{
    CBKorvathenZorIrir header;
    header.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::UTC));
    header.SetFileHeaderLongFileName(QStringLiteral("run"));
    header.SetFileHeaderCompany(company);
    header.SetFileHeaderPlant(QStringLiteral("P"));
    header.SetFileHeaderArea(QStringLiteral("A"));
    header.SetFileHeaderMachineTrain(QStringLiteral("M"));
    header.SetFileHeaderComment(QString(300, QLatin1Char('c')));
    const QString path = k4fuzz::WriteFile("legacyseed", QByteArray());
    if (!header.Save(path, true))
        k4fuzz::CheckFailed("the seed header saves", __FILE__, __LINE__);
    return k4fuzz::ReadFile(path) + QByteArray("records");
}

// Frames a request as the fuzzer reads it: an index byte, then the body length as 16 bits, low
// byte first. A 300-byte body gives 0x2C 0x01; lengths above 65535 lose their high bits.
QByteArray LegacyFuzzRequest(int commandIndex, const QByteArray& body)
{
    return QByteArray(1, char(commandIndex)) + char(body.size() & 0xFF) + char((body.size() >> 8) & 0xFF) + body;
}

// An unknown command falls back to index 0, which is command 3.
int LegacyFuzzIndex(long command)
{
    for (int i = 0; i < int(sizeof(kLegacyFuzzCommands) / sizeof(kLegacyFuzzCommands[0])); ++i) {
        if (kLegacyFuzzCommands[i] == command)
            return i;
    }
    return 0;
}

// Names and contents of every entry below a folder.
QStringList LegacyFuzzSnapshot(const QString& root)
{
    // Hidden and system entries are included, so links and dotfiles count too. Each entry carries
    // its path, its permissions in hex and its contents in hex, and the list is sorted, so the
    // order of iteration cannot make two equal trees compare unequal.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries << path + QLatin1Char(':') + QString::number(info.permissions(), 16) + QLatin1Char(':')
                + QString::fromLatin1(k4fuzz::ReadFile(path).toHex());
    }
    entries.sort();
    return entries;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    using k4test::PcClient;
    const QByteArray document = LegacyFuzzDocument(QStringLiteral("Acme"));
    // The document goes out in two pieces, the first 200 bytes and then the rest, and 0x0609
    // follows.
    seeds.Add("write-document",
        LegacyFuzzRequest(LegacyFuzzIndex(0x0608), PcClient::FirstPiece("x.6sd", 0x466D, 0x3BB9, document.left(200)))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0608), PcClient::LaterPiece(1, document.mid(200)))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0609), QByteArray()));
    seeds.Add("write-climbing",
        LegacyFuzzRequest(LegacyFuzzIndex(0x0608),
            PcClient::FirstPiece("y.6sd", 0, 0, LegacyFuzzDocument(QStringLiteral("../../.."))))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0609), QByteArray()));
    // A write that ends before the size its header announced.
    seeds.Add("write-short",
        LegacyFuzzRequest(LegacyFuzzIndex(0x0608), PcClient::FirstPiece("z.bin", 0, 0, "abc", 0xFFFFFFFFLL))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0609), QByteArray()));
    seeds.Add("list-read",
        LegacyFuzzRequest(LegacyFuzzIndex(0x0604), PcClient::LegacyName("/"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x060A), PcClient::LegacyName("Acme/P/A/M/run.6sd"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x060A), QByteArray(1, '\0'))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x060D), QByteArray()));
    seeds.Add("rename-remove",
        LegacyFuzzRequest(LegacyFuzzIndex(0x060C), PcClient::RenameData("Acme/P/A/M/run.6sd", "Acme/Q/run.6sd"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0602), PcClient::LegacyName("table.csv"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0603), PcClient::LegacyName("Acme"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0606), PcClient::LegacyName("new")));
    seeds.Add("range-users",
        LegacyFuzzRequest(LegacyFuzzIndex(0x060E), QByteArray(4, '\0') + QByteArray("\x10\0\0\0", 4)
                + PcClient::LegacyName("table.csv"))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0610), QByteArray("Anna\0", 5))
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0611), QByteArray())
            + LegacyFuzzRequest(LegacyFuzzIndex(0x0600), QByteArray()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every run starts from the same tree: one document outside, and a few files of several kinds
    // under the data directory's user folders.
    k4fuzz::RemoveTree("legacy");
    const QString dataDir = k4fuzz::Sysroot() + "/legacy/db";
    const QString outside = k4fuzz::Sysroot() + "/legacy/outside";
    k4fuzz::WriteFile("legacy/outside/victim.6sd", LegacyFuzzDocument(QStringLiteral("Other")));
    k4fuzz::WriteFile("legacy/db/userfiles/datafiles/Guest/Acme/P/A/M/run.6sd", LegacyFuzzDocument("Acme"));
    k4fuzz::WriteFile("legacy/db/userfiles/datafiles/Guest/table.csv", "a,b\n1,2\n");
    k4fuzz::WriteFile("legacy/db/userfiles/datafiles/Anna/note.bin", "n");
    k4fuzz::WriteFile("legacy/db/userfiles/tolerances/limits.5to", LegacyFuzzDocument("T"));
    // This link leads from the user folder to outside, so a request that names "escape/..." could
    // reach files there; the snapshot comparison below catches any change made that way.
    QFile::link(outside, dataDir + "/userfiles/datafiles/Guest/escape");
    qputenv("DBDIR", dataDir.toLocal8Bit());
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    // Taken before any request, to compare with the one taken after the last.
    const QStringList before = LegacyFuzzSnapshot(outside);

    CPCFileServer files((dataDir + "/userfiles/datafiles/Guest").toLocal8Bit().constData());
    CPCHardwareInformation information;
    CPCCommander commander;
    commander.SetHardwareInformation(&information);
    commander.SetFileServer(&files);
    size_t at = 0;
    // Each request needs its three header bytes; one or two bytes left at the end are ignored.
    while (at + 3 <= size) {
        const long command = kLegacyFuzzCommands[data[at] % (sizeof(kLegacyFuzzCommands) / sizeof(long))];
        // The announced length is cut to what remains. With size 10 at 0 and a header of 0x00 0x01
        // (256), the length is min(7, 256) = 7.
        const size_t length = qMin(size - at - 3, size_t(data[at + 1] | data[at + 2] << 8));
        CPCByteBuffer request;
        request.Append(reinterpret_cast<const char*>(data + at + 3), (unsigned long)length);
        at += 3 + length;
        // Through the whole dispatcher, answer framing included.
        CPCByteBuffer* answer = commander.HandleTelegram(int(command), &request);
        K4_FUZZ_CHECK(answer != nullptr);
        // Every answer comes back framed, at least 19 bytes long, whatever the request held.
        K4_FUZZ_CHECK(answer->GetLength() >= 19);
    }
    files.Break();
    K4_FUZZ_CHECK(LegacyFuzzSnapshot(outside) == before);
    // Only the two folders made above may stay directly under the run's folder; anything else was
    // created outside the data directory.
    K4_FUZZ_CHECK(QDir(k4fuzz::Sysroot() + "/legacy").entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        == QStringList({ "db", "outside" }));
    return 0;
}
