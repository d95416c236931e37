/*
 * Tests the editor popup's modal text run: which keys end it, how an accepted or given-up entry
 * reaches the caller's text, the status bar and the screen behind it, keypad typing through the
 * language folder's keymap, notation checks, placement, file name rules with their message boxes,
 * number formatting, and the child widgets. SetUp supplies the folder, the English texts and a
 * "screen hint" status message; TearDown removes them in reverse. A subclass records every
 * notation check, and a helper answers message boxes. Runs are driven by k4test::WhenRunning
 * lambdas that post the ending key.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Records the text each time the notation is checked.
class EditorPopupTestChecking : public CJXEditorPopup {
public:
    using CJXEditorPopup::CJXEditorPopup;
    // Keeps the line's text at each call, so a test can see when checks happen and what they saw.
    void CheckNotation() override { checked << GetLineEditor()->text(); }
    QStringList checked;
};

// Answers the box with the key; Enter takes the selected option.
void EditorPopupTestAnswer(CJXMessageBox* box, int key)
{
    // Enter goes to the box's list, so the highlighted option is taken; any other key goes to the
    // box itself.
    CJXWidgetInterface::SendKeyEvent(key == 0x3008 ? static_cast<QWidget*>(box->m_pLWList) : box, key, 0);
}

class EditorPopupTest : public SkinFixture {
protected:
    // Typing goes through the keypad map of the language folder.
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;

    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        // The %1 texts are filled in by the popup: the file name sentence ends with the restricted
        // characters, as the expected box text shows.
        k4test::UseEnglishTexts({ { 3378, "Calculator" }, { 2679, "Empty name. Enter one?" },
            { 1656, "A name may not hold %1" }, { 3050, "Answer %1" }, { 9191, "Dots and blanks only" },
            { 9242, "No blank at either end" } });
        screen.show();
        CJXStatusBarWidget::ShowMessage("screen hint");
    }
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }
    // The message on top of the status bar's stack.
    static QString StatusText() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    // The screen behind the editor: records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
};

} // namespace

TEST_F(EditorPopupTest, KeysThatEndTheRun)
{
    struct Case {
        int key;
        bool accepted;
        int exitKey;
        QList<int> below; // what reached the screen
        QString status; // status text after the run
    } cases[] = {
        { 0x3008, true, 0, {}, "screen hint" },
        // Back accepts as Enter does.
        { 0x3009, true, 0, {}, "screen hint" },
        // Function keys give the entry up and go on to the screen; the
        // editor's message is dropped from the stack, not restored.
        { 0x300A, false, 0x300A, { 0x300A }, "edit it" },
        { 0x300B, false, 0x300B, { 0x300B }, "edit it" },
        { 0x300C, false, 0x300C, { 0x300C }, "edit it" },
        { 0x302A, false, 0x302A, { 0x302A }, "edit it" },
    };
    for (const Case& c : cases) {
        screen.hardKeys.clear();
        // Each run pushes its own message while it runs and removes it at the end, so the stack
        // size must come back to this value.
        const int stack = CJXStatusBarWidget::GetInstance()->GetMessageStackSize();
        CJXEditorPopup popup(&screen);
        QString text = "abc";
        QString statusWhileRunning;
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            statusWhileRunning = StatusText();
            popup.GetLineEditor()->setText("xyz");
            k4test::PostEditorKeys(&popup, { c.key });
        });
        EXPECT_EQ(popup.StartTextEditor(text, "edit it", "digits_short", false), c.accepted) << c.key;
        // The key that gave the entry up is posted to the screen, so it arrives only once the
        // events are processed.
        QApplication::processEvents();
        EXPECT_EQ(text, c.accepted ? "xyz" : "abc") << c.key;
        EXPECT_EQ(popup.GetExitHardKey(), c.exitKey) << c.key;
        EXPECT_EQ(screen.hardKeys, c.below) << c.key;
        EXPECT_EQ(statusWhileRunning, "edit it");
        EXPECT_EQ(StatusText(), c.status) << c.key;
        EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetMessageStackSize(), stack) << c.key;
        EXPECT_FALSE(popup.isVisible());
        // Pushes the screen hint again, because a given-up run leaves the editor's message
        // showing.
        CJXStatusBarWidget::ShowMessage("screen hint");
    }
}

TEST_F(EditorPopupTest, KeypadTypesReplacingTheSelectedStartText)
{
    struct Case {
        QList<int> keys;
        QString text;
    } cases[] = {
        // The first key replaces the whole start text.
        { { 0x300F, 0x3010, 0x3011, 0x3012, 0x3013, 0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A },
            "1234567890-." },
        // Clear deletes the last character; long Clear empties the entry.
        { { 0x3010, 0x3011, 0x300E, 0x301A, 0x3018 }, "2.0" },
        { { 0x3027 }, "" },
        { { 0x3027, 0x3019, 0x300F }, "-1" },
        // Keys without a meaning here change nothing and stay in the editor.
        { { 0x300D, 0x3000, 0x3003, 0x3005, 0x301B, 0x3026 }, "abc" },
    };
    for (const Case& c : cases) {
        screen.hardKeys.clear();
        CJXEditorPopup popup(&screen);
        // Without its option menu the Menu key has no meaning here either.
        popup.DoNotUseMenu();
        QString text = "abc";
        // Keys posted before the run are its first key presses.
        k4test::PostEditorKeys(&popup, c.keys);
        k4test::PostEditorKeys(&popup, { 0x3008 });
        EXPECT_TRUE(popup.StartTextEditor(text, "type", "digits_calc", false));
        QApplication::processEvents();
        EXPECT_EQ(text, c.text) << c.text.toStdString();
        EXPECT_TRUE(screen.hardKeys.isEmpty()) << c.text.toStdString();
        // The run leaves the line editor on the layout it was started with.
        EXPECT_EQ(popup.GetLineEditor()->GetLayout(), "digits_calc");
    }
}

TEST_F(EditorPopupTest, KeysSentToTheFocusWidgetReachTheEditor)
{
    // The key input posts to whatever has the focus: the line editor.
    QApplication::setActiveWindow(&screen);
    CJXEditorPopup popup(&screen);
    QString text = "abc";
    QWidget* focus = nullptr;
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        focus = QApplication::focusWidget();
        // A null target posts to the focus widget. "5", ".", "6" are typed, and MEAS gives the
        // entry up and goes on to the screen; the line still holds "5.6" after the run.
        k4test::PostKeys(nullptr, { 0x3013, 0x301A, 0x3014, 0x300B });
    });
    EXPECT_FALSE(popup.StartTextEditor(text, "m", "digits_short", false));
    QApplication::processEvents();
    EXPECT_EQ(focus, popup.GetLineEditor());
    EXPECT_EQ(popup.GetLineEditor()->text(), "5.6");
    EXPECT_EQ(screen.hardKeys, QList<int> { 0x300B });

    // Enter from the key input accepts what was typed.
    text = "abc";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [] { k4test::PostKeys(nullptr, { 0x3013, 0x3008 }); });
    EXPECT_TRUE(popup.StartTextEditor(text, "m", "digits_short", false));
    EXPECT_EQ(text, "5");
}

TEST_F(EditorPopupTest, NotationIsCheckedAtTheStartAndAfterEachChangeByTheUser)
{
    EditorPopupTestChecking popup(&screen);
    QString text = "7";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        // Changes by the program are not the user's.
        popup.SetDoubleValueFromEditor(2.5);
        popup.GetLineEditor()->end(false);
        k4test::PostEditorKeys(&popup, { 0x3010, 0x300E, 0x3027, 0x3008 });
    });
    EXPECT_TRUE(popup.StartTextEditor(text, "n", "digits_short", false));
    // Long Clear empties the entry without a check of its own.
    EXPECT_EQ(popup.checked, (QStringList { "7", "2.52", "2.5" }));
    EXPECT_EQ(text, "");
}

TEST_F(EditorPopupTest, RunClosedFromOutsideKeepsTheText)
{
    CJXEditorPopup popup(&screen);
    QString text = "keep";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        popup.GetLineEditor()->setText("lost");
        // A run closed from outside returns false, keeps the caller's text, sets no exit key and
        // restores the status bar.
        popup.ModalExit(CJXEditorPopup::RESULT_CLOSED);
    });
    EXPECT_FALSE(popup.StartTextEditor(text, "m", "digits_short", false));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(popup.GetExitHardKey(), 0);
    EXPECT_EQ(StatusText(), "screen hint");
}

TEST_F(EditorPopupTest, RememberedExitKeyGoesToTheScreenAfterAnAcceptedRun)
{
    CJXEditorPopup popup(&screen);
    QString text = "1";
    // As a derived popup remembers the key that accepts its entry.
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        // An exit key set during an accepted run reaches the screen only through the event queue,
        // after the run returns.
        popup.SetExitHardKey(0x300B);
        k4test::PostEditorKeys(&popup, { 0x3008 });
    });
    EXPECT_TRUE(popup.StartTextEditor(text, "m", "digits_short", false));
    EXPECT_TRUE(screen.hardKeys.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(screen.hardKeys, QList<int> { 0x300B });
}

TEST_F(EditorPopupTest, ReusedPopupPostsOnlyTheKeyThatEndedItsOwnRun)
{
    CJXEditorPopup popup(&screen);
    QString text = "1";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] { k4test::PostEditorKeys(&popup, { 0x300B }); });
    EXPECT_FALSE(popup.StartTextEditor(text, "m", "digits_short", false));
    QApplication::processEvents();
    EXPECT_EQ(screen.hardKeys, QList<int> { 0x300B });

    screen.hardKeys.clear();
    // The second run of the same popup clears the remembered key, so the MEAS of the first run is
    // not posted again.
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] { k4test::PostEditorKeys(&popup, { 0x3008 }); });
    EXPECT_TRUE(popup.StartTextEditor(text, "m", "digits_short", false));
    QApplication::processEvents();
    EXPECT_TRUE(screen.hardKeys.isEmpty());
    EXPECT_EQ(popup.GetExitHardKey(), 0);
}

TEST_F(EditorPopupTest, PopupIsSizedByItsLayoutAndKeptAboveTheBottomLimit)
{
    struct Case {
        int neighbourTop;
        int top; // -1: bottom edge on the limit
    } cases[] = {
        { 30, 30 },
        { 200, -1 },
    };
    for (const Case& c : cases) {
        CJXEditorPopup popup(&screen);
        popup.SetNeighbourRect(QRect(10, c.neighbourTop, 40, 20));
        QRect running;
        QSize minimum;
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            running = popup.geometry();
            minimum = popup.MinimumSize();
            k4test::PostEditorKeys(&popup, { 0x3008 });
        });
        QString text = "12.5";
        EXPECT_TRUE(popup.StartTextEditor(text, "m", "digits_short", false));
        // The running size is exactly the layout's minimum size, at least 100 px wide.
        EXPECT_EQ(running.size(), minimum);
        EXPECT_GE(running.width(), 100);
        // Beside its neighbour.
        EXPECT_EQ(running.left(), 50) << c.neighbourTop;
        if (c.top < 0)
            EXPECT_EQ(running.top() + running.height(), CJXEditorPopup::EDITOR_BOTTOM_LIMIT);
        else
            EXPECT_EQ(running.top(), c.top);
    }
}

TEST_F(EditorPopupTest, FileNameWithRestrictedCharactersIsRefusedAndEditedAgain)
{
    // Dots and blanks alone would save a hidden file or one named by its
    // extension only, and a blank at either end is lost where the name is
    // listed: refused too, each with a sentence of its own.
    const QString restricted = "A name may not hold \\/:*?&lt;&gt;|";
    const QString outerBlank = "No blank at either end";
    const struct {
        QString entry;
        QString box;
    } cases[] = { { "a/b", restricted }, { ". a?", restricted }, { ".  .", "Dots and blanks only" },
        { ".", "Dots and blanks only" }, { "   ", "Dots and blanks only" }, { " . ", "Dots and blanks only" },
        { " .G", outerBlank }, { "PUMP ", outerBlank }, { "\tA", outerBlank }, { " a/b ", restricted } };
    for (const auto& c : cases) {
        const QString& entry = c.entry;
        CJXEditorPopup popup(&screen);
        QString boxText;
        QString secondStart;
        // Enter refuses the entry and opens the box; OK starts a second run on the refused entry,
        // and 0x300A then gives the entry up.
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            popup.GetLineEditor()->setText(entry);
            k4test::PostEditorKeys(&popup, { 0x3008 });
            k4test::WhenModalRuns<CJXMessageBox>(&popup, [&](CJXMessageBox* box) {
                boxText = box->GetText();
                EditorPopupTestAnswer(box, 0x3008);
                k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
                    secondStart = popup.GetLineEditor()->text();
                    k4test::PostEditorKeys(&popup, { 0x300A });
                });
            });
        });
        QString name = "pump";
        EXPECT_FALSE(popup.EditFileName(name, "name")) << entry.toStdString();
        EXPECT_EQ(boxText, c.box) << entry.toStdString();
        EXPECT_EQ(secondStart, entry);
        // Given up: the caller's name holds the refused entry, as edited.
        EXPECT_EQ(name, entry);
        // File names are edited on the capital letters layout.
        EXPECT_EQ(popup.GetLineEditor()->GetLayout(), "capital_letters");
    }
}

TEST_F(EditorPopupTest, EmptyFileNameAsksWhetherToGoOn)
{
    struct Case {
        int answerKey; // key posted to the question
        bool accepted;
        QString name;
    } cases[] = {
        // OK: edit again; the second entry is taken.
        { 0x3008, true, "N2" },
        // Back closes the question without OK: given up with the empty name.
        { 0x3009, false, "" },
    };
    for (const Case& c : cases) {
        CJXEditorPopup popup(&screen);
        QString boxText;
        QString secondStart = "not run";
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            // Long CLR empties the entry, and Enter on an empty name asks the question.
            k4test::PostEditorKeys(&popup, { 0x3027, 0x3008 });
            k4test::WhenModalRuns<CJXMessageBox>(&popup, [&](CJXMessageBox* box) {
                boxText = box->GetText();
                EditorPopupTestAnswer(box, c.answerKey);
                if (!c.accepted)
                    return;
                k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
                    secondStart = popup.GetLineEditor()->text();
                    popup.GetLineEditor()->setText("N2");
                    k4test::PostEditorKeys(&popup, { 0x3008 });
                });
            });
        });
        QString name = "old";
        EXPECT_EQ(popup.EditFileName(name, "name"), c.accepted);
        EXPECT_EQ(boxText, "Empty name. Enter one?");
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(secondStart, c.accepted ? "" : "not run");
    }
}

TEST_F(EditorPopupTest, ValidFileNameAndTextAreTakenOver)
{
    CJXEditorPopup popup(&screen);
    QString name = "old";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        // The double quote is allowed in names.
        popup.GetLineEditor()->setText("PUMP \"7\"");
        k4test::PostEditorKeys(&popup, { 0x3009 });
    });
    EXPECT_TRUE(popup.EditFileName(name, "name"));
    EXPECT_EQ(name, "PUMP \"7\"");
    EXPECT_EQ(k4test::RunningModal<CJXMessageBox>(), nullptr);

    QString comment = "first";
    k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
        // EditText applies no file name rules, so '/', ':', '<' and '>' are taken.
        popup.GetLineEditor()->setText("a/b: <c>");
        k4test::PostEditorKeys(&popup, { 0x3008 });
    });
    EXPECT_TRUE(popup.EditText(comment, "comment"));
    EXPECT_EQ(comment, "a/b: <c>");
}

TEST_F(EditorPopupTest, RestrictedCharactersOfFileNames)
{
    EXPECT_TRUE(CJXEditorPopup::ValidateFileName("pump \"a\" .E"));
    // An empty name passes here; only the run asks about an empty name.
    EXPECT_TRUE(CJXEditorPopup::ValidateFileName(""));
    for (const char* name : { ".a", "a.", "1 2", "..x..", ". G" })
        EXPECT_TRUE(CJXEditorPopup::ValidateFileName(name)) << name;
    // Names made only of dots and blanks fail, and so do names with a blank or a tab at either
    // end. A dot at either end and blanks inside are allowed.
    for (const char* name : { ".", "..", ". .", "  ", ".\t.", " 1 ", " .G", "G ", "G\t" })
        EXPECT_FALSE(CJXEditorPopup::ValidateFileName(name)) << name;
    for (const QChar c : QString("\\/:*?<>|"))
        EXPECT_FALSE(CJXEditorPopup::ValidateFileName(QString("ab") + c + "cd")) << c.toLatin1();
}

TEST_F(EditorPopupTest, NumbersAreWrittenWithoutTrailingZeros)
{
    CJXEditorPopup popup(&screen);
    struct Case {
        double value;
        QString text;
    } cases[] = {
        { 250.0, "250" },
        { 2.5, "2.5" },
        { 0.1 + 0.2, "0.3" },
        { -12.125, "-12.125" },
        { 1e-7, "0" },
    };
    // Values are rounded to a limited count of decimals and trailing zeros are dropped: 0.1 + 0.2
    // shows as "0.3", 250.0 as "250", and 1e-7 rounds to "0".
    for (const Case& c : cases) {
        popup.SetDoubleValueFromEditor(c.value);
        EXPECT_EQ(popup.GetLineEditor()->text(), c.text) << c.value;
    }
}

TEST_F(EditorPopupTest, ChildrenAndCalculatorItemName)
{
    CJXEditorPopup popup(&screen);
    ASSERT_NE(popup.GetLineEditor(), nullptr);
    ASSERT_NE(popup.GetUnitsLabel(), nullptr);
    EXPECT_EQ(popup.GetLineEditor()->parentWidget(), &popup);
    EXPECT_EQ(popup.GetUnitsLabel()->parentWidget(), &popup);
    EXPECT_TRUE(popup.GetUnitsLabel()->text().isEmpty());
    EXPECT_EQ(popup.GetExitHardKey(), 0);
    // The default item name is the English text 3378; SetCalculatorMenuItemName replaces it.
    EXPECT_EQ(popup.GetCalculatorMenuItemName(), "Calculator");
    popup.SetCalculatorMenuItemName("Sum");
    EXPECT_EQ(popup.GetCalculatorMenuItemName(), "Sum");
}
