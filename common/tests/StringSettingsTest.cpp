/*
 * Tests CJXStringSettings, an ini-style store of groups of key=value strings that reads from and
 * writes to a QIODevice. Group and key names are trimmed and upper-cased, values are trimmed on
 * reading, and output lists groups and keys in sorted order. Key operations act on the current
 * group chosen with BeginGroup, which ReadFile resets to the empty name. Read and Write run a
 * settings object through an in-memory buffer.
 */
#include "common/CJXStringSettings.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Opens the buffer for writing, since WriteFile fails on a closed or read-only device.
QByteArray Write(const CJXStringSettings& settings)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(settings.WriteFile(buffer));
    return buffer.data();
}

bool Read(CJXStringSettings& settings, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return settings.ReadFile(buffer);
}

int g_warnings = 0;
QString g_lastWarning;

// Installed only around one Read; it counts warnings and keeps the last text, ignoring other
// message types.
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) {
        ++g_warnings;
        g_lastWarning = text;
    }
}

} // namespace

TEST(CJXStringSettings, ReadsAndWritesGroupsInMapOrder)
{
    CJXStringSettings settings;
    ASSERT_TRUE(Read(settings, "[ net ]\n  Speed  =  9600  \nMode=a=b\n"));
    EXPECT_EQ(settings.GetGroupsList(), QStringList { "NET" });
    // The group name is trimmed and upper-cased for lookup, so " net" finds NET.
    EXPECT_EQ(settings.GetKeysList(" net"), (QStringList { "MODE", "SPEED" }));
    EXPECT_EQ(settings.GetGroup(), QString(""));
    settings.BeginGroup("Net");
    EXPECT_EQ(settings.Value("speed"), "9600");
    EXPECT_EQ(settings.Value(" MODE "), "a=b");
    EXPECT_EQ(settings.Count(), 2);
    // Each group is written as its header, one KEY=value line per key, and a blank line.
    EXPECT_EQ(Write(settings), QByteArray("[NET]\nMODE=a=b\nSPEED=9600\n\n"));
}

TEST(CJXStringSettings, EntryLinesWithoutOrWithEmptyParts)
{
    CJXStringSettings settings;
    // A line without = becomes a key whose value is the line itself, so flag gives FLAG=flag and
    // #x gives #X=#x; neither ; nor # starts a comment, and blank lines are dropped.
    ASSERT_TRUE(Read(settings, "[g]\nflag\n=skipped\nempty=\n;comment=1\n#x\n\n   \n"));
    settings.BeginGroup("G");
    EXPECT_EQ(settings.Value("FLAG"), "flag");
    EXPECT_TRUE(settings.Contains("empty"));
    EXPECT_TRUE(settings.Value("empty").isEmpty());
    EXPECT_FALSE(settings.Value("empty").isNull());
    EXPECT_EQ(settings.Value(";COMMENT"), "1");
    EXPECT_EQ(settings.Value("#x"), "#x");
    EXPECT_EQ(settings.Count(), 4); // "=skipped" has no key
}

TEST(CJXStringSettings, EntriesBeforeFirstHeaderAreSkippedWithWarning)
{
    g_warnings = 0;
    QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    CJXStringSettings settings;
    const bool read = Read(settings, "orphan=1\n[A]\nx=1\n");
    qInstallMessageHandler(previous);
    ASSERT_TRUE(read);
    EXPECT_EQ(g_warnings, 1);
    EXPECT_EQ(g_lastWarning, "Entries without specified group in ini file.");
    EXPECT_EQ(settings.GetGroupsList(), QStringList { "A" });
    EXPECT_EQ(settings.GetKeysList("A"), QStringList { "X" });
}

TEST(CJXStringSettings, GroupMadeCurrentBeforeReadingTakesLeadingEntries)
{
    CJXStringSettings settings;
    settings.BeginGroup("pre");
    // Leading entries go to the group made current before reading, and reading then clears the
    // current group.
    ASSERT_TRUE(Read(settings, "lead=1\n[B]\nx=2\n"));
    EXPECT_EQ(settings.GetKeysList("PRE"), QStringList { "LEAD" });
    EXPECT_EQ(settings.GetGroup(), QString(""));
}

TEST(CJXStringSettings, RepeatedHeaderKeepsEarlierEntriesAndLaterKeyWins)
{
    CJXStringSettings settings;
    // A repeated header, even in another case, adds to the earlier group, and [] creates a group
    // with the empty name, which sorts first.
    ASSERT_TRUE(Read(settings, "[A]\na1=1\n[B]\nb1=2\n[a]\na2=3\na1=4\n[]\n"));
    EXPECT_EQ(settings.GetGroupsList(), (QStringList { "", "A", "B" }));
    EXPECT_EQ(settings.GetKeysList("A"), (QStringList { "A1", "A2" }));
    EXPECT_EQ(settings.GetKeysList("B"), QStringList { "B1" });
    settings.BeginGroup("a");
    EXPECT_EQ(settings.Value("a1"), "4");
}

TEST(CJXStringSettings, LineFeedInValueTravelsAsBell)
{
    EXPECT_EQ(CJXStringSettings::NEWLINE, QString(QChar(7)));
    CJXStringSettings settings;
    settings.BeginGroup("Text");
    ASSERT_TRUE(settings.SetValue("Lines", "one\ntwo"));
    EXPECT_EQ(settings.Value("lines"), "one\ntwo");
    const QByteArray bytes = Write(settings);
    // The line feed is written as character 7, so the value stays on one line, and reading turns
    // it back.
    EXPECT_EQ(bytes, QByteArray("[TEXT]\nLINES=one\atwo\n\n"));

    CJXStringSettings copy;
    ASSERT_TRUE(Read(copy, bytes));
    copy.BeginGroup("text");
    EXPECT_EQ(copy.Value("LINES"), "one\ntwo");
}

TEST(CJXStringSettings, ValuesAreTrimmedOnlyByReading)
{
    CJXStringSettings settings;
    settings.BeginGroup("g");
    settings.SetValue("k", "  padded  ");
    settings.SetValue("n", -42);
    EXPECT_EQ(settings.Value("k"), "  padded  ");
    CJXStringSettings copy;
    ASSERT_TRUE(Read(copy, Write(settings)));
    copy.BeginGroup("G");
    EXPECT_EQ(copy.Value("K"), "padded");
    // Numbers are stored as their decimal text.
    EXPECT_EQ(copy.Value("N"), "-42");
}

TEST(CJXStringSettings, KeyOperationsNeedCurrentGroup)
{
    CJXStringSettings settings;
    EXPECT_FALSE(settings.SetValue("k", "v"));
    EXPECT_TRUE(settings.GetGroupsList().isEmpty());
    EXPECT_EQ(settings.Count(), 0);
    EXPECT_FALSE(settings.Remove("k"));

    settings.BeginGroup(" Alpha ");
    EXPECT_EQ(settings.GetGroup(), "ALPHA");
    // BeginGroup only names the current group; the first SetValue creates it.
    EXPECT_FALSE(settings.ContainsGroup("alpha")); // made current, not created
    EXPECT_TRUE(settings.Value("k").isNull());
    EXPECT_TRUE(settings.SetValue("k", "v"));
    EXPECT_TRUE(settings.Contains(" K"));
    EXPECT_FALSE(settings.Contains("alpha"));

    settings.EndGroup();
    // Without a current group, Contains asks for a group name instead of a key.
    EXPECT_TRUE(settings.Contains("alpha")); // now asks for a group
    EXPECT_FALSE(settings.Contains("k"));
    EXPECT_EQ(settings.Count(), 0);

    settings.BeginGroup("alpha");
    // Remove succeeds for any key while the current group exists, and fails once the group is
    // gone, even though it is still named as current.
    EXPECT_TRUE(settings.Remove("absent"));
    EXPECT_TRUE(settings.Remove("k"));
    EXPECT_EQ(settings.Count(), 0);
    EXPECT_TRUE(settings.ContainsGroup("ALPHA"));

    settings.RemoveGroup("Alpha");
    EXPECT_FALSE(settings.ContainsGroup("alpha"));
    EXPECT_EQ(settings.GetGroup(), "ALPHA");
    EXPECT_FALSE(settings.Remove("k"));
}

TEST(CJXStringSettings, ClosedDeviceClearsAndFails)
{
    CJXStringSettings settings;
    settings.BeginGroup("g");
    settings.SetValue("k", "v");
    QBuffer closed;
    // Reading from a closed device fails and clears the data held before.
    EXPECT_FALSE(settings.ReadFile(closed));
    EXPECT_TRUE(settings.GetGroupsList().isEmpty());
    EXPECT_FALSE(settings.WriteFile(closed));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(settings.WriteFile(readOnly));
}

TEST(CJXStringSettings, Utf8OnRequest)
{
    const QString name = QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                           "e");
    CJXStringSettings settings;
    settings.SetCodecUTF8(true);
    settings.BeginGroup("g");
    settings.SetValue("name", name);
    const QByteArray bytes = Write(settings);
    EXPECT_EQ(bytes, "[G]\nNAME=" + name.toUtf8() + "\n\n");

    CJXStringSettings copy;
    copy.SetCodecUTF8(true);
    ASSERT_TRUE(Read(copy, bytes));
    copy.BeginGroup("G");
    EXPECT_EQ(copy.Value("name"), name);
}
