/*
 * Tests how CILanguage reads translation files, and how CITranslator looks up texts, falls back to
 * English and evicts languages. Each test sets the root data directory below the test sysroot and
 * writes files in the record format that LoadTranslation expects, usually UTF-16LE with a
 * byte-order mark. Where warnings are part of the result, the test reads Qt's log through
 * MessageCapture. The translator tests build their own CITranslator objects, except the fallback
 * test, which goes through the singleton.
 */
#include "platform/CJXPlatform.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>

namespace {

// Four lines that LoadTranslation skips before the first record.
const QString HEADER = "header 0\nheader 1\nheader 2\nheader 3\n";

QString Record(int number, const QString& text)
{
    // One record: the number, a "-" separator, the text and a "#" end line.
    return QString::number(number) + "\n-\n" + text + "\n#\n";
}

// Writes a language's file below `root` and returns its path.
QString WriteLanguage(const QString& root, const QString& name, const QString& body, bool bom = true)
{
    // Uses the layout Load looks for: the root, then the language name as a directory, then
    // FileName.
    const QString path = root + "/" + name + "/" + CILanguage::FileName(name);
    EXPECT_TRUE(k4test::WriteFile(path, k4test::Utf16Le(HEADER + body, bom)));
    return path;
}

// Collects warnings and debug lines while alive.
class MessageCapture {
public:
    // The handler is a plain function, so lines go to a static list. The list is cleared on
    // creation, and the previous handler is restored on destruction.
    MessageCapture() { s_lines.clear(), m_previous = qInstallMessageHandler(&Handler); }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList Lines() const { return s_lines; }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class TranslatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = k4test::Sysroot() + "/common/data";
        QDir().mkpath(m_root);
        // Must run before any CITranslator is built, because the constructor loads English from
        // this directory.
        CITranslator::SetRootDataDirectory(m_root);
    }
    QString m_root;
};

} // namespace

TEST_F(TranslatorTest, ReadsRecordsEscapesAndDuplicates)
{
    // "cr\r" loses its carriage return and is counted. "\r" alone is kept. "14" and "-" end the
    // file before that record's text line.
    const QString path = WriteLanguage(m_root, "english",
        Record(10, "first") + Record(11, "a\\nb\\tc\\T\\\\n") + Record(10, "second") + Record(12, "cr\r")
            + Record(13, "\r") + "14\n-\n");
    CILanguage language("english");
    MessageCapture capture;
    ASSERT_TRUE(language.LoadTranslation(path));
    EXPECT_EQ(language.GetString(10), QString("second"));
    // The escapes become a line feed and a tab, and \T stays as written. In the final \\n only the
    // second backslash joins the n.
    EXPECT_EQ(language.GetString(11), QString("a\nb\tc\\T\\\n"));
    EXPECT_EQ(language.GetString(12), QString("cr"));
    EXPECT_EQ(language.GetString(13), QString("\r"));
    EXPECT_TRUE(language.GetString(14).isNull()); // record cut short
    EXPECT_THAT(capture.Lines(), testing::Contains(QString("TRANSLATION: There were 1 additional enters!")));

    CILanguage copy(language);
    EXPECT_EQ(copy.GetString(10), QString("second"));
    EXPECT_EQ(copy.GetName(), QString("english"));
}

TEST_F(TranslatorTest, ShortFileAndByteOrders)
{
    CILanguage language("x");
    const QString path = m_root + "/short.lng";
    // The file has only four lines, all header, so nothing is stored; 0 was never read.
    ASSERT_TRUE(k4test::WriteFile(path, k4test::Utf16Le("a\nb\nc\nd\n")));
    EXPECT_TRUE(language.LoadTranslation(path));
    EXPECT_TRUE(language.GetString(0).isNull());

    // Without a byte-order mark the file is little-endian.
    const QString noBom = WriteLanguage(m_root, "x", Record(5, "five"), false);
    // Loading a second file into the same object adds to the texts already there.
    EXPECT_TRUE(language.LoadTranslation(noBom));
    EXPECT_EQ(language.GetString(5), QString("five"));

    // Only a file that cannot be opened returns false.
    EXPECT_FALSE(language.LoadTranslation(m_root + "/missing.lng"));
}

TEST_F(TranslatorTest, WrongLinesAreCountedAndTheFirstTenReported)
{
    // A missing end line shifts every later record by one line.
    QString body = "1\n-\none\n";
    for (int n = 2; n < 12; ++n)
        body += Record(n, "t");
    const QString path = WriteLanguage(m_root, "english", body);
    CILanguage language("english");
    MessageCapture capture;
    ASSERT_TRUE(language.LoadTranslation(path));
    QStringList wrong;
    for (const QString& line : capture.Lines())
        if (line.contains("ERROR IN LINE"))
            wrong << line;
    // Ten shifted records give twenty wrong lines, but only ten are printed.
    ASSERT_EQ(wrong.size(), 10);
    // The first record lacks its "#" line, so "2" lands where "#" is expected at index 7, counting
    // the header; number is still 1.
    EXPECT_EQ(wrong.first(), QString("TRANSLATION: 'NO #' ERROR IN LINE 7: 1 -> '2'"));
    // The "-" at index 8 is then parsed as a number, which fails and sets number to 0. The next
    // line, "t", is reported against 0, and that record's text is dropped.
    EXPECT_EQ(wrong.at(1), QString("TRANSLATION: 'NO -' ERROR IN LINE 9: 0 -> 't'"));
    const int total = 20; // every separator and end line after the gap
    EXPECT_THAT(
        capture.Lines(), testing::Contains(QString("TRANSLATION: THERE WERE %1 WRONG LINES!").arg(total)));
}

TEST_F(TranslatorTest, UpdateDirectoryWinsOverRootDirectory)
{
    WriteLanguage(m_root, "german", Record(1, "root"));
    CILanguage fromRoot("german");
    // Only the root copy exists here, so Load falls back to it.
    ASSERT_TRUE(fromRoot.Load());
    EXPECT_EQ(fromRoot.GetString(1), QString("root"));

    WriteLanguage(
        CJXPlatform::Path("/data/kantro/newversion/app/common/data"), "german", Record(1, "update"));
    CILanguage fromUpdate("german");
    // With both copies present, the update directory's file is read.
    ASSERT_TRUE(fromUpdate.Load());
    EXPECT_EQ(fromUpdate.GetString(1), QString("update"));

    MessageCapture capture;
    CILanguage missing("klingon");
    EXPECT_FALSE(missing.Load());
    ASSERT_FALSE(capture.Lines().isEmpty());
    // The warning names the root directory's path, which is the last one tried.
    EXPECT_TRUE(capture.Lines().first().startsWith("WARNING: ilanguage - ( "));
    EXPECT_TRUE(capture.Lines().first().endsWith(
        "couldn't load translation file: " + m_root + "/klingon/PESKARO_translation_klingon.lng"));
}

TEST_F(TranslatorTest, LookupFallsBackToEnglish)
{
    WriteLanguage(m_root, "english", Record(1, "one") + Record(2, "two") + Record(3, ""));
    WriteLanguage(m_root, "french", Record(1, "un") + Record(3, ""));

    EXPECT_EQ(CITranslator::Str(1), QString("one"));
    EXPECT_TRUE(CITranslator::Str(0).isNull());
    // Str created the singleton on first use, loading English from the root set in SetUp.
    CITranslator* translator = CITranslator::s_pInstancePrivate;
    ASSERT_NE(translator, nullptr);
    EXPECT_TRUE(translator->GetString(99).isNull());

    ASSERT_TRUE(translator->SetCurrentLanguage("french"));
    EXPECT_EQ(translator->GetCurrentLanguageName(), QString("french"));
    EXPECT_EQ(CITranslator::Str(1), QString("un"));
    // French lacks 2, so the lookup falls back to English.
    EXPECT_EQ(CITranslator::Str(2), QString("two"));
    EXPECT_TRUE(CITranslator::Str(3).isEmpty());
    EXPECT_FALSE(CITranslator::Str(3).isNull()); // present but empty: no fallback
    EXPECT_TRUE(CITranslator::IsTranslated(1));
    // IsTranslated ignores the fallback.
    EXPECT_FALSE(CITranslator::IsTranslated(2));
    EXPECT_FALSE(CITranslator::IsTranslated(3));
    EXPECT_EQ(translator->GetString(1, "english"), QString("one"));

    EXPECT_FALSE(translator->SetCurrentLanguage("klingon"));
    // A failed switch keeps French current.
    EXPECT_EQ(translator->GetCurrentLanguageName(), QString("french"));
    EXPECT_FALSE(translator->CheckAndLoadLanguage("klingon"));
    // Loading fails, so the null string comes back.
    EXPECT_TRUE(translator->GetString(1, "klingon").isNull());
}

TEST_F(TranslatorTest, NoLanguageWhenEnglishIsMissing)
{
    CITranslator translator;
    // Expects no English file under the root, so the constructor leaves no current language.
    EXPECT_TRUE(translator.GetCurrentLanguageName().isNull());
    EXPECT_TRUE(translator.GetString(1).isNull());
}

TEST_F(TranslatorTest, FifthLanguageDropsEarliestOtherThanCurrent)
{
    for (const char* name : { "english", "a", "b", "c", "d" })
        WriteLanguage(m_root, name, Record(1, name));
    // After these loads four languages are held: english, a, b, c.
    CITranslator translator; // english loaded first and current
    for (const char* name : { "a", "b", "c" })
        ASSERT_TRUE(translator.CheckAndLoadLanguage(name));

    // english is current, so "a" (the earliest other) goes.
    ASSERT_TRUE(translator.AddLanguage("d"));
    EXPECT_EQ(translator.GetCurrentLanguageName(), QString("english"));
    EXPECT_EQ(translator.GetString(1), QString("english"));

    // "a" is read again from its file; "b" goes now.
    const QString aPath = m_root + "/a/" + CILanguage::FileName("a");
    k4test::WriteFile(aPath, k4test::Utf16Le(HEADER + Record(1, "a again")));
    // Asking for "a" again loads it from the rewritten file and drops b, the earliest language
    // other than english. The load order becomes english, c, d, a.
    EXPECT_EQ(translator.GetString(1, "a"), QString("a again"));

    // With "c" current and loaded before the others, the earliest other goes.
    ASSERT_TRUE(translator.SetCurrentLanguage("c"));
    // english is now the earliest language other than c, so it is dropped, and the order becomes
    // c, d, a, b.
    ASSERT_TRUE(translator.AddLanguage("b"));
    EXPECT_EQ(translator.GetCurrentLanguageName(), QString("c"));
    EXPECT_EQ(translator.GetString(1), QString("c"));
    // english is loaded again from its file. c is current and skipped, so d is dropped.
    EXPECT_EQ(translator.GetString(1, "english"), QString("english"));
}

TEST_F(TranslatorTest, RootDirectoryChangeDoesNotReloadLanguages)
{
    WriteLanguage(m_root, "english", Record(1, "old"));
    CITranslator translator;
    const QString other = k4test::Sysroot() + "/other";
    WriteLanguage(other, "english", Record(1, "new"));
    CITranslator::SetRootDataDirectory(other);
    EXPECT_EQ(CITranslator::GetRootDataDirectory(), other);
    // The translator read English when it was built and keeps that text after the root changes.
    EXPECT_EQ(translator.GetString(1), QString("old"));
}
