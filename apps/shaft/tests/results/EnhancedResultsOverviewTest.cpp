/*
 * Tests the enhanced results overview, opened as window 9 through the window manager on the
 * all-in-one fixture. SetUp swaps in a manager that records each window switch in `openings`. It
 * also writes a solid-colour picture for every display-scheme id that has a pixmap path and keeps
 * each colour's id in `m_ids`, so a label's pixmap can be traced back to its id. Each test builds
 * a train, opens the screen with a direction parameter and drives it by joystick, numeric keys,
 * menu entries and UpdateResults. It then checks the direction, the current coupling, marker
 * placement, symbol pictures and the windows the screen asked to open.
 */
#include "apps/shaft/results/CSHEnhancedResultsOverview.h"
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"
#include "frame/app/CJXLayoutCheck.h"

#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTimer>

// The enhanced results overview, window 9, from the program's window
// factory on the all-in-one fixture, with recording windows for the screens
// it opens and pictures of its own ids in colours apart from the fixture's.
class EnhancedOverviewTest : public AllInOneTest {
protected:
    void SetUp() override
    {
        AllInOneTest::SetUp();
        // The fixture's own manager is deleted before the recording one replaces it, and the
        // static instance is repointed so code that reaches the manager through it sees the new
        // one.
        delete manager;
        manager = new ShellTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        manager->ids = { 1, 2, 5, 11, 14, 15, 17, 18, 30000, 30001, 30002, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        // The added texts take their ordinary test text; 2648 instead gets a `%1` placeholder, so
        // a title check can see which direction text was put in, e.g. "text 2648 " + Text(1923)
        // for parameter 0.
        for (int n : { 1807, 1923, 2219, 2220, 2647 })
            texts.insert(n, Text(n));
        texts.insert(2648, "text 2648 %1");
        k4test::UseEnglishTexts(texts);
        // `k` only advances for ids that get a picture, so the written pictures have red values
        // 36, 42, 48 and so on, one distinct colour each; this is what lets `m_ids` map a colour
        // back to exactly one id.
        int k = 1;
        for (long id : { 0x0800406B, 0x0800406C, 0x0800406D, 0x0800406E, 0x080050B4, 0x080050B5, 0x080050BF,
                 0x08011000, 0x08011006, 0x08011005, 0x08011003 }) {
            // Ids with no pixmap path are skipped without using up a colour.
            if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                continue;
            const QColor colour = QColor::fromRgb(30 + 6 * k, 160, 90);
            ++k;
            // Most pictures are 26×26. The larger and smaller sizes let the tests see scaling: the
            // 40×20 picture for 0x08011003 turns up on the selection frame at 118×58 in
            // MarkersAndTheHighlightFollowTheTrain.
            QSize size(26, 26);
            if (id == 0x08011000 || id == 0x08011006)
                size = QSize(320, 240);
            else if (id == 0x08011003)
                size = QSize(40, 20);
            else if (id == 0x08011005)
                size = QSize(12, 9);
            WritePicture(id, size, colour);
            m_ids.insert(colour.rgb(), id);
        }
    }

    // Switches to window 9 through the base-class SwitchToMethod (the qualified call skips any
    // override), drops the openings that the switch itself recorded, and takes the screen out of
    // the window cache. The cast yields nullptr if the cached window is not an overview.
    CSHEnhancedResultsOverview* Open(const QVariant& parameter)
    {
        Answering([&] { EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(9, parameter, -1)); });
        manager->openings.clear();
        return qobject_cast<CSHEnhancedResultsOverview*>(manager->GetWindowCache().Take(9));
    }
    // Unlike Open, the check here is ASSERT_TRUE; inside the lambda a failure only returns from
    // the lambda, so the test goes on with the pointer it got from Open.
    void Reopen(const QVariant& parameter)
    {
        Answering([&] { ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(9, parameter, -1)); });
        manager->openings.clear();
    }
    // Index in the document view, as opposed to VIEW_DRAWN, which the rotated-view test reads.
    static int CurrentCoupling()
    {
        return CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
    }
    // Builds a throwaway menu parented to the screen, lets the screen fill it and collects the
    // option ids in menu order.
    QList<int> MenuIds(CSHEnhancedResultsOverview* screen)
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
};

TEST_F(EnhancedOverviewTest, FactoryRowAndTheDirectionParameter)
{
    BuildTrain(3);
    // The manager's CreateWindow is called directly to check that the factory row for 9 makes this
    // class; the window is destroyed at once and is not the one the tests drive.
    std::unique_ptr<CJXWindow> made(manager->CSHWindowManager::CreateWindow(9));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "CSHEnhancedResultsOverview");
    made.reset();

    // Parameter 0 selects DIRECTION_Y with text 1923 in the title, and the feet graph follows the
    // same direction; parameter 1 gives DIRECTION_X with text 1807.
    CSHEnhancedResultsOverview* screen = Open(QVariant(0));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(screen->m_pFeetResults->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2648 " + Text(1923));
    EXPECT_EQ(screen->m_pSWResults->currentIndex(), 0);
    EXPECT_FALSE(screen->IsStaticMachineShown());
    Reopen(QVariant(1));
    EXPECT_EQ(screen->GetDirection(), DIRECTION_X);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2648 " + Text(1807));
    // Another value keeps the direction.
    Reopen(QVariant(7));
    EXPECT_EQ(screen->GetDirection(), DIRECTION_X);
    Reopen(QVariant());
    EXPECT_EQ(screen->GetDirection(), DIRECTION_X);
    // All four feet values of the current coupling's machines.
    for (QLabel* label : { static_cast<QLabel*>(screen->m_pLLeft1Value), static_cast<QLabel*>(screen->m_pLLeft2Value),
             static_cast<QLabel*>(screen->m_pLRight1Value), static_cast<QLabel*>(screen->m_pLRight2Value) })
        EXPECT_FALSE(label->text().startsWith("---")) << label->text().toStdString();
    // Once coupling 1 has no measurements, a refresh turns the first left value into "---".
    RemoveMeasurements(CouplingAt(1));
    screen->UpdateResults();
    EXPECT_TRUE(screen->m_pLLeft1Value->text().startsWith("---"));
}

TEST_F(EnhancedOverviewTest, SteppingTheFeetCarriesTheCouplingNextToThem)
{
    BuildTrain(3);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    ASSERT_EQ(screen->m_pFeetResults->GetSelectedMachineIndex(), 0);
    ASSERT_EQ(screen->m_pFeetResults->GetSelectedFootIndex(), 0);
    ASSERT_EQ(CurrentCoupling(), 1);
    // The list starts with the current coupling and adds one entry per step, so six steps give
    // seven entries. Trace: the first three right steps keep coupling 1, the next three give 3,
    // and the sixth returns to 1, with machine 0 foot 0 selected again.
    QList<int> right { CurrentCoupling() };
    for (int step = 0; step < 6; ++step) {
        EXPECT_TRUE(screen->OnJoystick(0x3001));
        right << CurrentCoupling();
    }
    EXPECT_EQ(right, (QList<int> { 1, 1, 1, 3, 3, 3, 1 }));
    EXPECT_EQ(screen->m_pFeetResults->GetSelectedMachineIndex(), 0);
    EXPECT_EQ(screen->m_pFeetResults->GetSelectedFootIndex(), 0);

    QList<int> left { CurrentCoupling() };
    for (int step = 0; step < 6; ++step) {
        EXPECT_TRUE(screen->OnJoystick(0x3000));
        left << CurrentCoupling();
    }
    // Stepping the other way gives the mirror sequence: coupling 3 comes up after the first step
    // and holds for three steps, then 1 holds for the rest.
    EXPECT_EQ(left, (QList<int> { 1, 3, 3, 3, 1, 1, 1 }));

    // The middle machine on one flange: its foot takes the coupling on the
    // side the user steps to.
    PutOnFlange(MachineAt(2), 0);
    // Makes coupling 1 current before reopening, so both flange cases start from the same
    // coupling.
    Controller()->SetCurrentElementIndex(1);
    Reopen(QVariant(1));
    EXPECT_TRUE(screen->OnJoystick(0x3001));
    EXPECT_TRUE(screen->OnJoystick(0x3001));
    // After two steps the middle machine (slot 1) is selected with coupling 3; one more step and
    // one back land on slot 1 again, but now with coupling 1.
    ASSERT_EQ(screen->m_pFeetResults->GetSelectedMachineIndex(), 1);
    EXPECT_EQ(CurrentCoupling(), 3);
    EXPECT_TRUE(screen->OnJoystick(0x3001));
    EXPECT_TRUE(screen->OnJoystick(0x3000));
    ASSERT_EQ(screen->m_pFeetResults->GetSelectedMachineIndex(), 1);
    EXPECT_EQ(CurrentCoupling(), 1);

    // Digits 7 and 8 toggle between the two ends of the train.
    BuildTrain(3);
    Reopen(QVariant(1));
    // One key press with the machine slot and the document coupling expected after it.
    struct Toggle {
        int key;
        int slot;
        int coupling;
    };
    // Trace: the first key selects slot 2 with coupling 3, the second selects slot 0 with coupling
    // 1, and pressing the second key again goes back to slot 2 and coupling 3.
    for (const Toggle& t : { Toggle { 0x3015, 2, 3 }, Toggle { 0x3016, 0, 1 }, Toggle { 0x3016, 2, 3 } }) {
        EXPECT_TRUE(screen->OnNumericKey(t.key));
        EXPECT_EQ(screen->m_pFeetResults->GetSelectedMachineIndex(), t.slot) << t.key;
        EXPECT_EQ(CurrentCoupling(), t.coupling) << t.key;
    }
}

TEST_F(EnhancedOverviewTest, RotatedViewStepsTheCouplingsTheOtherWay)
{
    BuildTrain(3);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    Answering([&] { screen->OnNumericKey(0x3017); });
    ASSERT_TRUE(Controller()->IsViewRotated());
    // Read in the drawn view, because rotation reverses the order in which the couplings are
    // drawn.
    const int drawnBefore = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    // Whatever foot is selected, three steps right reach the other coupling
    // of the drawn train, which must stay next to the selected foot.
    QList<int> drawn;
    for (int step = 0; step < 6; ++step) {
        screen->OnJoystick(0x3001);
        drawn << CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
        const int slot = screen->m_pFeetResults->GetSelectedMachineIndex();
        const int coupling = drawn.last();
        // The coupling is one of the selected machine's neighbours.
        EXPECT_TRUE(coupling == 2 * slot - 1 || coupling == 2 * slot + 1) << step << " " << slot << " " << coupling;
    }
    // With couplings 1 and 3, `4 - drawnBefore` is the other one: 4−1 = 3 and 4−3 = 1.
    EXPECT_TRUE(drawn.contains(4 - drawnBefore));
    // Turns rotation back off on the shared controller.
    Controller()->SetViewRotated(false);
}

TEST_F(EnhancedOverviewTest, MarkersAndTheHighlightFollowTheTrain)
{
    BuildTrain(5);
    Controller()->SetCurrentElementIndex(3);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    ASSERT_EQ(CurrentCoupling(), 3);
    // Markers sit on a 57-pixel pitch by coupling position. Coupling 3 is the second of the four
    // couplings (1, 3, 5, 7), so its arrow is at x 114 and its smiley 4 pixels right and 1 lower;
    // the other three couplings get symbols at 57, 171 and 228.
    EXPECT_EQ(screen->m_pLArrowUp->pos(), QPoint(57 * 2, 48));
    EXPECT_EQ(screen->m_pLSmiley->pos(), QPoint(57 * 2 + 4, 49));
    EXPECT_EQ(screen->m_pLTolerance1->pos(), QPoint(57, 49));
    EXPECT_EQ(screen->m_pLTolerance2->pos(), QPoint(57 * 3, 49));
    EXPECT_EQ(screen->m_pLTolerance3->pos(), QPoint(57 * 4, 49));
    EXPECT_FALSE(screen->m_pLTolerance1->isHidden());
    EXPECT_FALSE(screen->m_pLTolerance3->isHidden());
    // Only three couplings besides the current one exist, so the fourth symbol label stays hidden.
    EXPECT_TRUE(screen->m_pLTolerance4->isHidden());
    EXPECT_EQ(screen->m_pLCouplingSelection->size(), QSize(118, 58));
    // It frames the two machines, which the graph draws on its zero line,
    // and stays above the value row; its picture is not cut.
    const QRect graph = screen->m_pFeetResults->geometry();
    const int zeroLine = graph.top() + graph.height() / 2;
    // The frame is 58 high and placed at zeroLine − 29, so it is centred on the graph's zero line;
    // with five machines it starts at x 70.
    EXPECT_EQ(screen->m_pLCouplingSelection->pos(), QPoint(60 * 1 + 10, zeroLine - 29));
    EXPECT_LT(screen->m_pLCouplingSelection->geometry().bottom(), screen->m_pSWResults->y());
    EXPECT_EQ(PictureOf(screen->m_pLCouplingSelection), 0x08011003);
    EXPECT_EQ(screen->m_pLCouplingSelection->pixmap()->size(), QSize(118, 58));

    // One coupling: no symbol labels beside the current one.
    BuildTrain(2);
    Reopen(QVariant(1));
    EXPECT_EQ(screen->GetCouplingAt(1), nullptr);
    for (QLabel* label : { screen->m_pLTolerance1, screen->m_pLTolerance2, screen->m_pLTolerance3,
             screen->m_pLTolerance4 })
        EXPECT_TRUE(label->isHidden());
    // Fewer than three machines: no frame.
    EXPECT_EQ(screen->m_pLCouplingSelection->width(), 0);
    BuildTrain(3);
    Reopen(QVariant(1));
    // With three machines the frame grows to 198 wide and starts at x 10.
    EXPECT_EQ(screen->m_pLCouplingSelection->size(), QSize(198, 58));
    EXPECT_EQ(screen->m_pLCouplingSelection->pos(), QPoint(10, zeroLine - 29));
}

// The layout check lets the highlight lie over the graph only round its
// zero line, and the symbols and marks only in its top band.
TEST_F(EnhancedOverviewTest, TheHighlightFramesTheMachinesOnTheGraph)
{
    BuildTrain(3);
    CSHEnhancedResultsOverview* screen = Open(QVariant(0));
    // Runs the layout check on the screen and keeps only overlap findings against the feet graph,
    // so unrelated layout findings do not change the counts.
    auto graphFindings = [screen]() {
        QStringList found;
        for (const QString& finding : CJXLayoutCheck::Check({ screen }))
            if (finding.contains("lies over CSHFeetResultsControl"))
                found << finding;
        return found;
    };
    // In the screen's own layout neither the frame nor the smiley produce such a finding.
    EXPECT_EQ(graphFindings().filter("m_pLCouplingSelection"), QStringList());
    EXPECT_EQ(graphFindings().filter("m_pLSmiley"), QStringList());
    // Below the machines, as a box under the train.
    const QRect graph = screen->m_pFeetResults->geometry();
    // Moving the frame 15 pixels below the zero line must produce exactly one finding.
    screen->m_pLCouplingSelection->move(10, graph.top() + graph.height() / 2 + 15);
    EXPECT_EQ(graphFindings().filter("m_pLCouplingSelection").size(), 1);
    // A symbol below the graph's top band.
    screen->UpdateResults();
    screen->m_pLSmiley->move(screen->m_pLSmiley->x(), graph.top() + graph.height() / 2);
    EXPECT_EQ(graphFindings().filter("m_pLSmiley").size(), 1);
}

TEST_F(EnhancedOverviewTest, SymbolsFollowTheToleranceKindAndTheDirection)
{
    BuildTrain(3, false);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    auto* maxValues = dynamic_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_NE(maxValues, nullptr);
    // Coupling 1 uses max-value tolerances with separate vertical and horizontal limits, while
    // coupling 3 uses the tolerance table, so each kind of evaluation is covered.
    maxValues->SetSeparateVHTolerances(true);
    Measure(coupling, 1, 0.01, 1, 0.01);
    Measure(CouplingAt(3), 1, 0.01, 1, 0.01);
    UseToleranceTable(CouplingAt(3));
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    // Each array is indexed by the IsInTolerances result (0, 1 or 2): the current coupling's
    // smiley takes the horizontal or vertical set by direction, and other couplings take `other`.
    const long horizontal[3] = { 0x0800405B, 0x08004069, 0x0800405D };
    const long vertical[3] = { 0x0800405C, 0x0800406A, 0x0800405E };
    const long other[3] = { 0x080050B4, 0x080050BF, 0x080050B5 };
    const int h = coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    const int v = coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    EXPECT_EQ(PictureOf(screen->m_pLSmiley), horizontal[h]);
    EXPECT_EQ(PictureOf(screen->m_pLTolerance1),
        other[CouplingAt(3)->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET)]);
    // This key turns the direction to DIRECTION_Y, which the next assert confirms before the
    // vertical picture is checked.
    screen->OnNumericKey(0x3019);
    ASSERT_EQ(screen->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(PictureOf(screen->m_pLSmiley), vertical[v]);

    // Not evaluable: tolerances off, or no measurement used to average.
    coupling->SetToleranceEnabled(false, CBTolerance::TOLERANCE_MAX_VALUE);
    CouplingAt(3)->GetMeasurementAt(0)->SetUsedToAverage(false);
    screen->UpdateResults();
    EXPECT_EQ(PictureOf(screen->m_pLSmiley), 0x0800406B);
    EXPECT_EQ(PictureOf(screen->m_pLTolerance1), 0x0800406B);

    // The cardan background comes and goes with the coupling type only.
    EXPECT_FALSE(screen->IsCardanBackgroundShown());
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    screen->UpdateResults();
    EXPECT_TRUE(screen->IsCardanBackgroundShown());
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    screen->UpdateResults();
    EXPECT_FALSE(screen->IsCardanBackgroundShown());
}

TEST_F(EnhancedOverviewTest, UpAndDownWalkTheDirectionsAndTheNeighbouringScreens)
{
    BuildTrain(3);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    // From DIRECTION_X the first press only turns to DIRECTION_Y; the second opens window 1 with
    // parameter 1.
    Press(screen, 0x3002);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    EXPECT_TRUE(manager->openings.isEmpty());
    Press(screen, 0x3002);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 1);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(1));

    Reopen(QVariant(0));
    // Starting from DIRECTION_Y, the first press turns to DIRECTION_X and the second opens 30002
    // without a parameter.
    Press(screen, 0x3003);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_X);
    Press(screen, 0x3003);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30002);
    EXPECT_FALSE(manager->openings[0].parameter.isValid());

    // A machine on one flange: up from the vertical direction goes to its corrections.
    PutOnFlange(MachineAt(4), 1);
    Controller()->SetCurrentElementIndex(3);
    Reopen(QVariant(0));
    Press(screen, 0x3002);
    ASSERT_EQ(manager->openings.size(), 1);
    // Opening window 14 also makes the flanged machine the current machine in the document view.
    EXPECT_EQ(manager->openings[0].id, 14);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT), MachineAt(4));

    // Digits: 3 needs three couplings; point opens the feet results in this direction.
    BuildTrain(3);
    Reopen(QVariant(0));
    // With only couplings 1 and 3, this key opens nothing; the next one makes coupling 3 current
    // and opens 30002.
    screen->OnNumericKey(0x3011);
    EXPECT_TRUE(manager->openings.isEmpty());
    screen->OnNumericKey(0x3010);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30002);
    EXPECT_EQ(CurrentCoupling(), 3);
    manager->openings.clear();
    // Opens window 1 with the current direction as its parameter, here 0.
    screen->OnNumericKey(0x301A);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 1);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(0));
}

TEST_F(EnhancedOverviewTest, MenuOffersThePopupsOfTheFeetResults)
{
    BuildTrain(3);
    PutOnFlange(MachineAt(0), 1);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    const QList<int> ids = MenuIds(screen);
    EXPECT_TRUE(ids.contains(CSHEnhancedResultsOverview::MENU_OVERVIEW_FLANGE_DETAILS));
    EXPECT_TRUE(ids.contains(CSHEnhancedResultsOverview::MENU_OVERVIEW_MULTI_FEET));
    EXPECT_TRUE(ids.contains(CSHEnhancedResultsOverview::MENU_OVERVIEW_MOVE));
    // Move, table, multi-feet and flange: no coupling results item.
    EXPECT_FALSE(ids.contains(CSHEnhancedResultsOverview::MENU_OVERVIEW_COUPLING_RESULTS));
    bool shown = false;
    QPoint position;
    // The popup runs modally inside OnMenu, so a zero-delay timer queued beforehand fires inside
    // the popup's event loop. There it records whether the popup is active and where it sits, then
    // closes it with a key so that OnMenu returns. If no popup is found, `shown` stays false.
    QTimer::singleShot(0, screen, [&] {
        if (auto* popup = screen->findChild<CSHFlangeDetailsPopup*>()) {
            shown = popup->IsModalWindowActive();
            position = popup->pos();
            popup->OnHardKey(0x3009);
        }
    });
    screen->OnMenu(CSHEnhancedResultsOverview::MENU_OVERVIEW_FLANGE_DETAILS);
    EXPECT_TRUE(shown);
    EXPECT_EQ(position, CSHFeetResults::FLANGEDETAILS_POPUP_POS_LEFT);

    screen->OnMenu(CSHEnhancedResultsOverview::MENU_OVERVIEW_TOLERANCES);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 11);
    // The tolerances window is opened with 9, this screen's own window id, as its parameter.
    EXPECT_EQ(manager->openings[0].parameter, QVariant(9));

    // Without measurements: the coupling results item, and it is the default.
    BuildTrain(3, false);
    Reopen(QVariant(1));
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    EXPECT_EQ(menu.GetDefaultItem(), CSHEnhancedResultsOverview::MENU_OVERVIEW_COUPLING_RESULTS);
}

TEST_F(EnhancedOverviewTest, LongAndEmptyTrainsRefreshWithoutHarm)
{
    BuildTrain(7);
    // Element 11 is the last coupling of a seven-machine train.
    Controller()->SetCurrentElementIndex(11);
    CSHEnhancedResultsOverview* screen = Open(QVariant(1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCouplingAt(11), nullptr);
    EXPECT_NE(screen->GetCouplingAt(9), nullptr);
    for (int key : { 0x3001, 0x3000, 0x3001 })
        EXPECT_TRUE(screen->OnJoystick(key));
    screen->OnNumericKey(0x3015);
    screen->UpdateResults();

    const QString shown = screen->m_pLLeft1Value->text();
    // After all train elements are removed, refreshing and pressing keys must still report the key
    // as taken.
    Train()->RemoveAllTrainElements();
    screen->UpdateResults();
    EXPECT_TRUE(screen->OnJoystick(0x3001));
    EXPECT_TRUE(screen->OnNumericKey(0x3015));
    // Nothing to show: the values stay as they were.
    EXPECT_EQ(screen->m_pLLeft1Value->text(), shown);
}
