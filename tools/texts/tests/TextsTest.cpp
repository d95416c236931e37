/*
 * Tests the text table tooling at three levels. Fixture tables are run through the k4texts tool as
 * a separate process to check its refusals and that it rewrites the output only when the bytes
 * change. The repository's own table, loaded by TextTableFile, is compared with the generated
 * English file, with the translator's lookups, and with the placeholder counts, wording and
 * meanings the code relies on. CTextUseCheck is run over the whole source tree and over small
 * trees written for the test. Tests that replace CITranslator's instance restore it in TearDown.
 */
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/texts/TextTable.h"
#include "tools/texts/TextUseCheck.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {

const char* const TABLE_HEADER = "number\tplaceholders\ttext\n";

QString GeneratedFile()
{
    // The English translation file as the build lays it out; it is compared byte for byte with
    // what Translation() produces now.
    return QString(K4_DATA_DIR) + "/english/" + CILanguage::FileName("english");
}

// Collects Qt's warnings and debug lines while alive.
class TextsMessageCapture {
public:
    // The list is static so that the plain function Handler can reach it. Creating a capture
    // clears the lines of any other capture. The previous handler is kept so the destructor can
    // put it back.
    TextsMessageCapture() { s_lines.clear(), m_previous = qInstallMessageHandler(&Handler); }
    ~TextsMessageCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    // The message type and context are ignored; every message is kept alike.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// The lookup starts afresh on the generated English file.
void UseGeneratedEnglish()
{
    // Clears the held translator instance and points the root data directory at K4_DATA_DIR;
    // TextTableFile's TearDown undoes both.
    delete CITranslator::s_pInstancePrivate;
    CITranslator::s_pInstancePrivate = nullptr;
    CITranslator::SetRootDataDirectory(K4_DATA_DIR);
}

class TextTableFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_table.Load(K4_TEXT_TABLE)) << qPrintable(m_table.Error()); }
    void TearDown() override
    {
        // Puts back the "../common/data" root and drops the instance, so later tests do not keep
        // the English lookup set by UseGeneratedEnglish.
        delete CITranslator::s_pInstancePrivate;
        CITranslator::s_pInstancePrivate = nullptr;
        CITranslator::SetRootDataDirectory("../common/data");
    }
    CTextTable m_table;
};

struct SRefusal {
    // Used as the test's name in the suite, so it must be a valid test-name string.
    const char* name;
    const char* rows; // below the header, so the first row is line 2
    // The line the tool must name in "<table>:<line>:".
    int line;
    // A fragment that the tool's error output must contain.
    const char* says;
};

class GeneratorRefusal : public testing::TestWithParam<SRefusal> { };

} // namespace

TEST_P(GeneratorRefusal, NamesFileAndLineAndWritesNothing)
{
    const SRefusal& c = GetParam();
    const QString table = k4test::Sysroot() + "/fixture.tsv";
    // The output's folder does not exist beforehand, so finding no file afterwards shows that
    // nothing was written.
    const QString output = k4test::Sysroot() + "/out/english/" + CILanguage::FileName("english");
    ASSERT_TRUE(k4test::WriteFile(table, QByteArray(TABLE_HEADER) + c.rows));

    const k4test::ToolRun run
        = k4test::RunTool(K4_TEXTS_TOOL, { table.toLocal8Bit(), "english", output.toLocal8Bit() });

    ASSERT_TRUE(run.exited);
    EXPECT_NE(run.status, 0);
    // The table path is passed to the tool as given, so the message must start with that same
    // path.
    EXPECT_TRUE(run.err.contains(QString("%1:%2:").arg(table).arg(c.line).toLocal8Bit()))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(output));
}

INSTANTIATE_TEST_SUITE_P(Tables, GeneratorRefusal,
    testing::Values(SRefusal { "RepeatedNumber", "5\t\tfive\n7\t\tseven\n7\t\tagain\n", 4, "repeats line 3" },
        SRefusal { "OutOfOrder", "5\t\tfive\n# a group\n4\t\tfour\n", 4, "ascending order" },
        SRefusal { "NotPositive", "0\t\tzero\n", 2, "positive whole number" },
        SRefusal { "EmptyText", "5\t\tfive\n6\t\t\n", 3, "empty" },
        SRefusal { "EndsInCarriageReturn", "5\t\tfive\r\n", 2, "carriage return" },
        SRefusal { "UnknownEscape", "5\t\tone\\ntwo\\x\n", 2, "backslash" },
        SRefusal { "UndeclaredMarker", "5\t%1\t%1 of %2\n", 2, "holds %2" },
        SRefusal { "DeclaredMarkerMissing", "5\t%1 %2\tonly %1\n", 2, "%2 is missing" },
        SRefusal { "PlaceholderGap", "5\t%1 %3\t%1 %3\n", 2, "in order" },
        SRefusal { "UnknownKey", "5\t\tPress $KEY_FOO\n", 2, "$KEY_FOO" }),
    [](const testing::TestParamInfo<SRefusal>& info) { return std::string(info.param.name); });

TEST(TextsGenerator, WritesTheFileOnlyWhenItsBytesChange)
{
    const QString table = k4test::Sysroot() + "/fixture.tsv";
    const QString output = k4test::Sysroot() + "/out/english/" + CILanguage::FileName("english");
    const QList<QByteArray> args { table.toLocal8Bit(), "english", output.toLocal8Bit() };
    // The "#" comment row leaves no trace in the output. The escapes in text 12 are written as two
    // characters each, so they stay escaped in the file.
    ASSERT_TRUE(k4test::WriteFile(table,
        QByteArray(TABLE_HEADER) + "# units\n3\t\t°C\n12\t%1\tPress $KEY_ENTER for %1\\n\\tok $5000002\n"));

    k4test::ToolRun run = k4test::RunTool(K4_TEXTS_TOOL, args);
    ASSERT_EQ(run.status, 0) << run.err.constData();
    const QByteArray first = k4test::ReadFile(output);
    // The byte-order mark FF FE opens the file; the rest is the four header lines, then number,
    // "-", text and "#" for each row.
    EXPECT_TRUE(first.startsWith("\xFF\xFE"));
    EXPECT_EQ(first.mid(2),
        k4test::Utf16Le(
            "PESKARO_translation_english.lng\nenglish\ngenerated from translate/texts/fixture.tsv, do "
            "not edit\n\n3\n-\n°C\n#\n12\n-\nPress $KEY_ENTER for %1\\n\\tok $5000002\n#\n",
            false));

    // The second run must leave the modification time unchanged, which shows the file was not
    // replaced, not merely rewritten with the same bytes.
    const QDateTime written = QFileInfo(output).lastModified();
    run = k4test::RunTool(K4_TEXTS_TOOL, args);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(k4test::ReadFile(output), first);
    EXPECT_EQ(QFileInfo(output).lastModified(), written);

    // A changed table must replace the output; here °C becomes °F.
    ASSERT_TRUE(k4test::WriteFile(table, QByteArray(TABLE_HEADER) + "3\t\t°F\n"));
    run = k4test::RunTool(K4_TEXTS_TOOL, args);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(k4test::ReadFile(output).contains(k4test::Utf16Le("\n°F\n", false)));
}

TEST_F(TextTableFile, GeneratedFileReadsBackRowByRow)
{
    const QByteArray bytes = k4test::ReadFile(GeneratedFile());
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << qPrintable(GeneratedFile());
    // An inequality here means the table changed after the file was generated.
    EXPECT_EQ(bytes, m_table.Translation("english", "translate/texts/english.tsv"))
        << "the generated file is older than the table";

    CILanguage language("english");
    TextsMessageCapture capture;
    // Loader messages are collected while loading, and none may hold "WRONG LINE" or "additional
    // enters".
    ASSERT_TRUE(language.LoadTranslation(GeneratedFile()));
    for (const QString& line : capture.Lines()) {
        EXPECT_FALSE(line.contains("WRONG LINE")) << qPrintable(line);
        EXPECT_FALSE(line.contains("additional enters")) << qPrintable(line);
    }
    for (const STextRow& row : m_table.Rows()) {
        const QString text = CTextTable::Unescaped(row.text);
        // Every row must come back from the loaded file as its unescaped text, with no carriage
        // return.
        EXPECT_EQ(language.GetString(row.number), text) << "text " << row.number;
        EXPECT_FALSE(text.contains('\r'));
    }
}

TEST_F(TextTableFile, TheProgramsFindTheirTextsInTheGeneratedFile)
{
    // The unit lookups below go through the translator and so read the generated English file.
    UseGeneratedEnglish();
    EXPECT_EQ(CJXUnit::GetUnit(1), "mm");
    EXPECT_EQ(CJXUnit::GetUnit(16), "inch");
    EXPECT_EQ(CJXUnit::GetResultsUnit(2), "mil");
    EXPECT_EQ(CJXUnit::GetResultsUnit(3), "thou");

    // Every index of every class: an index beyond a table gives the generic
    // text, so an empty text means a table names a number the file lacks.
    for (int id = 300000; id < 400000; ++id) {
        // Rounds the id down to its thousand, so 322517 falls in 322000. The 322000 and 324000
        // blocks are skipped.
        const int classPart = id / 1000 * 1000;
        if (classPart == 322000 || classPart == 324000)
            continue;
        ASSERT_FALSE(g_Translator.GetString(id).isEmpty()) << "message " << id;
    }
    const QString validatorRange = g_Translator.GetString(340001);
    // Text 340001 must keep both of its placeholders.
    EXPECT_TRUE(validatorRange.contains("%1") && validatorRange.contains("%2")) << qPrintable(validatorRange);
}

TEST_F(TextTableFile, PlaceholdersAsTheCodeFillsThem)
{
    // Each pair is a text number and the placeholders its row must declare; a pair of 0 means the
    // row declares none.
    const QList<QPair<int, int>> expected { { 62, 2 }, { 204, 3 }, { 1434, 1 }, { 2390, 4 }, { 2393, 3 },
        { 3278, 3 }, { 3451, 2 }, { 3030, 1 }, { 20057, 1 }, { 3031, 0 }, { 20035, 0 }, { 2625, 0 } };
    for (const auto& c : expected) {
        const STextRow* row = m_table.Find(c.first);
        ASSERT_TRUE(row) << "text " << c.first;
        EXPECT_EQ(row->placeholders, c.second) << "text " << c.first;
    }
}

TEST_F(TextTableFile, WordingTheCodeDependsOn)
{
    auto text = [this](int number) {
        const STextRow* row = m_table.Find(number);
        // A missing row gives an empty string, so the comparisons fail instead of dereferencing
        // null.
        return row ? CTextTable::Unescaped(row->text) : QString();
    };
    // Unit names.
    EXPECT_EQ(text(259), "inch");
    EXPECT_EQ(text(260), "mil");
    EXPECT_EQ(text(261), "mm");
    EXPECT_EQ(text(264), "thou");
    // Months, January to December.
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(text(1632 + month - 1), QLocale(QLocale::English).standaloneMonthName(month)) << month;
    // The machine letters: one character each, A to Z in the letter cache's order.
    QList<int> letters { 20035, 20031, 20032, 20033, 20034 };
    for (int n = 20036; n <= 20056; ++n)
        letters << n;
    for (int i = 0; i < letters.size(); ++i)
        EXPECT_EQ(text(letters.at(i)), QString(QChar('A' + i))) << letters.at(i);
    // The generic machine name takes the letter.
    EXPECT_TRUE(text(1434).contains("%1"));
    // Only its first 14 characters are drawn.
    EXPECT_LE(text(1852).size(), 14);
    // Texts compared at run time differ from what they are compared with:
    // the short labels take either mil slope name to mil, either thou name to thou.
    for (int mil : { 2476, 3487 })
        for (int thou : { 2477, 3488 })
            EXPECT_NE(text(mil), text(thou)) << mil << " " << thou;
    EXPECT_NE(text(1938), text(1946));
    // The report labels drop the last character of the filled-in name and
    // append ": ", so the letter must not be the last character.
    QString label = text(1434).arg("A");
    label.chop(1);
    EXPECT_TRUE(label.contains('A')) << qPrintable(label);
}

// Every row of the meanings table: the text of the number holds each word of
// the second column and none of the third (case-insensitive, "|" between words).
TEST_F(TextTableFile, TextsSayWhatTheirScreensMean)
{
    QFile file(K4_MEANINGS_TABLE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines are split at '\n', so i + 1 is the line number in the file.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "number\tmust contain\tmust not contain");
    QSet<int> seen;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString where = QString("english-meanings.tsv:%1").arg(i + 1);
        const QStringList cells = line.split('\t');
        // Every row needs exactly three tab-separated cells, even when a word column is empty.
        ASSERT_EQ(cells.size(), 3) << qPrintable(where);
        bool isNumber = false;
        const int number = cells.at(0).toInt(&isNumber);
        ASSERT_TRUE(isNumber) << qPrintable(where);
        EXPECT_FALSE(seen.contains(number)) << qPrintable(where) << ": number " << number << " repeats";
        seen.insert(number);
        const STextRow* row = m_table.Find(number);
        ASSERT_NE(row, nullptr) << qPrintable(where) << ": text " << number << " is not in the table";
        const QString text = CTextTable::Unescaped(row->text);
        // SkipEmptyParts makes an empty column ask nothing. Comparisons are case-insensitive and
        // run on the unescaped text.
        for (const QString& word : cells.at(1).split('|', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word, Qt::CaseInsensitive))
                << number << " \"" << qPrintable(text) << "\" lacks \"" << qPrintable(word) << "\"";
        for (const QString& word : cells.at(2).split('|', Qt::SkipEmptyParts))
            EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive))
                << number << " \"" << qPrintable(text) << "\" holds \"" << qPrintable(word) << "\"";
    }
    // A meanings table with no rows at all would pass every row check, so at least one row is
    // required.
    EXPECT_FALSE(seen.isEmpty());
}

TEST_F(TextTableFile, ProductSourcesUseOnlyNumbersOfTheTable)
{
    CTextUseCheck check(m_table);
    // Scans the real source tree with the repository's table.
    const QStringList faults = check.CheckTree(K4_SOURCE_DIR);
    EXPECT_TRUE(faults.isEmpty())
        << "Text numbers in the code that the table does not match (fix the code or "
           "add the row to translate/texts/english.tsv):\n"
        << qPrintable(faults.join('\n'));
    // Requiring more than 100 uses keeps a scan that found nothing, for example one run on the
    // wrong folder, from passing.
    EXPECT_GT(check.UsesSeen(), 100);
}

TEST(TextUseCheck, FindsMissingNumbersAndWrongArgumentCounts)
{
    CTextTable table;
    ASSERT_TRUE(
        table.Parse(QByteArray(TABLE_HEADER) + "61\t\tUniversal\n62\t%1 %2\t%1 for %2\n265\t%1\tAddress %1\n",
            "fixture.tsv"));
    const QString root = k4test::Sysroot() + "/tree";
    ASSERT_TRUE(k4test::WriteFile(root + "/lib/Good.cpp",
        "// Str(999) in a comment\nconst char* s = \"Str(998)\";\n"
        "QString a = CITranslator::Str(62).arg(count).arg(CITranslator::Str(61));\n"
        "QString b = CITranslator::Str( 265 );\nconst int T = K4_TEXT(61);\n"
        "static const QVector<int> t = K4_TEXTS(61, 62,\n 265);\n"));
    // Text 999 is missing from the table, but files under tests/ and tools/ are never scanned.
    ASSERT_TRUE(k4test::WriteFile(root + "/lib/tests/Ignored.cpp", "QString x = Str(999);\n"));
    ASSERT_TRUE(k4test::WriteFile(root + "/tools/Ignored.cpp", "QString x = Str(999);\n"));
    CTextUseCheck check(table);
    EXPECT_EQ(check.CheckTree(root), QStringList());

    ASSERT_TRUE(k4test::WriteFile(root + "/lib/sub/Bad.h",
        "\nQString a = CITranslator::Str(265).arg(f(1, 2)).arg(x);\n"
        "QString b = CITranslator::Str(62).arg(count, seconds);\n"
        "int c = K4_TEXT(63);\nQVector<int> d = K4_TEXTS(61,\n 64);\nQString e = CITranslator::Str(66);\n"));
    const QStringList faults = check.CheckTree(root);
    ASSERT_EQ(faults.size(), 5) << qPrintable(faults.join('\n'));
    EXPECT_TRUE(faults.at(0).startsWith("lib/sub/Bad.h:2: Str(265) is followed by 2 .arg() calls"));
    EXPECT_TRUE(faults.at(1).startsWith("lib/sub/Bad.h:3: Str(62) is followed by 1 .arg() calls"));
    EXPECT_TRUE(faults.at(2).startsWith("lib/sub/Bad.h:7: Str(66) names text 66"))
        << qPrintable(faults.at(2));
    EXPECT_TRUE(faults.at(3).startsWith("lib/sub/Bad.h:4: K4_TEXT(63) names text 63"));
    EXPECT_TRUE(faults.at(4).startsWith("lib/sub/Bad.h:6: K4_TEXTS names text 64"));
}

// A number kept under a name, or handed to a helper that looks it up, is
// checked against the placeholders its .arg() calls fill, as a literal is.
TEST(TextUseCheck, FollowsNamedNumbersAndForwardedParameters)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse(QByteArray(TABLE_HEADER)
            + "61\t\tUniversal\n62\t%1 %2\t%1 for %2\n265\t%1\tAddress %1\n266\t\tNo address\n",
        "fixture.tsv"));
    const QString root = k4test::Sysroot() + "/named";
    ASSERT_TRUE(k4test::WriteFile(root + "/lib/Texts.h",
        "class CTexts {\npublic:\n    enum { TEXT_PAIR = 62,\n        TEXT_PLAIN = 61 };\n};\n"));
    ASSERT_TRUE(k4test::WriteFile(root + "/lib/Good.cpp",
        "namespace {\nconst int kAddress = 265;\nconstexpr int kNoAddress = K4_TEXT(266);\n"
        "QString Fill(int text, double value)\n{\n    return CITranslator::Str(text).arg(value, 0, 'f', 0);\n}\n}\n"
        "QString a = CITranslator::Str(kAddress).arg(1);\n"
        "QString b = CITranslator::Str(CTexts::TEXT_PAIR).arg(x, y);\n"
        "QString c = CITranslator::Str(CTexts::TEXT_PAIR).arg(x).arg(y);\n"
        "QString d = Fill(kAddress, 2.0) + Fill(265, 3.0);\n"
        "QString e = CITranslator::Str(kNoAddress);\n"));
    CTextUseCheck check(table);
    EXPECT_EQ(check.CheckTree(root), QStringList());

    ASSERT_TRUE(k4test::WriteFile(root + "/lib/Bad.cpp",
        "const int kNoAddress2 = 266;\n"
        "bool Refuse(void* value, QString& message, int text)\n{\n"
        "    message = CITranslator::Str(text).arg(10);\n    return false;\n}\n"
        "bool Rows(void* v, QString& m) { return Refuse(v, m, kNoAddress2); }\n"
        "bool Columns(void* v, QString& m) { return Refuse(v, m, 265); }\n"
        "QString a = CITranslator::Str(kNoAddress2).arg(1);\n"
        "QString b = CITranslator::Str(CTexts::TEXT_PLAIN).arg(x, y);\n"
        "QString c = CITranslator::Str(CTexts::TEXT_PAIR).arg(x).arg(y).arg(z);\n"));
    const QStringList faults = check.CheckTree(root);
    ASSERT_EQ(faults.size(), 4) << qPrintable(faults.join('\n'));
    EXPECT_TRUE(faults.at(0).startsWith("lib/Bad.cpp:7: Str(text) in Refuse, reached with text 266, is followed by "
                                        "1 .arg() calls, but text 266 has 0 placeholders"))
        << qPrintable(faults.at(0));
    EXPECT_TRUE(faults.at(1).startsWith("lib/Bad.cpp:9: Str(kNoAddress2) is followed by 1")) << qPrintable(faults.at(1));
    // TEXT_PLAIN has no placeholders, so even one multi-argument call is too many.
    EXPECT_TRUE(faults.at(2).startsWith("lib/Bad.cpp:10: Str(CTexts::TEXT_PLAIN)")) << qPrintable(faults.at(2));
    EXPECT_TRUE(faults.at(3).startsWith("lib/Bad.cpp:11: Str(CTexts::TEXT_PAIR) is followed by 3"))
        << qPrintable(faults.at(3));
}
