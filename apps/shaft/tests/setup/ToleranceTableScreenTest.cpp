// The tolerance table screen, window 10: the rows it shows for a coupling,
// titles and labels, choosing a speed, switching table tolerance, stepping
// between couplings and leaving the screen, with the document's modified
// state as it was.

#include "apps/shaft/tests/setup/ToleranceTableFixture.h"
#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/train/CBCoupling.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QRect>
#include <QStringList>

namespace {

// Builds trains whose coupling 1 holds the five-speed table, and adds helpers that read pictures
// and menus back from the screen.
class ToleranceTableScreenTest : public ToleranceTableTest {
protected:
    // Coupling 1 with the table 600 ... 3600 at 1480 rpm, table tolerance
    // switched on or off; the document saved.
    CBCoupling* PrepareCoupling(int machines, bool active)
    {
        // Couplings sit at element indices 1 and 3 between the machines, so two machines give one
        // coupling and three give two.
        BuildMeasuredTrain(machines);
        CBCoupling* coupling = CouplingAt(1);
        UseTable(coupling, { 600, 900, 1200, 1800, 3600 });
        coupling->SetRPM(1480, "1480");
        coupling->SetToleranceEnabled(active);
        CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_TABLE);
        Controller()->SetCurrentElementIndex(1);
        // ClearState(true) makes this set-up the unmodified baseline.
        Train()->ClearState(true);
        return coupling;
    }
    static bool ShowsPicture(const QLabel* label, long id)
    {
        const QPixmap* shown = label->pixmap();
        // The picture is compared by image content; a label with no pixmap counts as not showing
        // it.
        return shown && shown->toImage() == CDSDisplayScheme::GetPixmap(id).toImage();
    }
    static QList<int> MenuIds(CSHToleranceTableViewer* screen, QStringList* texts = nullptr)
    {
        // A fresh menu is built on each call, so the items reflect the screen's state at that
        // moment.
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << item.m_iId;
            if (texts)
                *texts << item.m_strText;
        }
        // Item 1 must also be the default.
        EXPECT_EQ(menu.GetDefaultItem(), 1);
        return ids;
    }
};

TEST_F(ToleranceTableScreenTest, ShowsTheTableSpeedsInOrderWithTheCouplingSpeedMarkedWhenTheTableIsActive)
{
    struct SCase {
        const char* name;
        bool active;
        bool defined;
        QStringList speeds;
        int current;
        QList<int> marked;
    };
    // 1480 is not a table row, yet it appears between 1200 and 1800: the coupling's own speed is
    // merged into the sorted list. Each text carries a trailing space.
    const QStringList withCoupling = { "600 ", "900 ", "1200 ", "1480 ", "1800 ", "3600 " };
    // The current row is counted from 1 because row 0 is the heading, so 4 is 1480. With the speed
    // undefined, 1480 is gone and the first data row is current; a row is marked only while the
    // table is active.
    const SCase cases[] = {
        { "active", true, true, withCoupling, 4, { 4 } },
        { "inactive", false, true, withCoupling, 4, {} },
        { "undefined speed", true, false, { "600 ", "900 ", "1200 ", "1800 ", "3600 " }, 1, {} },
    };
    for (const SCase& c : cases) {
        CBCoupling* coupling = PrepareCoupling(2, c.active);
        if (!c.defined) {
            coupling->GetRPM().SetUndefined();
            Train()->ClearState(true);
        }
        CSHToleranceTableViewer* screen = OpenViewer();
        ASSERT_NE(screen, nullptr) << c.name;
        CSHToleranceTable* table = screen->m_pToleranceTable;
        EXPECT_EQ(SpeedTexts(table), c.speeds) << c.name;
        EXPECT_EQ(table->currentRow(), c.current) << c.name;
        EXPECT_EQ(MarkedRows(table), c.marked) << c.name;
        EXPECT_TRUE(ShowsPicture(screen->m_pLTolerance,
            c.active ? CSHToleranceTableViewer::PICTURE_TABLE_ACTIVE : CSHToleranceTableViewer::PICTURE_TABLE_INACTIVE))
            << c.name;
        // Subtracting one turns the table row into a list index: row 4 gives index 3, "1480", with
        // its space trimmed.
        EXPECT_EQ(StatusText(), QString("text 2525 %1").arg(c.speeds.at(c.current - 1).trimmed())) << c.name;
        EXPECT_EQ(screen->m_pLCouplingType->text(), Text(2524));
        EXPECT_FALSE(Train()->IsModified()) << c.name;
        // This also shows that opening the screen neither defines nor clears the speed.
        EXPECT_FALSE(coupling->GetRPM().IsDefined() != c.defined) << c.name;
        // A refill and leaving keep the document as it was.
        screen->OnLanguageChange();
        // One more than the speeds, for the heading row.
        EXPECT_EQ(table->rowCount(), c.speeds.size() + 1) << c.name;
        // The posted key leaves the screen; the wait ends at 30000, the id OpenViewer passes when
        // switching here.
        k4test::PostKeys(table, { 0x3009 });
        ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; })) << c.name;
        EXPECT_FALSE(Train()->IsModified()) << c.name;
    }
}

TEST_F(ToleranceTableScreenTest, AMaximumValueCouplingShowsTheSpeedsOfTheLastTableRead)
{
    // With three machines, the second coupling at element 3 gets a maximum value, speed 1000 and
    // its own table with the single speed 700.
    PrepareCoupling(3, true);
    CBCoupling* second = CouplingAt(3);
    CSHTrainController::SetToleranceType(second, CBTolerance::TOLERANCE_MAX_VALUE);
    second->SetToleranceEnabled(true);
    second->SetRPM(1000, "1000");
    UseTable(second, { 700 });
    // Opened first on the maximum-value coupling: only its own speed.
    Controller()->SetCurrentElementIndex(3);
    Train()->ClearState(true);
    hints.texts.clear();
    CSHToleranceTableViewer* screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    // Only its own 1000 is shown, even though its table holds 700, together with hint 3285.
    EXPECT_EQ(SpeedTexts(screen->m_pToleranceTable), QStringList { "1000 " });
    EXPECT_TRUE(hints.texts.contains(Text(3285)));
    EXPECT_TRUE(MarkedRows(screen->m_pToleranceTable).isEmpty());
    EXPECT_TRUE(ShowsPicture(screen->m_pLTolerance, CSHToleranceTableViewer::PICTURE_TABLE_INACTIVE));
    // Through the first coupling's table and back: its speeds stay.
    k4test::PostKeys(screen->m_pToleranceTable, { 0x3005 });
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2522 1");
    EXPECT_EQ(SpeedTexts(screen->m_pToleranceTable).size(), 6);
    const QString unit = screen->m_pLUnit->text();
    EXPECT_TRUE(unit.startsWith('[') && unit.endsWith(']')) << unit.toStdString();
    hints.texts.clear();
    k4test::PostKeys(screen->m_pToleranceTable, { 0x3005 });
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2522 2");
    // Back on the second coupling, the first coupling's speeds come with 1000 merged in; the 700
    // from its own table does not appear.
    EXPECT_EQ(SpeedTexts(screen->m_pToleranceTable),
        QStringList({ "600 ", "900 ", "1000 ", "1200 ", "1800 ", "3600 " }));
    EXPECT_TRUE(hints.texts.contains(Text(3285)));
    EXPECT_EQ(screen->m_pLUnit->text(), unit);
    EXPECT_TRUE(MarkedRows(screen->m_pToleranceTable).isEmpty());
    // Stepping only views: the type and the speed stay unchanged.
    EXPECT_EQ(second->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_EQ(second->GetRPM().GetValue(), 1000);
    EXPECT_FALSE(Train()->IsModified());
}

TEST_F(ToleranceTableScreenTest, TheUnitLabelShowsBothUnitsWhileTheyFitInNineCharacters)
{
    struct SCase {
        const char* angle;
        const char* label;
    };
    // "[abc][mm]" is nine characters and shows both units. "[abcd][mm]" would be ten, so only the
    // angle unit remains.
    const SCase cases[] = { { "abc", "[abc][mm]" }, { "abcd", "[abcd]" } };
    for (const SCase& c : cases) {
        // The texts are rebuilt per case from the fixture map with 262 replaced, so the first unit
        // name is the case's text, as the assertion below checks.
        QMap<int, QString> texts = m_Texts;
        texts.insert(262, c.angle);
        k4test::UseEnglishTexts(texts);
        CBCoupling* coupling = PrepareCoupling(2, true);
        ASSERT_TRUE(coupling->SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET));
        CBTolerance* table = coupling->GetTolerance();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetFirstValueUnitName(), c.angle);
        ASSERT_EQ(table->GetSecondValueUnitName(), "mm");
        CSHToleranceTableViewer* screen = OpenViewer();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_pLUnit->text(), c.label);
    }
}

TEST_F(ToleranceTableScreenTest, TheLabelRowAndTheTableFitBetweenTheScreenMargins)
{
    PrepareCoupling(2, true);
    CSHToleranceTableViewer* screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    // Resizing to the full window and activating the layout sets the geometries without showing
    // the window.
    screen->resize(CJXWindow::WINDOW_WIDTH, CJXWindow::WINDOW_HEIGHT);
    screen->layout()->activate();
    const QRect table = screen->m_pToleranceTable->geometry();
    EXPECT_EQ(screen->m_pLCouplingType->x(), table.x());
    EXPECT_EQ(screen->m_pLTolerance->geometry().right(), table.right());
    // An empty list from the layout check means it reported nothing.
    EXPECT_EQ(CJXLayoutCheck::Check({ screen }), QStringList());
}

TEST_F(ToleranceTableScreenTest, TitlesAndTheBackKey)
{
    PrepareCoupling(2, true);
    // Opened with 30002 as parameter, the back key returns to 30002 rather than to 30000.
    CSHToleranceTableViewer* screen = OpenViewer(QVariant(30002));
    ASSERT_NE(screen, nullptr);
    // One coupling cannot be stepped through.
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(2523));
    k4test::PostKeys(screen->m_pToleranceTable, { 0x3009 });
    ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30002; }));

    // Now there are two couplings. With element 3 current the title numbers the coupling 2, and
    // with no parameter the back key leads to 30000.
    PrepareCoupling(3, true);
    Controller()->SetCurrentElementIndex(3);
    screen = OpenViewer(QVariant());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2522 2");
    k4test::PostKeys(screen->m_pToleranceTable, { 0x3009 });
    ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; }));
}

TEST_F(ToleranceTableScreenTest, ChoosingASpeedAsksAndSwitchesTheCouplingToItsTable)
{
    CBCoupling* coupling = PrepareCoupling(2, false);
    // Switched to maximum value after preparation, so the screen offers only 1480, in row 1.
    CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_MAX_VALUE);
    Train()->ClearState(true);
    CSHToleranceTableViewer* screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    CSHToleranceTable* table = screen->m_pToleranceTable;
    // The maximum-value coupling offers only its own speed: choosing it changes nothing.
    {
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        // The posted key on row 1 asks 2548 with the speed. Answering 0 still leaves the type and
        // the off state as they were.
        table->setCurrentCell(1, 0);
        k4test::PostKeys(table, { 0x3008 });
        ASSERT_TRUE(k4test::WaitFor([&answerer] { return !answerer.texts.isEmpty(); }));
        EXPECT_EQ(answerer.texts, QStringList { "text 2548 1480" });
        EXPECT_EQ(coupling->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
        EXPECT_FALSE(coupling->IsToleranceEnabled());
    }
    // Table tolerance on through the menu, then another speed: No keeps, Yes takes it.
    hints.texts.clear();
    // The menu switch turns the tolerance on, sets the table type with hint 2664, and the list
    // grows to six speeds.
    screen->OnMenuOption(CSHToleranceTableViewer::MENU_TABLE_TOLERANCE);
    EXPECT_TRUE(hints.texts.contains(Text(2664)));
    EXPECT_TRUE(coupling->IsToleranceEnabled());
    EXPECT_EQ(coupling->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    ASSERT_EQ(SpeedTexts(table).size(), 6);
    // Switched off again so that the Yes answer below can be seen switching it back on.
    coupling->SetToleranceEnabled(false);
    // No (1) comes first, so 1480 is still the speed; then Yes (0) takes 900 from row 2.
    for (int answer : { 1, 0 }) {
        ReportScreenAnswerer answerer;
        answerer.answers = { answer };
        hints.texts.clear();
        table->setCurrentCell(2, 0);
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_CHANGE_RPM);
        EXPECT_EQ(answerer.texts, QStringList { "text 2526 900" });
        EXPECT_EQ(coupling->GetRPM().GetValue(), answer == 0 ? 900 : 1480);
        EXPECT_EQ(coupling->IsToleranceEnabled(), answer == 0);
    }
    // Already the table type: no hint 2664; the new speed is marked.
    EXPECT_FALSE(hints.texts.contains(Text(2664)));
    EXPECT_EQ(MarkedRows(table), QList<int> { 2 });
    EXPECT_TRUE(ShowsPicture(screen->m_pLTolerance, CSHToleranceTableViewer::PICTURE_TABLE_ACTIVE));
}

TEST_F(ToleranceTableScreenTest, MenuItemFourSwitchesTheTableToleranceOffAndOn)
{
    CBCoupling* coupling = PrepareCoupling(3, true);
    CSHToleranceTableViewer* screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    QStringList texts;
    // Ids appear in menu order, and index 3 is item 4, the table-tolerance switch. Its text is
    // 2661 while the tolerance is on and 2520 while it is off.
    EXPECT_EQ(MenuIds(screen, &texts), QList<int>({ 1, 3, 2, 4, 5 }));
    EXPECT_EQ(texts.at(3), Text(2661));
    hints.texts.clear();
    screen->OnMenuOption(CSHToleranceTableViewer::MENU_TABLE_TOLERANCE);
    EXPECT_FALSE(coupling->IsToleranceEnabled());
    EXPECT_TRUE(hints.texts.contains(Text(2665)));
    // Switched off, no row is marked; switched back on, row 4, 1480, is marked again.
    EXPECT_TRUE(MarkedRows(screen->m_pToleranceTable).isEmpty());
    texts.clear();
    MenuIds(screen, &texts);
    EXPECT_EQ(texts.at(3), Text(2520));
    screen->OnMenuOption(CSHToleranceTableViewer::MENU_TABLE_TOLERANCE);
    EXPECT_TRUE(coupling->IsToleranceEnabled());
    EXPECT_EQ(MarkedRows(screen->m_pToleranceTable), QList<int> { 4 });

    // One coupling: no stepping item. Settings opens 30016 with 10.
    PrepareCoupling(2, true);
    screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(MenuIds(screen), QList<int>({ 1, 3, 4, 5 }));
    screen->OnMenuOption(CSHToleranceTableViewer::MENU_SETTINGS);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings.first().id, 30016);
    // Parameter 10 is this screen's window number.
    EXPECT_EQ(manager->openings.first().parameter.toInt(), 10);
}

TEST_F(ToleranceTableScreenTest, SteppingToACardanCouplingWithoutLengthOpensTheDimensions)
{
    PrepareCoupling(3, true);
    CBCoupling* cardan = CouplingAt(3);
    // A cardan type with an undefined length makes the step to this coupling refuse.
    cardan->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    cardan->GetCouplingLength().SetUndefined();
    Train()->ClearState(true);
    CSHToleranceTableViewer* screen = OpenViewer();
    ASSERT_NE(screen, nullptr);
    const QStringList before = SpeedTexts(screen->m_pToleranceTable);
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    screen->OnMenuOption(CSHToleranceTableViewer::MENU_NEXT_COUPLING);
    EXPECT_EQ(answerer.texts, QStringList { "Please enter coupling length before switching to another coupling." });
    // The current coupling stays the cardan one at 3, the dimensions window is opened with 10, and
    // the rows are unchanged.
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings.first().id, 30000);
    EXPECT_EQ(manager->openings.first().parameter.toInt(), 10);
    EXPECT_EQ(SpeedTexts(screen->m_pToleranceTable), before);
}

TEST_F(ToleranceTableScreenTest, WithoutATrainControllerOnlyTheHeadingRowIsShown)
{
    // Built directly rather than through the window manager; the singletons are reset after
    // construction, so every call below runs with no train controller.
    CSHToleranceTableViewer screen;
    ResetProgramSingletons();
    ASSERT_FALSE(CJXSingleton<CSHTrainController>::CheckInstance());
    screen.OnLanguageChange();
    EXPECT_EQ(screen.GetTitleLabel()->text(), Text(2523));
    EXPECT_EQ(screen.m_pToleranceTable->rowCount(), 1);
    // UpdateTable on null returns false, and ChangeRPM and SwitchToNextElement must change
    // nothing. GetSelectedRPM is -1 with only the heading row, and none of these calls may create
    // the controller again.
    EXPECT_FALSE(screen.UpdateTable(nullptr));
    screen.ChangeRPM(900);
    screen.SwitchToNextElement();
    EXPECT_EQ(screen.GetSelectedRPM(), -1);
    EXPECT_FALSE(CJXSingleton<CSHTrainController>::CheckInstance());
}

} // namespace
