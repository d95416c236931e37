/*
 * Exercises CPCDataManager, which shows the files under the data directory's userfiles folder to a
 * PC under names that begin with /companion. Each test builds a tree on disk through the
 * PcUserFilesTest helpers and then checks one area. The areas are the catalogue walk, listing and
 * block packing by PC name, the refusal of names that lead out of the data directory, and the
 * key=value text built from a file's attributes and, for documents, from its binary header and
 * folder path. Further cases cover the zone suffix on dates, access flags, cut or oddly sized
 * headers, code-page selection and the zone read from the environment script.
 */
#include "basemodel/CBKorvathenZorIrir.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataManager.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Qt date format with no offset. A formatted time is always 19 characters long, and the zone test
// relies on that to find the suffix.
const char* const kLocalIso = "yyyy-MM-ddTHH:mm:ss";

// Fixture that adds a fixed catalogue, its expected PC names and text helpers to the user-file
// tree that PcUserFilesTest manages.
class PcDataManager : public PcUserFilesTest {
protected:
    // The user files of the tests, in the order the catalogue gives them.
    void PutCatalogue()
    {
        Put("userfiles/x.ali", "x");
        Put("userfiles/datafiles/b.dat", "b");
        Put("userfiles/datafiles/A.dat", "A");
        Put("userfiles/datafiles/l1/l2/l3/deep.txt", "deep");
        PutDocument("userfiles/datafiles/Anna/Acme/Plant1/AreaA/Train1/doc.ali");
        // The last four entries are absent from CataloguePcNames: dot-named files and folders,
        // empty folders and files outside userfiles are not catalogued.
        Put("userfiles/.hidden", "h");
        Put("userfiles/.folder/inside.txt", "h");
        ASSERT_TRUE(QDir().mkpath(dataDir + "/userfiles/datafiles/empty"));
        Put("elsewhere.txt", "not a user file");
    }
    // Expected catalogue order: the top-level file first, then datafiles with A.dat ahead of b.dat
    // by name, then deeper files level by level.
    static QStringList CataloguePcNames()
    {
        return { "/companion/x.ali", "/companion/datafiles/A.dat", "/companion/datafiles/b.dat",
            "/companion/datafiles/l1/l2/l3/deep.txt",
            "/companion/datafiles/Anna/Acme/Plant1/AreaA/Train1/doc.ali" };
    }
    // Header text of one file from a fresh manager. The expectation also fails the test, printing
    // the path, when ReadHeaderString reports failure.
    QString Text(const QString& path)
    {
        CPCDataManager manager;
        QString text;
        EXPECT_TRUE(manager.ReadHeaderString(text, path)) << qPrintable(path);
        return text;
    }
    // The three lines every file gets.
    static QString FileLines(const QString& path, const QString& suffix, const char* flags = "WritableFile")
    {
        // The suffix is the zone text placed straight after the date with no separator. The flags
        // default to the word for an owner-readable, writable file, and no newline follows the
        // last line.
        const QFileInfo info(path);
        return QStringLiteral("FileSize=%1\nLastModifiedDate=%2%3\nFileSystemFlags=%4")
            .arg(info.size())
            .arg(info.lastModified().toString(QLatin1String(kLocalIso)), suffix, QLatin1String(flags));
    }
    // Returns the whole line, including key=, or an empty string when the key is absent. A present
    // but empty value therefore reads as key= and stays distinct from a missing line.
    static QString Line(const QString& text, const QString& key)
    {
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(key + QLatin1Char('=')))
                return line;
        }
        return QString();
    }
};

TEST_F(PcDataManager, CatalogueListsUserFilesLevelByLevelInNameOrder)
{
    PutCatalogue();
    CPCDataManager manager;
    // Each of these names yields the full catalogue, not just the files under it.
    for (const char* name : { "/", "/companion", "/companion/datafiles", "/companion/datafiles/Anna" })
        EXPECT_EQ(manager.GetFileList(QString::fromLatin1(name)), CataloguePcNames()) << name;
    // Names are matched exactly: empty, capitalised, relative or device-side names give nothing.
    for (const char* name : { "", "/Companion", "/data", "companion", "/userfiles" })
        EXPECT_TRUE(manager.GetFileList(QString::fromLatin1(name)).isEmpty()) << name;

    // x.ali at the top of the user files with one slash, as everywhere.
    EXPECT_EQ(manager.GetListOfCompanionFile(QStringLiteral("/companion"), true), CataloguePcNames());
    EXPECT_EQ(manager.GetListOfCompanionFile(QStringLiteral("/"), true), CataloguePcNames());
    // Device paths are the PC names with /companion/ swapped for the data directory's userfiles
    // folder, so /companion/x.ali becomes dataDir/userfiles/x.ali.
    QStringList devicePaths;
    for (QString name : CataloguePcNames())
        devicePaths << name.replace(QLatin1String("/companion/"), dataDir + QLatin1String("/userfiles/"));
    EXPECT_EQ(manager.GetListOfCompanionFile(QStringLiteral("/"), false), devicePaths);
    // A subfolder narrows the list to the files beneath it at any depth.
    EXPECT_EQ(manager.GetListOfCompanionFile(QStringLiteral("/companion/datafiles/l1"), true),
        QStringList(QStringLiteral("/companion/datafiles/l1/l2/l3/deep.txt")));
    // One file is its device path, whatever is asked for.
    for (bool flag : { true, false })
        EXPECT_EQ(manager.GetListOfCompanionFile(QStringLiteral("/companion/x.ali"), flag), QStringList(devicePaths[0]));
    EXPECT_TRUE(manager.GetListOfCompanionFile(QStringLiteral("/data"), true).isEmpty());
}

TEST_F(PcDataManager, BlocksCarryPcNamesAndTheKeyValueText)
{
    PutCatalogue();
    CPCDataManager manager;
    CPCByteBuffer out;
    // Stale bytes must not survive: GetBlocks replaces the buffer content rather than appending to
    // it.
    out.Append("old", 3);
    // The doubled slash is kept, because the block name is the name as asked for.
    QString one = QStringLiteral("/companion/datafiles//A.dat");
    ASSERT_EQ(manager.GetBlocks(one, &out), 1);
    QList<PcParsedBlock> blocks;
    ASSERT_TRUE(PcSplitBlocks(out, blocks));
    ASSERT_EQ(blocks.size(), 1);
    // Each block has type byte 0x71 and carries the PC name followed by the same text
    // ReadHeaderString gives for that file.
    EXPECT_EQ(blocks[0].type, char(0x71));
    EXPECT_EQ(PcBlockName(blocks[0].payload), one);
    EXPECT_EQ(QString::fromUtf8(PcRawContent(blocks[0].payload)), Text(dataDir + "/userfiles/datafiles/A.dat"));

    QString folder = QStringLiteral("/companion");
    out.Append("old", 3);
    // A folder name without a trailing slash gives no blocks and still empties the buffer. By
    // contrast, / and a name ending in / are walked.
    EXPECT_EQ(manager.GetBlocks(folder, &out), 0);
    EXPECT_EQ(out.GetLength(), 0u);

    QString root = QStringLiteral("/");
    // The root yields one block per catalogue file, five here, in catalogue order.
    ASSERT_EQ(manager.GetBlocks(root, &out), 5);
    blocks.clear();
    ASSERT_TRUE(PcSplitBlocks(out, blocks));
    QStringList names;
    for (const PcParsedBlock& block : blocks)
        names << PcBlockName(block.payload);
    EXPECT_EQ(names, CataloguePcNames());
    const QString document = dataDir + "/userfiles/datafiles/Anna/Acme/Plant1/AreaA/Train1/doc.ali";
    EXPECT_EQ(QString::fromUtf8(PcRawContent(blocks.value(4).payload)), Text(document));

    QString below = QStringLiteral("/companion/datafiles/l1/");
    EXPECT_EQ(manager.GetBlocks(below, &out), 1);
    QString other = QStringLiteral("/data");
    EXPECT_EQ(manager.GetBlocks(other, &out), 0);
    // A null buffer gives zero blocks.
    EXPECT_EQ(manager.GetBlocks(root, nullptr), 0);
}

TEST_F(PcDataManager, PcNamesLeadNowhereOutsideTheDataDirectory)
{
    PutCatalogue();
    // Targets outside the data directory, reached either through .. or through links inside
    // userfiles that point to a folder and a file elsewhere.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/kantro/x"), "outside"));
    ASSERT_TRUE(k4test::WriteFile(outsideDir + "/folder/secret.txt", "outside"));
    ASSERT_TRUE(QFile::link(outsideDir + "/folder", dataDir + "/userfiles/linked"));
    ASSERT_TRUE(QFile::link(outsideDir + "/folder/secret.txt", dataDir + "/userfiles/secret.txt"));
    CPCDataManager manager;
    // The links add nothing to the catalogue.
    EXPECT_EQ(manager.GetFileList(QStringLiteral("/")), CataloguePcNames());
    CPCByteBuffer out;
    for (QString name : { QStringLiteral("/companion/../../x"), QStringLiteral("/companion/../../../../outside"),
             QStringLiteral("/companion/linked"), QStringLiteral("/companion/linked/secret.txt"),
             QStringLiteral("/companion/secret.txt") }) {
        // Every escaping name is refused by both GetBlocks and GetListOfCompanionFile, whichever
        // form of list is asked for.
        EXPECT_EQ(manager.GetBlocks(name, &out), 0) << qPrintable(name);
        EXPECT_TRUE(manager.GetListOfCompanionFile(name, true).isEmpty()) << qPrintable(name);
        EXPECT_TRUE(manager.GetListOfCompanionFile(name, false).isEmpty()) << qPrintable(name);
    }
    // With DBDIR unset and ResetLinkState run, the manager finds no data directory, so the
    // catalogue is empty.
    qunsetenv("DBDIR");
    ResetLinkState();
    EXPECT_TRUE(manager.GetFileList(QStringLiteral("/")).isEmpty());
}

TEST_F(PcDataManager, LinkCycleInTheUserFilesEndsTheWalk)
{
    Put("userfiles/a/one.txt", "1");
    // back points at userfiles itself, so following it would loop; the walk still ends and lists
    // one.txt once.
    ASSERT_TRUE(QFile::link(dataDir + "/userfiles", dataDir + "/userfiles/a/back"));
    CPCDataManager manager;
    EXPECT_EQ(manager.GetFileList(QStringLiteral("/")), QStringList(QStringLiteral("/companion/a/one.txt")));
}

TEST_F(PcDataManager, PlainFileGivesTheThreeFileLines)
{
    // An empty zone leaves the date without a suffix, which matches FileLines(path, QString()).
    CJXSystemClock::ApplyTimeZone(QByteArray());
    const QString path = Put("userfiles/notes.txt", "hello");
    const QString text = Text(path);
    EXPECT_EQ(text, FileLines(path, QString()));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    // Appended to what the caller holds.
    CPCDataManager manager;
    QString held = QStringLiteral("held");
    EXPECT_TRUE(manager.ReadHeaderString(held, path));
    EXPECT_EQ(held, QStringLiteral("held") + text);
    QString untouched = QStringLiteral("x");
    // A missing file returns false and leaves the caller's string as it was.
    EXPECT_FALSE(manager.ReadHeaderString(untouched, dataDir + "/missing.txt"));
    EXPECT_EQ(untouched, QStringLiteral("x"));
}

TEST_F(PcDataManager, DocumentGivesTheHeaderLinesInOrder)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    // A 300-character header comment checks that long strings come through whole.
    const QString path = PutDocument("userfiles/datafiles/Anna/Acme/Plant1/AreaA/Train1/report.final.ali",
        [](CBKorvathenZorIrir& header) { header.SetFileHeaderComment(QString(300, QLatin1Char('c'))); });
    // The expected date is the header's UTC moment converted to local time and formatted without
    // an offset.
    const QString date = QDateTime(QDate(2011, 5, 17), QTime(8, 30), Qt::UTC).toLocalTime().toString(QLatin1String(kLocalIso));
    // LongFileName drops only the last extension, so report.final.ali gives report.final. The five
    // folders below datafiles give user, company, plant, area and train in that order, and the
    // header lines precede the three file lines.
    const QString expected = QStringLiteral("LastMeasurementDate=") + date + "\n"
        + "LongFileName=report.final\n"
          "UserName=Anna\n"
          "Company=Acme\n"
          "Plant=Plant1\n"
          "Area=AreaA\n"
          "MachineTrain=Train1\n"
          "HeaderComment="
        + QString(300, QLatin1Char('c')) + "\n"
        + "HeaderUrl=http://example.org/7\n"
          "UserInformation2=u2\n"
          "UserInformation3=\n"
          "UserInformation4=\n"
          "UserInformation5=\n"
          "UserInformation6=\n"
          "UserInformation7=\n"
          "UserInformation8="
        + QString::fromUtf8("\xe6\xb5\x8b") + "\n" + FileLines(path, QString());
    EXPECT_EQ(Text(path), expected);

    // Directly in a user folder: no company, plant, area or train.
    const QString direct = PutDocument("userfiles/datafiles/Anna/direct.ali");
    const QString text = Text(direct);
    // These keys still appear, with empty values.
    for (const char* key : { "Company", "Plant", "Area", "MachineTrain" })
        EXPECT_EQ(Line(text, QLatin1String(key)), QLatin1String(key) + QLatin1Char('=')) << key;
    EXPECT_EQ(Line(text, QStringLiteral("LongFileName")), QStringLiteral("LongFileName=direct"));
}

TEST_F(PcDataManager, NoDateAndFilesNotReadForAHeader)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    // A zero epoch date and an invalid date both print as an empty value.
    const QString zero = PutDocument("userfiles/zero.ali",
        [](CBKorvathenZorIrir& header) { header.SetFileHeaderLastMeasurementDate(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)); });
    const QString none = PutDocument("userfiles/none.ali",
        [](CBKorvathenZorIrir& header) { header.SetFileHeaderLastMeasurementDate(QDateTime()); });
    for (const QString& path : { zero, none })
        EXPECT_EQ(Line(Text(path), QStringLiteral("LastMeasurementDate")), QStringLiteral("LastMeasurementDate="));

    // PDF files, names ending in .JXTransport and documents in a tolerances folder get only the
    // file lines; their header is not read.
    for (const char* name : { "userfiles/r.pdf", "userfiles/r.6sd.JXTransport", "userfiles/tolerances/t.ali" }) {
        const QString path = PutDocument(QLatin1String(name));
        EXPECT_EQ(Text(path), FileLines(path, QString())) << name;
    }
    // Only the exact endings are left out.
    const QString upper = PutDocument("userfiles/r.PDF");
    EXPECT_TRUE(Text(upper).startsWith(QLatin1String("LastMeasurementDate=")));
}

TEST_F(PcDataManager, AccessFlags)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    // Only owner permissions are set here. A file that cannot be read gets NonReadableFile whether
    // or not it can be written.
    const struct {
        QFile::Permissions permissions;
        const char* flags;
    } cases[] = {
        { QFile::ReadOwner | QFile::WriteOwner, "WritableFile" },
        { QFile::ReadOwner, "ReadOnlyFile" },
        { QFile::WriteOwner, "NonReadableFile" },
        { QFile::Permissions(), "NonReadableFile" },
    };
    const QString path = Put("userfiles/flags.txt", "f");
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        EXPECT_EQ(Text(path), FileLines(path, QString(), c.flags)) << c.flags;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// The edition is read once per process: each case in a child of its own.
TEST_F(PcDataManager, ZoneSuffixFollowsTzAndTheEdition)
{
    const QString path = Put("userfiles/zone.txt", "z");
    // With an edition set, the sign is the reverse of the no-edition case for the same TZ: GMT-1
    // gives +1:00 against -1:00. UTC prints as UTC, the Etc/GMT-10 zoneinfo path gives -10:00, and
    // an unset TZ leaves the suffix empty.
    const struct {
        const char* edition;
        const char* tz;
        const char* suffix;
    } cases[] = {
        { "LUMOVEX Dezed", "GMT-1", "+1:00" },
        { "LUMOVEX Dezed Ex", "GMT-1", "+1:00" },
        { nullptr, "GMT-1", "-1:00" },
        { "LUMOVEX Dezed", "GMT+5:30", "-5:30" },
        { nullptr, "GMT+5:30", "+5:30" },
        { nullptr, ":/usr/share/zoneinfo/Etc/GMT-10", "-10:00" },
        { nullptr, "UTC", "UTC" },
        { "LUMOVEX Dezed", nullptr, "" },
    };
    for (const auto& c : cases) {
        // The lambda's return value becomes the child's exit code, which is 0 when the suffix
        // matches.
        const int code = k4test::RunInChild([&] {
            if (c.edition)
                qputenv("DodEziraz_TypeOfDevice", c.edition);
            else
                qunsetenv("DodEziraz_TypeOfDevice");
            CJXSystemClock::ApplyTimeZone(c.tz ? QByteArray(c.tz) : QByteArray());
            CPCDataManager manager;
            QString text;
            manager.ReadHeaderString(text, path);
            const QString line = Line(text, QStringLiteral("LastModifiedDate"));
            // The suffix starts after key= and the 19-character date, so at position 17 + 19 = 36.
            const QString suffix = line.mid(int(qstrlen("LastModifiedDate=")) + 19);
            return suffix == QLatin1String(c.suffix) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << (c.tz ? c.tz : "unset") << " " << (c.edition ? c.edition : "unset");
    }
}

TEST_F(PcDataManager, HeaderCutAnywhereReadsAsEmptyFields)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    // A 300-character user name makes many of the cuts fall inside a string.
    const QString full = PutDocument("userfiles/full.ali", [](CBKorvathenZorIrir& header) {
        header.SetFileHeaderUserName(QString(300, QLatin1Char('u')));
    });
    const QByteArray bytes = Read(full);
    const QString complete = Text(full);
    const QStringList keys = { "LastMeasurementDate", "LongFileName", "UserName", "Company", "Plant", "Area",
        "MachineTrain", "HeaderComment", "HeaderUrl", "UserInformation2", "UserInformation3", "UserInformation4",
        "UserInformation5", "UserInformation6", "UserInformation7", "UserInformation8" };
    // Every prefix length from zero bytes to the whole file is tried, so each field boundary and
    // each point inside a field is covered.
    for (int size = 0; size <= bytes.size(); ++size) {
        const QString path = Put("userfiles/cut.ali", bytes.left(size));
        const QString text = Text(path);
        ASSERT_TRUE(text.endsWith(FileLines(path, QString()))) << size;
        // Under four bytes only the file lines appear. From four bytes on, every header key is
        // printed, even when its value is empty.
        if (size < 4) {
            EXPECT_EQ(text, FileLines(path, QString())) << size;
            continue;
        }
        // Every value is whole or empty, never a part or something else.
        for (const QString& key : keys) {
            const QString line = Line(text, key);
            const QString value = line.mid(key.size() + 1);
            ASSERT_FALSE(line.isEmpty()) << qPrintable(key) << " " << size;
            // LongFileName and the path fields come from the file name and folders, not from the
            // bytes. Because cut.ali sits directly in userfiles, the path fields are empty at
            // every size.
            if (key == QLatin1String("LongFileName")) {
                EXPECT_EQ(value, QStringLiteral("cut")) << size;
            } else if (key == QLatin1String("Company") || key == QLatin1String("Plant")
                || key == QLatin1String("Area") || key == QLatin1String("MachineTrain")) {
                EXPECT_TRUE(value.isEmpty()) << size;
            } else if (!value.isEmpty()) {
                EXPECT_EQ(line, Line(complete, key)) << size;
            }
        }
    }
}

TEST_F(PcDataManager, LengthsBeyondTheFileAndTheLongLengthForm)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    // Builds a document from a four-byte marker, a byte of 1, the code-page index 151 (UTF-8 per
    // the table test), a four-byte value and then the raw string area.
    const auto header = [](const QByteArray& strings) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream << quint32(0x14101970) << quint8(1) << quint8(151) << quint32(1300000000);
        stream.writeRawData(strings.constData(), strings.size());
        return bytes;
    };
    // 254 is a plain length; 0xFF takes the next two bytes.
    const QByteArray plain254 = QByteArray(1, char(0)) + char(254) + QByteArray(254, 'p');
    // The bytes 0x2C and 0x01, read little-endian, give 300, the length of the w run.
    const QByteArray wide = QByteArray(1, char(0)) + char(0xFF) + char(0x2C) + char(0x01) + QByteArray(300, 'w');
    // A long-form length of zero gives an empty user name.
    const QByteArray wideZero = QByteArray(1, char(0)) + char(0xFF) + char(0) + char(0) + char(3) + "abc";
    // The long length 0xFFFF runs past the file's end, and cutLength stops after one of its two
    // length bytes. Both leave UserName empty and the file lines intact.
    const QByteArray beyond = QByteArray(1, char(0)) + char(0xFF) + char(0xFF) + char(0xFF) + "short";
    const QByteArray cutLength = QByteArray(1, char(0)) + char(0xFF) + char(0x01);
    const struct {
        const char* name;
        QByteArray strings;
        QString user;
        QString comment;
    } cases[] = {
        { "plain254", plain254, QString(254, QLatin1Char('p')), QString() },
        { "wide", wide, QString(300, QLatin1Char('w')), QString() },
        { "widezero", wideZero + QByteArray(4, '\0') + char(2) + "cc", QString(), QStringLiteral("abc") },
        { "beyond", beyond, QString(), QString() },
        { "cutlength", cutLength, QString(), QString() },
    };
    for (const auto& c : cases) {
        const QString path = Put(QStringLiteral("userfiles/%1.ali").arg(QLatin1String(c.name)), header(c.strings));
        const QString text = Text(path);
        EXPECT_EQ(Line(text, QStringLiteral("UserName")), QStringLiteral("UserName=") + c.user) << c.name;
        EXPECT_TRUE(text.endsWith(FileLines(path, QString()))) << c.name;
    }
}

TEST_F(PcDataManager, CodePageChoosesTheCodecOrUtf8)
{
    QTextCodec* utf8 = QTextCodec::codecForName("utf8");
    ASSERT_NE(utf8, nullptr);
    QTextCodec* cp1252 = QTextCodec::codecForName("CP1252");
    CPCDataManager manager;
    // There is no codec until SetTextCodec is called.
    EXPECT_EQ(manager.GetTextCodec(), nullptr);
    manager.SetTextCodec(151);
    EXPECT_EQ(manager.GetTextCodec(), utf8);
    manager.SetTextCodec(151);
    EXPECT_EQ(manager.GetTextCodec(), utf8);
    // Index 47 is code page 1252. When this Qt lacks a CP1252 codec, the choice falls back to
    // UTF-8.
    manager.SetTextCodec(47);
    EXPECT_EQ(manager.GetTextCodec(), cp1252 ? cp1252 : utf8);
    manager.SetTextCodec(0);
    EXPECT_EQ(manager.GetTextCodec(), utf8);
    // On a fresh manager, indexes 0 to 2 and indexes past the last table entry (151) all give
    // UTF-8.
    for (unsigned char index : { 0, 1, 2, 200, 255 }) {
        CPCDataManager fresh;
        fresh.SetTextCodec(index);
        EXPECT_EQ(fresh.GetTextCodec(), utf8) << int(index);
    }
    // The table: Windows numbers in ascending order, UTF-8 last.
    EXPECT_EQ(CPCDataManager::s_aCodePages[151].m_nCodePage, 65001);
    EXPECT_EQ(CPCDataManager::s_aCodePages[47].m_nCodePage, 1252);
    EXPECT_STREQ(CPCDataManager::s_aCodePages[3].m_pCodecName, "Latin1");
    // The loop compares from index 2 onward, so entries 0 and 1 are outside the ascending check.
    for (int i = 3; i < 152; ++i)
        EXPECT_LT(CPCDataManager::s_aCodePages[i - 1].m_nCodePage, CPCDataManager::s_aCodePages[i].m_nCodePage) << i;
}

TEST_F(PcDataManager, HeaderInOtherCodePageIsDecoded)
{
    CJXSystemClock::ApplyTimeZone(QByteArray());
    if (!QTextCodec::codecForName("CP1252"))
        GTEST_SKIP() << "no CP1252 codec in this Qt";
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Code-page index 47 selects 1252 in the table, so the strings are decoded with that codec
    // rather than as UTF-8.
    stream << quint32(0x14101970) << quint8(1) << quint8(47) << quint32(0xFFFFFFFF);
    // An empty leading string, then a six-byte user name in that code page, which is expected back
    // as the UTF-8 text below.
    stream << quint8(0) << quint8(6);
    stream.writeRawData("M\xfcller", 6);
    // A zero inside ends the text.
    stream << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint8(4);
    stream.writeRawData("ab\0c", 4);
    const QString path = Put("userfiles/latin.ali", bytes);
    const QString text = Text(path);
    EXPECT_EQ(Line(text, QStringLiteral("UserName")), QString::fromUtf8("UserName=M\xc3\xbcller"));
    EXPECT_EQ(Line(text, QStringLiteral("HeaderComment")), QStringLiteral("HeaderComment=ab"));
}

TEST_F(PcDataManager, PathFoldersAndFileName)
{
    CPCDataManager manager;
    const QString path = dataDir + "/userfiles/datafiles/Anna/Acme/Plant1/AreaA/Train1/doc.v2.ali";
    // Index i is the i-th folder below the data directory. Indexes past the last folder give an
    // empty string.
    const QStringList expected = { "userfiles", "datafiles", "Anna", "Acme", "Plant1", "AreaA", "Train1", "", "" };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(manager.GetDataFromFileName(path, i), expected[i]) << i;
    // -1 gives the file name without its last extension only, or the whole name when it has none.
    // Other negative indexes give nothing.
    EXPECT_EQ(manager.GetDataFromFileName(path, -1), QStringLiteral("doc.v2"));
    EXPECT_EQ(manager.GetDataFromFileName(QStringLiteral("/x/noextension"), -1), QStringLiteral("noextension"));
    EXPECT_EQ(manager.GetDataFromFileName(path, -5), QString());
}

TEST_F(PcDataManager, TimeZoneOfTheEnvironmentScript)
{
    // The same manager reads each rewritten script, so GetTimeZone reads the file again on every
    // call.
    const QString script = k4test::SysPath("/data/kantroenv.sh");
    const struct {
        const char* content;
        const char* zone;
    } cases[] = {
        { "export A=1\nTZ=:/zoneinfo/GMT-1\nTZ=GMT+7\n", "GMT-1:00" },
        { "PATH=/bin\n", "GMT00:00" },
        { "TZ=GMT+5.30\n", "GMT+5:30" },
        { nullptr, ":00" },
    };
    CPCDataManager manager;
    for (const auto& c : cases) {
        QFile::remove(script);
        if (c.content) {
            ASSERT_TRUE(k4test::WriteFile(script, c.content));
        }
        EXPECT_EQ(manager.GetTimeZone(), QLatin1String(c.zone)) << (c.content ? c.content : "missing");
    }
    QFile::remove(script);
}

} // namespace
