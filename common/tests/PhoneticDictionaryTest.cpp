/*
 * Tests a phonetic dictionary that reads lines of a key and one symbol character, stores keys in
 * lower case, and answers case-insensitive prefix searches with the matching run of entries in
 * file order. Each test writes the file into the per-test sysroot through WriteDictionary. It then
 * builds a dictionary from that path or loads it with LoadDictionary, and checks Search results as
 * the text Keys builds. LoadSpy counts the signal a dictionary sends before taking new data, which
 * shows whether a load really read the file.
 */
#include "common/CJXPhoneticDictionary.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

namespace {

// Gives entries as space-separated key:symbol pairs, with 0 standing for a null symbol, so one
// string compare checks keys, symbols and order together.
QString Keys(const Q3ValueList<CJXPhoneticDictionary::SDictionaryEntry>& entries)
{
    QStringList keys;
    for (const auto& entry : entries)
        keys << entry.key + ":" + QString(entry.symbol.isNull() ? QChar('0') : entry.symbol);
    return keys.join(' ');
}

// Every call writes the same sysroot path, so a later call overwrites what an earlier one wrote.
QString WriteDictionary(const QByteArray& bytes)
{
    const QString path = k4test::SysPath("/data/lang/phonetic.utf8");
    EXPECT_TRUE(k4test::WriteFile(path, bytes));
    return path;
}

// Counts the signals of one dictionary.
class LoadSpy {
public:
    // Each spy is declared after its dictionary, so it is destroyed first and m_context drops the
    // connection before the lambda could reach a dead spy.
    explicit LoadSpy(CJXPhoneticDictionary* dictionary)
    {
        QObject::connect(
            dictionary, &CJXPhoneticDictionary::signalDataWillBeLoaded, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
    QObject m_context; // ends the connection with the spy
};

} // namespace

TEST(CJXPhoneticDictionary, FileIsReadOncePerAbsolutePath)
{
    const QString path = WriteDictionary("a x\n");
    // The cast picks the constructor taking a parent object instead of the one taking a path.
    CJXPhoneticDictionary first(static_cast<QObject*>(nullptr));
    LoadSpy firstSpy(&first);
    EXPECT_TRUE(first.LoadDictionary(path));
    EXPECT_EQ(firstSpy.count(), 1);

    // Changed on disk afterwards: the cached copy stays in use.
    WriteDictionary("b y\n");
    const QString previous = QDir::currentPath();
    // From /data the relative path below resolves to the same absolute file, so the second
    // dictionary gets the cached copy; the previous directory is restored before the checks.
    ASSERT_TRUE(QDir::setCurrent(k4test::SysPath("/data")));
    CJXPhoneticDictionary second(static_cast<QObject*>(nullptr));
    LoadSpy secondSpy(&second);
    EXPECT_TRUE(second.LoadDictionary("lang/../lang/phonetic.utf8"));
    EXPECT_TRUE(first.LoadDictionary(path));
    QDir::setCurrent(previous);
    // No signal: neither the second dictionary nor the repeated load of the first read the file
    // again.
    EXPECT_EQ(secondSpy.count(), 0);
    EXPECT_EQ(firstSpy.count(), 1);
    EXPECT_EQ(Keys(second.Search("a")), "a:x");
    EXPECT_TRUE(second.Search("b").isEmpty());
}

TEST(CJXPhoneticDictionary, MissingFileLeavesNoDictionary)
{
    const QString path = WriteDictionary("a x\n");
    CJXPhoneticDictionary dictionary(path);
    EXPECT_EQ(dictionary.Search("a").size(), 1);
    LoadSpy spy(&dictionary);
    // A failed load empties a dictionary that held an entry and sends no signal.
    EXPECT_FALSE(dictionary.LoadDictionary(k4test::SysPath("/data/none.utf8")));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(dictionary.Search("a").isEmpty());
    QBuffer buffer;
    EXPECT_FALSE(dictionary.LoadFromDevice(buffer));
}

TEST(CJXPhoneticDictionary, PrefixSearchReturnsRunInFileOrder)
{
    const QByteArray file = QString::fromUtf8("a \xe9\x98\xbf\n"
                                              "ai \xe7\x88\xb1\n"
                                              "an \xe5\xae\x89\n"
                                              "ang \xe6\x98\x82\n"
                                              "ao \xe5\x87\xb9\n"
                                              "ba \xe5\x85\xab\n"
                                              "bai \xe7\x99\xbd\n"
                                              "ban \xe5\x8d\x8a\n"
                                              "bang \xe5\xb8\xae\n"
                                              "bao \xe5\x8c\x85\n"
                                              "ca \xe6\x93\xa6\n")
                                .toUtf8();
    CJXPhoneticDictionary dictionary(WriteDictionary(file));

    struct Case {
        const char* text;
        const char* keys;
    };
    // Case does not matter, so BAN finds ban and bang; a prefix no key starts with, such as aa or
    // 0, and the empty text give nothing.
    const Case cases[] = {
        { "BAN", "ban bang" },
        { "a", "a ai an ang ao" },
        { "Ba", "ba bai ban bang bao" },
        { "ca", "ca" },
        { "ao", "ao" },
        { "aa", "" },
        { "c", "ca" },
        { "d", "" },
        { "0", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const auto& entry : dictionary.Search(c.text))
            keys << entry.key;
        EXPECT_EQ(keys.join(' '), QString(c.keys)) << c.text;
    }
    const auto found = dictionary.Search("bang");
    ASSERT_EQ(found.size(), 1);
    // The symbol is one character, the first after the key.
    EXPECT_EQ(found.first().symbol, QString::fromUtf8("\xe5\xb8\xae").at(0));
}

TEST(CJXPhoneticDictionary, LineParsing)
{
    // Keys in lower case; a line without blank has no symbol; only the first
    // character after the blank counts; an empty line is an entry too.
    CJXPhoneticDictionary dictionary(WriteDictionary("\nBare\nKa  xyz w\nkb\tq\n"));
    EXPECT_EQ(Keys(dictionary.Search("b")), "bare:0");
    EXPECT_EQ(Keys(dictionary.Search("K")), "ka:x kb:q");
}

TEST(CJXPhoneticDictionary, WholeDictionaryWhenEveryKeyMatches)
{
    CJXPhoneticDictionary dictionary(WriteDictionary("xa 1\nxb 2\nxc 3\nxd 4\nxe 5\nxf 6\nxg 7\n"));
    EXPECT_EQ(Keys(dictionary.Search("X")), "xa:1 xb:2 xc:3 xd:4 xe:5 xf:6 xg:7");
}
