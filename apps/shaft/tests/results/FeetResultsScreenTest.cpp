/*
 * Tests the feet results screen, which is opened as window 1 through the window manager's own
 * SwitchToMethod with a parameter that chooses the direction. The fixture puts in a recording
 * window manager, English texts with placeholders, and coloured pictures whose colours map back to
 * picture ids through m_ids. Each test builds a train and opens or reopens the same screen object.
 * It then drives the screen by key presses, menu commands and direct calls, and checks labels,
 * layout, LEDs, hints and the windows recorded in manager->openings. Modal popups are read and
 * closed from a zero-delay timer that fires inside their event loop.
 */
#include "apps/shaft/results/CSHFeetResults.h"
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"
#include "apps/shaft/results/CSHMultiFeetCalculator.h"
#include "apps/shaft/results/Ui_CSHFeetResults.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"
#include "frame/app/CJXLayoutCheck.h"

#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "shaftmodel/train/CBFlange.h"

#include <QFont>
#include <QListWidget>
#include <QPoint>
#include <QStackedWidget>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The feet results screen, window 1, from the program's window factory on
// the all-in-one fixture, with recording windows for the screens it opens.
class FeetResultsTest : public AllInOneTest {
protected:
    void SetUp() override
    {
        // The base setup runs first. Its manager is then deleted and replaced, and the static
        // instance pointer must be moved to the new one, or the program would call the deleted
        // object.
        AllInOneTest::SetUp();
        delete manager;
        manager = new ShellTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // These are the window ids handed to the recording manager. The ids that later tests find
        // in openings (9, 14, 30000, 30002) are among them.
        manager->ids = { 2, 5, 9, 11, 14, 15, 17, 18, 30000, 30001, 30002, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        for (int n : { 1807, 1923, 2219, 2220, 2260, 2259, 2402 })
            texts.insert(n, Text(n));
        // Texts with placeholders let a test check the arguments filled in, for example the title
        // "text 1806 " followed by Text(1807), or "text 1951 C D".
        texts.insert(1806, "text 1806 %1");
        texts.insert(2404, "text 2404 %1");
        texts.insert(1951, "text 1951 %1 %2");
        texts.insert(2403, "text 2403 %1 %2");
        k4test::UseEnglishTexts(texts);
        // The arrows, the value rows and the orientation pictures of this
        // screen, in colours apart from the fixture's.
        int k = 1;
        // A picture the display scheme has no path for is skipped before k rises, so only written
        // pictures use up a colour: the first written gets (36,120,60), the second (42,120,60).
        for (long id : { 0x080050A9, 0x080050AA, 0x080050AB, 0x080050AC, 0x080050AD, 0x08005000, 0x080050C3,
                 0x080050C4, 0x080050C6, 0x080050C7 }) {
            if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                continue;
            const QColor colour = QColor::fromRgb(30 + 6 * k, 120, 60);
            ++k;
            // 0x08005000 is written at 320x240 and every other id at 30x20.
            WritePicture(id, id == 0x08005000 ? QSize(320, 240) : QSize(30, 20), colour);
            // The key is the colour's rgb value. Since k rises with each written picture, no two
            // ids share a key.
            m_ids.insert(colour.rgb(), id);
        }
    }

    CSHFeetResults* Open(int parameter)
    {
        // The qualified call skips any override and runs the base class's SwitchToMethod.
        Answering([&] { EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(1, QVariant(parameter), -1)); });
        // Openings caused by opening the screen itself are dropped, so a test sees only what its
        // own steps open.
        manager->openings.clear();
        // qobject_cast gives nullptr if window 1 is not a CSHFeetResults. The tests check for this
        // before going on.
        return qobject_cast<CSHFeetResults*>(manager->GetWindowCache().Take(1));
    }
    void Reopen(int parameter)
    {
        // A fatal assertion inside the lambda leaves only the lambda, not the test. The screen
        // pointer from Open stays in use afterwards.
        Answering([&] { ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(1, QVariant(parameter), -1)); });
        manager->openings.clear();
    }
    QList<int> MenuIds(CSHFeetResults* screen, QList<int>* shortcuts = nullptr)
    {
        // A new menu is built on each call, so the ids reflect the screen's state at that moment,
        // for example after the train type changes.
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << item.m_iId;
            // shortcuts is filled in the same order as ids, so index k of both lists describes one
            // menu item.
            if (shortcuts)
                *shortcuts << item.m_iShortcut;
        }
        return ids;
    }
    static QStringList Values(CSHFeetResults* screen)
    {
        // The order is left 1, left 2, right 1, right 2, and the tests index into it in that
        // order.
        return { screen->m_pLLeft1Value->text(), screen->m_pLLeft2Value->text(), screen->m_pLRight1Value->text(),
            screen->m_pLRight2Value->text() };
    }
};

TEST_F(FeetResultsTest, FormBuiltAloneKeepsItsDesignSizesAndStartsOnPageOne)
{
    QWidget form;
    Ui::CSHFeetResults ui;
    ui.setupUi(&form);
    EXPECT_EQ(form.objectName(), "CSHFeetResults");
    // Built alone, the form keeps the 640x480 design size. Once the program opens it, the same
    // label measures 76x23.
    EXPECT_EQ(ui.m_pLLeft1Value->size(), QSize(640, 480));
    EXPECT_EQ(ui.m_pModeWidgets->currentIndex(), 1);
    EXPECT_EQ(ui.m_pSWResults->currentIndex(), 1);
    EXPECT_EQ(ui.m_pModeWidgets->currentWidget(), ui.targeticon);
    EXPECT_EQ(ui.m_pSWResults->currentWidget(), ui.page_2);
}

TEST_F(FeetResultsTest, OpeningShowsFourFeetValuesInTheAskedDirection)
{
    // BuildTrain(n) puts machines at the even element indices and couplings at the odd ones, so
    // here machines 0 and 2 stand beside coupling 1.
    BuildTrain(2);
    CSHFeetResults* screen = Open(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_X);
    EXPECT_EQ(screen->m_pLLeft1Value->size(), QSize(76, 23));
    EXPECT_EQ(screen->m_pFeetResults->geometry(), QRect(4, 48, 309, 139));
    EXPECT_FALSE(screen->IsStaticMachineShown());
    EXPECT_EQ(screen->m_pSWResults->currentIndex(), 0);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1806 " + Text(1807));
    EXPECT_EQ(PictureOf(screen->m_pLOrientation), 0x080050B7);
    for (const QString& value : Values(screen))
        EXPECT_FALSE(value.isEmpty() || value == "---") << value.toStdString();
    // Parameter 1 gives DIRECTION_X, 0 gives DIRECTION_Y, and any other value, such as 7, keeps
    // the current direction.
    Reopen(0);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1806 " + Text(1923));
    EXPECT_EQ(PictureOf(screen->m_pLOrientation), 0x080050B6);
    // Any other parameter keeps the direction.
    Reopen(7);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    // Saves a picture of the screen under the test sysroot so the layout can be looked at by eye.
    screen->grab().save(k4test::Sysroot() + "/feetresults.png");

    // A vertical train: its own direction pictures.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    // Changing the train type does not refresh the screen, so UpdateResults is called.
    // SetDirection refreshes both the picture and the title itself.
    screen->UpdateResults();
    EXPECT_EQ(PictureOf(screen->m_pLOrientation), 0x080050B8);
    screen->SetDirection(DIRECTION_X);
    EXPECT_EQ(PictureOf(screen->m_pLOrientation), 0x080050B9);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1806 " + Text(2220));
}

TEST_F(FeetResultsTest, FlangeMachinesShowDashesOnTheirMissingFoot)
{
    BuildTrain(2);
    // Machine 0 sits on flange 0 and machine 2 on flange 1. Each of them loses one foot value,
    // which is left 2 and right 1 in the Values order.
    PutOnFlange(MachineAt(0), 0);
    PutOnFlange(MachineAt(2), 1);
    CSHFeetResults* screen = Open(0);
    const QStringList values = Values(screen);
    EXPECT_NE(values[0], "---");
    EXPECT_EQ(values[1], "---");
    EXPECT_EQ(values[2], "---");
    EXPECT_NE(values[3], "---");
}

TEST_F(FeetResultsTest, WithoutMeasurementsEverythingReadsDashesInBlack)
{
    StartHardwareUnit();
    // The second argument builds the train without measurements, which the test name describes.
    BuildTrain(2, false);
    UseToleranceTable(CouplingAt(1));
    CSHFeetResults* screen = Open(0);
    for (const QString& value : Values(screen))
        EXPECT_EQ(value, "---");
    EXPECT_EQ(screen->m_pLAngleValue->text(), "---");
    EXPECT_EQ(screen->m_pLAngleValue->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(PictureOf(screen->m_pLSmiley), 0x08004058);
    // The mask 0x5C limits the check to the LEDs this screen drives. With no measurement none of
    // them is lit; after an in-tolerance measurement only bit 0x40 is.
    EXPECT_EQ(LedsOn() & 0x5C, 0);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString(),
        Text(2783));

    // Measured and inside: one LED, coloured values.
    Measure(CouplingAt(1), 1, 0.01, 1, 0.01);
    screen->UpdateResults();
    EXPECT_EQ(LedsOn() & 0x5C, 0x40);
    EXPECT_EQ(screen->m_pLAngleValue->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(PictureOf(screen->m_pLSmiley), 0x08004004);
    // Key 0x3018 turns those LEDs off again.
    Press(screen, 0x3018);
    EXPECT_EQ(LedsOn() & 0x5C, 0);
}

TEST_F(FeetResultsTest, StaticLeftMachineShowsTheRightMachinesValuesInTheTwoValueRow)
{
    BuildTrain(2);
    MachineAt(0)->SetStatic(true);
    CSHFeetResults* screen = Open(0);
    EXPECT_TRUE(screen->IsStaticMachineShown());
    EXPECT_TRUE(screen->IsLeftMachineStatic());
    EXPECT_EQ(screen->m_pSWResults->currentIndex(), 1);
    // The left-static layout puts both value labels 50 pixels further right than the right-static
    // layout: 55/187 against 5/137.
    EXPECT_EQ(screen->m_pLLeftValue->pos(), QPoint(55, 0));
    EXPECT_EQ(screen->m_pLRightValue->pos(), QPoint(187, 0));
    EXPECT_NE(screen->m_pLLeftValue->text(), "---");
    // The large values fit their row, the laser-status lamp the screen.
    screen->m_pModeWidgets->show();
    const QStringList findings = CJXLayoutCheck::Check({ screen });
    EXPECT_EQ(findings.filter("m_pSWResults"), QStringList());
    EXPECT_EQ(findings.filter("m_pModeWidgets"), QStringList());
    screen->m_pModeWidgets->hide();

    MachineAt(0)->SetStatic(false);
    MachineAt(2)->SetStatic(true);
    // Changing a machine's static flag does not reach the screen, so the layout is redone
    // explicitly.
    screen->UpdateStaticMachineLayout();
    EXPECT_FALSE(screen->IsLeftMachineStatic());
    EXPECT_EQ(screen->m_pLLeftValue->pos(), QPoint(5, 0));
    EXPECT_EQ(screen->m_pLRightValue->pos(), QPoint(137, 0));
}

TEST_F(FeetResultsTest, TurningTheViewWithAStaticMachineShowsTheTurnedFeetAtOnce)
{
    BuildTrain(2);
    MachineAt(0)->SetStatic(true);
    CSHFeetResults* screen = Open(0);
    auto twoValues = [screen] { return QStringList { screen->m_pLLeftValue->text(), screen->m_pLRightValue->text() }; };
    auto graph = [screen] { return screen->m_pFeetResults->grab().toImage(); };
    // Turn and turn back: each time the row, its values and the graph are
    // those that opening the screen in that view shows.
    for (bool rotated : { true, false }) {
        SCOPED_TRACE(rotated ? "turned" : "turned back");
        // Each press of 0x3017 toggles the view, so the loop turns it on the first pass and back
        // on the second.
        Press(screen, 0x3017);
        ASSERT_EQ(Controller()->IsViewRotated(), rotated);
        // The static machine stands right of the coupling in the turned view.
        EXPECT_EQ(screen->IsLeftMachineStatic(), !rotated);
        EXPECT_EQ(screen->m_pLLeftValue->pos(), rotated ? QPoint(5, 0) : QPoint(55, 0));
        // The graph draws the turned train: the static machine right of the
        // coupling, the moved one left of it.
        const QList<CBMachine*> drawn = screen->GetCouplingMachines();
        ASSERT_TRUE(drawn[0] && drawn[1]);
        ASSERT_EQ(drawn[rotated ? 1 : 0]->IsStatic(), true);
        // The feet of drawn[0] must lie left of the graph's middle and those of drawn[1] right of
        // it. The x > 0 check keeps out feet placed at the edge.
        const double middle = screen->m_pFeetResults->width() / 2.0;
        for (int side = 0; side < 2; ++side)
            for (long k = 0; k < drawn[side]->GetNumberOfFixations(); ++k) {
                const QPointF foot = screen->m_pFeetResults->GetFootPosition(drawn[side]->GetFixationAt(k));
                EXPECT_GT(foot.x(), 0.0) << side << " " << k;
                EXPECT_EQ(foot.x() < middle, side == 0) << side << " " << k << " at " << foot.x();
            }
        const QStringList turned = twoValues();
        const QImage turnedGraph = graph();
        for (const QString& value : turned)
            EXPECT_TRUE(value != "0.00" && value != "---" && !value.isEmpty()) << value.toStdString();
        // Reopening builds the values and graph as a fresh opening would. The values shown right
        // after the turn must equal them.
        Reopen(0);
        EXPECT_EQ(turned, twoValues());
        EXPECT_EQ(turnedGraph, graph());
    }
}

TEST_F(FeetResultsTest, ValueLabelsArrowsAndTheCompactFont)
{
    BuildTrain(2);
    CSHFeetResults* screen = Open(0);
    // Each case gives a value, whether it is in tolerance, the arrow picture expected and the
    // label text. The text is rounded to two decimals, for example 0.006 reads "0.01" and 0.004
    // reads "0.00". The value -999.666 reads "---". Non-zero values pick their arrow from sign and
    // tolerance together.
    struct Case {
        double value;
        bool inTolerance;
        long arrow;
        const char* text;
    } const cases[] = {
        { 0.5e-6, false, 0x080050AD, "0.00" },
        { -0.5e-6, true, 0x080050AD, "0.00" },
        { -999.666, true, 0x080050AD, "---" },
        // Values that read 0.00 have neither sign nor arrow.
        { -0.004, false, 0x080050AD, "0.00" },
        { 0.004, true, 0x080050AD, "0.00" },
        { 0.006, true, 0x080050AB, "0.01" },
        { -0.006, false, 0x080050AA, "-0.01" },
        { 0.2, true, 0x080050AB, "0.20" },
        { -0.2, true, 0x080050AC, "-0.20" },
        { 0.2, false, 0x080050A9, "0.20" },
        { -0.2, false, 0x080050AA, "-0.20" },
    };
    // A standalone label is enough as the arrow target. The picture it gets is read back through
    // its colour.
    QLabel arrow;
    for (const Case& c : cases) {
        screen->SetValueLabel(screen->m_pLLeft1Value, &arrow, c.value, c.inTolerance);
        EXPECT_EQ(PictureOf(&arrow), c.arrow) << c.value;
        EXPECT_EQ(screen->m_pLLeft1Value->text(), QString(c.text)) << c.value;
    }
    // A long text switches the four small labels to 9 points, a short one back.
    screen->SetValueLabel(screen->m_pLLeft2Value, nullptr, -12345.67, true);
    ASSERT_GT(screen->m_pLLeft2Value->text().length(), 7);
    EXPECT_TRUE(screen->IsCompactValueFont());
    // Only left 2 was set, yet right 2 changes size, so the font change applies to all four
    // labels.
    EXPECT_EQ(screen->m_pLRight2Value->font().pointSize(), 9);
    screen->SetValueLabel(screen->m_pLLeft2Value, nullptr, 0.01, true);
    EXPECT_FALSE(screen->IsCompactValueFont());
    EXPECT_EQ(screen->m_pLRight2Value->font().pointSize(), 10);
}

TEST_F(FeetResultsTest, NextResultViewByDirectionAndTrain)
{
    // Four machines give couplings at elements 1, 3 and 5.
    BuildTrain(4);
    CSHFeetResults* screen = Open(0);
    // Vertical: B, F3 and down switch to horizontal.
    for (int key : { 0x3009, 0x300C, 0x3003 }) {
        screen->SetDirection(DIRECTION_Y);
        Press(screen, key);
        EXPECT_EQ(screen->GetDirection(), DIRECTION_X) << std::hex << key;
        EXPECT_TRUE(manager->openings.isEmpty()) << std::hex << key;
    }
    // Horizontal with several couplings: the overview with parameter 0.
    for (int key : { 0x3009, 0x300C, 0x3003 }) {
        // Each press has left the horizontal view, so the screen is reopened in DIRECTION_X before
        // every key.
        Reopen(1);
        Press(screen, key);
        ASSERT_EQ(manager->openings.size(), 1) << std::hex << key;
        EXPECT_EQ(manager->openings[0].id, 9);
        EXPECT_EQ(manager->openings[0].parameter, QVariant(0));
    }
    // Up: vertical, then the coupling results.
    Reopen(1);
    // The first up press only turns the screen to vertical. The second opens window 30002.
    Press(screen, 0x3002);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    Press(screen, 0x3002);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
    // Digits 1 to 5 select the couplings at 1, 3, 5.
    Reopen(0);
    Press(screen, 0x3011);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 5);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1951 C D");
    Press(screen, 0x300F);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);

    // One coupling, a flange machine beside it: the flange corrections.
    BuildTrain(2);
    PutOnFlange(MachineAt(2), 1);
    Reopen(1);
    Press(screen, 0x3009);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 14 });
    // No flange machine: the coupling results.
    BuildTrain(2);
    Reopen(1);
    Press(screen, 0x3009);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
}

TEST_F(FeetResultsTest, OneCouplingMenuAndKeysKeepTheCoupling)
{
    BuildTrain(2);
    CSHFeetResults* screen = Open(0);
    QList<int> shortcuts;
    const QList<int> ids = MenuIds(screen, &shortcuts);
    EXPECT_FALSE(ids.contains(CSHFeetResults::MENU_NEXT_COUPLING));
    EXPECT_FALSE(ids.contains(CSHFeetResults::MENU_OVERVIEW));
    EXPECT_TRUE(ids.contains(CSHFeetResults::MENU_ROTATE_VIEW));
    // The running shortcuts count on from 3.
    QList<int> running;
    // The four fixed items are left out. All other items must number their shortcuts 3, 4, 5 and
    // so on, in menu order.
    for (int k = 0; k < ids.size(); ++k) {
        if (ids[k] != CSHFeetResults::MENU_SOFT_FOOT_SCREEN && ids[k] != CSHFeetResults::MENU_MOVE
            && ids[k] != CSHFeetResults::MENU_PIPE_STRAIN && ids[k] != CSHFeetResults::MENU_ROTATE_VIEW)
            running << shortcuts[k];
    }
    ASSERT_FALSE(running.isEmpty());
    for (int k = 0; k < running.size(); ++k)
        EXPECT_EQ(running[k], 3 + k);
    // With a single coupling, none of these keys may change the coupling index from 1 or open a
    // window.
    for (int key : { 0x3000, 0x3001, 0x3004, 0x3005 }) {
        Press(screen, key);
        EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);
        EXPECT_TRUE(manager->openings.isEmpty());
    }
    // Vertical trains: no rotation item.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    EXPECT_FALSE(MenuIds(screen).contains(CSHFeetResults::MENU_ROTATE_VIEW));
}

TEST_F(FeetResultsTest, FailingTrainIsRefusedAndMachinesWithoutFeetGetDefaults)
{
    BuildTrain(2);
    CSHFeetResults* screen = Open(0);
    // A reference distance of -999.666 on a foot is enough to make the train check fail, so the
    // screen refuses to open.
    MachineAt(2)->GetFixationAt(1)->SetReferenceDistance(-999.666, "");
    ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    EXPECT_FALSE(screen->CanOpen());

    // A machine without fixations: OK gives it two feet.
    BuildTrain(2);
    MachineAt(2)->RemoveAllFixations();
    // A foot must be selected so that the OK key 0x3008 has a machine to act on. The test expects
    // exactly one box, text 2260, and two foot fixations to appear.
    screen->m_pFeetResults->SelectFoot(0, 0);
    ASSERT_NE(screen->m_pFeetResults->GetSelectedMachine(), nullptr);
    Press(screen, 0x3008);
    EXPECT_EQ(boxes, QStringList { Text(2260) });
    ASSERT_EQ(MachineAt(2)->GetNumberOfFixations(), 2);
    EXPECT_EQ(MachineAt(2)->GetFixationAt(0)->GetFixationType(), CBFixation::FIXATION_TYPE_FOOT);
}

TEST_F(FeetResultsTest, ElementChangeOntoAFailingTrainWarnsAndOpensTheDimensions)
{
    BuildTrain(4);
    CSHFeetResults* screen = Open(0);
    MachineAt(2)->GetFixationAt(1)->SetReferenceDistance(-999.666, "");
    ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    // Moving to another coupling on a failing train shows box 2259 and opens window 30000 with
    // parameter 1.
    Press(screen, 0x3010); // digit 2: the coupling at 3
    EXPECT_EQ(boxes, QStringList { Text(2259) });
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30000);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(1));
}

TEST_F(FeetResultsTest, MissingNeighbourMachineKeepsTheShownValues)
{
    BuildTrain(2);
    CSHFeetResults* screen = Open(0);
    const QStringList shown = Values(screen);
    // The coupling loses its right machine: nothing to compute from.
    ASSERT_TRUE(Train()->DeleteElementAt(2));
    screen->UpdateFeetValues();
    EXPECT_EQ(Values(screen), shown);
    screen->UpdateResults();
    EXPECT_EQ(Values(screen), shown);
}

// What a popup of the screen showed while it ran, closed by the test.
struct FeetPopupSeen {
    // The defaults are what a record holds when the timer found no popup. The -1 for bolts cannot
    // match a real bolt count.
    bool shown = false;
    QPoint position;
    EDirection orientation = DIRECTION_X;
    int bolts = -1;
};

TEST_F(FeetResultsTest, MultiFeetCalculatorOpensBesideItsMachineAndFollowsItsOrientation)
{
    BuildTrain(2);
    // The remembered distances are static, so they are cleared so that earlier tests cannot change
    // what the calculator shows.
    CSHMultiFeetCalculator::ForgetDistances();
    CSHFeetResults* screen = Open(0);
    ASSERT_EQ(screen->GetDirection(), DIRECTION_Y);
    struct Case {
        long staticAt;
        long machineAt;
        QPoint position;
    };
    // With the static machine at 0, the calculator is for machine 2 and opens at the right
    // position. With it at 2, the calculator is for machine 0 and opens on the left.
    for (const Case& c : { Case { 0, 2, CSHFeetResults::CALCULATOR_POPUP_POS_RIGHT },
             Case { 2, 0, CSHFeetResults::CALCULATOR_POPUP_POS_LEFT } }) {
        MachineAt(0)->SetStatic(c.staticAt == 0);
        MachineAt(2)->SetStatic(c.staticAt == 2);
        // The previous pass's orientation signal turned the screen to X, so each pass starts again
        // from Y.
        screen->SetDirection(DIRECTION_Y);
        ASSERT_TRUE(MenuIds(screen).contains(CSHFeetResults::MENU_MULTI_FEET)) << c.machineAt;
        EXPECT_EQ(screen->GetMultiFeetMachine(true), MachineAt(c.machineAt));
        FeetPopupSeen seen;
        // The zero-delay timer fires inside OnMenu's modal loop. It records the calculator's
        // state, sends an orientation change and closes the calculator with 0x3009, so that OnMenu
        // returns.
        QTimer::singleShot(0, screen, [&] {
            auto* calculator = screen->findChild<CSHMultiFeetCalculator*>();
            if (!calculator)
                return;
            seen.shown = calculator->IsModalWindowActive();
            seen.position = calculator->pos();
            seen.orientation = calculator->GetOrientation();
            // The calculator's change of orientation reaches the screen.
            emit calculator->signalOrientationChanged(DIRECTION_X);
            calculator->OnHardKey(0x3009);
        });
        screen->OnMenu(CSHFeetResults::MENU_MULTI_FEET);
        EXPECT_TRUE(seen.shown) << c.machineAt;
        EXPECT_EQ(seen.position, c.position) << c.machineAt;
        EXPECT_EQ(seen.orientation, DIRECTION_Y) << c.machineAt;
        // The screen follows the calculator's signal to X, and the calculator is gone after
        // closing.
        EXPECT_EQ(screen->GetDirection(), DIRECTION_X) << c.machineAt;
        EXPECT_EQ(screen->findChild<CSHMultiFeetCalculator*>(), nullptr) << c.machineAt;
        EXPECT_TRUE(manager->openings.isEmpty());
    }

    // No measurement: no item. Machines on one flange each: no machine for
    // the command either, which then shows nothing.
    MachineAt(0)->SetStatic(false);
    RemoveMeasurements(CouplingAt(1));
    EXPECT_FALSE(MenuIds(screen).contains(CSHFeetResults::MENU_MULTI_FEET));
    PutOnFlange(MachineAt(0), 0);
    PutOnFlange(MachineAt(2), 1);
    EXPECT_EQ(screen->GetMultiFeetMachine(true), nullptr);
    bool shown = false;
    QTimer::singleShot(0, screen, [&] {
        if (auto* calculator = screen->findChild<CSHMultiFeetCalculator*>()) {
            shown = true;
            calculator->OnHardKey(0x3009);
        }
    });
    screen->OnMenu(CSHFeetResults::MENU_MULTI_FEET);
    // Running the pending timer lets it fire while the local shown still exists. It finds no
    // calculator and leaves shown false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    CSHMultiFeetCalculator::ForgetDistances();
}

TEST_F(FeetResultsTest, FlangeDetailsShowTheFlangeOfTheMachineOnOneFlange)
{
    BuildTrain(3);
    CSHFeetResults* screen = Open(1);
    struct Case {
        long couplingAt;
        long flangeAt;
        QPoint position;
    };
    // Three machines stand at 0, 2 and 4. Coupling 1 with a flange on machine 0 puts the popup on
    // the left; coupling 3 with a flange on machine 4 puts it on the right.
    for (const Case& c : { Case { 1, 0, CSHFeetResults::FLANGEDETAILS_POPUP_POS_LEFT },
             Case { 3, 4, CSHFeetResults::FLANGEDETAILS_POPUP_POS_RIGHT } }) {
        BuildTrain(3);
        PutOnFlange(MachineAt(c.flangeAt), 1);
        Controller()->SetCurrentElementIndex(c.couplingAt);
        Reopen(1);
        ASSERT_EQ(screen->GetFlangeMachine(true), MachineAt(c.flangeAt));
        FeetPopupSeen seen;
        CBFixation* shownFlange = nullptr;
        QTimer::singleShot(0, screen, [&] {
            auto* popup = screen->findChild<CSHFlangeDetailsPopup*>();
            if (!popup)
                return;
            seen.shown = popup->IsModalWindowActive();
            seen.position = popup->pos();
            seen.bolts = popup->m_pLWBoltList->count();
            shownFlange = MachineAt(c.flangeAt)->GetFixationAt(0);
            popup->OnHardKey(0x3009);
        });
        screen->ShowFlangeDetails();
        EXPECT_TRUE(seen.shown) << c.flangeAt;
        EXPECT_EQ(seen.position, c.position) << c.flangeAt;
        ASSERT_NE(shownFlange, nullptr);
        // The popup's bolt list must have one row per bolt of the machine's first fixation, which
        // is the flange.
        EXPECT_EQ(seen.bolts, qobject_cast<CBFlange*>(shownFlange)->GetNumberOfBolts()) << c.flangeAt;
        EXPECT_EQ(screen->findChild<CSHFlangeDetailsPopup*>(), nullptr);
    }

    // Feet machines only: nothing to show.
    BuildTrain(3);
    Reopen(1);
    bool shown = false;
    QTimer::singleShot(0, screen, [&] {
        if (auto* popup = screen->findChild<CSHFlangeDetailsPopup*>()) {
            shown = true;
            popup->OnHardKey(0x3009);
        }
    });
    screen->ShowFlangeDetails();
    // Runs the pending timer before the local shown goes out of scope. It must find no popup.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}
