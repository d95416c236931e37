// The key/value text the PC link makes of a user file: the document header
// read straight from the file's bytes (magic, version, code page, date and
// sixteen length-prefixed texts), then the file's own facts; and the raw
// block that carries the text to the PC. The first byte of an input chooses
// the file's place.

#include "basemodel/CBKorvathenZorIrir.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataManager.h"
#include "pclink/CPCNewPcCommunicationServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

namespace {

const char* const kHeaderTextPlaces[] = {
    "userfiles/datafiles/Anna/Acme/Plant1/AreaA/Train1/doc.ali",
    "userfiles/datafiles/Anna/plain.ali",
    "userfiles/report.pdf",
    "userfiles/tolerances/limits.ali",
};

QByteArray HeaderTextSeed(CBKorvathenZorIrir& header, char place, int codePage = -1)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    if (!header.Save(path, true))
        k4fuzz::CheckFailed("the seed header saves", __FILE__, __LINE__);
    QByteArray bytes = k4fuzz::ReadFile(path) + QByteArray("records");
    if (codePage >= 0)
        bytes[5] = char(codePage);
    return QByteArray(1, place) + bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CBKorvathenZorIrir header;
    header.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2011, 5, 17), QTime(8, 30), Qt::UTC));
    header.SetFileHeaderLongFileName("Pumpe 7 links");
    header.SetFileHeaderUserName(QString::fromUtf8("J\xc3\xb6rg"));
    header.SetFileHeaderComment(QString(300, QChar('c'))); // a 16-bit length
    header.SetUserInformationUser2("u2");
    header.SetUserInformationUser8(QString::fromUtf8("\xe6\xb5\x8b\xe8\xaf\x95"));
    seeds.Add("document", HeaderTextSeed(header, 0));
    seeds.Add("cp1252", HeaderTextSeed(header, 1, 47));
    seeds.Add("shift-jis", HeaderTextSeed(header, 1, 27));
    seeds.Add("pdf", HeaderTextSeed(header, 2));
    CBKorvathenZorIrir empty;
    empty.SetFileHeaderLastMeasurementDate(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    seeds.Add("empty", HeaderTextSeed(empty, 0));
    seeds.Add("plain", QByteArray(1, char(1)) + "just some text\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    k4fuzz::RemoveTree("headerdata");
    const QString dataDir = k4fuzz::Sysroot() + "/headerdata";
    qputenv("DBDIR", dataDir.toLocal8Bit());
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    const QString relative = QString::fromLatin1(kHeaderTextPlaces[data[0] % 4]);
    const QString path = k4fuzz::WriteFile("headerdata/" + relative, data + 1, size - 1);

    CPCDataManager manager;
    QString text;
    K4_FUZZ_CHECK(manager.ReadHeaderString(text, path));
    K4_FUZZ_CHECK(text.contains(QStringLiteral("FileSize=%1\n").arg(size - 1)));
    K4_FUZZ_CHECK(text.contains(QLatin1String("\nFileSystemFlags=")));

    // The text as the PC receives it, by the file's PC name.
    QString pcName = QStringLiteral("/companion/") + relative.mid(int(qstrlen("userfiles/")));
    CPCByteBuffer out;
    K4_FUZZ_CHECK(manager.GetBlocks(pcName, &out) == 1);
    K4_FUZZ_CHECK(out.GetLength() >= 5 + unsigned(text.toUtf8().size()));
    k4fuzz::RemoveTree("headerdata");
    return 0;
}
