// The navigation rules of the shaft program's window manager.

#include "apps/shaft/tests/shell/ShellNavigationSupport.h"

#include "apps/shaft/shell/CSHMenu.h"
#include "frame/app/CJXWindowCache.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Monotonic time that moves only when the test moves it.
class ShellWaitClock : public CJXSystemClock {
public:
    // Returns the same value until the test changes now.
    qint64 MonotonicMs() override { return now; }
    qint64 now = 1000;
};

// Every reading a whole wait later than the one before.
class ShellHurryingClock : public CJXSystemClock {
public:
    // Each reading adds 4000 ms before returning, so the readings go 5000, 9000 and so on, each a
    // full 4000 ms wait past the one before.
    qint64 MonotonicMs() override { return now += 4000; }
    qint64 now = 1000;
};

TEST_F(ShellNavigationTest, TheResultsTableIsAlwaysTheEnhancedOne)
{
    StartOn(30000);
    EXPECT_TRUE(Switch(2));
    // A request for 2 opens 18 instead, with no message box.
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 18 });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 18);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ShellNavigationTest, AFlangeWaitingForInputComesBeforeResults)
{
    // On the three-element default train, the appended machine becomes element 4, after its
    // coupling at 3.
    CBMachine* flanged = Train()->AddMachineAt(Train()->GetNumberOfElements());
    ASSERT_NE(flanged, nullptr);
    auto* flange = qobject_cast<CBFlange*>(flanged->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE));
    ASSERT_NE(flange, nullptr);
    // The flange gets a manual input flag; each of the three requests then leads to window 3
    // first.
    flange->SetManualInputFlag(CBFlange::EManualInputMode(3));
    for (int request : { 17, 19, 30002 }) {
        SCOPED_TRACE(request);
        StartOn(30000);
        // Starting from element 0 shows that the switch moves the current element to the flanged
        // machine at 4.
        Controller()->SetCurrentElementIndex(0);
        EXPECT_TRUE(Switch(request));
        EXPECT_EQ(boxes, QStringList { Text(3548) });
        EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 4);
        ASSERT_EQ(manager->OpenedIds(), QList<int> { 3 });
        // Window 3 opens without a parameter.
        EXPECT_FALSE(manager->openings.first().parameter.isValid());
        // On the flange screen the request is answered without a switch.
        manager->openings.clear();
        EXPECT_TRUE(Switch(request));
        EXPECT_EQ(boxes, QStringList { Text(3548) });
        EXPECT_TRUE(manager->openings.isEmpty());
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    }
}

TEST_F(ShellNavigationTest, MissingSensorDistancesLeadToTheDimensionsScreen)
{
    ASSERT_FALSE(CSHTrainController::AreSensorDistancesDefined());
    struct Case {
        int overview;
        int request;
        int results;
    };
    // Each case gives the overview setting, the request, and the id that 30000 must receive as its
    // parameter. Only overview 1 with request 30002 carries 17; every other case carries 30002.
    const Case cases[] = { { 0, 17, 30002 }, { 0, 19, 30002 }, { 0, 30002, 30002 }, { 1, 30002, 17 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        SetProfileInt("SH_DETAILS_RESULTS_OVERVIEW", c.overview);
        StartOn(30001);
        EXPECT_TRUE(Switch(c.request));
        EXPECT_EQ(boxes, QStringList { Text(2769) });
        // Instead of the requested window, 30000 opens with the case's results id as its
        // parameter.
        ASSERT_EQ(manager->OpenedIds(), QList<int> { 30000 });
        EXPECT_EQ(manager->openings.first().parameter, QVariant(c.results));
        // Already on the dimensions screen: refused.
        manager->openings.clear();
        // From 30000 itself the same request returns false and opens nothing, though the message
        // is shown again.
        EXPECT_FALSE(Switch(c.request));
        EXPECT_EQ(boxes, QStringList { Text(2769) });
        EXPECT_TRUE(manager->openings.isEmpty());
    }
}

TEST_F(ShellNavigationTest, TheOverviewNeedsATrainThatPassesItsChecks)
{
    CompleteDistances();
    SetProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 1);
    // The distances are complete, yet the train check fails, so overview 1 still leads to 30000
    // carrying 17.
    ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    StartOn(30001);
    EXPECT_TRUE(Switch(30002));
    EXPECT_EQ(boxes, QStringList { Text(2769) });
    ASSERT_EQ(manager->OpenedIds(), QList<int> { 30000 });
    EXPECT_EQ(manager->openings.first().parameter, QVariant(17));

    // With complete distances and overview 0 the results open.
    SetProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0);
    StartOn(30001);
    // Request 19 then opens 30002 with no message box.
    EXPECT_TRUE(Switch(19));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30002 });
}

TEST_F(ShellNavigationTest, DialGaugeTargetsNeedTheirSetUp)
{
    ASSERT_FALSE(Train()->GetTrainProperties().GetGaugeSetup().IsDialGaugeSetupDefined());
    StartOn(30000);
    // With the gauge setup undefined, request 8 shows a message and opens 7; the same request from
    // 7 is refused.
    EXPECT_TRUE(Switch(8));
    EXPECT_EQ(boxes, QStringList { Text(2188) });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 7 });
    manager->openings.clear();
    EXPECT_FALSE(Switch(8));
    EXPECT_EQ(boxes, QStringList { Text(2188) });
    EXPECT_TRUE(manager->openings.isEmpty());
}

TEST_F(ShellNavigationTest, MeasurementWithoutCouplingDistances)
{
    ASSERT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    // Device type 1 on the current coupling is the one SetUp put on the channel.
    ASSERT_EQ(CSHTrainController::GetCurrentCouplingDeviceType(), 1);
    // Horizontal train and the Brixel sensor: the quick check.
    StartOn(30000);
    // A horizontal train with missing coupling distances opens 13 instead of 30001, with no
    // message box.
    EXPECT_TRUE(Switch(30001));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 13 });

    // A vertical train is refused, and sent back to its dimensions.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    StartOn(30000);
    EXPECT_FALSE(Switch(30001));
    EXPECT_EQ(boxes, QStringList { Text(1957) });
    EXPECT_TRUE(manager->openings.isEmpty());
    StartOn(30002);
    // From 30002 the same request is accepted, but it opens 30000 carrying 30001.
    EXPECT_TRUE(Switch(30001));
    EXPECT_EQ(boxes, QStringList { Text(1957) });
    ASSERT_EQ(manager->OpenedIds(), QList<int> { 30000 });
    EXPECT_EQ(manager->openings.first().parameter, QVariant(30001));

    // With the distances the measurement opens.
    CompleteDistances();
    StartOn(30000);
    EXPECT_TRUE(Switch(30001));
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30001 });
}

TEST_F(ShellNavigationTest, SoftFootChoosesAMeasurableMachine)
{
    // The static first machine is current: its neighbour on the coupling's
    // side is taken.
    StartOn(30000);
    Controller()->SetCurrentElementIndex(0);
    // Element 0 is the static machine, so the current element moves to the machine at 2.
    EXPECT_TRUE(Switch(30003));
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 30003 });
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);

    // From the soft-foot screen itself: refused, nothing changes.
    Controller()->SetCurrentElementIndex(0);
    manager->openings.clear();
    const QVector<int> stack = manager->GetWindowStack();
    // With 30003 given as the source window, the request is refused, and the current element, the
    // openings and the window stack stay unchanged.
    EXPECT_FALSE(manager->SwitchToMethod(30003, QVariant(), 30003));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 0);
    EXPECT_TRUE(manager->openings.isEmpty());
    EXPECT_EQ(manager->GetWindowStack(), stack);
}

TEST_F(ShellNavigationTest, TheRotatedViewLastsOnlyBetweenResultWindows)
{
    CompleteDistances();
    struct Case {
        int from;
        int to;
        bool kept;
    };
    // Rotation survives 30002 to 1 and 1 to 30002, and is cleared whenever 30000 is at either end.
    const Case cases[] = { { 30002, 1, true }, { 30002, 30000, false }, { 30000, 30002, false }, { 1, 30002, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.from).arg(c.to).toStdString());
        StartOn(c.from);
        Controller()->SetViewRotated(true);
        EXPECT_TRUE(Switch(c.to));
        EXPECT_EQ(manager->OpenedIds(), QList<int> { c.to });
        EXPECT_EQ(Controller()->IsViewRotated(), c.kept);
    }
}

TEST_F(ShellNavigationTest, WindowsWithoutAScreenAreNotSwitchedTo)
{
    StartOn(30000);
    const QVector<int> stack = manager->GetWindowStack();
    for (int id : { 19, 30004, 40006 }) {
        SCOPED_TRACE(id);
        // The program's own factory (another manager would empty the cache).
        EXPECT_EQ(manager->CSHWindowManager::CreateWindow(id), nullptr);
    }
    for (int id : { 30004, 40006 }) {
        // Switching to an id without a window fails and leaves the stack unchanged.
        EXPECT_FALSE(Switch(id));
        EXPECT_EQ(manager->GetWindowStack(), stack);
    }
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(ShellNavigationTest, TheReportScreenComesFromTheProgramsFactory)
{
    // The program's factory is called directly, bypassing the test manager's override; unique_ptr
    // deletes the window afterwards.
    std::unique_ptr<CJXWindow> window(manager->CSHWindowManager::CreateWindow(CSHWindowManager::WINDOW_REPORT));
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->metaObject()->className(), "CSHReport");
}

TEST_F(ShellNavigationTest, DeviceScreensAndTheOlderSensorsUpgradeComeFromTheDeviceScreens)
{
    const struct {
        int id;
        const char* className;
    } cases[] = { { 12, "CMSSensorFirmwareUpgrade" }, { 40000, "CMSXYView" }, { 40002, "CMSSensorFirmwareUpgrade" },
        { 40003, "CMSDORVSensorFirmwareUpgrade" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CJXWindow> window(manager->CSHWindowManager::CreateWindow(c.id));
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
    }
}

TEST_F(ShellNavigationTest, ResultWindowsAndTheMenu)
{
    for (int id : { 1, 2, 5, 9, 10, 11, 14, 17, 18, 19, 30002, 40000, 40001 })
        EXPECT_TRUE(manager->IsResultsWindow(id)) << id;
    for (int id : { 3, 4, 6, 7, 8, 12, 13, 15, 16, 30000, 30001, 30003, 30005, 40002 })
        EXPECT_FALSE(manager->IsResultsWindow(id)) << id;
    CSHWindow window;
    // Windows get their menu from the program's menu type; the caller owns and deletes it.
    CJXMenu* menu = CJXWindowManager::CreateMenu(&window);
    EXPECT_NE(qobject_cast<CSHMenu*>(menu), nullptr);
    delete menu;
}

TEST_F(ShellNavigationTest, AnUnreadableSensorListFallsBackToTheDefaultSensors)
{
    CMDSensorModel::DeleteInstance();
    ASSERT_EQ(CJXSensorApplication::GetCurrentInterface(), nullptr);
    CompleteDistances();
    StartOn(30000);
    EXPECT_TRUE(Switch(13));
    // The warning appears, but 13 still opens, and a new sensor model holds default devices.
    EXPECT_EQ(boxes, QStringList { QString::fromUtf8(CSHWindowManager::SENSOR_CONFIGURATION_WARNING) });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 13 });
    EXPECT_FALSE(CMDSensorModel::GetInstance()->GetAvailableDevices().isEmpty());
}

// Later on, the defaults that replace an unreadable list are made in place,
// before the warning and the window that needs them.
TEST_F(ShellNavigationTest, AnUnreadableSensorListGetsItsDefaultsBeforeTheWarning)
{
    CMDSensorModel::DeleteInstance();
    CompleteDistances();
    StartOn(30000);
    ShellHurryingClock clock;
    CJXSystemClock::SetInstance(&clock);
    // With a 4000 ms wait and the hurrying clock, each reading is already past the wait.
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
    // Starts true, so the check fails if no box is ever answered.
    bool pendingAtWarning = true;
    QTimer answer;
    // Polls every 5 ms for an active message box that has not been answered yet.
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&pendingAtWarning] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                continue;
            // The property keeps the same box from being handled twice.
            box->setProperty("answered", true);
            // Recorded while the warning is on screen: false means the defaults were made before
            // it showed.
            pendingAtWarning = CJXSensorApplication::DevicesPending();
            CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
        }
    });
    answer.start();
    EXPECT_TRUE(manager->SwitchToMethod(13, QVariant(), 30000));
    answer.stop();
    // Cleared while the local clock is still alive, so no later reading touches a destroyed
    // object.
    CJXSystemClock::SetInstance(nullptr);
    EXPECT_FALSE(pendingAtWarning);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 13 });
    EXPECT_NE(CJXSensorApplication::GetCurrentInterface(), nullptr);
}

// On the first start a measuring window opens once the default sensors are
// there; the last switch asked for meanwhile wins.
TEST_F(ShellNavigationTest, MeasuringWindowsWaitForTheFirstStartsDefaultSensors)
{
    CompleteDistances();
    StartOn(30000);
    ShellWaitClock clock;
    CJXSystemClock::SetInstance(&clock);
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 4000;
    // The defaults are added while the wait is 4000, and the wait is then set to 0. DevicesPending
    // still holds because the clock has not moved.
    CJXSensorApplication::AddDefaultBrixelAndGyrentaOnCable();
    CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
    ASSERT_TRUE(CJXSensorApplication::DevicesPending());

    // The request for 13 is accepted but held: nothing opens while devices are pending.
    EXPECT_TRUE(CJXWindowManager::SwitchTo(13, QVariant()));
    EXPECT_TRUE(manager->openings.isEmpty());
    // Any window without the sensor opens at once, and the waiting one is dropped.
    EXPECT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 1 });
    EXPECT_TRUE(CJXWindowManager::SwitchTo(13, QVariant(7)));
    EXPECT_TRUE(CJXWindowManager::SwitchTo(7, QVariant(8)));
    // Held requests replace each other: 7 opens at once, and 13 with parameter 9 is the request
    // left waiting.
    EXPECT_TRUE(CJXWindowManager::SwitchTo(13, QVariant(9)));
    EXPECT_EQ(manager->OpenedIds(), (QList<int> { 1, 7 }));

    // Moving the clock by the full wait lets the pending devices finish; WaitFor polls for up to
    // 10000 ms.
    clock.now += 4000;
    EXPECT_TRUE(k4test::WaitFor([] { return !CJXSensorApplication::DevicesPending(); }, 10000));
    CJXSystemClock::SetInstance(nullptr);
    EXPECT_EQ(manager->OpenedIds(), (QList<int> { 1, 7, 13 }));
    // The window that finally opens carries the last held parameter, 9.
    EXPECT_EQ(manager->openings.last().parameter, QVariant(9));
    EXPECT_NE(CJXSensorApplication::GetCurrentInterface(), nullptr);
}

} // namespace
