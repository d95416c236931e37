/*
 * Tests CJXNumericalKeyboardMap, which turns a key release carrying a tap number into text by
 * cycling through that key's entries, and the CJXLineEdit that types with it. Layouts are either
 * built in, as default.default, or read from keymap.ini files in per-language directories, with
 * english as the fallback, and kept in a bounded cache. The fixture builds a sysroot on disk,
 * makes "<sysroot>/app" the current directory and points DBDIR at the profile data. TearDown
 * undoes all three, so each test starts without a profile. The line edit tests send keys to an
 * edit on a recording screen to see which ones it leaves unhandled.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/editors/CJXNumericalKeyboardMap.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

// Going by these names and the tests' comments, short key n is 0x300E + n for keys 1 to 9, key 0
// is 0x3018, and a long press of key n is 0x301A + n. On that scheme 0x3012, 0x3014, 0x3016 and
// 0x3017 below are keys 4, 6, 8 and 9, and 0x3020 and 0x3023 are long presses of keys 6 and 9.
constexpr int KEYPAD_TEST_KEY_1 = 0x300F;
constexpr int KEYPAD_TEST_KEY_2 = 0x3010;
constexpr int KEYPAD_TEST_KEY_3 = 0x3011;
constexpr int KEYPAD_TEST_KEY_5 = 0x3013;
constexpr int KEYPAD_TEST_KEY_7 = 0x3015;
constexpr int KEYPAD_TEST_KEY_0 = 0x3018;
constexpr int KEYPAD_TEST_KEY_MINUS = 0x3019;
constexpr int KEYPAD_TEST_KEY_DOT = 0x301A;
constexpr int KEYPAD_TEST_LONG_1 = 0x301B;
constexpr int KEYPAD_TEST_LONG_5 = 0x301F;

// A key release as the hardware posts it: key code and tap number.
std::unique_ptr<QKeyEvent> KeypadTestKey(int key, int count)
{
    // The tap number travels as the event's count, with no text and no autorepeat, so the key code
    // and count carry everything.
    return std::make_unique<QKeyEvent>(
        QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, ushort(count));
}

// The program runs in "<sysroot>/app", so its common data directory
// "../common/data" is "<sysroot>/common/data"; the profile's data directory
// is "<sysroot>/data".
class KeypadInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept so TearDown can restore it, since the relative common data path depends on the
        // current directory.
        m_oldDirectory = QDir::currentPath();
        m_common = k4test::Sysroot() + "/common/data";
        QDir().mkpath(m_common);
        QDir().mkpath(k4test::Sysroot() + "/app");
        QDir().mkpath(k4test::Sysroot() + "/data");
        ASSERT_TRUE(QDir::setCurrent(k4test::Sysroot() + "/app"));
        // Points the application profile at the sysroot's data directory, where UseLanguage writes
        // settings.ini.
        qputenv("DBDIR", (k4test::Sysroot() + "/data").toLocal8Bit());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldDirectory);
        // Destroying the profile singleton makes the next test read its settings again instead of
        // keeping this test's language.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    void WriteKeymap(const QString& language, const QByteArray& text)
    {
        ASSERT_TRUE(k4test::WriteFile(m_common + "/" + language + "/keymap.ini", text));
    }
    void UseLanguage(const QString& language)
    {
        // The profile is dropped before settings.ini is rewritten, so a new instance can pick up
        // the new SYS_USELANGUAGE.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        ASSERT_TRUE(k4test::WriteFile(
            k4test::Sysroot() + "/data/settings.ini", "SYS_USELANGUAGE=" + language.toUtf8() + "\n"));
    }

    // One release to feed: the key and tap number, whether GetString should succeed, and, only
    // when it should, the text and whether the previous character must be deleted first.
    struct Step {
        int key;
        int count;
        bool ok;
        QString text;
        bool backspace;
    };
    // Feeds the steps to the map and checks each answer.
    static void Expect(CJXNumericalKeyboardMap& map, const QList<Step>& steps)
    {
        for (const Step& s : steps) {
            // A fresh string on each step, so a failing call cannot leave the previous step's text
            // behind.
            QString text;
            const auto event = KeypadTestKey(s.key, s.count);
            EXPECT_EQ(map.GetString(event.get(), text), s.ok) << std::hex << s.key << " " << s.count;
            if (s.ok) {
                EXPECT_EQ(text, s.text) << std::hex << s.key << " " << s.count;
                EXPECT_EQ(map.IsBackspaceNeeded(), s.backspace) << std::hex << s.key << " " << s.count;
            }
        }
    }

    QString m_oldDirectory;
    QString m_common;
};

// A layout of the fixture file with the cases of the file format.
const QByteArray KEYPAD_TEST_FORMATS = R"([Global]
KeyboardLayouts=3
[KeyboardLayout.1]
Name=formats
K1.1=()
K1.1.special=CURSOR_BACK
K2.1=SPACE
K2.2=space
K3.1=x
K3.3=y
K4.1.unicode=0x41
K4.2.unicode=0101
K4.3.unicode=41
K4.4.unicode=e4
K5.100.special=SWITCH_TO_CAPITAL
K6.100=L
K7.1.special=SWITCH_TO_DIGITS
K8.1=a
K8.2.special=SWITCH_TO_SMALL
K8.1.special=CURSOR_FORWARD
K9.100=held
K9.1=9
K11.1.unicode=0x2C
[KeyboardLayout.2]
Name=capital_letters
K2.1=A
[KeyboardLayout.3]
Name=digits
K2.1=2
)";

} // namespace

TEST_F(KeypadInputTest, BuiltInLayoutWithoutAnyKeymap)
{
    CJXNumericalKeyboardMap map;
    EXPECT_EQ(map.GetLayout(), "default.default");
    // LoadMap fails because no keymap.ini exists under the sysroot, and the built-in layout stays
    // current.
    EXPECT_FALSE(map.LoadMap());
    // On a list longer than one entry, tap n gives entry (n - 1) modulo its length and asks for a
    // backspace from tap 2 on. Key 2's 2ABC gives 2 again on tap 5, and key 7 gives S on tap 5 and
    // wraps back to 7 on tap 6.
    Expect(map,
        {
            { KEYPAD_TEST_KEY_2, 1, true, "2", false },
            { KEYPAD_TEST_KEY_2, 2, true, "A", true },
            { KEYPAD_TEST_KEY_2, 3, true, "B", true },
            { KEYPAD_TEST_KEY_2, 4, true, "C", true },
            { KEYPAD_TEST_KEY_2, 5, true, "2", true },
            // The same tap delivered again is dropped.
            { KEYPAD_TEST_KEY_2, 5, false, "", false },
            { KEYPAD_TEST_KEY_7, 1, true, "7", false },
            { KEYPAD_TEST_KEY_7, 5, true, "S", true },
            { KEYPAD_TEST_KEY_7, 6, true, "7", true },
            { KEYPAD_TEST_KEY_DOT, 1, true, ".", false },
            { KEYPAD_TEST_KEY_DOT, 2, true, "/", true },
            { KEYPAD_TEST_KEY_DOT, 3, true, "*", true },
            { KEYPAD_TEST_KEY_MINUS, 1, true, "+", false },
            { KEYPAD_TEST_KEY_0, 2, true, " ", true },
            { KEYPAD_TEST_KEY_1, 2, true, QString(QChar(0x03C0)), true },
            // A long press of key 1 has nothing to give.
            { KEYPAD_TEST_LONG_1, 1, false, "", false },
            // A posting without a tap number starts a new cycle.
            { KEYPAD_TEST_KEY_3, 0, true, "3", false },
            { 0x3008, 1, false, "", false },
        });
    // GetKeyMapping returns a key's whole list; for the long press of key 5 that list is 5JKL.
    QString mapping = "untouched";
    EXPECT_TRUE(map.GetKeyMapping(KeypadTestKey(KEYPAD_TEST_LONG_5, 1).get(), mapping));
    EXPECT_EQ(mapping, "5JKL");
    // A key outside the keypad fails and leaves the output string as it was.
    EXPECT_FALSE(map.GetKeyMapping(KeypadTestKey(0x3008, 1).get(), mapping));
    EXPECT_EQ(mapping, "5JKL");
}

TEST_F(KeypadInputTest, KeyHeldThroughLongPressPostingsActsTwice)
{
    WriteKeymap("english", KEYPAD_TEST_FORMATS);
    CJXNumericalKeyboardMap map;
    map.SetLayout("formats");
    ASSERT_EQ(map.GetLayout(), "formats");
    const int held = 0x3023; // long press of key 9
    // The first two postings, counts 1 and 2, each insert the K9.100 entry with no backspace; a
    // repeated count is then dropped, as with taps.
    Expect(map,
        {
            { held, 1, true, "held", false },
            { held, 2, true, "held", false },
            { held, 2, false, "", false },
            { held, 2, false, "", false },
            // A short press of the key taps its own list.
            { 0x3017, 1, true, "9", false },
        });
}

TEST_F(KeypadInputTest, FileEntries)
{
    WriteKeymap("english", KEYPAD_TEST_FORMATS);
    CJXNumericalKeyboardMap map;
    // Writing the file does not change the starting layout; formats becomes current only when it
    // is asked for.
    EXPECT_EQ(map.GetLayout(), "default.default");
    map.SetLayout("formats");
    ASSERT_EQ(map.GetLayout(), "formats");
    // SPACE in capitals types a space, while lower-case space is typed as written. Key 4's unicode
    // values read like C integer literals: 0x41 and the octal 0101 both give A, 41 is decimal and
    // gives ), and e4 gives U+0000.
    Expect(map,
        {
            { KEYPAD_TEST_KEY_2, 1, true, " ", false },
            { KEYPAD_TEST_KEY_2, 2, true, "space", true },
            // K3.2 is missing: K3.3 is never read, so every tap gives x.
            { KEYPAD_TEST_KEY_3, 1, true, "x", false },
            { KEYPAD_TEST_KEY_3, 2, true, "x", false },
            { KEYPAD_TEST_KEY_3, 3, true, "x", false },
            { 0x3012, 1, true, "A", false },
            { 0x3012, 2, true, "A", true },
            { 0x3012, 3, true, ")", true },
            { 0x3012, 4, true, QString(QChar(ushort(0))), true },
            // Only a long-press slot: a tap gives nothing, a hold the slot.
            { 0x3014, 1, false, "", false },
            { 0x3020, 1, true, "L", false },
            // A special without text ends the list: key 7 has no taps.
            { KEYPAD_TEST_KEY_7, 1, false, "", false },
            // An unknown special word is a plain entry.
            { 0x3016, 1, true, "a", false },
            // A quoted comma would read as a list; by its code it is one.
            { KEYPAD_TEST_KEY_0, 1, true, ",", false },
        });
    QString text;
    EXPECT_TRUE(map.GetString(KeypadTestKey(KEYPAD_TEST_KEY_1, 1).get(), text));
    EXPECT_EQ(text, "()");
    // CURSOR_BACK still inserts the entry's text and then asks for the cursor to step back; the
    // line edit test below sees this as the cursor left between the brackets.
    EXPECT_TRUE(map.IsCursorBackNeeded());

    // A switch entry without text switches and inserts nothing.
    EXPECT_FALSE(map.GetString(KeypadTestKey(KEYPAD_TEST_LONG_5, 1).get(), text));
    EXPECT_EQ(map.GetLayout(), "capital_letters");
    // The special without text at key 8's second position ended its list:
    // one tap, which never asks for a backspace.
    map.SetLayout("formats");
    EXPECT_TRUE(map.GetString(KeypadTestKey(0x3016, 2).get(), text));
    EXPECT_EQ(text, "a");
    EXPECT_FALSE(map.IsBackspaceNeeded());

    // A name that no file defines leaves the layout as it is.
    map.SetLayout("nowhere");
    EXPECT_EQ(map.GetLayout(), "formats");
}

TEST_F(KeypadInputTest, LanguageFileBeforeTheEnglishOne)
{
    // Both files define a layout named mine, so only the K2.1 entry shows which file was read.
    WriteKeymap("english", "[Global]\nKeyboardLayouts=1\n[KeyboardLayout.1]\nName=mine\nK2.1=e\n");
    WriteKeymap("deutsch", "[Global]\nKeyboardLayouts=1\n[KeyboardLayout.1]\nName=mine\nK2.1=d\n");
    struct Case {
        QString language;
        QString text;
    } cases[] = { { "Deutsch", "d" }, { "Francais", "e" }, { "English", "e" } };
    for (const Case& c : cases) {
        UseLanguage(c.language);
        CJXNumericalKeyboardMap map;
        map.SetLayout("mine");
        QString text;
        EXPECT_TRUE(map.GetString(KeypadTestKey(KEYPAD_TEST_KEY_2, 1).get(), text));
        EXPECT_EQ(text, c.text) << c.language.toStdString();
    }
}

TEST_F(KeypadInputTest, ElevenLayoutsPushOutTheOldest)
{
    // Eleven layouts plus the built-in one overflow the cache, and the oldest, default.default and
    // then layout1, are pushed out.
    QByteArray file = "[Global]\nKeyboardLayouts=11\n";
    for (int i = 1; i <= 11; ++i)
        file += QString("[KeyboardLayout.%1]\nName=layout%1\nK2.1=%1\n").arg(i).toLatin1();
    WriteKeymap("english", file);
    CJXNumericalKeyboardMap map;
    EXPECT_FALSE(map.CachedLayouts().contains("default.default"));
    EXPECT_FALSE(map.CachedLayouts().contains("layout1"));
    EXPECT_EQ(map.CachedLayouts().size(), CJXNumericalKeyboardMap::CACHE_SIZE);
    // Pushed out, the current layout still types.
    EXPECT_EQ(map.GetLayout(), "default.default");
    // The built-in entries still type, so the current layout does not depend on staying cached.
    Expect(map, { { KEYPAD_TEST_KEY_2, 1, true, "2", false }, { KEYPAD_TEST_KEY_2, 2, true, "A", true } });

    // Reading the file again pushes the first layout out again.
    map.SetLayout("layout1");
    // layout1 is not cached, so the file is read again; reading all eleven pushes layout1 out
    // before it can be chosen, and the layout stays default.default.
    EXPECT_EQ(map.GetLayout(), "default.default");
    for (int i = 2; i <= 11; ++i) {
        map.SetLayout(QString("layout%1").arg(i));
        EXPECT_EQ(map.GetLayout(), QString("layout%1").arg(i));
    }
    // layout11's only entry is the text 11, which tap 1 gives whole.
    Expect(map, { { KEYPAD_TEST_KEY_2, 1, true, "11", false } });
}

TEST_F(KeypadInputTest, BadFilesLoadAndLeaveTheBuiltInLayout)
{
    const QByteArray files[] = {
        "garbage\n\x01\x02\xff[[[\n=\n[Global\nKeyboardLayouts\n",
        "[Global]\nKeyboardLayouts=-5\n[KeyboardLayout.1]\nName=bad\nK2.1=q\n",
        // Read up to the bound, not two thousand million times.
        "[Global]\nKeyboardLayouts=2000000000\n[KeyboardLayout.1]\nName=bad\nK2.1=q\n",
        "[Global]\nKeyboardLayouts=two\n[KeyboardLayout.1]\nName=bad\nK2.1=q\n",
        "[Global]\nKeyboardLayouts=1\n[KeyboardLayout.1]\nName=bad\nK2.1.unicode=zz\nK2.2.unicode=0x\n"
        "K2.4=gap\nK13.1=out\nK0.1=none\n",
        "",
        // A polygon of 2^31 - 1 points, which Qt's stream would allocate.
        "[Global]\nKeyboardLayouts=@Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)\n[KeyboardLayout.1]\nName=bad\nK2.1=q\n",
    };
    // Every file must load without changing the starting layout and without letting the cache grow
    // past CACHE_SIZE.
    for (const QByteArray& file : files) {
        WriteKeymap("english", file);
        CJXNumericalKeyboardMap map;
        EXPECT_LE(map.CachedLayouts().size(), CJXNumericalKeyboardMap::CACHE_SIZE);
        EXPECT_EQ(map.GetLayout(), "default.default") << file.constData();
        Expect(map, { { KEYPAD_TEST_KEY_2, 1, true, "2", false }, { KEYPAD_TEST_KEY_2, 2, true, "A", true } });
        // Asking for bad succeeds only if the file defined it; otherwise the layout stays
        // default.default and the checks below are skipped.
        map.SetLayout("bad");
        QString text;
        if (map.GetLayout() == "bad") {
            // Only the file with a valid count and broken values gets here.
            EXPECT_TRUE(map.GetString(KeypadTestKey(KEYPAD_TEST_KEY_2, 1).get(), text));
            EXPECT_EQ(text, QString(QChar(ushort(0))));
            EXPECT_TRUE(map.GetString(KeypadTestKey(KEYPAD_TEST_KEY_2, 2).get(), text));
            EXPECT_EQ(text, QString(QChar(ushort(0))));
            EXPECT_TRUE(map.GetString(KeypadTestKey(KEYPAD_TEST_KEY_2, 3).get(), text));
            EXPECT_EQ(text, QString(QChar(ushort(0)))) << "positions stop at the gap";
        }
    }
}

TEST_F(KeypadInputTest, LayoutWithoutANameHasTheEmptyName)
{
    // Layout 1 has no Name line.
    WriteKeymap("english", "[Global]\nKeyboardLayouts=1\n[KeyboardLayout.1]\nK2.1=q\n");
    CJXNumericalKeyboardMap map;
    // Asked for by a null name too, the current name is the empty text.
    map.SetLayout(QString());
    EXPECT_FALSE(map.GetLayout().isNull());
    EXPECT_TRUE(map.GetLayout().isEmpty());
    Expect(map, { { KEYPAD_TEST_KEY_2, 1, true, "q", false } });
}

TEST_F(KeypadInputTest, LayoutsBeyondTheBoundAreNotRead)
{
    // The count says 70 but only sections 60 to 70 exist, and layouts numbered past
    // MAXIMUM_FILE_LAYOUTS are not read, so layout65 cannot be chosen.
    QByteArray file = "[Global]\nKeyboardLayouts=70\n";
    for (int i = 60; i <= 70; ++i)
        file += QString("[KeyboardLayout.%1]\nName=layout%1\nK2.1=%1\n").arg(i).toLatin1();
    WriteKeymap("english", file);
    CJXNumericalKeyboardMap map;
    map.SetLayout("layout65");
    EXPECT_EQ(map.GetLayout(), "default.default");
    // layout64 being found shows that MAXIMUM_FILE_LAYOUTS is 64 and that the last layout within
    // the bound is read.
    map.SetLayout(QString("layout%1").arg(CJXNumericalKeyboardMap::MAXIMUM_FILE_LAYOUTS));
    EXPECT_EQ(map.GetLayout(), "layout64");
}

TEST_F(KeypadInputTest, ShippedLayouts)
{
    const QString data = k4test::UseGeneratedData();
    // The shipped keymap lies beside the real images directory: the target of the data/images
    // symlink gives its parent, then english/keymap.ini.
    const QString shipped = QFileInfo(QFileInfo(data + "/images").symLinkTarget()).absolutePath()
        + "/english/keymap.ini";
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
    WriteKeymap("english", k4test::ReadFile(shipped));
    CJXNumericalKeyboardMap map;
    for (const char* name : { "capital_letters", "small_letters", "only_letters", "digits", "digits_short",
             "digits_calc", "digits_hex" }) {
        // Starting each round from default.default means a name that fails to load shows up as
        // default.default, not as the previous name.
        map.SetLayout("default.default");
        map.SetLayout(name);
        EXPECT_EQ(map.GetLayout(), name);
        QString mapping;
        EXPECT_TRUE(map.GetKeyMapping(KeypadTestKey(KEYPAD_TEST_KEY_2, 1).get(), mapping));
        // Key 2's list differs by layout: letters first in the letter layouts, the digit first in
        // digits_hex, and the digit alone in the other digit layouts.
        const QString expected = QString(name) == "capital_letters" ? "ABC2"
            : QString(name) == "small_letters"                       ? "abc2"
            : QString(name) == "only_letters"                        ? "ABC"
            : QString(name) == "digits_hex"                          ? "2ABC"
                                                                     : "2";
        EXPECT_EQ(mapping, expected) << name;
    }
    // digits_calc gives the dot key the same three operators as the built-in layout, but its minus
    // key types -, where the built-in layout types +.
    map.SetLayout("digits_calc");
    Expect(map,
        { { KEYPAD_TEST_KEY_DOT, 1, true, ".", false }, { KEYPAD_TEST_KEY_DOT, 2, true, "/", true },
            { KEYPAD_TEST_KEY_DOT, 3, true, "*", true }, { KEYPAD_TEST_KEY_MINUS, 1, true, "-", false } });
    // A long press of key 1 goes round the letter cases and the digits.
    map.SetLayout("capital_letters");
    // Each long press switches the layout and inserts nothing, so GetString fails while the layout
    // moves on.
    for (const char* next : { "small_letters", "digits", "capital_letters" }) {
        QString text;
        EXPECT_FALSE(map.GetString(KeypadTestKey(KEYPAD_TEST_LONG_1, 1).get(), text));
        EXPECT_EQ(map.GetLayout(), next);
    }
    // Back on capital_letters, tap 1 of key 0 gives a space.
    Expect(map, { { KEYPAD_TEST_KEY_0, 1, true, " ", false } });
}

namespace {

// A line edit on a shown screen that records the keys reaching it.
class KeypadLineEditTest : public KeypadInputTest {
protected:
    void SetUp() override
    {
        KeypadInputTest::SetUp();
        // Shown before any edit is created; TearDown hides it before the directory and profile are
        // reset.
        screen.show();
    }
    void TearDown() override
    {
        screen.hide();
        KeypadInputTest::TearDown();
    }
    static void Release(QWidget* target, int key, int count)
    {
        const auto event = KeypadTestKey(key, count);
        // sendEvent delivers at once, so each key is handled before the next line runs.
        QCoreApplication::sendEvent(target, event.get());
    }

    // HardKey and NumericKey keys that the edit leaves unhandled are recorded here.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey | KeyRecordingScreen::NumericKey };
};

} // namespace

TEST_F(KeypadLineEditTest, TapsReplaceTheirPreviousCharacter)
{
    CJXLineEdit edit(&screen);
    edit.show();
    EXPECT_EQ(edit.height(), CJXLineEdit::LINE_EDIT_HEIGHT);
    QSignalSpy hints(&edit, &CJXLineEdit::signalEditorHint);
    edit.setText("x");
    // Tap 1 inserts 2 after x, tap 2 deletes it and inserts A, and tap 3 replaces A with B, giving
    // xB.
    for (int count = 1; count <= 3; ++count)
        Release(&edit, KEYPAD_TEST_KEY_2, count);
    EXPECT_EQ(edit.text(), "xB");
    // Each tap emits signalEditorHint with key 2's whole list.
    ASSERT_EQ(hints.count(), 3);
    for (const QList<QVariant>& hint : hints)
        EXPECT_EQ(hint.at(0).toString(), "2ABC");
    // CLR deletes left of the cursor.
    Release(&edit, 0x3000, 1);
    Release(&edit, 0x300E, 1);
    EXPECT_EQ(edit.text(), "B");
    EXPECT_EQ(edit.cursorPosition(), 0);
    // 0x3001 moves the cursor right again, past the B.
    Release(&edit, 0x3001, 1);
    EXPECT_EQ(edit.cursorPosition(), 1);
    // The edit handled every key, so none reached the screen.
    EXPECT_TRUE(screen.keys.isEmpty());
}

TEST_F(KeypadLineEditTest, LongLeftSelectsAndTheNextTapReplaces)
{
    CJXLineEdit edit(&screen);
    edit.show();
    edit.setText("abcdef");
    edit.setCursorPosition(3);
    // With the cursor at 3, 0x3004 selects everything to its left.
    Release(&edit, 0x3004, 1);
    EXPECT_EQ(edit.selectedText(), "abc");
    // A tap while text is selected replaces the selection instead of inserting.
    Release(&edit, KEYPAD_TEST_KEY_7, 1);
    EXPECT_EQ(edit.text(), "7def");
    // The cursor now sits after the 7, and 0x3005 selects from there to the end.
    Release(&edit, 0x3005, 1);
    EXPECT_EQ(edit.selectedText(), "def");
}

TEST_F(KeypadLineEditTest, CursorBackAndSwitchEntries)
{
    WriteKeymap("english", KEYPAD_TEST_FORMATS);
    CJXLineEdit edit(&screen);
    edit.show();
    edit.SetLayout("formats");
    ASSERT_EQ(edit.GetLayout(), "formats");
    QSignalSpy changes(&edit, &CJXLineEdit::signalLayoutChanged);
    // The CURSOR_BACK entry leaves the cursor at 1, between the brackets, and switches no layout.
    Release(&edit, KEYPAD_TEST_KEY_1, 1);
    EXPECT_EQ(edit.text(), "()");
    EXPECT_EQ(edit.cursorPosition(), 1);
    EXPECT_EQ(changes.count(), 0);

    // The switch entry changes the layout, emitting signalLayoutChanged once, and leaves the text
    // alone.
    Release(&edit, KEYPAD_TEST_LONG_5, 1);
    EXPECT_EQ(edit.text(), "()");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit.GetLayout(), "capital_letters");
    // Nothing inserted: the key is left to the widgets behind.
    const auto event = KeypadTestKey(KEYPAD_TEST_LONG_5, 1);
    // Back on formats, the same long press reaches the switch entry again instead of
    // capital_letters' map.
    edit.SetLayout("formats");
    QCoreApplication::sendEvent(&edit, event.get());
    EXPECT_FALSE(event->isAccepted());
}

TEST_F(KeypadLineEditTest, UnusedAndHiddenKeys)
{
    CJXLineEdit edit(&screen);
    edit.show();
    // Long key 1 types nothing in the built-in layout; Enter is no edit key.
    Release(&edit, KEYPAD_TEST_LONG_1, 1);
    Release(&edit, 0x3008, 1);
    // Both keys reach the screen in the order they were sent.
    EXPECT_EQ(screen.keys, QList<int>({ KEYPAD_TEST_LONG_1, 0x3008 }));
    EXPECT_TRUE(edit.text().isEmpty());

    edit.hide();
    screen.keys.clear();
    // A hidden edit neither types nor passes keys on, so the screen records nothing.
    Release(&edit, KEYPAD_TEST_KEY_2, 1);
    Release(&edit, 0x3008, 1);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(screen.keys.isEmpty());
}

TEST_F(KeypadLineEditTest, OneMapSharedByAllLineEdits)
{
    WriteKeymap("english", KEYPAD_TEST_FORMATS);
    {
        CJXLineEdit first(&screen);
        {
            CJXLineEdit second(&screen);
            // Every live edit is counted and all of them share one map, so a layout set through
            // one edit is seen by the other.
            EXPECT_EQ(CJXLineEdit::GetInstanceCount(), 2);
            second.SetLayout("digits");
            EXPECT_EQ(first.GetLayout(), "digits");
        }
        // The map outlives the second edit while the first one still exists.
        EXPECT_EQ(first.GetLayout(), "digits");
        ASSERT_NE(CJXLineEdit::GetKeyboardMap(), nullptr);
    }
    // Once the last edit is gone the shared map is deleted, and a new edit gets a new map on the
    // built-in layout, not the digits layout chosen before.
    EXPECT_EQ(CJXLineEdit::GetInstanceCount(), 0);
    EXPECT_EQ(CJXLineEdit::GetKeyboardMap(), nullptr);
    CJXLineEdit fresh(&screen);
    EXPECT_EQ(fresh.GetLayout(), "default.default");
}
