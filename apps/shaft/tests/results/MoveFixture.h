/*
 * Sets up the live move screen for tests on the shell's window manager and train controller.
 * MoveTest swaps in MoveWindowManager so that window 5 is built as a MoveScreenProbe, and installs
 * MoveTestClock as the system clock. It lowers five CSHMove timing statics and restores them in
 * TearDown, and it builds a two-machine train with a sensor on channel 0 before every test. Tests
 * call Open to show the screen, feed readings through Ready or Point, send keys with Press and let
 * queued work run with Settle. MoveBoxAnswerer answers modal boxes from a timer while an instance
 * exists, and StartHardwareUnit is needed only where LEDs or sleep mode are checked.
 */
#pragma once

// The live move screen on the program's window manager and train
// controller: recording windows for the screens it opens, the real window 5,
// a test-family sensor on the channel whose readings the tests hand to the
// move controller as the sensor controller would, the hardware unit on the
// daemon simulator (LEDs, sleep mode), a clock the tests move, the screen's
// waits lowered, and modal questions answered with posted keys.

#include "apps/shaft/results/CSHMove.h"
#include "apps/shaft/results/CSHMoveController.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/train/CBFixation.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

// Returns only the values stored in its two fields and nothing advances them, so a test moves time
// by adding to a field, as the readings test does with monotonic += 1000 before each reading.
class MoveTestClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return wall; }
    qint64 MonotonicMs() override { return monotonic; }
    qint64 wall = 1797336000000LL;
    qint64 monotonic = 6000000;
};

// The move screen with its refreshes counted.
class MoveScreenProbe : public CSHMove {
public:
    // Counted before the base refresh runs, so the count includes every call whatever the base
    // does with it.
    void UpdateResults() override
    {
        ++refreshes;
        CSHMove::UpdateResults();
    }
    int refreshes = 0;
};

class MoveWindowManager : public ShellTestWindowManager {
public:
    // Replaces the inherited ids list with these five window ids.
    MoveWindowManager() { ids = { 1, 17, 30000, 30001, 40001 }; }
    CJXWindow* CreateWindow(int id) override
    {
        // Only WINDOW_MOVE is built here, and the new probe is kept in move so Open can reach the
        // screen; each creation overwrites that pointer.
        if (id == WINDOW_MOVE)
            return move = new MoveScreenProbe;
        return ShellTestWindowManager::CreateWindow(id);
    }
    MoveScreenProbe* move = nullptr;
};

// Answers the message boxes as they run, each with the keys given for it in
// turn (Enter when none are left), and keeps their texts.
class MoveBoxAnswerer {
public:
    // Each inner list serves one box, in the order the boxes appear: with { kMoveSecondOption }
    // the first box gets 0x3003 then 0x3008, and every later box gets the default 0x3008 alone.
    explicit MoveBoxAnswerer(const QList<QList<int>>& keys = {})
        : m_keys(keys)
    {
        // The timer keeps firing while a box runs its own modal loop, so boxes raised inside the
        // call under test are found within 5 ms; as a member it stops when the answerer is
        // destroyed, which is why tests scope answerers in blocks.
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                // The answered property marks a box already handled, so a box still open on the
                // next tick is not answered twice; a test that answers a box itself sets the same
                // property to keep any answerer off it.
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                texts << box->GetText();
                // texts already holds this box's text here, so texts.size() tells the callback
                // which box it is in.
                if (beforeAnswer)
                    beforeAnswer(box);
                // One list is consumed per box; once the queue is empty each further box gets
                // 0x3008 alone.
                const QList<int> keys = m_keys.isEmpty() ? QList<int> { 0x3008 } : m_keys.takeFirst();
                // Keys 0x3008 and 0x3003 go to the box's list widget, every other key to the box
                // itself.
                for (int key : keys)
                    CJXWidgetInterface::SendKeyEvent(
                        key == 0x3008 || key == 0x3003 ? static_cast<QWidget*>(box->m_pLWList) : box, key, 0);
            }
        });
        m_Timer.start();
    }
    // Texts of the answered boxes, in the order they were met.
    QStringList texts;
    // Runs inside each box's loop before its keys are posted.
    std::function<void(CJXMessageBox*)> beforeAnswer;

private:
    QList<QList<int>> m_keys;
    QTimer m_Timer;
};

class MoveTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first; its manager is then deleted and replaced, and the global
        // instance is pointed at the replacement so window lookups reach MoveWindowManager.
        ShellNavigationTest::SetUp();
        delete manager;
        moveManager = new MoveWindowManager;
        manager = moveManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // The English texts include the fixed formats that MoveTexts adds, so tests compare
        // against known strings.
        k4test::UseEnglishTexts(MoveTexts());
        CJXSystemClock::SetInstance(&clock);
        // The five timing statics are saved into m_saved in this order and restored from the same
        // slots by TearDown; the lowered values keep the screen's delayed starts and retries
        // within a few tens of milliseconds.
        m_saved[0] = CSHMove::s_iLateInitializationMs;
        m_saved[1] = CSHMove::s_iStartCallbackMs;
        m_saved[2] = CSHMove::s_iStartRetryMs;
        m_saved[3] = CSHMove::s_iStartRetryEdition1Ms;
        m_saved[4] = CSHMove::s_iRefreshStateDelayMs;
        CSHMove::s_iLateInitializationMs = 1;
        CSHMove::s_iStartCallbackMs = 1;
        CSHMove::s_iStartRetryMs = 20;
        CSHMove::s_iStartRetryEdition1Ms = 60;
        CSHMove::s_iRefreshStateDelayMs = 30;
        // BuildTrain ends by setting the coupling sensor type for the default Brixel type, and
        // UseSensor then installs the sensor and sets that type again for the sensor it chose.
        ResetMoveState();
        BuildTrain();
        UseSensor(CMDCommon::DEVICE_TYPE_BRIXEL);
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ShellNavigationTest::TearDown();
        ResetMoveState();
        CSHMove::s_iLateInitializationMs = m_saved[0];
        CSHMove::s_iStartCallbackMs = m_saved[1];
        CSHMove::s_iStartRetryMs = m_saved[2];
        CSHMove::s_iStartRetryEdition1Ms = m_saved[3];
        CSHMove::s_iRefreshStateDelayMs = m_saved[4];
        // The clock is a fixture member, so the global instance is cleared before the fixture is
        // destroyed.
        CJXSystemClock::SetInstance(nullptr);
        // m_daemon is set only by StartHardwareUnit, so tests that never start the hardware unit
        // skip this part.
        if (m_daemon) {
            // An open move screen switched sleep mode off.
            CJXHardware::GetInstance()->EnableSleepMode();
            // The hardware singleton is destroyed while the simulator still runs, and the
            // simulator is stopped after it.
            CJXSingleton<CJXHardware>::DestroyInstance();
            m_daemon->Stop();
            m_daemon.reset();
        }
    }
    // Puts the statics shared by the move screen, the sensor application and the measurement view
    // back to fixed values; it runs before each test and again after the base teardown, so no test
    // inherits another's averaging, event ids or view flags.
    static void ResetMoveState()
    {
        CJXApplication::s_bAllowSleepMode = true;
        // The sensor controller and the application get the same averaging value, so an averaging
        // test can tell a change from the reset.
        CMDSensorController::SetAveragingLevel(-999.666);
        CJXSensorApplication::s_dAveraging = -999.666;
        CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
        CJXSensorApplication::s_iAveragingEventId = CJXSensorApplication::AVERAGING_REFUSED;
        CMSMeasurementView::s_bAllowCableProbe = false;
        CMSMeasurementView::s_iCommunicationErrorCounter = 0;
        CMSMeasurementView::s_bActiveMessageBox = false;
        CMSMeasurementView::s_bNoSensorFound = false;
    }
    // Starts from the shared Texts and adds the real texts the move screen uses; the entries with
    // %1 or %2 are fixed formats, so a filled text can be compared, e.g. 3396 with %1 filled by
    // Text(3251) reads "text 3396 " followed by that text.
    static QMap<int, QString> MoveTexts()
    {
        QMap<int, QString> texts = Texts();
        for (int n : { 215, 268, 1671, 1679, 1802, 1804, 1807, 1822, 1826, 1853, 1861, 1923, 1939, 2115, 2219,
                 2220, 2222, 2246, 2259, 2346, 2633, 2649, 2653, 2655, 2656, 2762, 2763, 2764, 2765, 2766, 2767,
                 2775, 2776, 2779, 2780, 2781, 3275, 3397, 3442, 3592, 3594 })
            texts.insert(n, Text(n));
        texts.insert(257, "deg");
        for (int n : { 3251, 3252, 3558 })
            texts.insert(n, Text(n));
        texts.insert(3393, "text 3393 %1");
        texts.insert(3394, "text 3394 %1");
        texts.insert(3396, "text 3396 %1");
        texts.insert(1943, "text 1943 %1");
        texts.insert(2347, "text 2347 %1 %2");
        texts.insert(1947, "text 1947");
        texts.insert(1948, "text 1948 %1");
        texts.insert(1949, "text 1949 %1");
        return texts;
    }

    // Machines on two feet, the right one static, couplings with their
    // distances and a measurement used to average.
    void BuildTrain(int machines = 2)
    {
        // Every element is removed first, so a test may call this again with another machine count
        // and get a fresh train.
        CBTrain* train = Train();
        train->RemoveAllTrainElements();
        // Each machine is appended at the current end; in the tests' trains the couplings then sit
        // between machines at odd indexes, e.g. two machines give machine 0, coupling 1, machine
        // 2.
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
        for (long i = 0; i < train->GetNumberOfElements(); ++i) {
            if (CBMachine* machine = MachineAt(i)) {
                ASSERT_NO_FATAL_FAILURE(GiveTwoFeet(machine));
                // Only the last element is static, so with two machines machine 2 stays in place
                // and machine 0 is the one moved.
                machine->SetStatic(i == train->GetNumberOfElements() - 1);
            } else if (CBCoupling* coupling = CouplingAt(i)) {
                // Every coupling gets the same type, diameter, distances and speed, each as a
                // number with its text; clearing one of them, as the missing-distance test does,
                // leaves that coupling's distances undefined.
                coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
                coupling->SetDiameter(100, "100");
                coupling->SetDistFromSensorToCoupling(80.0, "80");
                coupling->SetDistFromSensorToLaser(300.0, "300");
                coupling->SetRPM(1500, "1500");
            }
        }
        // Element 1, the first coupling, becomes the current element.
        Controller()->SetCurrentElementIndex(1);
        UseCouplingSensorType();
    }
    // A sensor of the type on channel 0 whose events start; with
    // `eventsStart` false its events never run.
    void UseSensor(CMDCommon::EDeviceType type, bool eventsStart = true)
    {
        // Each sensor comes on a cable port of its own.
        CMDSensorModel* model = CMDSensorModel::GetInstance();
        // Each call takes the next port upward from PORT_IDATA_1 and never reuses one, so tests
        // that add sensors repeatedly are limited to the ports up to PORT_IRDA.
        ASSERT_LE(m_iNextPort, int(CJXPort::PORT_IRDA));
        devtest::TestDeviceScript script;
        script.reportedType = type;
        // With events starting, the device-status, laser-status and angle values go into both take
        // mask 0 and the default event mask; only take mask 0 also gets the averaged point values.
        if (eventsStart) {
            CJXValueSet values;
            values << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
                   << JXCommonValues::MD_VALUE_ANGLE;
            script.takeMask[0] << values;
            script.defaultEventMask << values;
            // The extended-range popup's begin point.
            script.takeMask[0] << JXCommonValues::MD_VALUE_AVERAGED_POINT_X
                               << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y;
        } else {
            // Both masks are emptied, which gives a device whose events never run; the retry tests
            // rely on this.
            script.takeMask[0] = CJXValueSet();
            script.defaultEventMask = CJXValueSet();
        }
        families.Install(type, script);
        const int id = model->AddDevice(type, CJXPort::EPort(m_iNextPort++));
        ASSERT_GE(id, 0);
        // Channel 0 is reassigned to the new device, so a later call replaces the sensor the
        // screen sees, and sensorId and the coupling type follow the new device.
        ASSERT_TRUE(model->AssignChannelToInterface(0, id));
        sensorId = id;
        m_eSensorType = type;
        UseCouplingSensorType();
    }
    // The couplings name the sensor's family, so that the screen keeps it.
    void UseCouplingSensorType()
    {
        // Gyrenta maps to 1, Veskgyr to 6 and every other type to 3.
        CSHTrainController::SetCouplingsSensorType(m_eSensorType == CMDCommon::DEVICE_TYPE_GYRENTA ? 1
                : m_eSensorType == CMDCommon::DEVICE_TYPE_VESKGYR                                  ? 6
                                                                                                   : 3);
    }

    // The hardware unit on the daemon simulator.
    void StartHardwareUnit()
    {
        // The sys /tmp directory and the register file must exist before the simulator starts, and
        // the hardware is initialised only after the simulator runs.
        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(devtest::MakeRegisterFile());
        // m_daemon is set before Start is checked, so TearDown still stops a simulator that failed
        // to start.
        m_daemon.reset(new k4test::McuDaemonSimulator);
        ASSERT_TRUE(m_daemon->Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
    }
    // Needs StartHardwareUnit first, because it reads the unit without a null check.
    static int LedsOn() { return CJXHardware::GetHardwareUnit()->GetLedsOnMask(); }

    // Opens window 5 with the parameter and waits until its controller runs.
    MoveScreenProbe* Open(const QVariant& parameter = QVariant(0))
    {
        // Creates the status bar before the screen opens, so StatusText, which reads only an
        // existing instance, has one to read.
        CJXStatusBarWidget::GetInstance();
        // The qualified call runs the base window manager's switch rather than any override.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, parameter, -1));
        screen = moveManager->move;
        // A missing probe means window 5 was not built; callers ASSERT on the null result.
        if (!screen)
            return nullptr;
        // A view on the controller marks the end of the screen's start sequence; Settle then
        // handles what that start queued.
        EXPECT_TRUE(k4test::WaitFor([this] { return screen->GetController().GetViewCount() > 0; }));
        Settle();
        // Openings recorded while the screen opened are dropped, so a test sees only those its own
        // steps cause.
        manager->openings.clear();
        return screen;
    }
    // Runs the event loop until the queued states are handled.
    static void Settle()
    {
        // Five rounds let events posted by queued handlers run for up to four more rounds; longer
        // chains need WaitFor.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Ready, at a diagonal position, laser ok: with a direction the move starts.
    void Ready(double angle = 45.0)
    {
        // The laser state goes in first, then the same point twice at the given angle; 45 degrees
        // is the default the tests treat as diagonal.
        CSHMoveController& controller = screen->GetController();
        controller.ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        controller.ProcessPointsCoordinates(Point(0.1, 0.1, angle));
        controller.ProcessPointsCoordinates(Point(0.1, 0.1, angle));
        Settle();
    }
    static CMDSensorPointData Point(double x, double y, double angle, double x2 = 0.2, double y2 = 0.3)
    {
        CMDSensorPointData point;
        // Plane 0 gets x, y and the angle, plane 1 only x2 and y2, which default to 0.2 and 0.3.
        point.SetX(x, CMDSensorPointData::PLANE_NUMBER_0);
        point.SetY(y, CMDSensorPointData::PLANE_NUMBER_0);
        point.SetX(x2, CMDSensorPointData::PLANE_NUMBER_1);
        point.SetY(y2, CMDSensorPointData::PLANE_NUMBER_1);
        point.SetAngle(angle, CMDSensorPointData::PLANE_NUMBER_0);
        return point;
    }
    static QString HintText()
    {
        // Empty when no hint widget exists, so a text comparison fails instead of dereferencing
        // null; StatusText does the same for the status bar.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    }
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    void Press(int key)
    {
        // The key goes to the screen itself and is followed by Settle, so one key's effects are
        // handled before the next key.
        CJXWidgetInterface::SendKeyEvent(screen, key, 0);
        Settle();
    }

    // Installed as the system clock in SetUp and cleared in TearDown.
    MoveTestClock clock;
    MoveWindowManager* moveManager = nullptr;
    // Set by Open and by tests that switch to window 5 themselves.
    MoveScreenProbe* screen = nullptr;
    // Stays -1 until SetUp calls UseSensor; each later UseSensor replaces it.
    int sensorId = -1;
    std::unique_ptr<k4test::McuDaemonSimulator> m_daemon;

private:
    // Holds the five timing statics in the order SetUp saves them.
    int m_saved[5] = { 0, 0, 0, 0, 0 };
    int m_iNextPort = CJXPort::PORT_IDATA_1;
    CMDCommon::EDeviceType m_eSensorType = CMDCommon::DEVICE_TYPE_BRIXEL;
};
