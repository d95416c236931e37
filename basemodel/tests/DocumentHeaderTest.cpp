/*
 * Tests the binary form of CBKorvathenZorIrir and of CBKorvathenAliToleranceFile, which writes the
 * same header followed by a table. Write and Read work on a little-endian QDataStream and take a
 * flag that adds or expects a user-information block after the header; Save and Load do the same
 * through a file. Texts go through WriteString and ReadString with a short or long length prefix.
 * The code page index in the header picks the codec for reading, while writing uses UTF-8 and
 * index 151 even after another code page was read. The byte constants fix the layout, so changing
 * any field size or order breaks these tests.
 */
#include "basemodel/CBKorvathenAliToleranceFile.h"
#include "basemodel/CBKorvathenZorIrir.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextCodec>

namespace {

// Exposes the protected text steps for byte-level checks.
class Header : public CBKorvathenZorIrir {
public:
    using CBKorvathenZorIrir::ReadString;
    using CBKorvathenZorIrir::WriteString;
};

// Returns exactly the bytes Write produced, in the little-endian order the format uses.
template <class T> QByteArray Written(T& object, bool withUser)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::LittleEndian);
    EXPECT_TRUE(object.Write(stream, withUser));
    return buffer.data();
}

// consumed receives the buffer position after Read, so a test can see where reading stopped.
template <class T>
bool ReadBack(T& object, const QByteArray& bytes, bool withUser, qint64* consumed = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::LittleEndian);
    const bool ok = object.Read(stream, withUser);
    if (consumed)
        *consumed = buffer.pos();
    return ok;
}

// Encodes one text alone, to check its length prefix without the surrounding header.
QByteArray TextBytes(const QString& text)
{
    Header header;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::LittleEndian);
    EXPECT_TRUE(header.WriteString(stream, text));
    return buffer.data();
}

// A default header written without user information, 19 bytes; byte 5 holds the code page index
// and bytes 6 to 9 the date, all ones when no date is set.
const QByteArray DEFAULT_HEADER = QByteArray::fromHex("70191014"
                                                      "01"
                                                      "97"
                                                      "ffffffff")
    + QByteArray(9, '\0');

} // namespace

TEST(DocumentHeader, DefaultHeaderIsNineteenBytes)
{
    CBKorvathenZorIrir header;
    EXPECT_EQ(Written(header, false), DEFAULT_HEADER);
    // The user-information block adds 7 bytes, all zero when no user fields are set.
    EXPECT_EQ(Written(header, true), DEFAULT_HEADER + QByteArray(7, '\0'));
}

TEST(DocumentHeader, UnsetDateStaysUnset)
{
    // Written as all ones, read back as no date; a set date is not touched.
    CBKorvathenZorIrir unset;
    unset.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // A null date clears the date set before rather than being ignored.
    unset.SetFileHeaderLastMeasurementDate(QDateTime());
    const QByteArray bytes = Written(unset, true);
    EXPECT_EQ(bytes.mid(6, 4), QByteArray::fromHex("ffffffff"));
    CBKorvathenZorIrir read;
    read.SetFileHeaderLastMeasurementDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // Reading all ones also clears a date the reading object already had.
    ASSERT_TRUE(ReadBack(read, bytes, true));
    EXPECT_TRUE(read.GetFileHeaderLastMeasurementDate().isNull());
    EXPECT_EQ(read.GetFileHeaderLastMeasurementDate().toString(), QString());
    EXPECT_EQ(Written(read, true), bytes);

    // The last second 32 bits can count is a date like any other.
    QByteArray last = bytes;
    // Little-endian feffffff is 0xFFFFFFFE seconds, one below the unset marker, and survives
    // reading and writing unchanged.
    last.replace(6, 4, QByteArray::fromHex("feffffff"));
    ASSERT_TRUE(ReadBack(read, last, true));
    EXPECT_EQ(read.GetFileHeaderLastMeasurementDate().toSecsSinceEpoch(), qint64(0xFFFFFFFEu));
    EXPECT_EQ(Written(read, true), last);
}

TEST(DocumentHeader, RoundTripOfAllFieldsThroughAFile)
{
    CBKorvathenZorIrir header;
    // UTC so the comparison after toUTC does not depend on the local time zone.
    const QDateTime date(QDate(2025, 3, 4), QTime(10, 11, 12), Qt::UTC);
    header.SetFileHeaderLastMeasurementDate(date);
    header.SetFileHeaderLongFileName("Pump 4 – Motor");
    header.SetFileHeaderUserName("Anna");
    header.SetFileHeaderCompany("Werk");
    header.SetFileHeaderPlant("Plant");
    header.SetFileHeaderArea("Area");
    header.SetFileHeaderMachineTrain("Train");
    header.SetFileHeaderComment("Grüße");
    header.SetFileHeaderUrl("http://example.invalid");
    header.SetFileHeaderReserved2("r2");
    header.SetUserInformationUser2("u2");
    header.SetUserInformationUser8("u8");
    const QString path = k4test::Sysroot() + "/doc.shf";
    ASSERT_TRUE(header.Save(path, true));

    CBKorvathenZorIrir read;
    ASSERT_TRUE(read.Load(path, true));
    EXPECT_EQ(read.GetFileHeaderLastMeasurementDate().toUTC(), date);
    EXPECT_EQ(read.GetFileHeaderLongFileName(), QString("Pump 4 – Motor"));
    EXPECT_EQ(read.GetFileHeaderComment(), QString("Grüße"));
    EXPECT_EQ(read.GetFileHeaderUrl(), QString("http://example.invalid"));
    EXPECT_EQ(read.GetFileHeaderReserved2(), QString("r2"));
    EXPECT_EQ(read.GetUserInformationUser2(), QString("u2"));
    EXPECT_EQ(read.GetUserInformationUser8(), QString("u8"));
    // Reading leaves the stored index 151 in place.
    EXPECT_EQ(read.GetFileHeaderCodePage(), 151);

    // Load fails for a missing file and Save for a directory that does not exist.
    EXPECT_FALSE(read.Load(k4test::Sysroot() + "/missing.shf", true));
    EXPECT_FALSE(read.Save(k4test::Sysroot() + "/no/dir/x.shf", true));
}

TEST(DocumentHeader, TextLengthForms)
{
    // An empty text is a single zero length byte.
    EXPECT_EQ(TextBytes(""), QByteArray(1, '\0'));
    const QByteArray t254 = TextBytes(QString(254, 'a'));
    // Up to 254 bytes the length is one byte: 1 + 254 = 255.
    EXPECT_EQ(t254.size(), 255);
    EXPECT_EQ(quint8(t254[0]), 254);
    const QByteArray t255 = TextBytes(QString(255, 'b'));
    // From 255 bytes on, the prefix is 0xFF and then a 16-bit little-endian length, here 3 + 255 =
    // 258 bytes.
    EXPECT_EQ(t255.left(3), QByteArray::fromHex("ffff00"));
    EXPECT_EQ(t255.size(), 258);
    // Past 65,535 bytes length and data stay consistent.
    const QByteArray huge = TextBytes(QString(65536 + 3, 'c'));
    // 65,539 bytes do not fit in 16 bits; the length is written as 3 and only 3 bytes follow, 6
    // bytes in all.
    EXPECT_EQ(huge, QByteArray::fromHex("ff0300") + "ccc");

    Header header;
    QBuffer buffer;
    // Two texts: a long form of length 0, then a short one of 3 bytes holding a zero byte, then a
    // byte that must stay unread.
    buffer.setData(QByteArray::fromHex("ff0000") + QByteArray::fromHex("03") + QByteArray("a\0b", 3) + "z");
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::LittleEndian);
    QString text = "previous";
    EXPECT_TRUE(header.ReadString(stream, text));
    EXPECT_TRUE(text.isEmpty());
    // The long empty form consumes its 3 bytes and replaces the old text with an empty one.
    EXPECT_EQ(buffer.pos(), 3);
    EXPECT_TRUE(header.ReadString(stream, text));
    EXPECT_EQ(text, QString("a")); // cut at the zero byte
    // All 3 declared bytes are consumed although the text stops at the zero byte: 3 + 1 + 3 = 7.
    EXPECT_EQ(buffer.pos(), 7);
}

TEST(DocumentHeader, CodePageSelectsTheCodec)
{
    // Index 47 is Windows-1252: 0xE9 is "é" there.
    QByteArray bytes = QByteArray::fromHex("70191014"
                                           "01"
                                           "2f"
                                           "00000000")
        + QByteArray::fromHex("01e9") + QByteArray(8, '\0');
    // Date 0, a one-byte long file name 0xE9, then eight empty texts.
    CBKorvathenZorIrir header;
    ASSERT_TRUE(ReadBack(header, bytes, false));
    EXPECT_EQ(header.GetFileHeaderLongFileName(), QString::fromUtf8("é"));
    EXPECT_EQ(header.GetFileHeaderCodePage(), 47);
    EXPECT_EQ(header.GetTextCodec(), QTextCodec::codecForName("windows-1252"));

    // Index 0 and 200 keep the codec selected before.
    for (char page : { '\x00', '\xc8' }) {
        // Indexes 0 and 200 keep the codec of the earlier read, so 0xE9 still reads as é.
        bytes[5] = page;
        ASSERT_TRUE(ReadBack(header, bytes, false));
        EXPECT_EQ(header.GetFileHeaderLongFileName(), QString::fromUtf8("é"));
    }
    CBKorvathenZorIrir fresh;
    ASSERT_TRUE(ReadBack(fresh, bytes, false));
    // A fresh object has no earlier codec, so index 200 leaves it at UTF-8.
    EXPECT_EQ(fresh.GetTextCodec(), QTextCodec::codecForName("UTF-8"));

    // Writing afterwards is UTF-8 with index 151 again.
    const QByteArray written = Written(header, false);
    EXPECT_EQ(quint8(written[5]), 151);
    // The long file name at offset 10 is in the short form: length 2 and the UTF-8 bytes of é.
    EXPECT_EQ(written.mid(10, 3), QByteArray::fromHex("02c3a9"));
}

TEST(DocumentHeader, EveryCodePageResolvesToACodec)
{
    // Each index from 1 to 152 must give a name QTextCodec knows.
    for (int page = 1; page <= 152; ++page) {
        const QString name = CBKorvathenZorIrir::CodecNameForCodePage(page);
        EXPECT_NE(QTextCodec::codecForName(name.toLatin1()), nullptr) << page << " " << name.toStdString();
    }
    EXPECT_EQ(CBKorvathenZorIrir::CodecNameForCodePage(109), QString("ISO8859-1"));
    EXPECT_EQ(CBKorvathenZorIrir::CodecNameForCodePage(2), QString("utf8"));
}

TEST(DocumentHeader, WrongMagicAndShortInput)
{
    CBKorvathenZorIrir header;
    header.SetFileHeaderUserName("kept");
    qint64 consumed = 0;
    QByteArray bytes = DEFAULT_HEADER;
    // Changing the first byte breaks the 4-byte magic, and Read stops right after it.
    bytes[0] = 0x71;
    EXPECT_FALSE(ReadBack(header, bytes, false, &consumed));
    EXPECT_EQ(consumed, 4);
    // A failed read leaves the fields unchanged.
    EXPECT_EQ(header.GetFileHeaderUserName(), QString("kept"));

    // 12 bytes end inside the header, so the read fails.
    EXPECT_FALSE(ReadBack(header, DEFAULT_HEADER.left(12), false));
    // The user-information flag must match: reading it from a file without it fails at the end.
    EXPECT_FALSE(ReadBack(header, DEFAULT_HEADER, true));
}

TEST(ToleranceFile, EmptyTableBytes)
{
    CBKorvathenAliToleranceFile table;
    // After the header come 4 bytes for class version and row count, then 18 bytes of empty table
    // information.
    const QByteArray expected = DEFAULT_HEADER + QByteArray(4, '\0') + QByteArray(2, '\0')
        + QByteArray(8, '\0') + QByteArray(8, '\0');
    EXPECT_EQ(Written(table, true), expected); // the flag is ignored
}

TEST(ToleranceFile, EntriesRoundTrip)
{
    CBKorvathenAliToleranceFile table;
    table.SetNumberOfTableEntries(2);
    ASSERT_TRUE(table.SetTableEntryAt(0, 600.0f, 0.07f, 0.1f, 0.05f, 0.08f));
    ASSERT_TRUE(table.SetTableEntryAt(1, 3000.0f, 0.03f, 0.05f, 0.02f, 0.04f));
    // Index 2 is past the two entries, so setting it fails instead of growing the table.
    EXPECT_FALSE(table.SetTableEntryAt(2, 1, 2, 3, 4, 5));
    EXPECT_EQ(table.GetNumberOfTableEntries(), 2);
    table.SetTableInfomationName("ISO");
    table.SetTableInformationComment("c");
    table.SetTableInformationInterpolation(-1);
    table.SetTableInformationVector(1);
    table.SetTableInformationCouplingType(2);
    table.SetTableInformationCouplingMode(3);
    table.SetTableInformationDefaultDiameter(100.5f);
    table.SetTableInformationDefaultDistance(200.25f);
    CBKorvathenAliToleranceFile::STableHeader head;
    head.m_usClassType = 9;
    head.m_usClassVersion = 4;
    table.SetTableHeader(head);

    const QByteArray bytes = Written(table, false);
    // Each entry takes 24 bytes, two 16-bit class fields and five floats; the table information
    // grows from 18 to 22 bytes as its two texts add 3 and 1 bytes: 19 + 4 + 48 + 22 = 93.
    EXPECT_EQ(bytes.size(), 19 + 4 + 2 * 24 + 4 + 2 + 8 + 8);
    // First entry: class type 0, version 0, 600.0f little-endian.
    EXPECT_EQ(bytes.mid(23, 8),
        QByteArray::fromHex("00000000"
                            "00001644"));

    CBKorvathenAliToleranceFile read;
    // Reading replaces the five entries set here with the two stored.
    read.SetNumberOfTableEntries(5);
    ASSERT_TRUE(ReadBack(read, bytes, true));
    EXPECT_EQ(read.GetNumberOfTableEntries(), 2);
    float v[5];
    ASSERT_TRUE(read.GetTableEntryAt(1, v[0], v[1], v[2], v[3], v[4]));
    EXPECT_FLOAT_EQ(v[0], 3000.0f);
    EXPECT_FLOAT_EQ(v[4], 0.04f);
    // Out of range, so v keeps the values of the last successful read.
    EXPECT_FALSE(read.GetTableEntryAt(2, v[0], v[1], v[2], v[3], v[4]));
    EXPECT_FLOAT_EQ(v[0], 3000.0f); // untouched
    EXPECT_EQ(read.GetTableInfomationName(), QString("ISO"));
    EXPECT_EQ(read.GetTableInformationInterpolation(), -1);
    EXPECT_EQ(read.GetTableInformationCouplingMode(), 3);
    EXPECT_FLOAT_EQ(read.GetTableInformationDefaultDistance(), 200.25f);
    // The version set through SetTableHeader is stored, and the entry count follows the rows read.
    EXPECT_EQ(read.GetTableHeaderClassVersion(), 4);
    EXPECT_EQ(read.GetTableHeaderEntryCount(), 2);
    EXPECT_EQ(read.GetTableHeaderClassType(), 0); // never stored

    // Init keeps the entries.
    read.Reset();
    EXPECT_EQ(read.GetNumberOfTableEntries(), 2);
    EXPECT_TRUE(read.GetTableInfomationName().isEmpty());
}

TEST(ToleranceFile, StoredClassFieldsSurviveReading)
{
    // Class version 0 and one row whose class type 7 and version 8 are stored, followed by five
    // zero floats and an empty table information.
    QByteArray bytes = DEFAULT_HEADER
        + QByteArray::fromHex("0000"
                              "0100")
        + QByteArray::fromHex("0700"
                              "0800")
        + QByteArray(20, '\0') + QByteArray(2, '\0') + QByteArray(16, '\0');
    CBKorvathenAliToleranceFile table;
    ASSERT_TRUE(ReadBack(table, bytes, false));
    unsigned short type = 0, version = 0;
    ASSERT_TRUE(table.GetTableEntryClassType(0, type));
    ASSERT_TRUE(table.GetTableEntryClassVersion(0, version));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(version, 8);
    EXPECT_FALSE(table.GetTableEntryClassType(1, type));

    // Through a file, too.
    const QString path = k4test::Sysroot() + "/tol.tol";
    ASSERT_TRUE(table.Save(path, false));
    CBKorvathenAliToleranceFile fromFile;
    ASSERT_TRUE(fromFile.Load(path, false));
    EXPECT_EQ(fromFile.GetNumberOfTableEntries(), 1);
    // The table information is three bytes short, so reading fails.
    EXPECT_FALSE(ReadBack(fromFile, bytes.left(bytes.size() - 3), false));
}

TEST(ToleranceFile, RowCountBeyondTheFileIsRefusedBeforeTheListGrows)
{
    CBKorvathenAliToleranceFile table;
    table.SetNumberOfTableEntries(2);
    ASSERT_TRUE(table.SetTableEntryAt(1, 1500.0f, 0.1f, 0.2f, 0.3f, 0.4f));
    const QByteArray bytes = Written(table, false);
    QByteArray withCount = bytes; // the row count follows the 19-byte header and the class version
    // 0xFFFF rows would need far more bytes than the data holds; the count is checked before the
    // list is resized.
    withCount[21] = char(0xFF);
    withCount[22] = char(0xFF);

    CBKorvathenAliToleranceFile read;
    read.SetNumberOfTableEntries(3);
    EXPECT_FALSE(ReadBack(read, withCount, false));
    // Refused before growing: the three entries set before stay, and the data error flag is set.
    EXPECT_EQ(read.GetNumberOfTableEntries(), 3);
    EXPECT_TRUE(read.GetDataError());

    // Rows that are all there but a cut table information: the rows are
    // read and the list has their number, as before.
    EXPECT_FALSE(ReadBack(read, bytes.left(bytes.size() - 10), false));
    EXPECT_EQ(read.GetNumberOfTableEntries(), 2);
    float v[5];
    ASSERT_TRUE(read.GetTableEntryAt(1, v[0], v[1], v[2], v[3], v[4]));
    EXPECT_FLOAT_EQ(v[0], 1500.0f);
}
