// The measurement screen: the controller it makes current, opening and
// closing, leaving during a measurement, the battery checks and the
// averaging it starts with.

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementStaticController.h"
#include "apps/shaft/measure/CSHMeasurementSweepController.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuringUnit.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSignalSpy>

#include <typeindex>
#include <typeinfo>


// Same helpers as the keys fixture: a mode setter and the current oval controller, which needs a
// made screen.
class MeasurementScreenTest : public MeasureTest {
protected:
    void SetMode(int mode) { Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode)); }
    CSHMeasurementOvalController* Current() { return screen->GetCurrentOvalController(); }
};

TEST_F(MeasurementScreenTest, ControllerFollowsDeviceTypeAndMode)
{
    // Each array is indexed by mode − 1. The default family has no pass controller and uses the
    // static one for mode 4.
    const std::type_index defaults[] = { typeid(CSHMeasurementSweepController),
        typeid(CSHMeasurementStaticController), typeid(CSHMeasurementOvalController),
        typeid(CSHMeasurementStaticController) };
    const std::type_index gyrenta[] = { typeid(CSHGyrentaMeasurementSweepController),
        typeid(CSHGyrentaMeasurementStaticController), typeid(CSHGyrentaMeasurementOvalController),
        typeid(CSHGyrentaMeasurementPassController) };
    const std::type_index vesk[] = { typeid(CSHGyrentaVESKMeasurementSweepController),
        typeid(CSHGyrentaVESKMeasurementStaticController), typeid(CSHGyrentaVESKMeasurementOvalController),
        typeid(CSHGyrentaVESKMeasurementPassController) };
    struct Case {
        CMDCommon::EDeviceType type;
        const std::type_index* expected;
    };
    // Types 1 and 12 share the default controllers; type 2 and type 14 each have their own family.
    const QList<Case> cases = { { CMDCommon::EDeviceType(1), defaults }, { CMDCommon::EDeviceType(12), defaults },
        { CMDCommon::EDeviceType(2), gyrenta }, { CMDCommon::EDeviceType(14), vesk } };
    // The screen is made once; each case changes the sensor and runs SetupMeasurementMode again.
    ASSERT_NE(MakeScreen(), nullptr);
    for (const Case& c : cases) {
        PutSensorOnChannel(c.type);
        // Confirms the sensor on the channel is the type the screen will read, before the mapping
        // is checked.
        ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), int(c.type));
        for (int mode = 1; mode <= 4; ++mode) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << mode);
            SetMode(mode);
            screen->SetupMeasurementMode(false);
            CMSMeasurementController* current = screen->GetCurrentController();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(std::type_index(typeid(*current)), c.expected[mode - 1]);
            EXPECT_EQ(current->parent(), screen);
            // The sensor controller calls the screen's hooks.
            EXPECT_EQ(current->GetViewCount(), 1);
            EXPECT_EQ(screen->GetController(), current);
            // The coupling keeps its mode; the screen and the dial measure statically.
            EXPECT_EQ(int(Coupling()->GetMeasurementMode()), mode);
            // Only a default-family sensor in mode 4 is measured statically. For example, type 12
            // in mode 4 gets the static controller, and the screen and the status report 2, while
            // the coupling keeps 4.
            const bool passAsStatic = mode == 4 && c.expected == defaults;
            EXPECT_EQ(screen->GetMeasurementMode(), passAsStatic ? 2 : mode);
            EXPECT_EQ(screen->m_pMeasurementStatus->GetMeasurementType(), passAsStatic ? 2 : mode);
        }
    }
}

TEST_F(MeasurementScreenTest, AVerticalTrainIsMeasuredStatically)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    Train()->SetTrainType(CBTrain::ETrainType(1));
    SetMode(3);
    ASSERT_NE(MakeScreen(), nullptr);
    screen->SetupMeasurementMode(false);
    // Unlike the pass case, a vertical train also rewrites the coupling's own mode from 3 to 2.
    EXPECT_EQ(screen->GetMeasurementMode(), 2);
    EXPECT_EQ(int(Coupling()->GetMeasurementMode()), 2);
    EXPECT_EQ(std::type_index(typeid(*screen->GetCurrentController())),
        std::type_index(typeid(CSHGyrentaMeasurementStaticController)));
}

TEST_F(MeasurementScreenTest, WithoutACouplingTheScreenSweeps)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    // Destroying the train controller singleton leaves no coupling, and the screen falls back to
    // sweeping with the default sweep controller.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    ASSERT_NE(MakeScreen(), nullptr);
    screen->SetupMeasurementMode(false);
    EXPECT_EQ(screen->GetMeasurementMode(), 1);
    EXPECT_EQ(std::type_index(typeid(*screen->GetCurrentController())),
        std::type_index(typeid(CSHMeasurementSweepController)));
    // The call is made with no coupling present; nothing is checked afterwards, so it only has to
    // return.
    screen->StoreAveragingLevel(2.0);
}

TEST_F(MeasurementScreenTest, ChangingTheModeStartsTheNewController)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    ASSERT_NE(OpenScreen(), nullptr);
    CSHMeasurementOvalController* oval = Current();
    ASSERT_EQ(std::type_index(typeid(*oval)), std::type_index(typeid(CSHMeasurementOvalController)));
    oval->SetState(CJXMeasurementController::SMS_MEASURING);
    oval->GetModel()->SetEvaluationFailed();
    // The mode change stores mode 1 on the coupling, starts a sweep controller in a state other
    // than SMS_NONE, detaches the old controller's view and leaves the failure behind with the old
    // model.
    screen->ChangeMeasurementMode(1);
    EXPECT_EQ(int(Coupling()->GetMeasurementMode()), 1);
    EXPECT_EQ(std::type_index(typeid(*Current())), std::type_index(typeid(CSHMeasurementSweepController)));
    EXPECT_NE(Current()->GetState(), CJXMeasurementController::SMS_NONE);
    EXPECT_EQ(oval->GetViewCount(), 0);
    EXPECT_EQ(Current()->GetViewCount(), 1);
    EXPECT_FALSE(Current()->GetModel()->IsEvaluationFailed());
}

TEST_F(MeasurementScreenTest, OpeningFromTheLaserViewsTakesTheirAveragingInStaticAndOvalMode)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    // The laser views' last averaging is 5.0. expected is its closest index; it must not be 0, or
    // a "not taken" result could not be told apart from "taken".
    CMSXYViewController::s_dLastSetAveraging = 5.0;
    const long expected = CJXSensorApplication::GetClosestAveragingIndex(5.0);
    struct Case {
        int from;
        int mode;
        bool taken;
    };
    // Averaging is taken only when coming from 40000 or 40001 in mode 3 or 2; mode 1, mode 4 or
    // arriving from 30000 leaves it at 0.
    const QList<Case> cases = { { 40000, 3, true }, { 40001, 2, true }, { 40000, 1, false }, { 40001, 4, false },
        { 30000, 3, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", mode " << c.mode);
        // Reset to 0 for each case, so an earlier case cannot make this one pass.
        Train()->GetMeasuringUnit().SetAveragingLevel(0);
        ASSERT_NE(expected, 0);
        SetMode(c.mode);
        manager->ClearWindowStackCache();
        // The qualified calls use the base class's SwitchToMethod instead of the fake manager's
        // override, so the window really opens and the previous window id is set.
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(c.from, QVariant(), -1));
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(CSHWindow::WINDOW_MEASUREMENT, QVariant(), c.from));
        ASSERT_EQ(CJXWindowManager::GetPreviousWindowId(), c.from);
        // The mode the coupling asks for decides: a default-family pass does not take it.
        EXPECT_EQ(Train()->GetMeasuringUnit().GetAveragingLevel(), c.taken ? expected : 0);
        // Switching back leaves the measurement window, so the next case opens it again.
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(c.from, QVariant(), -1));
    }
}

TEST_F(MeasurementScreenTest, SleepModeIsForbiddenWhileTheScreenIsOpen)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    // Sleep mode is enabled first, so that forbidding it on open and allowing it again on close
    // can both be seen.
    CJXSingleton<CJXHardware>::GetInstance()->EnableSleepMode();
    ASSERT_NE(OpenScreen(), nullptr);
    EXPECT_FALSE(CJXApplication::s_bAllowSleepMode);
    EXPECT_FALSE(CJXHardware::IsSleepModeEnabled());
    // Opening sets the shared battery counter to 1; closing resets it to 0 and marks the sensor as
    // disconnected.
    EXPECT_EQ(CSHMeasurement::m_iBatteryCheckingCounter, 1);
    screen->WindowClose();
    EXPECT_TRUE(CJXApplication::s_bAllowSleepMode);
    EXPECT_TRUE(CJXHardware::IsSleepModeEnabled());
    EXPECT_EQ(CSHMeasurement::m_iBatteryCheckingCounter, 0);
    EXPECT_FALSE(screen->m_pMeasurementStatus->IsSensorConnected());
}

TEST_F(MeasurementScreenTest, BatteryIsCheckedThreeTimesAfterOpening)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    ASSERT_NE(MakeScreen(), nullptr);
    // Short timers let the checks run within WaitFor; the counter starts at 1 on opening, so
    // reaching 4 means three checks.
    screen->m_iFirstBatteryCheckMs = 5;
    screen->m_iBatteryCheckIntervalMs = 10;
    screen->show();
    // The requests are counted from this point, before opening.
    const int before = DaemonRequests(0x040B);
    screen->WindowOpen();
    EXPECT_TRUE(k4test::WaitFor([] { return CSHMeasurement::m_iBatteryCheckingCounter == 4; }));
    const int checked = DaemonRequests(0x040B);
    EXPECT_GE(checked - before, 3);
    // No fourth check follows.
    k4test::WaitFor([] { return false; }, 100);
    EXPECT_EQ(CSHMeasurement::m_iBatteryCheckingCounter, 4);
    EXPECT_EQ(DaemonRequests(0x040B), checked);
    EXPECT_EQ(DaemonRequests(0x0302), 0);
}

TEST_F(MeasurementScreenTest, ALowBatteryWarnsOnceWithThreeErrorBeeps)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(MakeScreen(), nullptr);
    screen->m_iFirstBatteryCheckMs = 5;
    screen->m_iBatteryCheckIntervalMs = 200;
    screen->show();
    screen->WindowOpen();
    // Counter 2 means the first check is done; the battery drops before the second check.
    ASSERT_TRUE(k4test::WaitFor([] { return CSHMeasurement::m_iBatteryCheckingCounter == 2; }));
    // Just below the threshold at the second check.
    SetBattery(CSHMeasurement::BATTERY_THRESHOLD - 1);
    ASSERT_TRUE(k4test::WaitFor([&boxes] { return !boxes.texts.isEmpty(); }));
    // The warning shows text 2556 once and resets the counter to 0, which ends the checks.
    EXPECT_EQ(boxes.texts, QStringList { Text(2556) });
    EXPECT_EQ(CSHMeasurement::m_iBatteryCheckingCounter, 0);
    EXPECT_TRUE(daemon().WaitForRecords(1, 1000));
    // Three requests of kind 0x0302 follow the warning; a 400 ms pause then shows no further
    // battery check and no second box.
    EXPECT_TRUE(k4test::WaitFor([this] { return DaemonRequests(0x0302) == 3; }));
    const int checks = DaemonRequests(0x040B);
    k4test::WaitFor([] { return false; }, 400);
    EXPECT_EQ(DaemonRequests(0x040B), checks);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(MeasurementScreenTest, LeavingAFinishedMeasurementSucceeds)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    ASSERT_NE(OpenScreen(), nullptr);
    // In each of these states, closing is allowed and leaves the controller finished.
    for (auto state : { CJXMeasurementController::SMS_READY, CJXMeasurementController::SMS_NOT_READY,
             CJXMeasurementController::SMS_FINISHED }) {
        Current()->SetState(state);
        EXPECT_TRUE(screen->CanClose());
        EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_FINISHED);
    }
}

TEST_F(MeasurementScreenTest, LeavingAWaitingSweepGivesUpAfterItsLimit)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(1);
    ASSERT_NE(OpenScreen(), nullptr);
    // The wait for final data is shortened to 1400 ms on the test clock, which the screen advances
    // itself while it waits.
    screen->m_iFinalDataWaitMs = 1400;
    Current()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    const qint64 start = clock.monotonic;
    // The wait is given up after more than 1400 ms, but within one pause step of the limit. The
    // run is then marked failed and finished, with hint 1808.
    EXPECT_FALSE(screen->CanClose());
    EXPECT_GT(clock.monotonic - start, 1400);
    EXPECT_LE(clock.monotonic - start, 1400 + screen->m_iWaitPauseMs);
    EXPECT_TRUE(Current()->GetModel()->IsEvaluationFailed());
    EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(HintText(), Text(1808));
}

TEST_F(MeasurementScreenTest, LeavingWhileTheSensorNeverAnswersEndsWithinBothLimits)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(OpenScreen(), nullptr);
    screen->m_iFinalDataWaitMs = 1400;
    screen->m_iCloseWaitMs = 1500;
    Current()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    const qint64 start = clock.monotonic;
    EXPECT_FALSE(screen->CanClose());
    // The wait for final data and the close wait each end within one pause step of their limits,
    // so both together are bounded by their sum plus two pauses.
    EXPECT_LE(clock.monotonic - start, 1400 + 1500 + 2 * screen->m_iWaitPauseMs);
    // Giving up is reported by box 1809 and status 1810.
    EXPECT_EQ(boxes.texts, QStringList { Text(1809) });
    EXPECT_EQ(StatusText(), Text(1810));
    EXPECT_TRUE(Current()->GetModel()->IsEvaluationFailed());
    EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_FINISHED);
}

TEST_F(MeasurementScreenTest, LeavingARunWithoutEnoughPointsIsRefused)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetMode(3);
    ASSERT_NE(OpenScreen(), nullptr);
    // A run that was measuring with no points gathered cannot be left: it is failed and finished,
    // with hint 1935.
    Current()->SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_FALSE(screen->CanClose());
    EXPECT_TRUE(Current()->GetModel()->IsEvaluationFailed());
    EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(HintText(), Text(1935));
}

TEST_F(MeasurementScreenTest, MetaObjectHasTheSignalsAndSlotsInOrder)
{
    const QMetaObject& meta = CSHMeasurement::staticMetaObject;
    EXPECT_STREQ(meta.className(), "CSHMeasurement");
    const QList<QByteArray> signatures = { "signalValueChanged(double,double)",
        "signalValueChanged(double,double,double,double)", "signalLaserStateChanged(CMDCommon::ELaserPosition)",
        "slotShowLaserAdjustmentPopup()", "slotCheckBatteryPower()", "slotSetStartingAveraging()" };
    // The class declares exactly six methods of its own, in this order: three signals, then three
    // slots.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), signatures.size());
    for (int i = 0; i < signatures.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodSignature(), signatures[i]);
        EXPECT_EQ(method.methodType(), i < 3 ? QMetaMethod::Signal : QMetaMethod::Slot);
        // Qt 5 records every signal as public.
        if (i >= 3) {
            EXPECT_EQ(method.access(), QMetaMethod::Private);
        }
    }
    EXPECT_EQ(meta.method(meta.methodOffset() + 2).parameterNames(), QList<QByteArray> { "a_eState" });

    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    ASSERT_NE(MakeScreen(), nullptr);
    // qt_metacast resolves each base by its class name to the matching subobject pointer and
    // returns null for a null name.
    EXPECT_EQ(screen->qt_metacast("Ui::CSHMeasurement"), static_cast<Ui::CSHMeasurement*>(screen));
    EXPECT_EQ(screen->qt_metacast("CMSMeasurementView"), static_cast<CMSMeasurementView*>(screen));
    EXPECT_EQ(screen->qt_metacast("CSHMeasurement"), screen);
    EXPECT_EQ(screen->qt_metacast(nullptr), nullptr);

    // Own index 1 emits the four-value signal; past the own methods nothing runs.
    QSignalSpy spy(screen, SIGNAL(signalValueChanged(double, double, double, double)));
    double a = 1.0, b = 2.0, c = 3.0, d = 4.0;
    // args[0] is the slot for a return value, which the signal does not use; the four values
    // follow.
    void* args[] = { nullptr, &a, &b, &c, &d };
    // Own index 1 emits the four-value signal, and the call returns the id minus the six own
    // methods, 1 − 6 = −5.
    EXPECT_EQ(screen->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset() + 1, args), 1 - 6);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(3).toDouble(), 4.0);
    // Index 6 is past the own methods, so no level handles it, and it comes back as 6 − 6 = 0.
    EXPECT_EQ(screen->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset() + 6, nullptr), 0);
    // Own index 4 is the battery check: it checks once the screen is shown.
    screen->show();
    // Counter 3 with a 60 s interval: the one check invoked here raises the counter to 4 with no
    // timer check in between, and the call returns 4 − 6 = −2.
    CSHMeasurement::m_iBatteryCheckingCounter = 3;
    screen->m_iBatteryCheckIntervalMs = 60000;
    EXPECT_EQ(screen->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset() + 4, nullptr), 4 - 6);
    EXPECT_EQ(CSHMeasurement::m_iBatteryCheckingCounter, 4);
}
