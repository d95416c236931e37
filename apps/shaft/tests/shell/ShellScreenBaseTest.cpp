// The screen bases of the shaft program and its window menu.

#include "apps/shaft/tests/shell/ShellNavigationSupport.h"

#include "apps/shaft/shell/CSHMenu.h"
#include "basemodel/CBBaseMeasurement.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QCoreApplication>

namespace {

class ShellScreenBaseTest : public ShellNavigationTest {
protected:
    void TearDown() override
    {
        // Hides any hint a test left up before the base class tears down, so Hint() in the next
        // test starts from no current hint widget.
        CJXHintWidget::HideMessage();
        ShellNavigationTest::TearDown();
    }
    ShellTestWindow* Window(int id)
    {
        // The static_cast relies on the cache holding ShellTestWindow objects for these ids; a
        // window of another type would not be caught here.
        return static_cast<ShellTestWindow*>(manager->GetWindowCache().Take(id));
    }
    // Sends the key to the window and lets it act.
    static void Press(QWidget* window, int key)
    {
        CJXWidgetInterface::SendKeyEvent(window, key, 0);
        // Running the queued events once makes whatever the key sets off finish before the caller
        // checks its effects.
        QCoreApplication::processEvents();
    }
    static QString Hint()
    {
        // Gives an empty string when no hint widget is current, so a comparison with Text(...)
        // fails instead of dereferencing null.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }
};

TEST_F(ShellScreenBaseTest, FunctionKeysOpenTheThreeMainScreens)
{
    CompleteDistances();
    struct Case {
        int key;
        int opened;
    };
    // Each case starts afresh on the soft-foot window 30003 and presses one key; for example,
    // 0x300B must open exactly window 30001 and nothing else.
    for (const Case& c : { Case { 0x300A, 30000 }, Case { 0x300B, 30001 }, Case { 0x300C, 30002 } }) {
        SCOPED_TRACE(c.opened);
        // StartOn runs inside the loop so that OpenedIds in each case holds only the opening
        // caused by that case's key.
        StartOn(CSHWindowManager::WINDOW_SOFT_FOOT);
        Press(Window(30003), c.key);
        EXPECT_EQ(manager->OpenedIds(), QList<int> { c.opened });
    }
    // The menu's soft-foot command.
    StartOn(CSHWindowManager::WINDOW_DIMENSIONS);
    Window(30000)->OnMenu(CSHWindow::MENU_SOFT_FOOT);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30003 });
}

TEST_F(ShellScreenBaseTest, LongLeftAndRightStepThroughTheTrainLongUpAndDownDoNothing)
{
    StartOn(CSHWindowManager::WINDOW_DIMENSIONS);
    ShellTestWindow* window = Window(30000);
    // Index 0 is the known start for the traced steps: 0x3006 and 0x3007 leave it at 0, 0x3004
    // moves it to 1, 0x3005 moves it to 2, and a second 0x3005 takes it back to 0.
    Controller()->SetCurrentElementIndex(0);
    for (int key : { 0x3006, 0x3007 }) {
        Press(window, key);
        EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 0) << key;
    }
    Press(window, 0x3004);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    Press(window, 0x3005);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);
    // Machines only.
    EXPECT_EQ(window->SelectMachineNavigation(), Train()->GetElementAt(2));
    Press(window, 0x3005);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 0);
    // None of the key presses opens a screen; stepping changes only the controller's current
    // element.
    EXPECT_TRUE(manager->openings.isEmpty());
}

TEST_F(ShellScreenBaseTest, TheMenuAddsTheSoftFootIconAndThePointKey)
{
    CJXOptionList items;
    StartOn(CSHWindowManager::WINDOW_DIMENSIONS);
    CSHMenu menu(Window(30000));
    menu.InitializeHorizontalMenuItems(items);
    // The menu fills the option list: four items, with the soft-foot item last at index 3.
    ASSERT_EQ(items.m_items.size(), 4);
    const CJXOptionListItem* softFoot = items.ItemById(CSHWindow::MENU_SOFT_FOOT);
    ASSERT_NE(softFoot, nullptr);
    EXPECT_EQ(items.IndexById(CSHWindow::MENU_SOFT_FOOT), 3);
    EXPECT_EQ(softFoot->m_strHint, Text(1600));
    EXPECT_TRUE(softFoot->m_strText.isEmpty());
    // The soft-foot item carries an icon and a hint but no text, and has the shortcut -101 and the
    // value 0 exactly as set by the menu.
    EXPECT_EQ(softFoot->m_iShortcut, -101);
    EXPECT_FALSE(softFoot->m_icon.isNull());
    EXPECT_EQ(softFoot->m_lValue, 0);

    // Digits are consumed and do nothing; the point key ends the menu with
    // the soft-foot command.
    k4test::WhenModalRuns<CSHMenu>(&menu, [](CSHMenu* running) {
        // 0x3010 and 0x3018 go to the running menu at once, while it is modal.
        CJXWidgetInterface::SendKeyEvent(running, 0x3010, 0);
        CJXWidgetInterface::SendKeyEvent(running, 0x3018, 0);
        // The point key is sent 20 ms later and only if the menu is still modal. If a digit had
        // already closed the menu, no stray key is sent and Show returns whatever closed it.
        QTimer::singleShot(20, running, [running] {
            if (running->IsModalWindowActive())
                CJXWidgetInterface::SendKeyEvent(running, 0x301A, 0);
        });
    });
    // Show(false) blocks until the modal loop ends; a result of MENU_SOFT_FOOT shows that neither
    // digit ended it.
    EXPECT_EQ(menu.Show(false), CSHWindow::MENU_SOFT_FOOT);
    // Even after the menu has closed, OnNumericKey still reports a digit key as handled.
    EXPECT_TRUE(menu.OnNumericKey(0x3011));
}

TEST_F(ShellScreenBaseTest, AskMeasureOrMoveLeftAloneAnswersNeither)
{
    StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
    k4test::WhenModalRuns<CJXMessageBox>(
        Window(30002), [](CJXMessageBox* box) { EXPECT_TRUE(k4test::EndAsTimedOut(box)); });
    // EndAsTimedOut closes the box as a timeout; AskMeasureOrMove then answers NEITHER and leaves
    // hint 2736 up.
    EXPECT_EQ(Window(30002)->AskMeasureOrMove(), CSHBaseResultsWindow::NEITHER);
    EXPECT_EQ(Hint(), Text(2736));
    // Answered: the chosen option.
    k4test::WhenModalRuns<CJXMessageBox>(Window(30002), [](CJXMessageBox* box) {
        // The box ends with MOVE_AGAIN, and AskMeasureOrMove passes that result straight through.
        box->ModalExit(CSHBaseResultsWindow::MOVE_AGAIN);
    });
    EXPECT_EQ(Window(30002)->AskMeasureOrMove(), CSHBaseResultsWindow::MOVE_AGAIN);
}

TEST_F(ShellScreenBaseTest, SteppingToACouplingWarnsAboutItsMeasurements)
{
    // Adding a machine at the end makes element index 3 available as a coupling to step to.
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    CompleteDistances();
    // A sensor of device type 2 is put on the channel; the undimensioned case below depends on it,
    // and the next test shows the other path without it.
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
    ShellTestWindow* window = Window(30002);
    // Starting on element 1 makes the first SwitchToCoupling(3) a real change.
    Controller()->SetCurrentElementIndex(1);

    // No measurement.
    window->SwitchToCoupling(3);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    // updates counts refreshes of the window: one after this first switch, with hint 2783 for a
    // coupling that has no measurement.
    EXPECT_EQ(window->updates, 1);
    EXPECT_EQ(Hint(), Text(2783));

    // A measurement with its dimensions but not used to average.
    CBBaseMeasurement* measurement = CouplingAt(1)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true);
    // A manual measurement on coupling 1, in mode 2, kept out of the average.
    ASSERT_NE(measurement, nullptr);
    measurement->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    measurement->SetUsedToAverage(false);
    ASSERT_FALSE(CSHTrainController::AreMeasurementDimensionsMissing(CouplingAt(1)));
    // Switching back to coupling 1 shows hint 3433 and refreshes once more, so updates becomes 2.
    window->SwitchToCoupling(1);
    EXPECT_EQ(Hint(), Text(3433));
    EXPECT_EQ(window->updates, 2);

    // One lacking its dimensions, with the Gyrenta sensor attached: the
    // information, then the screen stays.
    CBBaseMeasurement* undimensioned
        = CouplingAt(3)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true);
    // This measurement on coupling 3 is used to average and has no dimensions, which leads to the
    // message box below.
    ASSERT_NE(undimensioned, nullptr);
    undimensioned->SetUsedToAverage(true);
    ASSERT_TRUE(CSHTrainController::AreMeasurementDimensionsMissing(CouplingAt(3)));
    // The answerer collects the text of every box shown between Start and Stop; here that is
    // exactly one box, text 2769.
    k4test::MessageBoxAnswerer answerer;
    answerer.Start();
    window->SwitchToCoupling(3);
    answerer.Stop();
    EXPECT_EQ(answerer.texts, QStringList { Text(2769) });
    EXPECT_EQ(Hint(), Text(3074));
    EXPECT_EQ(window->updates, 3);
    // With the sensor present no screen opens; without it, the next test opens window 30000.
    EXPECT_TRUE(manager->openings.isEmpty());

    // The same coupling again: nothing.
    window->SwitchToCoupling(3);
    // Switching to the coupling already shown does nothing, so updates stays at 3.
    EXPECT_EQ(window->updates, 3);
}

TEST_F(ShellScreenBaseTest, CouplingResultsWithoutDimensionsRequestTheResultsAgain)
{
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    CompleteDistances();
    StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
    ShellTestWindow* window = Window(30002);
    // With no measurements on any coupling, CheckCouplingResults returns false.
    EXPECT_FALSE(window->CheckCouplingResults());

    ASSERT_NE(CouplingAt(3)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true), nullptr);
    ASSERT_TRUE(CSHTrainController::AreMeasurementDimensionsMissing(CouplingAt(3)));
    Controller()->SetCurrentElementIndex(1);
    // No Gyrenta sensor: window 19, which the rules send to the dimensions.
    k4test::MessageBoxAnswerer answerer;
    answerer.Start();
    window->SwitchToCoupling(3);
    answerer.Stop();
    // Two boxes with text 2769 appear here, against one when the sensor is attached.
    EXPECT_EQ(answerer.texts, (QStringList { Text(2769), Text(2769) }));
    ASSERT_EQ(manager->OpenedIds(), QList<int> { 30000 });
    // The dimensions window 30000 is opened with 30002, the id of the results window that asked.
    EXPECT_EQ(manager->openings.first().parameter, QVariant(30002));
    // The switch is abandoned before any refresh, so updates stays at 0.
    EXPECT_EQ(window->updates, 0);
}

TEST_F(ShellScreenBaseTest, RotateViewDoesNothingOnAVerticalTrain)
{
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
    ShellTestWindow* window = Window(30002);
    // The view is set unrotated first, so the check shows that RotateView left it as it was.
    Controller()->SetViewRotated(false);
    window->RotateView();
    EXPECT_FALSE(Controller()->IsViewRotated());
    EXPECT_EQ(window->updates, 0);
}

TEST_F(ShellScreenBaseTest, TheLastMeasurementIsAMove)
{
    CBCoupling* coupling = CouplingAt(1);
    EXPECT_FALSE(CSHBaseResultsWindow::IsLastMeasurementMove(coupling));
    // A null coupling gives false instead of failing.
    EXPECT_FALSE(CSHBaseResultsWindow::IsLastMeasurementMove(nullptr));
    coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true);
    EXPECT_TRUE(CSHBaseResultsWindow::IsLastMeasurementMove(coupling));
    // Adding a manual measurement after the move makes the answer false again: only the most
    // recent measurement counts.
    coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true);
    EXPECT_FALSE(CSHBaseResultsWindow::IsLastMeasurementMove(coupling));
}

} // namespace
