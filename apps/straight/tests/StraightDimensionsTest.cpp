// The dimensions screen (window 30000): opening, keys between line view and
// balloon, edits of the focused point's name, position, state and offset,
// the clear key's questions and the zoom menu.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/measure/CSTMeasurement.h"
#include "apps/straight/setup/CSTDimensions.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "apps/straight/views/CSTLineSetupWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEViewRectangular.h"

#include <QSignalSpy>

namespace {

using namespace straightview;

// The real dimensions screen; the other screens are the test screens.
class DimensionsTestManager : public StraightTestWindowManager {
public:
    // Builds the real screen only for window 30000 and counts each build in created; every other
    // id gets the test screens.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30000) {
            ++created[id];
            // Calls CSTWindowManager's version directly, bypassing the test manager's override.
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

class StraightDimensionsTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        manager = new DimensionsTestManager;
        // Installed as the global manager, so opening screens goes through it.
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // The manual-measurement flag is static, so it is reset both before and after each test.
        CSTMeasurement::s_bManualMeasurement = false;
    }
    void TearDown() override
    {
        CSTMeasurement::s_bManualMeasurement = false;
        StraightViewTest::TearDown();
    }
    // Opens the screen on a line of points at the positions, focused on a point.
    CSTDimensions* Open(const QList<double>& positions, int focused)
    {
        MakeLineAt(positions);
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(focused, 0));
        return OpenScreen();
    }
    CSTDimensions* OpenScreen()
    {
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSTWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        // Cached returns the window the manager built, or null if the switch built none.
        auto* screen = static_cast<CSTDimensions*>(manager->Cached(CSTWindowManager::WINDOW_DIMENSIONS));
        if (screen) {
            QApplication::setActiveWindow(screen);
            // Waits for the line control to take focus, because the tests press keys on it first.
            k4test::WaitFor([screen] { return screen->m_pLineControl->hasFocus(); });
        }
        return screen;
    }
    static CBWPoint* Point(int i) { return Grid()->GetPoint(i, 0); }
    static QStringList Values(CSTDimensions* screen)
    {
        QStringList values;
        for (int i = 0; i < screen->m_pInfoBaloon->GetItemCount(); ++i)
            values << screen->m_pInfoBaloon->GetItem(i)->GetValueText();
        return values;
    }
    static QStringList Hints(CSTDimensions* screen)
    {
        QStringList hints;
        for (int i = 0; i < screen->m_pInfoBaloon->GetItemCount(); ++i)
            hints << screen->m_pInfoBaloon->GetItem(i)->GetHint();
        return hints;
    }
    // Ids of a menu's entries, and of the entry's sub-entries.
    static QList<int> Ids(const CJXOptionList& list)
    {
        QList<int> ids;
        for (const CJXOptionListItem& item : list.m_items)
            ids << item.m_iId;
        return ids;
    }
    static QList<int> SubIds(CJXMenu& menu, int id)
    {
        const CJXOptionListItem* item = menu.GetOptions().ItemById(id);
        // An absent entry, or one without sub-entries, gives an empty list.
        return item && item->GetSubItems() ? Ids(*item->GetSubItems()) : QList<int>();
    }
    // Runs an edit request; editors get `typed` and Enter (or are left when
    // null), boxes the option `choose`.
    QStringList Request(CSTDimensions* screen, int row, int key, const char* typed, int choose = -1)
    {
        // The texts of the boxes shown during the request are returned.
        StraightBoxAnswerer boxes(choose);
        // Each modal editor is either closed without a result (typed null) or given the text
        // followed by key 0x3008.
        k4test::WhenModalRuns<CJXEditorPopup>(screen, [typed](CJXEditorPopup* editor) {
            if (!typed) {
                editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                return;
            }
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
        // The editors run modally inside this call, so the hooks above must be in place before it.
        screen->slotEditRequest(row, key);
        return boxes.texts;
    }

    DimensionsTestManager* manager = nullptr;
};

TEST_F(StraightDimensionsTest, OpeningFocusesTheLineViewAndLimitsTheZoom)
{
    MakeLineAt({ 0, 100, 200, 300 });
    CWEViewSingleLine* view = SetView(0.5f, 0.0f, 1);
    // With a minimum of 0.4 the zoom-out limit is 0.4 × 1.6 × 1.6 = 1.024 pixels per mm.
    CWEViewController::s_fMinimumPixelPerMm = 0.4f;
    CSTDimensions* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(manager->created.value(30000), 1);
    EXPECT_TRUE(screen->m_pLineControl->hasFocus());
    EXPECT_TRUE(view->m_bZoomOutLimited);
    EXPECT_EQ(screen->m_pLineControl->height(), 70);
    // The view is 50 px narrower than the line control.
    EXPECT_EQ(view->GetViewportPixelWidth(), screen->m_pLineControl->width() - 50);
    const float limit = CWEViewController::s_fMinimumPixelPerMm * 1.6f * 1.6f;
    // Opening raised the scale from 0.5 to at least the limit.
    EXPECT_GE(CWEViewController::s_fPixelPerMm, limit * (1 - 1e-5f));
    // Zooming out stops at the limit.
    for (int i = 0; i < 5; ++i)
        Press(screen->m_pLineControl, 0x3007);
    // Five zoom-outs from the opening scale stop at the limit and go no further.
    EXPECT_NEAR(CWEViewController::s_fPixelPerMm, limit, limit * 1e-5f);
    EXPECT_TRUE(view->IsZoomedOut());

    // The balloon shows the focused point and follows it, with its arrow.
    EXPECT_EQ(Values(screen).value(0), Point(1)->GetName());
    Press(screen->m_pLineControl, 0x3001);
    EXPECT_EQ(view->GetFocusedPosition().first, 2);
    EXPECT_EQ(Values(screen).value(0), Point(2)->GetName());
    // The arrow x is the focused point's global x mapped into the balloon, minus 6, matching what
    // SetArrowPosition stores.
    const int arrowX
        = screen->m_pInfoBaloon->mapFromGlobal(QPoint(screen->m_pLineControl->GetFocusedPointGlobalX(), 0))
              .x()
        - 6;
    EXPECT_EQ(screen->m_pInfoBaloon->GetArrowX(), arrowX);
}

TEST_F(StraightDimensionsTest, ANewDocumentResetsTheScreenMemories)
{
    struct Case {
        bool justInitialised;
        int expected;
    };
    // When not just initialised, the values of 1 stay. When just initialised, the setup and
    // results screens go to 0, the forced screens to -1, and manual measurement goes off.
    for (const Case& c : { Case { false, 1 }, Case { true, 0 } }) {
        // Each case gets a fresh settings model, file controller and manager, so the screen is
        // built anew.
        StraightTest::ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CSTBusinessSettingsModel);
        CWEFileController::CreateInstance();
        manager = new DimensionsTestManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        CJXFileController::SetJustInitialised(c.justInitialised);
        CSTSetupWindow::s_eCurrentScreen = 1;
        CSTSetupWindow::s_eForcedNextScreen = 1;
        CSTResultsWindow::s_eCurrentScreen = 1;
        CSTResultsWindow::s_eForcedNextScreen = 1;
        CSTMeasurement::s_bManualMeasurement = true;
        ASSERT_NE(Open({ 0, 100 }, 0), nullptr);
        EXPECT_EQ(CSTSetupWindow::s_eCurrentScreen, c.expected == 0 ? 0 : 1) << c.justInitialised;
        EXPECT_EQ(CSTSetupWindow::s_eForcedNextScreen, c.expected == 0 ? -1 : 1) << c.justInitialised;
        EXPECT_EQ(CSTResultsWindow::s_eCurrentScreen, c.expected) << c.justInitialised;
        EXPECT_EQ(CSTResultsWindow::s_eForcedNextScreen, c.expected == 0 ? -1 : 1) << c.justInitialised;
        EXPECT_EQ(CSTMeasurement::s_bManualMeasurement, c.expected == 1) << c.justInitialised;
        // In both cases, opening the screen clears the just-initialised flag.
        EXPECT_FALSE(CJXFileController::GetJustInitialised());
    }
}

TEST_F(StraightDimensionsTest, UpAndDownMoveTheFocusBetweenLineViewAndBalloon)
{
    CSTDimensions* screen = Open({ 0, 100, 200 }, 1);
    ASSERT_NE(screen, nullptr);
    // Key 0x3003 on the line view moves focus to the balloon's first row.
    Press(screen->m_pLineControl, 0x3003);
    ASSERT_TRUE(k4test::WaitFor([&] { return screen->m_pInfoBaloon->hasFocus(); }));
    EXPECT_EQ(screen->m_pInfoBaloon->GetFocusedItem(), 0);
    Press(screen->m_pInfoBaloon, 0x3003);
    EXPECT_EQ(screen->m_pInfoBaloon->GetFocusedItem(), 1);
    // The first 0x3002 press returns to row 0 and the second leaves the balloon for the line view.
    Press(screen->m_pInfoBaloon, 0x3002);
    Press(screen->m_pInfoBaloon, 0x3002);
    EXPECT_TRUE(k4test::WaitFor([&] { return screen->m_pLineControl->hasFocus(); }));
    // Left and right on the balloon walk the line.
    screen->m_pInfoBaloon->setFocus();
    Press(screen->m_pInfoBaloon, 0x3001);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 2);
    EXPECT_EQ(Values(screen).value(0), Point(2)->GetName());
}

TEST_F(StraightDimensionsTest, EnterFixesAndReleasesTheFocusedPoint)
{
    CSTDimensions* screen = Open({ 0, 100, 200 }, 1);
    ASSERT_NE(screen, nullptr);
    // Row 2 shows the state, and there is one hint per row.
    EXPECT_EQ(Values(screen).value(2), "text 5167");
    EXPECT_EQ(Hints(screen), QStringList({ "text 5373", "text 5397", "text 5398", "text 5399" }));
    // Each Enter on the line view toggles whether the point is fixed, and the state row follows.
    Press(screen->m_pLineControl, 0x3008);
    EXPECT_TRUE(Point(1)->IsFixed());
    EXPECT_EQ(Values(screen).value(2), "text 5166");
    Press(screen->m_pLineControl, 0x3008);
    EXPECT_FALSE(Point(1)->IsFixed());
    EXPECT_EQ(Values(screen).value(2), "text 5167");
}

TEST_F(StraightDimensionsTest, TheClearKeyAsksAndResetsTheRow)
{
    struct Case {
        int row;
        int focused;
        int answer;
        const char* question;
        std::function<bool()> done;
    };
    // Each case gives the balloon row, the focused point, the box answer, the question and a
    // check. The checks show that answer 2 carries out the reset and answer 3 keeps the point as
    // it was.
    const Case cases[] = {
        { 0, 1, 2, "text 5169",
            [] { return !Point(1)->IsUserNamed() && Point(1)->GetName() == Grid()->GetColumnName(1); } },
        { 0, 1, 3, "text 5169", [] { return Point(1)->IsUserNamed(); } },
        { 1, 1, 2, "text 5160",
            [] {
                return Grid()->GetPointCount() == 3
                    && CWEViewSingleLine::GetInstance()->GetFocusedPosition().first == 1;
            } },
        // The last point removed: the new last point is focused.
        { 1, 3, 2, "text 5160",
            [] {
                return Grid()->GetPointCount() == 3
                    && CWEViewSingleLine::GetInstance()->GetFocusedPosition().first == 2;
            } },
        { 1, 1, 3, "text 5160", [] { return Grid()->GetPointCount() == 4; } },
        { 2, 1, 2, "text 5170", [] { return Point(1)->IsVisible() && !Point(1)->IsFixed(); } },
        { 3, 1, 2, "text 5171", [] { return Point(1)->GetOffset().GetValue() == 0.0; } },
        { 3, 1, 3, "text 5171", [] { return Point(1)->GetOffset().GetValue() == 5.0; } },
    };
    for (const Case& c : cases) {
        MakeLineAt({ 0, 100, 200, 300 });
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(c.focused, 0));
        // The focused point gets a custom name, a hidden state and offset 5, so each reset has
        // something to undo.
        Point(c.focused)->SetName("custom");
        Point(c.focused)->SetVisible(false);
        CBValue offset;
        offset = 5.0;
        Point(c.focused)->SetOffset(offset);
        CSTDimensions* screen = OpenScreen();
        ASSERT_NE(screen, nullptr);
        // The clear key 0x300E asks exactly one question, with the point's name appended.
        const QStringList boxes = Request(screen, c.row, 0x300E, nullptr, c.answer);
        EXPECT_EQ(boxes, QStringList { QString("%1 custom").arg(c.question) }) << c.row << " " << c.answer;
        EXPECT_TRUE(c.done()) << c.row << " " << c.answer;
        // The balloon still has four rows after every answer, even after a point is removed.
        EXPECT_EQ(screen->m_pInfoBaloon->GetItemCount(), 4);
    }
}

TEST_F(StraightDimensionsTest, NameAndOffsetEditsGoIntoThePoint)
{
    CSTDimensions* screen = Open({ 0, 100, 200 }, 1);
    ASSERT_NE(screen, nullptr);
    const QString defaultName = Point(1)->GetName();
    // The typed name is stored and marks the point as user-named.
    Request(screen, 0, 0, "Bed end");
    EXPECT_EQ(Point(1)->GetName(), "Bed end");
    EXPECT_TRUE(Point(1)->IsUserNamed());
    EXPECT_EQ(Values(screen).value(0), "Bed end");
    // An empty name gives the default name back.
    Request(screen, 0, 0, "");
    EXPECT_EQ(Point(1)->GetName(), defaultName);
    EXPECT_FALSE(Point(1)->IsUserNamed());
    // The same name changes nothing.
    Request(screen, 0, 0, qPrintable(defaultName));
    EXPECT_FALSE(Point(1)->IsUserNamed());

    Request(screen, 3, 0, "2.5");
    EXPECT_DOUBLE_EQ(Point(1)->GetOffset().GetValue(), 2.5);
    EXPECT_TRUE(Values(screen).value(3).endsWith(" mm"));
    // A cancelled editor leaves the offset.
    Request(screen, 3, 0x3010, nullptr);
    // Key 0x3010 with the editor closed leaves the offset at 2.5.
    EXPECT_DOUBLE_EQ(Point(1)->GetOffset().GetValue(), 2.5);

    // The position row edits through the line view.
    Request(screen, 1, 0, "150");
    EXPECT_DOUBLE_EQ(Grid()->GetPointPosition(1).GetValue(), 150.0);
    EXPECT_TRUE(Values(screen).value(1).startsWith("150")) << Values(screen).join("/").toStdString();
}

TEST_F(StraightDimensionsTest, TheStateListShowsTheCurrentStateAndSetsTheChosenOne)
{
    CSTDimensions* screen = Open({ 0, 100, 200, 300 }, 1);
    ASSERT_NE(screen, nullptr);
    // With points 0 and 3 fixed and point 1 hidden, the state row shows the hidden state.
    Point(0)->SetFixed(true);
    Point(3)->SetFixed(true);
    Point(1)->SetVisible(false);
    screen->FillInfoBaloon();
    EXPECT_EQ(Values(screen).value(2), "text 5165");
    // Number keys do nothing on the state row (below): the hidden point's hint
    // is not the position row's, which offers them.
    EXPECT_EQ(Hints(screen).value(2), "text 9150");
    EXPECT_EQ(Hints(screen).value(1), "text 5397");

    QList<int> checked;
    QStringList texts;
    // The next list popup chooses entry 1 and records which entries were checked and the texts of
    // all entries.
    ChooseInNextList(screen, 1, &checked, &texts);
    // Fixing a third point: the model's text, the point stays visible and free.
    const QStringList boxes = Request(screen, 2, 0, nullptr);
    // Point 1's hidden state is entry 2 of the three.
    EXPECT_EQ(checked, QList<int> { 2 });
    EXPECT_EQ(texts, QStringList({ "text 5167/text 5277", "text 5166/text 5278", "text 5165/text 5279" }));
    // With two points already fixed, choosing fixed shows one box and leaves point 1 visible but
    // not fixed.
    EXPECT_EQ(boxes, QStringList { "text 10016 2" });
    EXPECT_TRUE(Point(1)->IsVisible());
    EXPECT_FALSE(Point(1)->IsFixed());
    EXPECT_EQ(Values(screen).value(2), "text 5167");

    // With only point 0 fixed, entry 1 now fixes point 1, and entry 2 afterwards hides it and
    // frees it.
    Point(3)->SetFixed(false);
    checked.clear();
    ChooseInNextList(screen, 1, &checked, &texts);
    Request(screen, 2, 0, nullptr);
    EXPECT_EQ(checked, QList<int> { 0 });
    EXPECT_TRUE(Point(1)->IsFixed());
    ChooseInNextList(screen, 2, &checked, &texts);
    Request(screen, 2, 0, nullptr);
    EXPECT_FALSE(Point(1)->IsVisible());
    EXPECT_FALSE(Point(1)->IsFixed());

    // A number key on the state row opens nothing.
    int lists = 0;
    QTimer spy;
    QObject::connect(&spy, &QTimer::timeout, [&] {
        if (CJXListPopup* popup = k4test::RunningModal<CJXListPopup>()) {
            ++lists;
            k4test::PostKeys(popup, { 0x3009 });
        }
    });
    spy.start(5);
    // The number key 0x3010 on the state row opens no list.
    screen->slotEditRequest(2, 0x3010);
    QCoreApplication::processEvents();
    EXPECT_EQ(lists, 0);
    // Rows outside the balloon do nothing.
    screen->slotEditRequest(-1, 0);
    screen->slotEditRequest(4, 0);
    // Rows -1 and 4 lie outside the four rows and open nothing.
    EXPECT_EQ(lists, 0);
}

TEST_F(StraightDimensionsTest, TheZoomMenuFollowsTheScale)
{
    struct Case {
        const char* name;
        QList<double> line;
        float scale; // of the limits: 0 smallest, 1 largest, 0.5 between
        QList<int> top;
        QList<int> zoom;
    };
    // Top-level ids are compared without 7 and 8. Entry 6 exists only with more than one point;
    // sub-entry 17 is offered unless the scale is at the high limit, and 18 and 19 unless it is at
    // the low limit.
    const Case cases[] = {
        { "one point", { 0 }, 0.5f, { 1, 2, 3, 5 }, {} },
        { "between", { 0, 100, 200 }, 0.5f, { 1, 2, 3, 5, 6 }, { 17, 18, 19 } },
        { "largest", { 0, 100, 200 }, 1.0f, { 1, 2, 3, 5, 6 }, { 18, 19 } },
        { "whole line", { 0, 100, 200 }, 0.0f, { 1, 2, 3, 5, 6 }, { 17 } },
    };
    for (const Case& c : cases) {
        CSTDimensions* screen = Open(c.line, 0);
        ASSERT_NE(screen, nullptr);
        // Zoom limits of their own: the view works them out only at its
        // first scale.
        CWEViewController::s_fMinimumPixelPerMm = 0.01f;
        CWEViewController::s_fMaximumPixelPerMm = 100.0f;
        // The low limit is the minimum times 1.6 twice, as at opening.
        const float low = CWEViewController::s_fMinimumPixelPerMm * 1.6f * 1.6f;
        const float high = CWEViewController::s_fMaximumPixelPerMm;
        // A scale of 0.5 gives the midpoint of the limits, 0 the low limit and 1 the high limit.
        CWEViewController::s_fPixelPerMm = c.scale == 0.5f ? (low + high) / 2 : c.scale == 0.0f ? low : high;
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> top = Ids(menu.GetOptions());
        top.removeAll(7);
        top.removeAll(8);
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(SubIds(menu, 5), QList<int>({ 15, 16 })) << c.name;
        EXPECT_EQ(SubIds(menu, 6), c.zoom) << c.name;
    }

    // The zoom commands.
    CSTDimensions* screen = Open({ 0, 100, 200 }, 1);
    const float before = CWEViewController::s_fPixelPerMm;
    // Option 17 multiplies the scale by 1.6, 18 divides it by 1.6, and 19 zooms out to the whole
    // line.
    screen->OnMenuOption(17);
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, before * 1.6f);
    screen->OnMenuOption(18);
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, before);
    screen->OnMenuOption(17);
    screen->OnMenuOption(17);
    screen->OnMenuOption(19);
    EXPECT_TRUE(CWEViewSingleLine::GetInstance()->IsZoomedOut());
}

TEST_F(StraightDimensionsTest, WithoutALineOrControllersTheBalloonHasNothingToEdit)
{
    CSTDimensions* screen = Open({ 0, 100 }, 1);
    ASSERT_NE(screen, nullptr);
    // An empty line: "---" everywhere and the balloon disabled.
    Grid()->RemoveCurrentGrid();
    // With the grid removed, the line has no points.
    screen->FillInfoBaloon();
    EXPECT_EQ(Values(screen), QStringList({ "---", "---", "---", "---" }));
    EXPECT_FALSE(screen->m_pInfoBaloon->isEnabled());
    // On an empty line the clear key asks nothing.
    EXPECT_TRUE(Request(screen, 0, 0x300E, nullptr, 2).isEmpty());
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    // Without points the menu has no zoom entry 6.
    EXPECT_EQ(menu.GetOptions().ItemById(6), nullptr);

    // No grid controller: no rows, and the keys change nothing.
    CJXSingleton<CWEGridController>::DestroyInstance();
    screen->FillInfoBaloon();
    EXPECT_EQ(screen->m_pInfoBaloon->GetItemCount(), 0);
    // Without a grid controller the number key is still consumed; the requests and both paints
    // that follow must run without effect.
    EXPECT_TRUE(screen->m_pLineControl->OnNumericKey(0x3010));
    screen->slotEditRequest(3, 0x3010);
    screen->slotEditRequest(2, 0);
    screen->m_pLineControl->grab();
    screen->m_pInfoBaloon->grab();

    // A view of another kind: no rows either.
    CWEViewController::DeleteInstance();
    // A rectangular view takes the single-line view's place.
    CWEViewRectangular::GetInstance();
    screen->FillInfoBaloon();
    EXPECT_EQ(screen->m_pInfoBaloon->GetItemCount(), 0);
    screen->OnMenuOption(17);
    screen->m_pLineControl->grab();
    CWEViewController::DeleteInstance();
}

TEST_F(StraightDimensionsTest, ClosingDisconnectsTheScreen)
{
    CSTDimensions* screen = Open({ 0, 100, 200 }, 0);
    ASSERT_NE(screen, nullptr);
    // The first-initialisation flag is set while the screen is open for the first time and cleared
    // by WindowClose.
    EXPECT_TRUE(CSTDimensions::s_bFirstInitialisation);
    screen->WindowClose();
    EXPECT_FALSE(CSTDimensions::s_bFirstInitialisation);
    const QString shown = Values(screen).value(0);
    // Once closed, the balloon no longer follows the view's focused point.
    CWEViewSingleLine::GetInstance()->Right();
    EXPECT_EQ(Values(screen).value(0), shown);
    QSignalSpy edits(screen->m_pInfoBaloon, &CSTInfoBaloon::signalEdit);
    int lists = 0;
    QTimer spy;
    QObject::connect(&spy, &QTimer::timeout, [&] {
        if (CJXListPopup* popup = k4test::RunningModal<CJXListPopup>()) {
            ++lists;
            k4test::PostKeys(popup, { 0x3009 });
        }
    });
    spy.start(5);
    screen->m_pInfoBaloon->OnJoystick(0x3003);
    screen->m_pInfoBaloon->OnHardKey(0x3008);
    QCoreApplication::processEvents();
    // The balloon still emits its edit signal, but the closed screen opens no list for it.
    EXPECT_EQ(edits.size(), 1);
    EXPECT_EQ(lists, 0);
    // Opening again connects once more, and only once.
    screen->WindowOpen();
    screen->WindowOpen();
    CWEViewSingleLine::GetInstance()->Right();
    // The earlier Right moved the focus to point 1 while the screen was disconnected; this one
    // moves it to 2, and the balloon shows point 2 again.
    EXPECT_EQ(Values(screen).value(0), Point(2)->GetName());
}

} // namespace
