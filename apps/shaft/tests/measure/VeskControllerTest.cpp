// The Vesk rotating-shaft sensor's controllers on the Gyrenta models: the
// family's requests, the preparation with sensor constant and post distance,
// the sweep's automatic start, the intake of logged samples filtered by their
// laser-position status and limited to 1000 points, and the pass.

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepModel.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/tests/measure/GyrentaScriptedDevice.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/JXCommonValues.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>

#include <cmath>
#include <memory>

namespace {

using VeskTestOval = GyrentaOnScriptedDevice<CSHGyrentaVESKMeasurementOvalController>;
using VeskTestSweep = GyrentaOnScriptedDevice<CSHGyrentaVESKMeasurementSweepController>;
using VeskTestPass = GyrentaOnScriptedDevice<CSHGyrentaVESKMeasurementPassController>;
using VeskTestStatic = GyrentaOnScriptedDevice<CSHGyrentaVESKMeasurementStaticController>;

} // namespace

// Fixture for the Vesk controllers on a scripted device: it adds the texts the tests compare
// against, sets the pass controller's low-angle warning delay to zero while the test runs, and
// attaches each controller to the one shared device.
class VeskTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1665, 1924, 1925, 1928, 1929, 2547, 2761, 3351 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1930, QString("text 1930 %1 %2"));
        k4test::UseEnglishTexts(texts);
        // The delay is static, so it would outlive this test; it is saved here and put back in
        // TearDown.
        m_savedLowAngleMs = CSHGyrentaVESKMeasurementPassController::s_iLowAngleWarningMs;
        CSHGyrentaVESKMeasurementPassController::s_iLowAngleWarningMs = 0;
    }
    void TearDown() override
    {
        CSHGyrentaVESKMeasurementPassController::s_iLowAngleWarningMs = m_savedLowAngleMs;
        MeasureTest::TearDown();
    }
    // Points the controller at the fixture's device, gives it the model, marks the sensor state as
    // good and sets SMS_READY, the state each test starts from.
    template <typename Controller> void Attach(Controller& controller, CSHMeasurementOvalModel* model)
    {
        controller.device = &device;
        controller.SetMeasurementModel(model);
        controller.SetSensorStateOk(true);
        controller.SetState(CJXMeasurementController::SMS_READY);
    }
    // Replaces the device's logged samples with count points, each at angle from + i*step wrapped
    // at 360: plane one on radius 1, plane two on radius 2. LogSamples(40, 10, 5) gives angles 10
    // to 205.
    void LogSamples(int count, double from, double step)
    {
        device.samples.clear();
        for (int i = 0; i < count; ++i) {
            const double a = std::fmod(from + i * step, 360.0);
            const double r = a * M_PI / 180.0;
            device.samples << GyrentaTestSample { std::cos(r), std::sin(r), 2 * std::cos(r), 2 * std::sin(r), a };
        }
    }
    int Measurements() { return Coupling()->GetNumberOfMeasurements(); }

    // The one scripted device that every attached controller uses; its counters record what the
    // controllers asked for, and its answer fields decide what they get back.
    GyrentaScriptedDevice device { CMDCommon::DEVICE_TYPE_VESKGYR };
    // Parent for controllers whose tests need no screen; tests that check the dial attach to
    // MakeScreen's screen instead.
    QObject parent;

private:
    int m_savedLowAngleMs = 0;
};

// Checks which family requests reach the device: static and multipoint starts each write one
// clear, their ends write nothing, and a sweep stop is followed by a take.
TEST_F(VeskTest, RequestsOfTheFamilyWithAndWithoutADevice)
{
    VeskTestOval controller(&parent);
    controller.scriptPoints = false;
    Attach(controller, new CSHGyrentaMeasurementOvalModel);

    EXPECT_TRUE(controller.GetValueSetAutomatic().IsSet(JXCommonValues::MD_VALUE_AVERAGED_POINT_X));
    EXPECT_TRUE(controller.GetValueSetAutomatic().IsSet(JXCommonValues::MD_VALUE_AVERAGED_POINT_Y));

    EXPECT_TRUE(controller.RequestStaticStart());
    EXPECT_TRUE(controller.RequestMultipointStart());
    EXPECT_EQ(device.writes, QStringList({ "clear 0 0", "clear 0 0" }));
    device.writes.clear();
    EXPECT_TRUE(controller.RequestStaticEnd());
    EXPECT_TRUE(controller.RequestMultipointEnd());
    EXPECT_TRUE(device.writes.isEmpty());

    // A sweep stop is followed by a take of the family's parameters.
    EXPECT_TRUE(controller.RequestSweepStop());
    EXPECT_EQ(device.stops, 1);
    EXPECT_EQ(device.takes, QList<int>({ 0 }));
    // The take's answer becomes a requested id, so events that carry it count as this
    // controller's.
    EXPECT_TRUE(controller.IsRequestedId(device.takeAnswer));
    // A negative take answer fails the stop even though the stop itself was answered.
    device.takeAnswer = -3;
    EXPECT_FALSE(controller.RequestSweepStop());
    device.stopAnswer = -2;
    EXPECT_FALSE(controller.RequestSweepStop());
    // Two takes after three stops: the stop answered with -2 sends no take.
    EXPECT_EQ(device.takes.size(), 2);
    // The cancel fails while the stop answer is still -2, and succeeds once it is 50.
    EXPECT_FALSE(controller.RequestSweepCancel());
    device.stopAnswer = 50;
    EXPECT_TRUE(controller.RequestSweepCancel());
    EXPECT_TRUE(controller.RequestSweepStart());
    EXPECT_TRUE(controller.IsRequestedId(device.startAnswer));

    // With no device, the point requests and the sweep start fail, while the stop and the static
    // and multipoint starts still report success.
    controller.device = nullptr;
    EXPECT_FALSE(controller.RequestSinglePointMeasurement());
    EXPECT_FALSE(controller.RequestSinglePointMeasurement(45.0));
    EXPECT_FALSE(controller.RequestSweepStart());
    EXPECT_TRUE(controller.RequestSweepStop());
    EXPECT_FALSE(controller.RequestSweepCancel());
    EXPECT_TRUE(controller.RequestStaticStart());
    EXPECT_TRUE(controller.RequestMultipointStart());
}

// Checks PrepareSensor: it writes the averaging level and then a clear, sets the sensor constant
// to 100 less the post distance of 61.5, and signals only when that distance actually changes.
TEST_F(VeskTest, PreparationCopiesTheConstantAndSignalsOnlyANewPostDistance)
{
    VeskTestOval controller(&parent);
    auto* model = new CSHGyrentaMeasurementOvalModel;
    Attach(controller, model);
    CBBrixelMeasurement& m = model->GetMeasurement();
    int changes = 0;
    // Counts signalModified emissions, so a real change can be told apart from a rewrite of the
    // same value.
    QObject::connect(&m, &CBObject::signalModified, [&changes] { ++changes; });
    CMDSensorController::SetAveragingLevel(1.5);

    controller.PrepareSensor();
    EXPECT_DOUBLE_EQ(m.GetEllipse().GetSensorConstant(), 100.0 - 61.5);
    EXPECT_DOUBLE_EQ(m.GetDistanceBetweenFirstPlaneAndPosts(), 61.5);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(device.writes, QStringList({ QString("1.5 %1 1").arg(int(JXCommonValues::MD_VALUE_AVERAGING)),
                                 QString("clear 0 0") }));

    // The same distance again, or an unknown one, changes nothing.
    changes = 0;
    // A second prepare with the same distance, and an update with no device, both leave the
    // measurement as it was.
    controller.PrepareSensor();
    CSHGyrentaVESKMeasurementOvalController::UpdatePostDistance(nullptr, model);
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(m.GetDistanceBetweenFirstPlaneAndPosts(), 61.5);
    // A new distance (the sensor's is a magnitude) is one change.
    m.SetDistanceBetweenFirstPlaneAndPosts(50.0);
    changes = 0;
    // The device reports -61.5; the update stores its magnitude, 61.5, in place of 50, with one
    // signal.
    device.planeDistance = -61.5;
    CSHGyrentaVESKMeasurementOvalController::UpdatePostDistance(&device, model);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(m.GetDistanceBetweenFirstPlaneAndPosts(), 61.5);
    CMDSensorController::SetAveragingLevel(0.0);
}

// Checks the automatic start: small back-and-forth angles arm logging once and keep the sweep
// ready, while a first step of more than 90 degrees restarts the range.
TEST_F(VeskTest, SweepStartsOnlyWhenTheShaftTurns)
{
    VeskTestSweep controller(&parent);
    Attach(controller, new CSHGyrentaMeasurementSweepModel);
    // At rest: the logging is armed once and the sweep waits.
    for (double angle : { 100.0, 101.0, 100.0, 102.0 })
        controller.ProcessAngle(angle);
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(device.starts, 1);
    EXPECT_TRUE(controller.IsDataLoggingStarted());
    // A first jump of more than 90 degrees restarts the range.
    VeskTestSweep jumping(&parent);
    Attach(jumping, new CSHGyrentaMeasurementSweepModel);
    jumping.ProcessAngle(10.0);
    // From 10 to 120 is a 110-degree step, so the range stays at 0 and the state stays ready.
    jumping.ProcessAngle(120.0);
    EXPECT_EQ(jumping.GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_DOUBLE_EQ(jumping.GetAngleRange(), 0.0);
    // The range starts anew from the next angle.
    jumping.ProcessAngle(126.0);
    EXPECT_EQ(jumping.GetState(), CJXMeasurementController::SMS_READY);
    jumping.ProcessAngle(132.0);
    EXPECT_EQ(jumping.GetState(), CJXMeasurementController::SMS_MEASURING);
}

// A sweep ended at 59 degrees, or at 90 degrees with the stop answered -5, fails evaluation with
// its own hint and the common status; only the short one keeps automatic start on.
TEST_F(VeskTest, SweepFinishFailuresAndTheAutomaticStart)
{
    struct Case {
        double span;
        int stopAnswer;
        int hint;
        bool autoStart;
    };
    for (const Case& c : QList<Case>({ { 59.0, 50, 1936, true }, { 90.0, -5, 1926, false } })) {
        SCOPED_TRACE(c.hint);
        VeskTestSweep controller(&parent);
        auto* model = new CSHGyrentaMeasurementSweepModel;
        Attach(controller, model);
        ASSERT_TRUE(controller.MeasurementStart());
        controller.UpdateAngleRange(0.0);
        controller.UpdateAngleRange(c.span);
        device.stopAnswer = c.stopAnswer;
        EXPECT_FALSE(controller.EndMeasurement());
        EXPECT_TRUE(model->IsEvaluationFailed());
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_EQ(StatusText(), Text(1927));
        EXPECT_EQ(controller.IsAutoStart(), c.autoStart);
    }
}

// Checks the intake of logged samples: flagged samples are counted as read but some are dropped, a
// later event reads only the new samples, and the stop request's event stores the measurement.
TEST_F(VeskTest, SweepTakesSamplesByStatusAndEndsAtTheStopEvent)
{
    ASSERT_NE(MakeScreen(), nullptr);
    VeskTestSweep controller(screen);
    auto* model = new CSHGyrentaMeasurementSweepModel;
    Attach(controller, model);
    ASSERT_TRUE(controller.MeasurementStart());
    const long startId = controller.GetStartRequestId();
    ASSERT_GT(startId, 0);
    device.loggedId = int(startId);
    LogSamples(40, 10.0, 5.0);
    // Samples 3, 4 and 5 (angles 25, 30, 35) get status 3, status -1 and broken. 40 are read and
    // 38 kept: the 25 and 35 samples are dropped, and the 30 sample with status -1 stays.
    device.samples[3].status = 3;
    device.samples[4].status = -1;
    device.samples[5].broken = true;
    controller.OnSensorEvent(7, startId, CJXValueSet(), false);
    EXPECT_EQ(model->GetNumberOfPoints(), 38);
    EXPECT_EQ(controller.GetSamplesRead(), 40);
    EXPECT_FALSE(model->GetAngles().contains(25.0));
    EXPECT_TRUE(model->GetAngles().contains(30.0));
    // Only the new samples are read at the next event.
    LogSamples(50, 10.0, 5.0);
    controller.OnSensorEvent(7, startId, CJXValueSet(), false);
    EXPECT_EQ(model->GetNumberOfPoints(), 48);

    for (double angle : { 10.0, 100.0, 255.0 })
        controller.ProcessAngle(angle);
    ASSERT_TRUE(controller.EndMeasurement());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    // The end sends a stop under a new id, after which only that id's events belong to the sweep.
    const long stopId = controller.GetStopRequestId();
    EXPECT_NE(stopId, startId);
    // An event of the old start request is no longer the sweep's.
    EXPECT_FALSE(controller.IsRequestedId(startId));
    device.loggedId = int(stopId);
    const int before = Measurements();
    // The stop id's event, with its last argument true, finishes the sweep and stores one
    // measurement.
    EXPECT_TRUE(controller.OnSensorEvent(7, stopId, CJXValueSet(), true));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(Measurements(), before + 1);
    EXPECT_EQ(StatusText(), Text(1856));
    EXPECT_EQ(HintText(), Text(1856));
    // The dial marks the covered sector, not a tick per sample.
    EXPECT_EQ(screen->m_pMeasurementStatus->GetNumberOfPoints(), 1);
}

// 1001 samples at 0.3 degrees: only 1000 become points, and the extra sample finishes the sweep on
// its own, sending one stop and waiting for its event.
TEST_F(VeskTest, AThousandPointsAtMostAndMoreSamplesFinishTheSweep)
{
    ASSERT_NE(MakeScreen(), nullptr);
    VeskTestSweep controller(screen);
    auto* model = new CSHGyrentaMeasurementSweepModel;
    Attach(controller, model);
    ASSERT_TRUE(controller.MeasurementStart());
    for (double angle : { 0.0, 90.0, 180.0 })
        controller.ProcessAngle(angle);
    const long startId = controller.GetStartRequestId();
    device.loggedId = int(startId);
    LogSamples(1001, 0.0, 0.3);
    EXPECT_TRUE(controller.OnSensorEvent(7, startId, CJXValueSet(), false));
    EXPECT_EQ(model->GetNumberOfPoints(), 1000);
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(device.stops, 1);
    // No read past the count the device gave.
    EXPECT_LE(device.sampleReads, 1001 * 6);
}

// A stop answered with -1 has no id of its own, so the start id moves over to become the stop id
// and the start id becomes -1; the closing event under that id then finishes the sweep.
TEST_F(VeskTest, StopWithoutAnIdLetsTheStartRequestClose)
{
    ASSERT_NE(MakeScreen(), nullptr);
    VeskTestSweep controller(screen);
    auto* model = new CSHGyrentaMeasurementSweepModel;
    Attach(controller, model);
    ASSERT_TRUE(controller.MeasurementStart());
    for (double angle : { 0.0, 90.0, 180.0 })
        controller.ProcessAngle(angle);
    const long startId = controller.GetStartRequestId();
    device.stopAnswer = -1;
    ASSERT_TRUE(controller.EndMeasurement());
    EXPECT_EQ(controller.GetStopRequestId(), startId);
    EXPECT_EQ(controller.GetStartRequestId(), -1);
    device.loggedId = int(startId);
    LogSamples(30, 0.0, 6.0);
    EXPECT_TRUE(controller.OnSensorEvent(7, startId, CJXValueSet(), true));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
}

// In the ready and finished states, both sweep and pass take key 0x300E with no state change and
// no message box; while the sweep measures, key 0x300B shows one box, and answering it cancels the
// measurement with automatic start left on.
TEST_F(VeskTest, SweepAndPassSwallowCOutsideMeasuring)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    VeskTestSweep sweep(&parent);
    Attach(sweep, new CSHGyrentaMeasurementSweepModel);
    VeskTestPass pass(&parent);
    Attach(pass, new CSHGyrentaMeasurementPassModel);
    for (CSHGyrentaVESKMeasurementOvalController* controller :
        { static_cast<CSHGyrentaVESKMeasurementOvalController*>(&sweep),
            static_cast<CSHGyrentaVESKMeasurementOvalController*>(&pass) }) {
        for (auto state : { CJXMeasurementController::SMS_READY, CJXMeasurementController::SMS_FINISHED }) {
            controller->SetState(state);
            EXPECT_TRUE(controller->OnHardKey(0x300E));
            EXPECT_EQ(controller->GetState(), state);
        }
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    // F2 while measuring asks to restart; Yes cancels the measurement.
    sweep.SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(sweep.MeasurementStart());
    EXPECT_TRUE(sweep.OnHardKey(0x300B));
    EXPECT_EQ(boxes.texts, QStringList({ Text(1924) }));
    EXPECT_FALSE(sweep.IsMeasurementInProgress());
    EXPECT_TRUE(sweep.IsAutoStart());
}

// A 50-degree pass ends and waits, and its later hint depends on whether evaluation failed; a
// 39-degree pass is refused with hint 1936.
TEST_F(VeskTest, PassBetweenFortyAndSixtyEndsAndWarnsLater)
{
    struct Case {
        double span;
        bool failed;
        int laterHint;
    };
    for (const Case& c : QList<Case>({ { 50.0, false, 2547 }, { 50.0, true, 1936 } })) {
        SCOPED_TRACE(c.laterHint);
        VeskTestPass controller(&parent);
        auto* model = new CSHGyrentaMeasurementPassModel;
        Attach(controller, model);
        ASSERT_TRUE(controller.MeasurementStart());
        EXPECT_EQ(HintText(), Text(3351));
        controller.ProcessAngle(0.0);
        controller.ProcessAngle(c.span);
        EXPECT_TRUE(controller.EndMeasurement());
        EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
        if (c.failed)
            model->SetEvaluationFailed();
        // Processes events until the hint is no longer text 1808, then checks which later hint
        // replaced it.
        k4test::WaitFor([&] { return HintText() != Text(1808); });
        EXPECT_EQ(HintText(), Text(c.laterHint));
    }
    VeskTestPass short_(&parent);
    Attach(short_, new CSHGyrentaMeasurementPassModel);
    ASSERT_TRUE(short_.MeasurementStart());
    short_.ProcessAngle(0.0);
    short_.ProcessAngle(39.0);
    EXPECT_FALSE(short_.EndMeasurement());
    EXPECT_EQ(HintText(), Text(1936));
}

// Checks that a pass keeps no points while measuring, even after reading all 30 samples, draws
// those samples as one sector, and after its stop event adds one measurement.
TEST_F(VeskTest, PassDrawsWhileMeasuringAndTakesEverySampleAtTheEnd)
{
    ASSERT_NE(MakeScreen(), nullptr);
    VeskTestPass controller(screen);
    auto* model = new CSHGyrentaMeasurementPassModel;
    Attach(controller, model);
    ASSERT_TRUE(controller.MeasurementStart());
    const long startId = controller.GetStartRequestId();
    ASSERT_GT(startId, 0);
    device.loggedId = int(startId);
    LogSamples(30, 0.0, 3.0);
    device.samples[2].status = 0;
    controller.OnSensorEvent(7, startId, CJXValueSet(), false);
    EXPECT_EQ(model->GetNumberOfPoints(), 0);
    EXPECT_EQ(controller.GetSamplesRead(), 30);
    // The samples read are drawn as the sector they cover, not a tick each.
    EXPECT_EQ(screen->m_pMeasurementStatus->GetNumberOfPoints(), 1);
    controller.ProcessAngle(0.0);
    // From 0 to 87 degrees is well beyond the 39 degrees that was refused, so the end succeeds.
    controller.ProcessAngle(87.0);
    ASSERT_TRUE(controller.EndMeasurement());
    const long stopId = controller.GetStopRequestId();
    device.loggedId = int(stopId);
    const int before = Measurements();
    EXPECT_TRUE(controller.OnSensorEvent(7, stopId, CJXValueSet(), true));
    EXPECT_EQ(model->GetNumberOfPoints(), 0); // the lists are emptied once stored
    EXPECT_EQ(Measurements(), before + 1);
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
}

// Checks the static controller's position keys and point requests: RIGHT adds 45 degrees, key
// 0x3014 picks 90, UP takes 45 away, and each point is requested at the current angle.
TEST_F(VeskTest, StaticSelectsThePositionByKeyAndRequestsThePointThere)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    VeskTestStatic controller(&parent);
    auto* model = new CSHGyrentaMeasurementStaticModel;
    Attach(controller, model);

    // The start asks for the first position's point; a refused point keeps
    // the measurement going with a warning.
    controller.pointAnswer = false;
    EXPECT_TRUE(controller.MeasurementStart());
    EXPECT_EQ(controller.pointAngles, QList<double>({ 0.0 }));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(boxes.texts, QStringList({ Text(1950) }));

    // The joystick steps by an eighth, a digit key picks its clock position.
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_RIGHT));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 45.0);
    EXPECT_TRUE(controller.OnHardKey(0x3014));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 90.0);
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_UP));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 45.0);

    controller.pointAnswer = true;
    // The point is requested at 45 degrees, the angle the keys left it at, and the controller then
    // waits for it.
    EXPECT_TRUE(controller.MeasurementTakePoint());
    EXPECT_EQ(controller.pointAngles, QList<double>({ 0.0, 45.0 }));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(StatusText(), Text(1934));
    // While the point is awaited a key only says so.
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_RIGHT));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 45.0);
    EXPECT_EQ(StatusText(), Text(1808));
    // While the point is awaited, a key changes only the status, and the quality colour reads red.
    EXPECT_EQ(controller.GetQualityColor(), QColor(Qt::red));
}
