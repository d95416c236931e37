// The new line wizard: the three values kept consistent, the line created
// from them, and the ways out of the screen.

#include "apps/level/tests/LevelWizardFixture.h"
#include "apps/straight/tests/StraightFixture.h"
#include "apps/straight/tests/StraightLevelTraits.h"

#include "apps/straight/setup/CSTButtonBar.h"
#include "apps/straight/setup/CSTCard.h"
#include "apps/straight/setup/CSTCardWidget.h"
#include "apps/straight/setup/CSTNewLineWizard.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Tests for the new line wizard, built on the shared level wizard fixture with the straight
// traits. Values reach the wizard through Enter on a card index. Here Request is overridden so
// those edits go straight to the wizard's slotEditRequest. Results are read back through the
// wizard's getters, the fixture's grid, the window manager's top window id and the boxes list,
// which records each message shown. A modal popup or message box is handled by a WhenModalRuns
// callback registered before the call that opens it, because that call blocks until the modal run
// ends.
class StraightWizardTest : public LevelWizardTest<StraightLevelTraits, CSTNewLineWizard> {
protected:
    // The wizard's own slot takes the request.
    void Request(CSTNewLineWizard* wizard, int id, int key) override { wizard->slotEditRequest(id, key); }
};

TEST_F(StraightWizardTest, EntriesKeepTheThreeValuesConsistent)
{
    struct Entry {
        int card;
        const char* typed;
    };
    struct Case {
        const char* name;
        QList<Entry> entries;
        double length, interval, points;
    };
    // u marks the expected value of a field that stays undefined; each getter is compared through
    // Value.
    const double u = k4test::kUndefined;
    // Worked traces: length 1000 then interval 300 gives 3.33 intervals, kept as 3, so 4 points
    // and the interval is respread to 1000/3. An interval of 800 over a length of 500 leaves 2
    // points 500 apart. With 5 points a length of 1000 gives 4 intervals of 250, and an interval
    // of 100 gives a length of 400. A count of 4.7 becomes 4, and 900 over 3 intervals gives 300.
    const Case cases[] = {
        { "length then interval", { { 0, "1000" }, { 1, "300" } }, 1000, 1000.0 / 3, 4 },
        { "interval then length", { { 1, "300" }, { 0, "1000" } }, 1000, 1000.0 / 3, 4 },
        { "interval above the length", { { 0, "500" }, { 1, "800" } }, 500, 500, 2 },
        { "interval 0", { { 0, "500" }, { 1, "0" } }, 0, 0, 1 },
        { "length 0", { { 1, "20" }, { 0, "0" } }, 0, 0, 1 },
        { "points then length", { { 2, "5" }, { 0, "1000" } }, 1000, 250, 5 },
        { "points then interval", { { 2, "5" }, { 1, "100" } }, 400, 100, 5 },
        { "one point", { { 0, "1000" }, { 2, "1" } }, 0, 0, 1 },
        { "points cut to a whole number", { { 0, "900" }, { 2, "4.7" } }, 900, 300, 4 },
        { "points alone", { { 2, "7" } }, u, u, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSTNewLineWizard* wizard = OpenWizard();
        for (const Entry& e : c.entries)
            Enter(wizard, e.card, e.typed);
        EXPECT_NEAR(Value(wizard->GetLength()), c.length, 1e-6);
        EXPECT_NEAR(Value(wizard->GetPointsInterval()), c.interval, 1e-6);
        EXPECT_NEAR(Value(wizard->GetNumberOfPoints()), c.points, 1e-6);
        // No case may show a message; the joined texts are printed on failure.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        // Clears the values before the next case opens a wizard again.
        wizard->OnMenu(CSTNewLineWizard::MENU_CLEAR);
    }
}

TEST_F(StraightWizardTest, CardLabelsShowTheValuesWithTheirUnit)
{
    CSTNewLineWizard* wizard = OpenWizard();
    Enter(wizard, 0, "1000");
    Enter(wizard, 1, "300");
    // The length card shows the value's own string followed by the unit, while the points card at
    // 81 shows a bare count: 1000 over an interval of 300 is respread to 4 points.
    EXPECT_EQ(wizard->m_pWizardView->GetCard(0)->GetText(), wizard->GetLength().GetString(true) + " mm");
    EXPECT_TRUE(wizard->m_pWizardView->GetCard(0)->GetText().startsWith("1000"));
    EXPECT_EQ(wizard->m_pWizardView->GetCard(2)->GetText(), "4");
    // The C key on a card clears its value.
    wizard->slotEditRequest(1, 0x300E);
    EXPECT_FALSE(wizard->GetPointsInterval().IsDefined());
    // A cleared value still carries its unit behind the placeholder.
    EXPECT_EQ(wizard->m_pWizardView->GetCard(1)->GetText(), "--- mm");
}

TEST_F(StraightWizardTest, TooManyPointsAreRefused)
{
    CSTNewLineWizard* wizard = OpenWizard();
    Enter(wizard, 2, "101");
    ASSERT_EQ(boxes.size(), 1);
    // A refused count leaves exactly one message and the points undefined.
    EXPECT_TRUE(boxes[0].contains("text 10017 100")) << boxes[0].toStdString();
    EXPECT_FALSE(wizard->GetNumberOfPoints().IsDefined());

    // A length entered last that needs more than 100 points: 100 points
    // over 99 intervals of the entered interval.
    boxes.clear();
    // Length 5000 at interval 10 would need 501 points, so the count is capped at 100. The
    // interval is kept, and the length is cut to 99 × 10 = 990.
    Enter(wizard, 1, "10");
    Enter(wizard, 0, "5000");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("text 10017 100"));
    EXPECT_DOUBLE_EQ(Value(wizard->GetNumberOfPoints()), 100);
    EXPECT_DOUBLE_EQ(Value(wizard->GetPointsInterval()), 10);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 990);

    // A count far beyond any integer is refused the same way.
    wizard->OnMenu(CSTNewLineWizard::MENU_CLEAR);
    boxes.clear();
    // Length 1000000 at interval 0.0001 would need 10^10 intervals, which no integer holds. It is
    // capped the same way, so the length becomes 99 × 0.0001 = 0.0099.
    Enter(wizard, 1, "0.0001");
    Enter(wizard, 0, "1000000");
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains("text 10017 100"));
    EXPECT_DOUBLE_EQ(Value(wizard->GetNumberOfPoints()), 100);
    EXPECT_NEAR(Value(wizard->GetLength()), 0.0099, 1e-9);
}

TEST_F(StraightWizardTest, ATypedDigitStartsTheEditor)
{
    CSTNewLineWizard* wizard = OpenWizard();
    QString shown;
    // The callback is registered before the key press because the press blocks inside the editor's
    // modal run. The timer lets the editor take its first key before its text is read.
    k4test::WhenModalRuns<CJXBValueEditorPopup>(wizard, [&shown](CJXBValueEditorPopup* editor) {
        // The digit arrives as the editor's first key.
        QTimer::singleShot(50, editor, [editor, &shown] {
            shown = editor->GetLineEditor()->text();
            // The posted key lets the editor end, so the press returns and shown can be checked.
            k4test::PostKeys(editor, { 0x3009 });
        });
    });
    wizard->m_pWizardView->setFocus();
    Press(wizard->m_pWizardView, 0x3013); // the digit 5
    EXPECT_EQ(shown, "5");
}

TEST_F(StraightWizardTest, TheEditorStandsOnTheScreenCentredOnItsCard)
{
    CSTNewLineWizard* wizard = OpenWizard();
    // A fixed size bounds the editor between x 0 and 319.
    wizard->resize(320, 240);
    for (int card : { CSTNewLineWizard::CARD_LENGTH, CSTNewLineWizard::CARD_INTERVAL }) {
        SCOPED_TRACE(card);
        QRect shown;
        k4test::WhenModalRuns<CJXBValueEditorPopup>(wizard, [&shown, wizard](CJXBValueEditorPopup* editor) {
            QTimer::singleShot(50, editor, [editor, &shown, wizard] {
                // Maps the editor's top-left corner into wizard coordinates, so it can be compared
                // with the card label mapped the same way at 151.
                shown = QRect(wizard->mapFromGlobal(editor->mapToGlobal(QPoint(0, 0))), editor->size());
                k4test::PostKeys(editor, { 0x3009 });
            });
        });
        wizard->slotEditRequest(card, 0);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_GE(shown.left(), 0);
        // QRect::right is left + width - 1, so 319 is the last pixel column of a 320 wide wizard.
        EXPECT_LE(shown.right(), 319);
        const QPoint label = wizard->mapFromGlobal(wizard->m_pWizardView->GetCardLabelPosition(card));
        // The middle card leaves room on both sides: centred exactly.
        if (card == CSTNewLineWizard::CARD_INTERVAL) {
            // One pixel of slack allows for integer rounding of the centre. The length card is
            // only required to stay on screen.
            EXPECT_LE(qAbs(shown.center().x() - label.x()), 1) << shown.center().x() << " " << label.x();
        }
    }
}

TEST_F(StraightWizardTest, ProceedCreatesTheLineAndOpensTheDimensions)
{
    CSTNewLineWizard* wizard = OpenWizard();
    // Set to both axes here; after the line is created the axis is expected to be AXIS_SECOND.
    Grid()->GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
    Enter(wizard, 0, "1000");
    Enter(wizard, 2, "5");
    CWEViewController* before = CWEViewSingleLine::GetInstance();
    before->SetFocusedPosition(QPair<int, int>(0, 0));
    wizard->slotEditRequest(CSTNewLineWizard::BUTTON_PROCEED, 0);

    // Length 1000 over 5 points gives 4 intervals of 250, so the points lie at 0, 250, 500, 750
    // and 1000.
    ASSERT_EQ(Grid()->GetPointCount(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Grid()->GetPoint(i, 0)->GetLength().GetValue(), 250.0 * i, 1e-9) << i;
    EXPECT_EQ(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
    EXPECT_NE(CWEViewController::GetInstance(), nullptr);
    // Proceeding opens exactly one window, and that window is left on top.
    EXPECT_EQ(manager->openings, QList<int> { 30000 });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(StraightWizardTest, ProceedWithAValueMissingNamesItAndShowsItsCard)
{
    CSTNewLineWizard* wizard = OpenWizard();
    Enter(wizard, 0, "1000");
    // The answerer records each message box text and answers it while started. CreateLine is
    // called directly, bypassing the proceed button.
    k4test::MessageBoxAnswerer answerer;
    answerer.Start();
    wizard->CreateLine(30000);
    answerer.Stop();
    EXPECT_EQ(answerer.texts, QStringList { Text(5211) });
    // With interval and points missing, the view moves to card position 1. No grid is created, and
    // the wizard stays on window 0.
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), 1);
    EXPECT_EQ(Grid()->GetGridCount(), 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
}

TEST_F(StraightWizardTest, BackWithAllValuesTellsThenCreatesTheLine)
{
    CSTNewLineWizard* wizard = OpenWizard();
    Enter(wizard, 0, "600");
    Enter(wizard, 1, "200");
    QStringList texts;
    // Each box is answered OK, so going back goes on to create the line.
    k4test::WhenModalRuns<CJXMessageBox>(wizard, [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        box->ModalExit(CJXMessageBox::BUTTON_OK);
    });
    EXPECT_TRUE(wizard->OnHardKey(0x3009));
    EXPECT_EQ(texts, QStringList { Text(5408) });
    // Length 600 at interval 200 gives 3 intervals, so 4 points.
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(StraightWizardTest, CancelExistsOnlyWithALineAndDefaultsToNo)
{
    CSTNewLineWizard* wizard = OpenWizard();
    // Builds a fresh menu on each call, so the options reflect the wizard's state at that moment.
    auto menuIds = [wizard] {
        CJXMenu menu(wizard);
        wizard->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    };
    EXPECT_EQ(menuIds(), QList<int>({ 1, 3 }));
    // Without a line the bar holds a single button.
    EXPECT_EQ(wizard->m_pButtonBar->GetCardCount(), 1);
    // Back without values and without a line stays.
    EXPECT_TRUE(wizard->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);

    // Builds a line of 3 points; the round trip through the dimensions window and back to window 0
    // shows the wizard again with that line present.
    MakeLine(3, 100.0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CSTWindowManager::WINDOW_DIMENSIONS, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    // Only once a line exists does a third option appear, and the bar gains a second button whose
    // first card has id 3.
    EXPECT_EQ(menuIds(), QList<int>({ 1, 2, 3 }));
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 2);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->GetID(), 3);

    // Nobody answers: No, and the wizard stays with what was entered.
    Enter(wizard, CSTNewLineWizard::CARD_LENGTH, "500");
    QStringList texts;
    k4test::WhenModalRuns<CJXMessageBox>(wizard, [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        // The box ends as if timed out, and the expected outcome is No: the wizard stays on window
        // 0.
        EXPECT_TRUE(k4test::EndAsTimedOut(box));
    });
    wizard->OnMenu(CSTNewLineWizard::MENU_CANCEL);
    EXPECT_EQ(texts, QStringList { Text(5213) });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);

    k4test::WhenModalRuns<CJXMessageBox>(
        wizard, [](CJXMessageBox* box) { box->ModalExit(CJXMessageBox::BUTTON_YES); });
    // Cancel answered Yes leaves for window 30000, keeps the existing 3 points, and leaves the
    // file controller's just-initialised flag unset.
    wizard->slotEditRequest(CSTNewLineWizard::BUTTON_CANCEL, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(Grid()->GetPointCount(), 3u);
}

// The question names the values entered: without any, every way back is
// taken at once; with one, No keeps the wizard and its values.
TEST_F(StraightWizardTest, GoingBackAsksOnlyAfterSomethingWasEntered)
{
    // Cards in entered are typed "5", and cards in cleared get the clear key afterwards. viaMenu
    // chooses the Cancel menu over the back key, and asks is whether a question is expected.
    struct Case {
        const char* name;
        QList<int> entered;
        QList<int> cleared;
        bool viaMenu;
        bool asks;
    };
    const Case cases[] = {
        { "Back in the empty wizard", {}, {}, false, false },
        { "Cancel in the empty wizard", {}, {}, true, false },
        { "Back after an entry", { CSTNewLineWizard::CARD_INTERVAL }, {}, false, true },
        { "Cancel after an entry", { CSTNewLineWizard::CARD_POINTS }, {}, true, true },
        { "Back after an entry cleared again", { CSTNewLineWizard::CARD_LENGTH }, { CSTNewLineWizard::CARD_LENGTH },
            false, false },
    };
    // One line serves every case and is checked to keep its 3 points.
    MakeLine(3, 100.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a case that asked leaves the wizard on top, so the next case must first return to
        // the dimensions window.
        if (CJXWindowManager::GetTopWindowId() != CSTWindowManager::WINDOW_DIMENSIONS)
            ASSERT_TRUE(CJXWindowManager::SwitchTo(CSTWindowManager::WINDOW_DIMENSIONS, QVariant()));
        CSTNewLineWizard* wizard = OpenWizard();
        ASSERT_EQ(CJXWindowManager::GetTopWindowId(), 0);
        for (int card : c.entered)
            Enter(wizard, card, "5");
        for (int card : c.cleared)
            wizard->slotEditRequest(card, CJXWidgetInterface::WIDGET_KEY_CLEAR);
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        if (c.viaMenu)
            wizard->OnMenu(CSTNewLineWizard::MENU_CANCEL);
        else
            EXPECT_TRUE(wizard->OnHardKey(CJXWidgetInterface::WIDGET_KEY_BACK));
        answerer.Stop();
        EXPECT_EQ(answerer.texts, c.asks ? QStringList { Text(5213) } : QStringList());
        // Without a question the way back is taken at once to the dimensions window; with one, the
        // answerer's reply keeps the wizard on window 0.
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), c.asks ? 0 : CSTWindowManager::WINDOW_DIMENSIONS);
        EXPECT_EQ(Grid()->GetPointCount(), 3u);
    }
}

TEST_F(StraightWizardTest, TheJoystickMovesBetweenCardsAndButtons)
{
    CSTNewLineWizard* wizard = OpenWizard();
    wizard->m_pWizardView->setFocus();
    // Past the last card: the bar, on its only button while values are missing.
    wizard->m_pWizardView->SetCurrentCard(CSTNewLineWizard::CARD_POINTS);
    Press(wizard->m_pWizardView, 0x3001);
    EXPECT_TRUE(wizard->m_pButtonBar->hasFocus());
    EXPECT_EQ(wizard->m_pButtonBar->GetCurrentPosition(), 0);
    // Left from the bar: the last card.
    Press(wizard->m_pButtonBar, 0x3000);
    EXPECT_TRUE(wizard->m_pWizardView->hasFocus());
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), CSTNewLineWizard::CARD_POINTS);
    // Down to the bar and up again keeps the card.
    Press(wizard->m_pWizardView, 0x3003);
    EXPECT_TRUE(wizard->m_pButtonBar->hasFocus());
    Press(wizard->m_pButtonBar, 0x3002);
    EXPECT_TRUE(wizard->m_pWizardView->hasFocus());
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), CSTNewLineWizard::CARD_POINTS);
    // Right from the bar: the first card.
    Press(wizard->m_pWizardView, 0x3002);
    Press(wizard->m_pButtonBar, 0x3001);
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), CSTNewLineWizard::CARD_LENGTH);
    // State 2 is the same state checked on the selected proceed button at 368.
    EXPECT_EQ(wizard->m_pWizardView->GetCard(0)->GetState(), 2);
}

// Keys as the hardware delivers them: to the widget that has the focus,
// also while a value editor runs.
void WizardKeysToFocus(const QList<int>& keys)
{
    for (int key : keys)
        CJXWidgetInterface::SendKeyEvent(nullptr, key, 0);
}

TEST_F(StraightWizardTest, AfterAFreshStartTheKeysAloneCreateALine)
{
    // Nothing has asked for the grid controller after a fresh start.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CSTNewLineWizard* wizard = OpenWizard();
    QApplication::setActiveWindow(wizard);
    // Keys go to the focus widget, so the wizard must be active and the cards focused before any
    // key is sent.
    ASSERT_TRUE(k4test::WaitFor([wizard] { return QApplication::focusWidget() == wizard->m_pWizardView; }));
    auto pressWhileEditing = [wizard](int first, const QList<int>& inEditor) {
        bool edited = false;
        // The editor's keys are sent from inside its modal run, which starts when the first key
        // opens it.
        k4test::WhenModalRuns<CJXBValueEditorPopup>(wizard, [inEditor, &edited](CJXBValueEditorPopup*) {
            edited = true;
            WizardKeysToFocus(inEditor);
        });
        WizardKeysToFocus({ first });
        // Waits until the editor has run and ended, then delivers pending events before the values
        // are checked.
        EXPECT_TRUE(k4test::WaitFor([&edited] { return edited && !k4test::RunningModal<CJXBValueEditorPopup>(); }));
        QCoreApplication::processEvents();
    };
    auto press = [](int key) {
        WizardKeysToFocus({ key });
        QCoreApplication::processEvents();
    };
    // 2 0 0 0 Enter on the length, right, 5 Enter on the points.
    pressWhileEditing(0x3010, { 0x3018, 0x3018, 0x3018, 0x3008 });
    EXPECT_EQ(Value(wizard->GetLength()), 2000.0);
    // After the length is entered the current card moves on to the interval card, so one key moves
    // on to the points card.
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), CSTNewLineWizard::CARD_INTERVAL);
    press(0x3001);
    pressWhileEditing(0x3013, { 0x3008 });
    EXPECT_EQ(Value(wizard->GetNumberOfPoints()), 5.0);
    // Length 2000 over 5 points gives 4 intervals of 500.
    EXPECT_EQ(Value(wizard->GetPointsInterval()), 500.0);
    // The cards keep the focus after the last card's entry.
    EXPECT_EQ(QApplication::focusWidget(), wizard->m_pWizardView);
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentPosition(), CSTNewLineWizard::CARD_POINTS);

    // Down: the bar, on proceed and shown selected.
    const QImage unselected = wizard->m_pButtonBar->grab().toImage();
    press(0x3003);
    ASSERT_EQ(QApplication::focusWidget(), wizard->m_pButtonBar);
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 1);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->GetID(), CSTNewLineWizard::BUTTON_PROCEED);
    EXPECT_EQ(wizard->m_pButtonBar->GetCurrentPosition(), 0);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->GetState(), 2);
    EXPECT_NE(wizard->m_pButtonBar->grab().toImage(), unselected);

    // Enter on the proceed button creates the line from the entered values; its last point lies at
    // the full length of 2000.
    press(0x3008);
    ASSERT_TRUE(CJXSingleton<CWEGridController>::CheckInstance());
    ASSERT_EQ(Grid()->GetPointCount(), 5u);
    EXPECT_NEAR(Grid()->GetPoint(4, 0)->GetLength().GetValue(), 2000.0, 1e-9);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(StraightWizardTest, TheScreenShowsTitleCardsAndProceedButton)
{
    CSTNewLineWizard* wizard = OpenWizard();
    Enter(wizard, 0, "1000");
    Enter(wizard, 1, "250");
    wizard->m_pWizardView->setFocus();
    QCoreApplication::processEvents();
    const QImage shown = wizard->grab().toImage();
    // When this environment variable is set, the screenshot is saved to the path it names.
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        shown.save(qgetenv("K4_KEEP_SHOT"));
    EXPECT_EQ(wizard->GetTitleLabel()->text(), Text(5209));
    // The proceed button fills the bar below the cards.
    const QRect bar(wizard->m_pButtonBar->mapTo(wizard, QPoint(0, 0)), wizard->m_pButtonBar->size());
    // The bar is 20 pixels high, sits below the cards, and ends at or above y 220. Its single
    // button covers it entirely.
    EXPECT_EQ(bar.height(), 20);
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 1);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->geometry(), QRect(QPoint(0, 0), wizard->m_pButtonBar->size()));
    EXPECT_GE(bar.top(), wizard->m_pWizardView->geometry().bottom());
    EXPECT_LE(bar.bottom(), 220);
}

} // namespace

namespace {

// New opens the wizard over a saved line: neither opening nor cancelling it
// changes that document, so nothing asks to save it.
TEST_F(StraightWizardTest, OpeningAndCancellingTheWizardLeaveASavedLineUnmodified)
{
    // Saves a 3 point line so the document starts unmodified. New and opening the wizard over it,
    // then cancelling with Yes, must all leave IsModified false.
    MakeLine(3, 100.0);
    CJXFileController* files = CJXFileController::GetInstance();
    ASSERT_TRUE(files->Save(m_dataDir + "/userfiles/datafiles/Saved.7td"));
    ASSERT_FALSE(files->IsModified());
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CSTWindowManager::WINDOW_DIMENSIONS, QVariant()));
    ASSERT_TRUE(files->New());
    CSTNewLineWizard* wizard = OpenWizard();
    EXPECT_FALSE(files->IsModified());
    k4test::WhenModalRuns<CJXMessageBox>(
        wizard, [](CJXMessageBox* box) { box->ModalExit(CJXMessageBox::BUTTON_YES); });
    wizard->slotEditRequest(CSTNewLineWizard::BUTTON_CANCEL, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_FALSE(files->IsModified());
}

} // namespace
