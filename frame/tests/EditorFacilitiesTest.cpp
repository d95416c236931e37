/*
 * Exercises the editor facilities: the keyboard widget loaded from INI text (grid, characters,
 * layout keys, highlight moves, refused files), the syllable selector fed by a phonetic
 * dictionary, and the editor popup that combines them with number parsing, its option menu, the
 * calculator, the hint, the title and the layout badge. SetUp builds a language folder, English
 * texts and a shown 320 x 240 screen, and TearDown destroys the singletons again. Most checks run
 * inside a modal run: k4test::WhenRunning calls a lambda once the popup runs, and the lambda acts
 * and then posts the key that ends the run.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXCalculatorPopup.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/editors/CJXEditorPopupMenu.h"
#include "frame/editors/CJXKeyboardWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/editors/CJXSyllabeSelector.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QWidget>

#include <memory>

namespace {

// Two lines of two keys and two layouts. Layout 1 gives two characters by hex code point plus a
// NEXTLAYOUT key on the second line; layout 2 is phonetic with 'a' and 'b', so pressing NEXTLAYOUT
// enables the syllable selector. Key names are K<line>.<column> counted from 1, while GetKey
// counts from 0.
const QByteArray FACILITIES_KEYBOARD
    = "[Global]\nKeyboardLines=2\nKeyboardLayouts=2\nCurrentLayout=1\n"
      "[KeyboardLine.0]\nKeysNumber=2\n[KeyboardLine.1]\nKeysNumber=2\n"
      "[KeyboardLayout.1]\nK1.1.unicodehex=0x1112\nK1.2.unicodehex=0x1161\n"
      "K2.1.special=NEXTLAYOUT\n"
      "[KeyboardLayout.2]\nPhonetic=1\nK1.1=a\nK1.2=b\nK2.1.special=NEXTLAYOUT\n";
// Each line pairs a phonetic spelling with one symbol; the checks rely on "a" leading to A and Q
// and on "ab" leading to Q only.
const QByteArray FACILITIES_DICTIONARY = "a A\na Q\nab Q\nb B\na \xee\x80\x80\n";

class EditorFacilitiesTest : public SkinFixture {
protected:
    // The language folder makes Sysroot()/app the current directory, so the editors find their
    // files under ../common/data. The texts give the calculator menu item and the button names.
    // The status message pushed here is what the tests later expect to see restored.
    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        k4test::UseEnglishTexts(
            { { 3378, "Calculator" }, { 1649, "OK" }, { 1651, "Clear" }, { 1653, "Cancel" } });
        screen.resize(320, 240);
        screen.show();
        CJXStatusBarWidget::ShowMessage("screen hint");
    }
    // Runs in the reverse order of SetUp: the singletons go first, then the folder restores the
    // working directory, then the skin fixture ends.
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }
    // The counter gives each call a new name (kb1.ini, kb2.ini, ...), so a second load in the same
    // test never rereads an older file. A failed write is reported, but the path is still
    // returned.
    QString WriteKeyboard(const QByteArray& text)
    {
        const QString path = k4test::Sysroot() + QString("/kb%1.ini").arg(++m_files);
        EXPECT_TRUE(k4test::WriteFile(path, text));
        return path;
    }
    // Sends a key release whose count argument is `count`. The selector reacts to releases, and a
    // count of 2 on the same key acts as a second tap on it.
    static void Release(QWidget* target, int key, int count)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, ushort(count));
        QCoreApplication::sendEvent(target, &event);
    }
    // Runs EditText on "start" and calls `act` inside the run, which then
    // ends with Enter.
    QString RunText(CJXEditorPopup& popup, const std::function<void()>& act)
    {
        // The lambda runs only after the modal run has started, and Enter is posted after `act`,
        // so EditText accepts and writes the line's final text into `text`.
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&popup, act] {
            act();
            k4test::PostKeys(&popup, { 0x3008 });
        });
        QString text = "start";
        EXPECT_TRUE(popup.EditText(text, "typing"));
        return text;
    }

    // Stands behind every popup and records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;
    int m_files = 0;
};

} // namespace

TEST_F(EditorFacilitiesTest, KeyboardFileGivesTheGridAndTheCharacters)
{
    CJXKeyboardWidget keyboard(&screen);
    ASSERT_TRUE(keyboard.LoadFromFile(WriteKeyboard(
        "[Global]\nKeyboardLines=2\nKeyboardLayouts=1\nCurrentLayout=1\n[KeyboardLine.0]\nKeysNumber=3\n"
        "[KeyboardLine.1]\nKeysNumber=5\n[KeyboardLine.2]\nKeysNumber=30\n[KeyboardLayout.1]\n"
        "K1.1=x\nK1.1.unicode=66\nK1.2.unicodehex=0x41\nK1.3.unicodehex=101\nK1.4.unicodehex=0101\n"
        "K1.5.unicode=65601\nK2.1.special=SPACE\nK2.1.label=\xe2\x90\xa3\nK2.2.special=UNKNOWN\nK2.2=z\n")));
    EXPECT_EQ(keyboard.GetLines(), 2);
    EXPECT_EQ(keyboard.GetColumns(), 5);
    // The widget's size follows its 2 x 5 grid.
    EXPECT_EQ(keyboard.size(), QSize(100, 42));
    struct Case {
        int line, column;
        QChar character;
    } cases[] = { { 0, 0, 'x' }, { 0, 1, 'A' }, { 0, 2, QChar(101) }, { 0, 3, 'A' },
        { 0, 4, QChar(65601 % 65536) }, { 1, 1, 'z' }, { 1, 4, QChar(ushort(0)) } };
    for (const Case& c : cases) {
        const CJXKeyboardWidgetKey* key = keyboard.GetKey(c.line, c.column);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetCharacter(), c.character) << c.line << "," << c.column;
        EXPECT_TRUE(key->GetLabel().isNull());
    }
    // SPACE types a blank. Its .label entry is the only label set; every other key's label stays
    // null.
    const CJXKeyboardWidgetKey* space = keyboard.GetKey(1, 0);
    EXPECT_EQ(space->GetCharacter(), QChar(' '));
    EXPECT_EQ(space->GetLabel(), QString(QChar(0x2423)));
    // Lines beyond the declared count, columns past the widest line and negative indexes all give
    // nullptr.
    EXPECT_EQ(keyboard.GetKey(2, 0), nullptr);
    EXPECT_EQ(keyboard.GetKey(0, 5), nullptr);
    EXPECT_EQ(keyboard.GetKey(-1, 0), nullptr);
}

TEST_F(EditorFacilitiesTest, LayoutKeysAndTheHighlight)
{
    // Each of the three layouts holds PREV, NEXT, FIRST and LAST at columns 0 to 3 and 'c' at
    // column 4. "Phonetic=true" lands in the section of layout 3 only.
    QByteArray text
        = "[Global]\nKeyboardLines=2\nKeyboardLayouts=3\nCurrentLayout=1\n[KeyboardLine.0]\nKeysNumber=5\n"
          "[KeyboardLine.1]\nKeysNumber=1\n";
    for (int n = 1; n <= 3; ++n) {
        text += "[KeyboardLayout." + QByteArray::number(n)
            + "]\nK1.1.special=PREVLAYOUT\nK1.2.special=NEXTLAYOUT\n"
              "K1.3.special=FIRSTLAYOUT\nK1.4.special=LASTLAYOUT\nK1.5=c\n";
        if (n == 3)
            text += "Phonetic=true\n";
    }
    CJXKeyboardWidget keyboard(&screen);
    ASSERT_TRUE(keyboard.LoadFromFile(WriteKeyboard(text)));
    QSignalSpy changed(&keyboard, &CJXKeyboardWidget::signalLayoutChanged);
    QSignalSpy typed(&keyboard, &CJXKeyboardWidget::signalKeyPressed);
    QSignalSpy phonetic(&keyboard, &CJXKeyboardWidget::signalPhoneticPressed);
    // Starts from the first row, steps right until the wanted column is highlighted, then presses
    // that key with Enter.
    auto press = [&keyboard](int column) {
        keyboard.SelectFirstRow();
        while (keyboard.GetColumn() != column)
            keyboard.OnJoystick(0x3001);
        EXPECT_TRUE(keyboard.OnHardKey(0x3008));
    };
    // CurrentLayout=1 in the file is index 0 here: the file counts layouts from 1, the widget from
    // 0.
    EXPECT_EQ(keyboard.GetCurrentLayout(), 0);
    press(0); // previous of the first: the last
    EXPECT_EQ(keyboard.GetCurrentLayout(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(keyboard.IsCurrentLayoutPhonetic());
    // On a phonetic layout a character key raises signalPhoneticPressed instead of
    // signalKeyPressed.
    press(4);
    EXPECT_EQ(phonetic.count(), 1);
    EXPECT_EQ(typed.count(), 0);
    press(1); // next of the last: the first
    EXPECT_EQ(keyboard.GetCurrentLayout(), 0);
    press(4);
    EXPECT_EQ(typed.count(), 1);
    EXPECT_EQ(phonetic.count(), 1);
    // NEXT goes to index 1 and FIRST goes back to 0; then NEXT goes to 1 again, so the LAST check
    // starts from layout 1.
    press(1);
    press(2);
    EXPECT_EQ(keyboard.GetCurrentLayout(), 0);
    press(1);
    changed.clear();
    press(3); // LASTLAYOUT does nothing
    EXPECT_EQ(keyboard.GetCurrentLayout(), 1);
    EXPECT_EQ(changed.count(), 0);

    // The highlight wraps sideways and leaves at the top and the bottom.
    keyboard.SelectFirstRow();
    while (keyboard.GetColumn() != 0)
        keyboard.OnJoystick(0x3001);
    // 0x3000 on column 0 wraps to the last column, 4, and 0x3001 on column 4 wraps back to 0. Both
    // keys are consumed.
    EXPECT_TRUE(keyboard.OnJoystick(0x3000));
    EXPECT_EQ(keyboard.GetColumn(), 4);
    EXPECT_TRUE(keyboard.OnJoystick(0x3001));
    EXPECT_EQ(keyboard.GetColumn(), 0);
    // At the first row the upward key is not consumed and the row becomes -1 (nothing
    // highlighted), so the key can go on to the popup. 0x3003 does the same at the last row.
    EXPECT_FALSE(keyboard.OnJoystick(0x3002));
    EXPECT_EQ(keyboard.GetRow(), -1);
    keyboard.SelectLastRow();
    EXPECT_EQ(keyboard.GetRow(), 1);
    EXPECT_FALSE(keyboard.OnJoystick(0x3003));
    EXPECT_EQ(keyboard.GetRow(), -1);
    // The keyboard handles neither numeric keys nor CLR; both are left to the popup.
    EXPECT_FALSE(keyboard.OnNumericKey(0x300F));
    EXPECT_FALSE(keyboard.OnHardKey(0x300E));
}

TEST_F(EditorFacilitiesTest, BadKeyboardFilesAreRefusedOrLoadEmpty)
{
    // One line of two keys. Every case loads this file first, so a refused load can be told from
    // an empty one: a refused file keeps 1 x 2.
    const QByteArray good
        = "[Global]\nKeyboardLines=1\nKeyboardLayouts=1\nCurrentLayout=1\n[KeyboardLine.0]\n"
          "KeysNumber=2\n[KeyboardLayout.1]\nK1.1=g\n";
    struct Case {
        const char* name;
        QByteArray text;
        bool loads;
        int lines, columns;
    } cases[] = {
        { "garbage", QByteArray("\x00\xff[[[=\n\x01", 8), true, 0, 0 },
        { "negative lines", "[Global]\nKeyboardLines=-2\nKeyboardLayouts=1\n", false, 1, 2 },
        { "negative layouts", "[Global]\nKeyboardLines=1\nKeyboardLayouts=-1\n", false, 1, 2 },
        { "huge lines", "[Global]\nKeyboardLines=2000000000\nKeyboardLayouts=1\n", false, 1, 2 },
        { "huge layouts", "[Global]\nKeyboardLines=1\nKeyboardLayouts=2000000000\n", false, 1, 2 },
        { "huge columns", "[Global]\nKeyboardLines=1\n[KeyboardLine.0]\nKeysNumber=99999999\n", false, 1, 2 },
        { "negative keys", "[Global]\nKeyboardLines=1\nKeyboardLayouts=1\n[KeyboardLine.0]\nKeysNumber=-4\n",
            true, 1, 0 },
        { "keys outside",
            "[Global]\nKeyboardLines=1\nKeyboardLayouts=1\n[KeyboardLine.0]\nKeysNumber=1\n"
            "[KeyboardLayout.1]\nK5.9=q\nK0.0=q\n",
            true, 1, 1 },
        // A polygon of 2^31 - 1 points, which Qt's stream would allocate.
        { "streamed polygon", good + "K1.2=@Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)\n", true, 1, 2 },
    };
    for (const Case& c : cases) {
        CJXKeyboardWidget keyboard(&screen);
        ASSERT_TRUE(keyboard.LoadFromFile(WriteKeyboard(good)));
        EXPECT_EQ(keyboard.LoadFromFile(WriteKeyboard(c.text)), c.loads) << c.name;
        EXPECT_EQ(keyboard.GetLines(), c.lines) << c.name;
        EXPECT_EQ(keyboard.GetColumns(), c.columns) << c.name;
        // The current layout survives every load; without columns the
        // joystick sideways goes on to the popup.
        EXPECT_EQ(keyboard.GetCurrentLayout(), 0) << c.name;
        // With no columns, sideways moves are not consumed, so they reach the popup.
        if (c.columns == 0) {
            EXPECT_FALSE(keyboard.OnJoystick(0x3000)) << c.name;
            EXPECT_FALSE(keyboard.OnJoystick(0x3001)) << c.name;
        }
        // Pressing and painting run on each resulting state, including grids without keys.
        keyboard.KeyPressed();
        (void)keyboard.grab();
    }
    CJXKeyboardWidget fresh(&screen);
    // A missing file counts as a successful load of an empty keyboard, with no size.
    EXPECT_TRUE(fresh.LoadFromFile(k4test::Sysroot() + "/missing.ini"));
    EXPECT_EQ(fresh.size(), QSize(0, 0));
    CJXKeyboardWidget none(&screen);
    // CurrentLayout=0 lies below the file's 1-based range. The load succeeds, but there is then no
    // current layout: no key at (0,0), and the keyboard is not phonetic.
    EXPECT_TRUE(
        none.LoadFromFile(WriteKeyboard(QByteArray(good).replace("CurrentLayout=1", "CurrentLayout=0"))));
    EXPECT_EQ(none.GetKey(0, 0), nullptr);
    EXPECT_FALSE(none.IsCurrentLayoutPhonetic());
}

TEST_F(EditorFacilitiesTest, SyllableListsItsSymbolsAndBlocksWhatMatchesNothing)
{
    // Replaces the folder's keymap with a single "small_letters" layout. Key 0x3010 (K2) taps a
    // then b, and 0x3011 (K3) taps d then e. The release count picks which of these is typed.
    ASSERT_TRUE(m_language->Write("keymap.ini",
        "[Global]\nKeyboardLayouts=1\n[KeyboardLayout.1]\nName=small_letters\nK2.1=a\nK2.2=b\nK3.1=d\nK3.2="
        "e\n"));
    ASSERT_TRUE(m_language->Write("phonetic.utf8", FACILITIES_DICTIONARY));
    CJXPhoneticDictionary dictionary(m_language->Path() + "/phonetic.utf8");
    CJXSyllabeSelector selector(&screen);
    selector.show();
    selector.GetPhoneticEdit()->SetLayout("small_letters");
    selector.SetDictionary(&dictionary);
    QLineEdit* symbols = selector.GetSymbolsEdit();

    Release(&selector, 0x3010, 1);
    EXPECT_EQ(selector.GetPhoneticEdit()->text(), "a");
    // The list for "a" shows the spelling itself and then the dictionary symbols in file order,
    // and the selection starts on its first entry.
    EXPECT_EQ(symbols->text(), "aAQ");
    EXPECT_EQ(selector.GetSelectedSymbol(), QChar('a'));
    // Left at the first entry is consumed, but the selection does not wrap.
    EXPECT_TRUE(selector.OnJoystick(0x3000));
    EXPECT_EQ(selector.GetSelectedSymbol(), QChar('a'));
    selector.OnJoystick(0x3001);
    selector.OnJoystick(0x3001);
    selector.OnJoystick(0x3001);
    EXPECT_EQ(selector.GetSelectedSymbol(), QChar('Q'));
    QSignalSpy chosen(&selector, &CJXSyllabeSelector::signalSymbolSelected);
    // Enter sends the selected symbol through signalSymbolSelected.
    EXPECT_TRUE(selector.OnHardKey(0x3008));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QChar>(), QChar('Q'));

    // "ad" matches nothing: a new key is dropped, a second tap still cycles.
    Release(&selector, 0x3011, 1);
    EXPECT_EQ(selector.GetPhoneticEdit()->text(), "ad");
    EXPECT_TRUE(symbols->text().isEmpty());
    // "ad" already matches nothing, so neither the added 'b' nor a first tap on another key is
    // taken.
    selector.slotAddCharacter('b');
    Release(&selector, 0x3010, 1);
    EXPECT_EQ(selector.GetPhoneticEdit()->text(), "ad");
    // A second tap on the key that typed 'd' replaces it with that key's next letter, 'e'. Cycling
    // still works even though the spelling matches nothing.
    Release(&selector, 0x3011, 2);
    EXPECT_EQ(selector.GetPhoneticEdit()->text(), "ae");
    // CLR shortens it; then it may grow again.
    EXPECT_TRUE(selector.OnHardKey(0x300E));
    selector.slotAddCharacter('b');
    EXPECT_EQ(selector.GetPhoneticEdit()->text(), "ab");
    EXPECT_EQ(symbols->text(), "Q");
    selector.Clear();
    EXPECT_TRUE(symbols->text().isEmpty());
    // With the list emptied by Clear, 0x3009 is not consumed; Enter is consumed but selects
    // nothing.
    EXPECT_FALSE(selector.OnHardKey(0x3009));
    EXPECT_TRUE(selector.OnHardKey(0x3008)); // nothing selected: consumed
    EXPECT_EQ(chosen.count(), 1);

    // A long press is not typed into the syllable.
    QKeyEvent held(QEvent::KeyRelease, 0x301C, Qt::NoModifier, QString(), false, 1);
    // An unaccepted release is left to travel on to the parent.
    QCoreApplication::sendEvent(&selector, &held);
    EXPECT_FALSE(held.isAccepted());

    // Empty and broken dictionaries leave the list empty.
    for (const QByteArray& broken : { QByteArray(), QByteArray("\xff\xfe\n\n   \nabc\n", 13) }) {
        ASSERT_TRUE(m_language->Write("other.utf8", broken));
        CJXPhoneticDictionary other(m_language->Path() + "/other.utf8");
        selector.SetDictionary(&other);
        selector.slotAddCharacter('a');
        selector.slotAddCharacter('b');
        EXPECT_EQ(symbols->text(), "");
        EXPECT_EQ(selector.GetPhoneticEdit()->text(), "ab");
        selector.Clear();
        // Empties the file again, so the next loop starts from its own bytes only.
        m_language->Write("other.utf8", QByteArray());
    }
    selector.SetDictionary(nullptr);
}

TEST_F(EditorFacilitiesTest, FacilitiesComeWithTheirFilesAndFullEntriesOnly)
{
    // Without keyboard.ini and phonetic.utf8 the popup shows neither the keyboard nor the
    // selector.
    CJXEditorPopup bare(&screen);
    bool keyboardShown = true;
    RunText(bare, [&] {
        keyboardShown
            = bare.GetKeyboard()->isVisibleTo(&bare) || bare.GetSyllabeSelector()->isVisibleTo(&bare);
    });
    EXPECT_FALSE(keyboardShown);

    ASSERT_TRUE(m_language->Write("keyboard.ini", FACILITIES_KEYBOARD));
    ASSERT_TRUE(m_language->Write("phonetic.utf8", FACILITIES_DICTIONARY));
    // With both files present the keyboard shows, and the selector shows but stays disabled until
    // a phonetic layout is chosen.
    CJXEditorPopup popup(&screen);
    bool selectorShown = false, selectorEnabled = true;
    QString composed;
    int cursor = -1;
    const QString text = RunText(popup, [&] {
        keyboardShown = popup.GetKeyboard()->isVisibleTo(&popup);
        selectorShown = popup.GetSyllabeSelector()->isVisibleTo(&popup);
        selectorEnabled = popup.GetSyllabeSelector()->isEnabled();
        // Text entries start on the capital letters badge.
        EXPECT_EQ(popup.GetLayoutIconId(), CJXEditorPopup::PICTURE_CAPITAL_LETTERS);
        // Up from the text: the keyboard's last line.
        EXPECT_TRUE(popup.OnJoystick(0x3002));
        EXPECT_EQ(popup.focusProxy(), popup.GetKeyboard());
        EXPECT_EQ(popup.GetKeyboard()->GetRow(), 1);
        EXPECT_TRUE(popup.OnJoystick(0x3002)); // selector disabled: the text
        EXPECT_EQ(popup.focusProxy(), popup.GetLineEditor());
        EXPECT_TRUE(popup.OnJoystick(0x3003));
        EXPECT_EQ(popup.focusProxy(), popup.GetKeyboard());
        EXPECT_EQ(popup.GetKeyboard()->GetRow(), 0);
        // ᄒ then ᅡ compose to 하.
        popup.GetLineEditor()->clear();
        popup.GetKeyboard()->KeyPressed();
        popup.GetKeyboard()->OnJoystick(0x3001);
        popup.GetKeyboard()->KeyPressed();
        composed = popup.GetLineEditor()->text();
        cursor = popup.GetLineEditor()->cursorPosition();
        // CLR on the normal keyboard deletes in the text.
        popup.GetLineEditor()->setText("xy");
        // On a non-phonetic layout, CLR goes to the line editor and removes its last character.
        EXPECT_FALSE(popup.IsInPhoneticMode());
        EXPECT_TRUE(popup.OnHardKey(0x300E));
        EXPECT_EQ(popup.GetLineEditor()->text(), "x");
        // The phonetic layout feeds the selector; CLR deletes there.
        popup.GetKeyboard()->SelectLastRow();
        popup.GetKeyboard()->OnJoystick(0x3000);
        popup.GetKeyboard()->KeyPressed();
        EXPECT_TRUE(popup.GetSyllabeSelector()->isEnabled());
        // Pressing 'a' on the phonetic layout types into the selector's spelling, not into the
        // line.
        popup.GetKeyboard()->SelectFirstRow();
        popup.GetKeyboard()->KeyPressed();
        EXPECT_EQ(popup.GetSyllabeSelector()->GetPhoneticEdit()->text(), "a");
        EXPECT_TRUE(popup.IsInPhoneticMode());
        // In phonetic mode CLR shortens the spelling and leaves the line as it is. Long CLR is
        // consumed without emptying the line.
        EXPECT_TRUE(popup.OnHardKey(0x300E));
        EXPECT_EQ(popup.GetSyllabeSelector()->GetPhoneticEdit()->text(), "");
        EXPECT_EQ(popup.GetLineEditor()->text(), "x");
        EXPECT_TRUE(popup.OnHardKey(0x3027)); // long CLR: not in phonetic mode only
        EXPECT_EQ(popup.GetLineEditor()->text(), "x");
        // With the selector enabled, the upward key now stops on it before going back to the text.
        EXPECT_TRUE(popup.OnJoystick(0x3002)); // now usable: the selector
        EXPECT_EQ(popup.focusProxy(), popup.GetSyllabeSelector());
        EXPECT_TRUE(popup.OnJoystick(0x3002));
        EXPECT_EQ(popup.focusProxy(), popup.GetLineEditor());
        // With the line editor focused, long CLR empties the line, which Enter then accepts as the
        // run's empty result.
        EXPECT_TRUE(popup.OnHardKey(0x3027));
        EXPECT_EQ(popup.GetLineEditor()->text(), "");
    });
    EXPECT_TRUE(keyboardShown);
    EXPECT_TRUE(selectorShown);
    EXPECT_FALSE(selectorEnabled);
    EXPECT_EQ(composed, QString(QChar(0xD558)));
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(text, "");

    // Number entries never show them.
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        keyboardShown = popup.GetKeyboard()->isVisibleTo(&popup);
        EXPECT_EQ(popup.GetLayoutIconId(), CJXEditorPopup::PICTURE_DIGITS);
        k4test::PostKeys(&popup, { 0x3008 });
    });
    int number = 4;
    // Number entries use the digits badge, and no keyboard appears for them.
    EXPECT_TRUE(popup.EditNumber(number, "number"));
    EXPECT_FALSE(keyboardShown);
}

TEST_F(EditorFacilitiesTest, NumbersAreTakenWhenTheyAreNumbers)
{
    // An entry that is no number is refused, not taken as the old value.
    struct IntCase {
        QList<int> keys;
        bool clear;
        bool taken;
        int expected;
    } intCases[] = { { {}, true, false, 5 }, { { 0x3019, 0x300F, 0x3010 }, false, true, -12 },
        { { 0x301A }, false, false, 5 }, { { 0x3019 }, true, false, 5 }, { {}, false, true, 5 } };
    for (const IntCase& c : intCases) {
        CJXEditorPopup popup(&screen);
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            if (c.clear)
                popup.GetLineEditor()->clear();
            // Enter is appended to each case's keys to end the run.
            k4test::PostEditorKeys(&popup, QList<int>(c.keys) << 0x3008);
        });
        int value = 5;
        EXPECT_EQ(popup.EditNumber(value, "int"), c.taken);
        EXPECT_EQ(value, c.expected);
    }
    struct DoubleCase {
        const char* typed;
        bool taken;
        double expected;
    } doubleCases[] = { { "2*3.5", true, 7.0 }, { "(", false, 1.5 }, { "1/0", false, 1.5 }, { "", false, 1.5 },
        { "1.5", true, 1.5 } };
    for (const DoubleCase& c : doubleCases) {
        CJXEditorPopup popup(&screen);
        QString start;
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            start = popup.GetLineEditor()->text();
            popup.GetLineEditor()->setText(c.typed);
            k4test::PostKeys(&popup, { 0x3009 });
        });
        double value = 1.5;
        EXPECT_EQ(popup.EditNumber(value, "double"), c.taken) << c.typed;
        // Every run starts by showing the old value 1.5.
        EXPECT_EQ(start, "1.5");
        EXPECT_DOUBLE_EQ(value, c.expected) << c.typed;
    }
    // Hexadecimal and letters-only entries take the text as it is.
    CJXEditorPopup popup(&screen);
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        // The hex entry has no layout badge (id 0). Its first key types '3' over the selected
        // "ff", and the text is taken as typed.
        EXPECT_EQ(popup.GetLayoutIconId(), 0);
        k4test::PostEditorKeys(&popup, { 0x3011, 0x3008 });
    });
    QString hex = "ff";
    EXPECT_TRUE(popup.EditHex(hex, "hex"));
    EXPECT_EQ(hex, "3");
}

TEST_F(EditorFacilitiesTest, OptionMenuItemsAndTheKeyThatClosesIt)
{
    struct Case {
        const char* name;
        QList<int> keys; // to the list; empty: MEAS to the menu
        bool result;
        QString text;
        int exitKey;
    } cases[] = {
        { "accept", { 0x3010 }, true, "abc", 0 },
        { "cancel", { 0x3012 }, false, "start", 0 },
        { "clear, then Enter", { 0x3011 }, true, "", 0 },
        { "closed with MEAS", {}, false, "start", 0x300B },
    };
    for (const Case& c : cases) {
        CJXEditorPopup popup(&screen);
        // Empties the screen's key record before each case.
        screen.keys.clear();
        // The lambda runs once the menu's modal run starts above the screen.
        k4test::WhenModalRuns<CJXEditorPopupMenu>(&screen, [&c](CJXEditorPopupMenu* menu) {
            if (c.keys.isEmpty())
                k4test::PostKeys(menu, { 0x300B });
            else
                k4test::PostKeys(menu->GetList(), c.keys);
        });
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            popup.GetLineEditor()->setText("abc");
            k4test::PostKeys(&popup, { 0x300D });
            // Only the Clear case keeps the popup running after the menu closes, so that case
            // registers a second callback that posts Enter to end the run.
            if (QString(c.name).contains("Enter"))
                k4test::WhenRunning<CJXEditorPopup>(&popup, [&] { k4test::PostKeys(&popup, { 0x3008 }); });
        });
        QString text = "start";
        EXPECT_EQ(popup.EditText(text, "menu"), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(popup.GetExitHardKey(), c.exitKey) << c.name;
    }

    // Without the menu the key is consumed and nothing opens.
    CJXEditorPopup popup(&screen);
    // DoNotUseMenu makes the menu key a no-op that is still consumed, so no modal menu is running
    // afterwards.
    popup.DoNotUseMenu();
    bool menuOpened = false;
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        EXPECT_TRUE(popup.OnHardKey(0x300D));
        menuOpened = k4test::RunningModal<CJXEditorPopupMenu>() != nullptr;
        k4test::PostKeys(&popup, { 0x3008 });
    });
    QString text = "x";
    EXPECT_TRUE(popup.EditText(text, "no menu"));
    EXPECT_FALSE(menuOpened);
}

TEST_F(EditorFacilitiesTest, CalculatorItemPutsItsNumberIntoTheEntry)
{
    CJXEditorPopup popup(&screen);
    QRect calculatorArea;
    k4test::WhenModalRuns<CJXEditorPopupMenu>(
        &screen, [](CJXEditorPopupMenu* menu) { k4test::PostKeys(menu->GetList(), { 0x300F }); });
    k4test::WhenModalRuns<CJXCalculatorPopup>(&screen, [&](CJXCalculatorPopup* calculator) {
        calculatorArea = calculator->geometry();
        for (int key : k4test::KeypadKeys("12.5"))
            calculator->OnNumericKey(key);
        calculator->ModalExit(0);
    });
    QString seen;
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        EXPECT_TRUE(popup.OnHardKey(0x300D));
        seen = popup.GetLineEditor()->text();
        k4test::PostKeys(&popup, { 0x3008 });
    });
    QString text = "start";
    EXPECT_TRUE(popup.EditText(text, "calc"));
    EXPECT_EQ(seen, "12.5");
    EXPECT_EQ(text, "12.5");
    // The calculator is placed wholly inside the 320 x 240 screen.
    EXPECT_TRUE(screen.rect().contains(calculatorArea));
}

TEST_F(EditorFacilitiesTest, HintShowsForOneSecond)
{
    CJXEditorPopup popup(&screen);
    // A one-character hint is not shown at all.
    popup.slotShowEditorHint("a");
    EXPECT_TRUE(popup.GetHint().isNull());
    QElapsedTimer timer;
    timer.start();
    popup.slotShowEditorHint("abc");
    EXPECT_EQ(popup.GetHint(), "abc");
    // The hint clears itself after about a second. The check allows 900 ms, and the wait gives up
    // after 3 s.
    EXPECT_TRUE(k4test::WaitFor([&popup] { return popup.GetHint().isNull(); }, 3000));
    EXPECT_GE(timer.elapsed(), 900); // a coarse timer may fire 5 % early

    // A new hint 500 ms into the old one restarts the timer. "def" is therefore still shown 900 ms
    // after it was set, not after about 500 ms.
    popup.slotShowEditorHint("abc");
    k4test::WaitFor([] { return false; }, 500);
    timer.restart();
    popup.slotShowEditorHint("def");
    EXPECT_TRUE(k4test::WaitFor([&popup] { return popup.GetHint().isNull(); }, 3000));
    EXPECT_GE(timer.elapsed(), 900); // a coarse timer may fire 5 % early
}

TEST_F(EditorFacilitiesTest, TitleIsDrawnOnlyWhenItFits)
{
    CJXEditorPopup popup(&screen);
    popup.resize(120, 40);
    // Counts bright, opaque pixels in the top 12 rows, where the title is painted.
    auto whitePixels = [&popup] {
        const QImage image = popup.grab().toImage();
        int count = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) > 200 && qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
        return count;
    };
    const int without = whitePixels();
    popup.SetTitle("TT");
    EXPECT_GT(whitePixels(), without);
    // Sixty 'W's are wider than the 120 px popup, so no title is drawn and the count equals the
    // one without a title.
    popup.SetTitle(QString(60, 'W'));
    EXPECT_EQ(whitePixels(), without);
}

// The layout badge ("123", "ABC") is painted at the line's left: the text,
// also scrolled to its start, begins right of it.
TEST_F(EditorFacilitiesTest, TextStartsRightOfTheLayoutBadge)
{
    // A 26 x 14 red picture for each badge id, so the badge takes real width.
    for (long id : { CJXEditorPopup::PICTURE_DIGITS, CJXEditorPopup::PICTURE_CAPITAL_LETTERS })
        WritePicture(id, QSize(26, 14), QColor(255, 0, 0));
    CJXEditorPopup popup(&screen);
    int textLeft = -1;
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        QLineEdit* line = popup.GetLineEditor();
        textLeft = line->mapTo(&popup, QPoint(line->textMargins().left(), 0)).x();
        k4test::PostKeys(&popup, { 0x3008 });
    });
    int number = 123456789;
    EXPECT_TRUE(popup.EditNumber(number, "number"));
    // The line's text margin must push the text past the badge: 13 plus the badge's 26 px,
    // measured from the popup's left edge.
    EXPECT_GE(textLeft, 13 + 26);
}
