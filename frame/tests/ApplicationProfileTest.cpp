/*
 * Tests the application settings profile against ini files in the data directory named by DBDIR.
 * It covers lookup in the program's group before the top level, where writes land and when they
 * reach the file, and type conversion. It also covers streamed values that are refused, clamped
 * policy readers, languages, directory paths, update files merged by Init, file-mode repair, and
 * rewriting the file only on a change. Destroying the profile singleton with DestroyInstance
 * writes its pending changes and makes the next Profile() call read the files anew; several tests
 * rely on this to check what was really stored.
 */
#include "frame/tests/ProfileFixture.h"

#include "common/CJXFile.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

class ApplicationProfileTest : public ProfileFixture { };

// Returns the permission, setuid, setgid and sticky bits. The 0xFFFF given for a failed stat lies
// outside that range, so it never equals an expected mode.
unsigned ProfileFileMode(const QString& path)
{
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

} // namespace

TEST_F(ApplicationProfileTest, LookupTriesTheProgramGroupFirst)
{
    // SHARED exists at both levels and TOPONLY only at the top, so the lookups show the group
    // tried first, then the fallback to the top level.
    WriteIni("settings", "[General]\nSHARED=top\nTOPONLY=1\n\n[shaftalignment]\nSHARED=group\n");
    QString text("preset");
    // Before Init there is no group: the top level only.
    EXPECT_TRUE(Profile()->GetParam("SHARED", text));
    EXPECT_EQ(text, "top");

    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    EXPECT_EQ(CSAApplicationProfile::GetApplicationName(), "shaftalignment");
    EXPECT_TRUE(Profile()->GetParam("SHARED", text));
    EXPECT_EQ(text, "group");
    int number = -5;
    EXPECT_TRUE(Profile()->GetParam("TOPONLY", number));
    EXPECT_EQ(number, 1);
    text = "preset";
    // A missing key returns false and leaves the output as it was.
    EXPECT_FALSE(Profile()->GetParam("MISSING", text));
    EXPECT_EQ(text, "preset");
}

TEST_F(ApplicationProfileTest, WritesGoWhereTheKeyIsElseToTopLevel)
{
    WriteIni("settings", "[General]\nSHARED=top\nTOPONLY=1\n\n[shaftalignment]\nSHARED=group\n");
    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    // SHARED exists in the group, so its change goes there; TOPONLY exists only at the top level;
    // NEWKEY exists nowhere and goes to the top level.
    EXPECT_TRUE(Profile()->SetParam("SHARED", QString("group2")));
    EXPECT_TRUE(Profile()->SetParam("TOPONLY", 5));
    EXPECT_TRUE(Profile()->SetParam("NEWKEY", "new"));
    // Nothing reaches the file before the flush.
    EXPECT_FALSE(ReadIni("settings").contains("NEWKEY"));
    Profile()->StoreAllChangedParams();

    auto file = Reader("settings");
    EXPECT_EQ(file->value("SHARED").toString(), "top");
    EXPECT_EQ(file->value("shaftalignment/SHARED").toString(), "group2");
    EXPECT_EQ(file->value("TOPONLY").toInt(), 5);
    EXPECT_FALSE(file->contains("shaftalignment/TOPONLY"));
    EXPECT_EQ(file->value("NEWKEY").toString(), "new");
    EXPECT_FALSE(file->contains("shaftalignment/NEWKEY"));
}

TEST_F(ApplicationProfileTest, KeyWithGroupInFrontLandsInsideTheGroup)
{
    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    // A key already prefixed with the group is stored in that group, not in a nested group named
    // twice.
    ASSERT_TRUE(Profile()->SetParam("shaftalignment/SYS_LAST_FILE_NAME", QString("/data/x/pump.k4")));
    Profile()->StoreAllChangedParams();

    const QString text = QString::fromLatin1(ReadIni("settings"));
    const int group = text.indexOf("[shaftalignment]\n");
    ASSERT_GE(group, 0) << text.toStdString();
    const int key = text.indexOf("\nSYS_LAST_FILE_NAME=/data/x/pump.k4\n");
    EXPECT_GT(key, group) << text.toStdString();
    // No second section header follows the group, so the prefix was not added again.
    EXPECT_EQ(text.indexOf('[', group + 1), -1) << "one group only: " << text.toStdString();

    QString name;
    // Read back without the prefix, it is found through the program group.
    EXPECT_TRUE(Profile()->GetParam("SYS_LAST_FILE_NAME", name));
    EXPECT_EQ(name, "/data/x/pump.k4");
}

TEST_F(ApplicationProfileTest, DatesAndTimesAsText)
{
    ASSERT_TRUE(Profile()->SetParam("T", QTime(9, 5, 7)));
    ASSERT_TRUE(Profile()->SetParam("D", QDate(2008, 3, 1)));
    ASSERT_TRUE(Profile()->SetParam("E", QString("")));
    // Text that is not a valid time is still stored as given.
    ASSERT_TRUE(Profile()->SetParam("BAD", QString("25:61:00")));
    Profile()->StoreAllChangedParams();
    const QByteArray file = ReadIni("settings");
    EXPECT_TRUE(file.contains("\nT=09:05:07\n")) << file.constData();
    EXPECT_TRUE(file.contains("\nD=2008-03-01\n")) << file.constData();

    QTime time;
    EXPECT_TRUE(Profile()->GetParam("T", time));
    EXPECT_EQ(time, QTime(9, 5, 7));
    QDate date;
    EXPECT_TRUE(Profile()->GetParam("D", date));
    EXPECT_EQ(date, QDate(2008, 3, 1));

    time = QTime(1, 2, 3);
    // Empty text counts as missing: the call returns false and time keeps its value.
    EXPECT_FALSE(Profile()->GetParam("E", time));
    EXPECT_EQ(time, QTime(1, 2, 3));
    // Unparsable text counts as present: the call returns true with an invalid time.
    EXPECT_TRUE(Profile()->GetParam("BAD", time));
    EXPECT_FALSE(time.isValid());
}

TEST_F(ApplicationProfileTest, ValuesConvertToTheAskedType)
{
    WriteIni("settings", "[General]\nWORD=abc\nREAL=2.5\nLIST=dd, MMMM yyyy\n");
    int number = 9;
    // Non-numeric text converts to 0 and the call still returns true.
    EXPECT_TRUE(Profile()->GetParam("WORD", number));
    EXPECT_EQ(number, 0);
    double real = 0;
    EXPECT_TRUE(Profile()->GetParam("REAL", real));
    EXPECT_DOUBLE_EQ(real, 2.5);
    // Hand-written text with a comma stays one text.
    QString text;
    EXPECT_TRUE(Profile()->GetParam("LIST", text));
    EXPECT_EQ(text, "dd, MMMM yyyy");

    ASSERT_TRUE(Profile()->SetParam("RECT", QRect(1, 2, 30, 40)));
    ASSERT_TRUE(Profile()->SetParam("POINT", QPoint(-3, 7)));
    ASSERT_TRUE(Profile()->SetParam("COLOR", QColor(10, 20, 30)));
    ASSERT_TRUE(Profile()->SetParam("UTF8",
        "Gr\xc3\xb6\xc3\x9f"
        "e"));
    ASSERT_TRUE(Profile()->SetParam("HALF", 0.5));
    Profile()->StoreAllChangedParams();
    // Destroying the singleton writes pending changes and drops its cache, so the reads below come
    // from the file.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();

    QRect rect;
    EXPECT_TRUE(Profile()->GetParam("RECT", rect));
    EXPECT_EQ(rect, QRect(1, 2, 30, 40));
    QPoint point;
    EXPECT_TRUE(Profile()->GetParam("POINT", point));
    EXPECT_EQ(point, QPoint(-3, 7));
    QColor color;
    EXPECT_TRUE(Profile()->GetParam("COLOR", color));
    EXPECT_EQ(color, QColor(10, 20, 30));
    EXPECT_TRUE(Profile()->GetParam("UTF8", text));
    EXPECT_EQ(text,
        QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                          "e"));
    EXPECT_TRUE(Profile()->GetParam("HALF", real));
    EXPECT_DOUBLE_EQ(real, 0.5);
}

TEST_F(ApplicationProfileTest, AStoredColourOfNoKnownModelCountsAsMissing)
{
    // Type 67 (colour), model byte 't' (116), then alpha, red, green, blue
    // and padding; and a colour with the RGB model.
    WriteIni("settings",
        "[General]\n"
        "BAD=@Variant(\\0\\0\\0\\x43t\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)\n"
        "GOOD=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xa\\xa\\x14\\x14\\x1e\\x1e\\0\\0)\n");
    QColor color(1, 2, 3);
    // An unknown colour model makes the read fail and leaves color unchanged.
    EXPECT_FALSE(Profile()->GetParam("BAD", color));
    EXPECT_EQ(color, QColor(1, 2, 3));
    EXPECT_TRUE(Profile()->GetParam("GOOD", color));
    EXPECT_EQ(color, QColor(10, 20, 30));
}

TEST_F(ApplicationProfileTest, StreamedValuesOfOtherTypesThanColoursAreRemovedUnread)
{
    // Type 71 (a polygon) with a count of 2^31 - 1 points, which Qt's reader
    // would allocate at once; the colour of the test above.
    const QByteArray polygon = "@Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)";
    const QByteArray colour = "@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xa\\xa\\x14\\x14\\x1e\\x1e\\0\\0)";
    WriteIni("settings", "[General]\nA=1\nSHAPE=" + polygon + "\nGOOD=" + colour + "\n");
    WriteIni("settingsNew", "NEWKEY=7\nOTHER=" + polygon + "\n");
    WriteIni("printerNew", "P=" + polygon + "\nQ=2\n");
    // Init merges settingsNew and printerNew. Streamed values that are not colours are dropped,
    // without being parsed, from both the live file and the update files.
    ASSERT_TRUE(Profile()->Init("shaftalignment"));

    int number = 0;
    EXPECT_TRUE(Profile()->GetParam("A", number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(Profile()->GetParam("NEWKEY", number));
    EXPECT_EQ(number, 7);
    QColor color;
    EXPECT_TRUE(Profile()->GetParam("GOOD", color));
    EXPECT_EQ(color, QColor(10, 20, 30));
    QString text("preset");
    // Both polygon entries read as missing, and text keeps its preset.
    EXPECT_FALSE(Profile()->GetParam("SHAPE", text));
    EXPECT_FALSE(Profile()->GetParam("OTHER", text));
    EXPECT_EQ(text, "preset");
    // The polygon's entry is gone from the file itself, not just hidden from reads.
    EXPECT_FALSE(ReadIni("settings").contains("x47")) << ReadIni("settings").constData();

    auto printer = Reader("printer");
    EXPECT_EQ(printer->value("Q").toInt(), 2);
    // The merge from printerNew kept Q and dropped P.
    EXPECT_FALSE(printer->contains("P"));
}

TEST_F(ApplicationProfileTest, PolicyReadersClampTheirValues)
{
    struct Case {
        const char* stored; // nullptr: key missing
        int resume;
        int workflow;
    };
    // The resume policy is clamped to 0..4 (9 gives 4, -3 gives 0). The workflow level is clamped
    // only from below at 0 (9 stays 9). A missing key gives 0 for both.
    const Case cases[] = { { "-3", 0, 0 }, { "2", 2, 2 }, { "9", 4, 9 }, { "-1", 0, 0 }, { nullptr, 0, 0 } };
    int stamp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // A fresh instance for each case, so its values are read from the file just written.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QByteArray text = "[General]\n";
        if (c.stored)
            text
                += QByteArray("SYS_RESUME_POLICY=") + c.stored + "\nSYS_WORKFLOWASSISTANT=" + c.stored + "\n";
        WriteIni("settings", text);
        // Qt keeps a parsed settings file while its size and time stay the
        // same; files of equal size written within one moment need times of
        // their own.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(1000000000 + 60 * ++stamp);
        ASSERT_TRUE(CJXFile::SetTime(FilePath("settings"), time, time));
        EXPECT_EQ(Profile()->GetResumePolicy(), c.resume);
        EXPECT_EQ(Profile()->GetWorkflowAssistantLevel(), c.workflow);
    }
}

TEST_F(ApplicationProfileTest, LanguageAsStoredAndInLowerCase)
{
    // With no language stored, the full name is English and GetLanguage returns it in lowercase.
    EXPECT_EQ(CSAApplicationProfile::GetFullLanguage(), "English");
    EXPECT_EQ(CSAApplicationProfile::GetLanguage(), "english");
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();

    WriteIni("settings", "[General]\nSYS_USELANGUAGE=PortuGues\n");
    EXPECT_EQ(CSAApplicationProfile::GetFullLanguage(), "PortuGues");
    EXPECT_EQ(CSAApplicationProfile::GetLanguage(), "portugues");
    // The language directory is the common data directory plus the lowercase name.
    EXPECT_EQ(CSAApplicationProfile::GetLanguageDirectory(), "../common/data/portugues");
}

TEST_F(ApplicationProfileTest, InstalledLanguages)
{
    WriteIni("settings", "[language]\nEnglish=1\nDeutsch=0\nFrancais=2\n");
    // Only languages with a nonzero value count, so Deutsch=0 is left out.
    EXPECT_EQ(Profile()->GetInstalledLanguageList(), (QStringList { "English", "Francais" }));

    int installed = 7;
    EXPECT_TRUE(Profile()->GetLanguageInstalled("Francais", installed));
    // Francais is stored as 2 but reported as 1.
    EXPECT_EQ(installed, 1);
    EXPECT_TRUE(Profile()->GetLanguageInstalled("Deutsch", installed));
    EXPECT_EQ(installed, 0);
    installed = 7;
    EXPECT_FALSE(Profile()->GetLanguageInstalled("Italiano", installed));
    EXPECT_EQ(installed, 7);

    // Only languages already listed can be set; Italiano is refused and never written to the file.
    EXPECT_FALSE(Profile()->SetLanguageInstalled("Italiano", 1));
    EXPECT_TRUE(Profile()->SetLanguageInstalled("Deutsch", 1));
    // The list comes back in alphabetical order, not in file order.
    EXPECT_EQ(Profile()->GetInstalledLanguageList(), (QStringList { "Deutsch", "English", "Francais" }));
    Profile()->StoreAllChangedParams();
    EXPECT_FALSE(Reader("settings")->contains("language/Italiano"));
}

TEST_F(ApplicationProfileTest, Directories)
{
    qputenv("DBDIR", "/data/x");
    EXPECT_EQ(CSAApplicationProfile::GetUserDirectory(), "/data/x/userfiles/datafiles/");
    EXPECT_EQ(CSAApplicationProfile::GetTolerancesDirectory(), "/data/x/userfiles/tolerances/");
    EXPECT_EQ(CSAApplicationProfile::GetAutosaveDirectory(), "/data/x/userfiles/autosave/");
    EXPECT_EQ(CSAApplicationProfile::GetApplicationSettingsPath("printer"), "/data/x/printer.ini");
    qunsetenv("DBDIR");
    // Without DBDIR, the paths start at the root and the settings path is empty.
    EXPECT_EQ(CSAApplicationProfile::GetUserDirectory(), "/userfiles/datafiles/");
    EXPECT_EQ(CSAApplicationProfile::GetApplicationSettingsPath("settings"), "");

    qputenv("KTROCFROOT", "");
    // An empty root gives the current directory; a set root gets a trailing slash added.
    EXPECT_EQ(CSAApplicationProfile::GetWritableDataDirectory(), "./");
    qputenv("KTROCFROOT", "/w");
    EXPECT_EQ(CSAApplicationProfile::GetWritableDataDirectory(), "/w/");
    EXPECT_EQ(CSAApplicationProfile::GetCommonDataDirectory(), "../common/data");
    EXPECT_EQ(CSAApplicationProfile::GetApplicationDataDirectory(), "data");
}

TEST_F(ApplicationProfileTest, WithoutDataDirectoryNothingIsRead)
{
    qunsetenv("DBDIR");
    WriteIni("settings", "[General]\nA=1\n");
    int value = 3;
    // With no DBDIR the file is not read: the call returns false and value keeps 3.
    EXPECT_FALSE(Profile()->GetParam("A", value));
    EXPECT_EQ(value, 3);
    Profile()->Init("flatness");
    Profile()->StoreAllChangedParams();
    // Neither Init nor the flush creates a file.
    EXPECT_FALSE(QFileInfo::exists(FilePath("printer")));
}

TEST_F(ApplicationProfileTest, UpdateFilesAddThenReplaceAndAreRemoved)
{
    WriteIni("settings", "[General]\nKEEP=live\nBOTH=live\n\n[shaftalignment]\nG=live\n");
    WriteIni("settingsNew",
        "[General]\nKEEP=new\nADDED=new\nBOTH=new\n\n[newgroup]\nK=v\n\n[shaftalignment]\nG=new\nG2=new\n");
    WriteIni("settingsOverwrite", "[General]\nBOTH=over\n\n[shaftalignment]\nG=over\n");
    WriteIni("printerNew", "[General]\nPAPER=A4\nCOPIES=1\n");
    WriteIni("printerOverwrite", "[General]\nCOPIES=2\n");

    // settingsNew adds only keys and groups that are missing, while settingsOverwrite replaces
    // values; both work per group, and the printer pair works the same way.
    ASSERT_TRUE(Profile()->Init("shaftalignment"));

    const QByteArray text = ReadIni("settings");
    EXPECT_TRUE(text.contains("\nADDED=new\n") && text.contains("\nBOTH=over\n")) << text.constData();
    auto settings = Reader("settings");
    // KEEP shows that a New file never replaces a live value.
    EXPECT_EQ(settings->value("KEEP").toString(), "live");
    EXPECT_EQ(settings->value("ADDED").toString(), "new");
    EXPECT_EQ(settings->value("BOTH").toString(), "over");
    EXPECT_EQ(settings->value("newgroup/K").toString(), "v");
    EXPECT_EQ(settings->value("shaftalignment/G").toString(), "over");
    EXPECT_EQ(settings->value("shaftalignment/G2").toString(), "new");
    auto printer = Reader("printer");
    EXPECT_EQ(printer->value("PAPER").toString(), "A4");
    EXPECT_EQ(printer->value("COPIES").toString(), "2");
    // Each update file is deleted once it has been applied.
    for (const char* update : { "settingsNew", "settingsOverwrite", "printerNew", "printerOverwrite" })
        EXPECT_FALSE(QFileInfo::exists(FilePath(update))) << update;
}

TEST_F(ApplicationProfileTest, MissingFilesAreCreatedAndLastProgramRecorded)
{
    EXPECT_FALSE(QFileInfo::exists(FilePath("printer")));
    ASSERT_TRUE(Profile()->Init("straightness"));
    // Init creates a missing printer file, and it starts empty.
    EXPECT_TRUE(QFileInfo::exists(FilePath("printer")));
    EXPECT_TRUE(ReadIni("printer").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(FilePath("settings")));

    // Written once the event loop runs, at top level.
    QString last;
    // Polls for up to 5 seconds, processing events, until LAST_APP appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Profile()->GetParam("LAST_APP", last); }, 5000));
    EXPECT_EQ(last, "straightness");
    Profile()->StoreAllChangedParams();
    EXPECT_EQ(Reader("settings")->value("LAST_APP").toString(), "straightness");
}

TEST_F(ApplicationProfileTest, OnlyFilesTheirOwnerCannotWriteAreRepaired)
{
    struct Case {
        unsigned mode;
        unsigned repaired;
    };
    // Modes without the owner's write bit (0444, 0400, 0555) become 0644; modes that have it, such
    // as 0666, 0600 and 0640, are kept.
    const Case cases[]
        = { { 0444, 0644 }, { 0400, 0644 }, { 0555, 0644 }, { 0666, 0666 }, { 0600, 0600 }, { 0640, 0640 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        for (const char* base : { "settings", "printer" }) {
            WriteIni(base, "[General]\nA=1\n");
            ASSERT_EQ(chmod(QFile::encodeName(FilePath(base)).constData(), c.mode), 0);
        }
        Profile()->Init("shaftalignment");
        EXPECT_EQ(ProfileFileMode(FilePath("settings")), c.repaired);
        EXPECT_EQ(ProfileFileMode(FilePath("printer")), c.repaired);
        // Writing the file later keeps its mode.
        Profile()->SetParam("B", 2);
        Profile()->StoreAllChangedParams();
        EXPECT_EQ(ProfileFileMode(FilePath("settings")), c.repaired);
    }
}

TEST_F(ApplicationProfileTest, BrokenLinesNeitherCrashNorLoseKeys)
{
    WriteIni("settings",
        QByteArray("[General]\nA=1\nthis line is broken\n=no key\n\xff\xfe\x01\x02\nB=2\n")
            + QByteArray(5000, 'x') + "\n\n[shaftalignment]\nC=3\n");
    // The explicit length 29 keeps the bytes after the NUL; a plain literal would end at it.
    WriteIni("settingsNew", QByteArray("NEWKEY=7\ngarbage\n=\n\x00\x01\n[\nC=99\n", 29));
    EXPECT_FALSE(Profile()->Init("shaftalignment")); // the file is not well-formed

    auto file = Reader("settings");
    EXPECT_EQ(file->value("A").toInt(), 1);
    EXPECT_EQ(file->value("B").toInt(), 2);
    // shaftalignment/C keeps 3 despite the C=99 in settingsNew.
    EXPECT_EQ(file->value("shaftalignment/C").toInt(), 3);
    EXPECT_EQ(file->value("NEWKEY").toInt(), 7);
    // The update file is removed even though it was broken.
    EXPECT_FALSE(QFileInfo::exists(FilePath("settingsNew")));
}

TEST_F(ApplicationProfileTest, LanguageGroupsCopyToTopLevel)
{
    WriteIni("settings",
        "[General]\nSYS_SHORTDATEFORMAT=MM/dd/yyyy\nSYS_USELANGUAGE=English\n\n"
        "[Deutsch]\nSYS_SHORTDATEFORMAT=dd.MM.yyyy\nSYS_TIMEFORMAT=hh:mm:ss\n\n"
        "[shaftalignment]\nSYS_TIMEFORMAT=h:mm:ss ap\n");
    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    // The group name must match in case.
    EXPECT_TRUE(Profile()->IfLanguageHaveOwnConfiguration("Deutsch"));
    EXPECT_FALSE(Profile()->IfLanguageHaveOwnConfiguration("deutsch"));
    EXPECT_FALSE(Profile()->IfLanguageHaveOwnConfiguration("Italiano"));

    // A language without a group of its own leaves the top-level values as they are.
    Profile()->SetNewLanguageWithSettings("Italiano");
    QString text;
    EXPECT_TRUE(Profile()->GetParam("SYS_SHORTDATEFORMAT", text));
    EXPECT_EQ(text, "MM/dd/yyyy");
    EXPECT_EQ(CSAApplicationProfile::GetFullLanguage(), "Italiano");

    // The Deutsch group is copied to the top level, replacing the English date format.
    Profile()->SetNewLanguageWithSettings("Deutsch");
    EXPECT_EQ(CSAApplicationProfile::GetFullLanguage(), "Deutsch");
    EXPECT_TRUE(Profile()->GetParam("SYS_SHORTDATEFORMAT", text));
    EXPECT_EQ(text, "dd.MM.yyyy");
    // The program's own value still wins.
    EXPECT_TRUE(Profile()->GetParam("SYS_TIMEFORMAT", text));
    EXPECT_EQ(text, "h:mm:ss ap");
    Profile()->StoreAllChangedParams();
    auto file = Reader("settings");
    // The copy reached the top level of the file, and the Deutsch group itself is kept.
    EXPECT_EQ(file->value("SYS_TIMEFORMAT").toString(), "hh:mm:ss");
    EXPECT_EQ(file->value("shaftalignment/SYS_TIMEFORMAT").toString(), "h:mm:ss ap");
    EXPECT_EQ(file->value("Deutsch/SYS_SHORTDATEFORMAT").toString(), "dd.MM.yyyy");
}

TEST_F(ApplicationProfileTest, ReleasedProfileLeavesTheNextOneFresh)
{
    WriteIni("settings", "[General]\nA=first\n");
    ASSERT_TRUE(Profile()->Init("flatness"));
    Profile()->SetParam("WRITTEN", 1);
    // Destroying the profile writes its pending changes to the file.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    // Released: its changes are in the file, the program group is forgotten.
    EXPECT_EQ(Reader("settings")->value("WRITTEN").toInt(), 1);
    EXPECT_EQ(CSAApplicationProfile::GetApplicationName(), "");

    const QString other = k4test::Sysroot() + "/other";
    QDir().mkpath(other);
    ASSERT_TRUE(k4test::WriteFile(other + "/settings.ini", "[General]\nA=second\n"));
    // A new instance reads from the DBDIR set now, not from the earlier one.
    qputenv("DBDIR", other.toLocal8Bit());
    QString text;
    EXPECT_TRUE(Profile()->GetParam("A", text));
    EXPECT_EQ(text, "second");
}

// A setting set to what it holds leaves the file alone (each write replaces
// the file); a changed one, including one read back as text, is written.
TEST_F(ApplicationProfileTest, OnlyAChangedValueRewritesTheFile)
{
    WriteIni("settings", "[General]\nNUMBER=5\nTEXT=abc\nRATIO=1.0\n\n[shaftalignment]\nNUMBER=7\n");
    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    Profile()->StoreAllChangedParams();
    // The inode shows whether the file was replaced, since each write puts a new file in place.
    const auto inode = [this] {
        struct stat st;
        return stat(QFile::encodeName(FilePath("settings")).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    // NUMBER 7 equals the group value and TEXT matches the stored text, so nothing is written and
    // the inode stays the same.
    EXPECT_TRUE(Profile()->SetParam("NUMBER", 7));
    EXPECT_TRUE(Profile()->SetParam("TEXT", "abc"));
    Profile()->StoreAllChangedParams();
    EXPECT_EQ(inode(), before);

    // "1.0" would be written as "1": a different text.
    EXPECT_TRUE(Profile()->SetParam("RATIO", 1.0));
    // NUMBER 8 goes to the group, where the key exists; the top level keeps 5.
    EXPECT_TRUE(Profile()->SetParam("NUMBER", 8));
    Profile()->StoreAllChangedParams();
    EXPECT_NE(inode(), before);
    auto file = Reader("settings");
    EXPECT_EQ(file->value("shaftalignment/NUMBER").toInt(), 8);
    EXPECT_EQ(file->value("NUMBER").toInt(), 5);
    EXPECT_EQ(file->value("RATIO").toString(), "1");
    int number = 0;
    EXPECT_TRUE(Profile()->GetParam("NUMBER", number));
    EXPECT_EQ(number, 8);
}
