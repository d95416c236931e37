// The document header in front of every document: magic number, version,
// code page, dates and the length-prefixed texts in the file's code page,
// with and without the user information. The first byte chooses which.

#include "basemodel/CBKorvathenZorIrir.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDateTime>
#include <QFile>

namespace {

QByteArray SavedHeader(CBKorvathenZorIrir& header, bool withUserInformation)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    if (!header.Save(path, withUserInformation))
        k4fuzz::CheckFailed("the seed header saves", __FILE__, __LINE__);
    return QByteArray(1, char(withUserInformation ? 1 : 0)) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CBKorvathenZorIrir header;
    header.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2011, 5, 17), QTime(8, 30), Qt::UTC));
    header.SetFileHeaderLongFileName("Pumpe 7 links");
    header.SetFileHeaderUserName(QString::fromUtf8("J\xc3\xb6rg"));
    header.SetFileHeaderCompany("Werk Nord");
    header.SetFileHeaderComment(QString(300, QChar('c'))); // a 16-bit length
    header.SetUserInformationUser2("u2");
    header.SetUserInformationUser8(QString::fromUtf8("\xe6\xb5\x8b\xe8\xaf\x95"));
    seeds.Add("with-user-information", SavedHeader(header, true));
    seeds.Add("plain", SavedHeader(header, false));
    CBKorvathenZorIrir empty;
    seeds.Add("empty", SavedHeader(empty, true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool withUserInformation = (data[0] & 1) != 0;
    const QString path = k4fuzz::WriteFile("input", data + 1, size - 1);
    CBKorvathenZorIrir header;
    const bool loaded = header.Load(path, withUserInformation);
    (void)header.GetFileHeaderLastMeasurementDate().toString();
    if (loaded) {
        // What was read is written back the way the instrument saves it.
        QFile out(k4fuzz::Sysroot() + "/output");
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            header.Save(out, withUserInformation);
    }
    return 0;
}
