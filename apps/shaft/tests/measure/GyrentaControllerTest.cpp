// The Gyrenta family's models and controllers: the sensor preparation, the
// local evaluation, the sweep's logging (keep-alive, standstill pause, the
// order of the logged samples) and the pass split on laser loss. The device
// is a test device whose values and logging answers the tests script.

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepModel.h"
#include "apps/shaft/tests/measure/GyrentaScriptedDevice.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXMeasurementController.h"
#include "common/JXCommonValues.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QList>
#include <QObject>
#include <QVector>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using GyrentaTestOval = GyrentaOnScriptedDevice<CSHGyrentaMeasurementOvalController>;
using GyrentaTestStatic = GyrentaOnScriptedDevice<CSHGyrentaMeasurementStaticController>;
using GyrentaTestSweep = GyrentaOnScriptedDevice<CSHGyrentaMeasurementSweepController>;
using GyrentaTestPass = GyrentaOnScriptedDevice<CSHGyrentaMeasurementPassController>;

} // namespace

// Fixture for the Gyrenta controller tests. Each test builds a controller, points its device at
// the scripted `device` and drives it through direct calls. Texts are installed as "text N" so
// hints and status texts can be compared with Text(N). Two class-wide settings are pinned for the
// test and put back afterwards.
class GyrentaTest : public MeasureTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The texts it supplies are then extended, and the statics
        // saved here are restored in TearDown in the reverse order.
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        // Each listed id maps to the plain "text N". Id 1930 gets two placeholders so that the
        // code's arg() calls have something to fill.
        for (int n : { 1665, 1924, 1925, 1928, 1929, 2547, 2761, 3351, 3438, 3439 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1930, QString("text 1930 %1 %2"));
        k4test::UseEnglishTexts(texts);
        m_savedAveraging = CMDSensorController::GetAveragingLevel();
        // The averaging level is fixed so the start's writes to the device do not depend on what
        // an earlier test left behind.
        CMDSensorController::SetAveragingLevel(2.0);
        m_savedLowAngleMs = CSHGyrentaMeasurementPassController::s_iLowAngleWarningMs;
        // With no delay, the pass's low-span warning fires as soon as the event loop runs, so
        // RunTimers can wait for it.
        CSHGyrentaMeasurementPassController::s_iLowAngleWarningMs = 0;
    }
    void TearDown() override
    {
        // Restored before the base TearDown, in the reverse order of SetUp.
        CSHGyrentaMeasurementPassController::s_iLowAngleWarningMs = m_savedLowAngleMs;
        CMDSensorController::SetAveragingLevel(m_savedAveraging);
        MeasureTest::TearDown();
    }
    // Lets the single-shot timers of a controller run.
    static void RunTimers(const std::function<bool()>& done)
    {
        // WaitFor's result is ignored. Each caller checks afterwards whether the expected state
        // was reached.
        k4test::WaitFor(done);
    }
    // Each angle goes first into the controller's angle range and then into the model as a point
    // with plane values 1 to 4. Span checks and the model then see the same angles.
    void Feed(CSHMeasurementOvalController& controller, CSHMeasurementOvalModel& model, const QList<double>& angles)
    {
        for (double angle : angles) {
            controller.UpdateAngleRange(angle);
            model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, angle));
        }
    }
    // Counts the measurements stored in the fixture's coupling. Tests compare it before and after
    // a finish to see whether one was stored.
    int Measurements() { return Coupling()->GetNumberOfMeasurements(); }

    // Shared by every controller in a test. Its fields script the answers (plane distance, stop
    // answer, logged samples) and record writes, starts, stops and sample reads.
    GyrentaScriptedDevice device;
    QObject parent;

private:
    // Saved in SetUp and restored in TearDown.
    double m_savedAveraging = 0.0;
    int m_savedLowAngleMs = 0;
};

// Points added after an extend point are shifted by it. For example, (1, 2, 3, 4) plus (10, 20,
// 30, 40) gives 11, 22, 33 and 44. The point added before it stays at 1.0, and the angle stays 90.
TEST_F(GyrentaTest, ModelCorrectsEveryPointByTheExtendPointAndKeepsThePlaneDistance)
{
    CSHGyrentaMeasurementOvalModel model;
    CBEllipse& ellipse = model.GetMeasurement().GetEllipse();
    ellipse.SetSensorConstant(61.5);
    model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 0.0));
    model.GetMeasurement().AddExtendPoint(10.0, 20.0, 30.0, 40.0);
    model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 90.0));
    ASSERT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 2);
    // Points are indexed in the order they were added: 0 came before the extend point, 1 after it.
    const CBMeasuredPoint* plain = ellipse.GetMeasuredPointAt(0);
    const CBMeasuredPoint* corrected = ellipse.GetMeasuredPointAt(1);
    EXPECT_DOUBLE_EQ(plain->GetXAtFirstPlane(), 1.0);
    EXPECT_DOUBLE_EQ(corrected->GetXAtFirstPlane(), 11.0);
    EXPECT_DOUBLE_EQ(corrected->GetYAtFirstPlane(), 22.0);
    EXPECT_DOUBLE_EQ(corrected->GetXAtSecondPlane(), 33.0);
    EXPECT_DOUBLE_EQ(corrected->GetYAtSecondPlane(), 44.0);
    EXPECT_DOUBLE_EQ(corrected->GetAngle(), 90.0);
    // The angle list holds the point as measured.
    EXPECT_EQ(model.GetNumberOfPoints(), 2);

    // The reset drops every point but keeps the sensor constant of 61.5.
    model.ResetModelState();
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_DOUBLE_EQ(ellipse.GetSensorConstant(), 61.5);
}

// Clearing sets each sensor value to -999.666 and emits signalModified for the changes, at least
// once for each of the four values set here. A second clear finds nothing to change and emits
// nothing.
TEST_F(GyrentaTest, ClearingTheResultsForgetsTheSensorsValuesAndSignalsEachChange)
{
    CSHGyrentaMeasurementOvalModel model;
    CBBrixelMeasurement& m = model.GetMeasurement();
    m.SetARealPart(1.0);
    m.SetAImaginaryPart(2.0);
    m.SetBRealPart(3.0);
    m.SetKImaginaryPart(4.0);
    int changes = 0;
    // Only the measurement's own modification signal is counted.
    QObject::connect(&m, &CBObject::signalModified, [&changes] { ++changes; });
    model.ClearResults();
    EXPECT_TRUE(model.IsResultsCleared());
    EXPECT_DOUBLE_EQ(m.GetARealPart(), -999.666);
    EXPECT_DOUBLE_EQ(m.GetKImaginaryPart(), -999.666);
    EXPECT_GE(changes, 4);
    const int before = changes;
    model.ClearResults();
    EXPECT_EQ(changes, before);
}

// The point is stored at the model's sensor angle, 315, not at its own angle of 17. Positions step
// by 45 degrees: 315 + 45 wraps to 0, and stepping back from 0 gives 315.
TEST_F(GyrentaTest, StaticModelStoresThePointAtThePositionAndStepsByAnEighth)
{
    CSHGyrentaMeasurementStaticModel model;
    model.SetSensorAngle(315.0);
    model.AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 17.0));
    EXPECT_DOUBLE_EQ(model.GetMeasurement().GetEllipse().GetMeasuredPointAt(0)->GetAngle(), 315.0);
    model.NextPosition();
    EXPECT_DOUBLE_EQ(model.GetSensorAngle(), 0.0);
    model.PreviousPosition();
    EXPECT_DOUBLE_EQ(model.GetSensorAngle(), 315.0);
}

// The sweep model reports mode 1 and the pass model mode 4. With only two angles (0 and 90), each
// refuses to stop, and nothing is added to the coupling.
TEST_F(GyrentaTest, SweepAndPassModelsNeedThreeAngles)
{
    CSHGyrentaMeasurementSweepModel sweep;
    CSHGyrentaMeasurementPassModel pass;
    EXPECT_EQ(sweep.GetMeasurementMode(), CBBaseMeasurement::EMeasurementMode(1));
    EXPECT_EQ(pass.GetMeasurementMode(), CBBaseMeasurement::EMeasurementMode(4));
    for (CSHGyrentaMeasurementOvalModel* model : { static_cast<CSHGyrentaMeasurementOvalModel*>(&sweep),
             static_cast<CSHGyrentaMeasurementOvalModel*>(&pass) }) {
        // ModelStart has to succeed before points are added.
        ASSERT_TRUE(model->ModelStart());
        model->AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 0.0));
        model->AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 90.0));
        model->ClearResults();
        const int before = Measurements();
        EXPECT_FALSE(model->ModelStop());
        EXPECT_EQ(Measurements(), before);
    }
}

// The start writes the averaging value and then "clear 0 0". It takes the device's plane distance,
// 61.5, as the sensor constant, takes one point at once and records the serial number in the
// automatic value set.
TEST_F(GyrentaTest, OvalStartPreparesTheSensorAndTakesTheFirstPointAtOnce)
{
    GyrentaTestOval controller(&parent);
    controller.device = &device;
    auto* model = new CSHGyrentaMeasurementOvalModel;
    controller.SetMeasurementModel(model);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(controller.MeasurementStart());
    EXPECT_EQ(device.writes,
        QStringList({ QString("2 %1 1").arg(int(JXCommonValues::MD_VALUE_AVERAGING)), QString("clear 0 0") }));
    EXPECT_DOUBLE_EQ(model->GetMeasurement().GetEllipse().GetSensorConstant(), 61.5);
    EXPECT_EQ(controller.points, 1);
    EXPECT_TRUE(controller.GetValueSetAutomatic().IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));

    // A failed read leaves the constant alone.
    device.planeDistance = 70.0;
    device.planeDistanceAnswer = CMDCommon::MDERROR_NOT_SUPPORTED;
    controller.PrepareSensor();
    EXPECT_DOUBLE_EQ(model->GetMeasurement().GetEllipse().GetSensorConstant(), 61.5);

    // Without a device nothing is written and the start still measures.
    controller.device = nullptr;
    // The first start moved the state on, so it is set back to ready before starting again.
    controller.SetState(CJXMeasurementController::SMS_READY);
    device.writes.clear();
    EXPECT_TRUE(controller.MeasurementStart());
    EXPECT_TRUE(device.writes.isEmpty());
}

// The oval evaluates from 55 degrees but stores only from 60. The static evaluates from 40. The
// stored case, with hint 1808, is the only one without a failed evaluation and the only one that
// adds a measurement.
TEST_F(GyrentaTest, OvalAndStaticFinishLocallyAboveTheirSpans)
{
    struct Case {
        bool isStatic;
        double last;
        bool evaluated;
        int hint;
    };
    const QList<Case> cases = {
        { false, 60.0, true, 1808 },
        { false, 55.0, true, 1936 }, // evaluated, but the model wants 60 degrees
        { false, 54.9, false, 1936 },
        { true, 40.0, true, 1936 },
        { true, 39.9, false, 1936 },
    };
    // A new controller and model are built for each case. The unique_ptr deletes the controller at
    // the end of each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isStatic ? "static " : "oval ") << c.last);
        std::unique_ptr<CSHGyrentaMeasurementOvalController> controller;
        CSHGyrentaMeasurementOvalModel* model = nullptr;
        if (c.isStatic) {
            auto* s = new GyrentaTestStatic(&parent);
            s->device = &device;
            controller.reset(s);
            model = new CSHGyrentaMeasurementStaticModel;
        } else {
            auto* o = new GyrentaTestOval(&parent);
            o->device = &device;
            controller.reset(o);
            model = new CSHGyrentaMeasurementOvalModel;
        }
        controller->SetMeasurementModel(model);
        controller->SetSensorStateOk(true);
        controller->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(controller->MeasurementStart());
        // The state is forced to measuring so EndMeasurement judges the fed angles as a running
        // measurement.
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        // Three angles, 0, half and last, give a span equal to last. For example 0, 27.45 and 54.9
        // give 54.9.
        const double middle = c.last / 2.0;
        Feed(*controller, *model, { 0.0, middle, c.last });
        // Cleared so the hint checked below is the one EndMeasurement shows.
        CJXHintWidget::HideMessage();
        const int before = Measurements();
        EXPECT_EQ(controller->EndMeasurement(), c.evaluated);
        // An evaluated finish leaves the model either with its results cleared or stored.
        EXPECT_EQ(model->IsResultsCleared() || model->IsStored(), c.evaluated);
        EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
        EXPECT_TRUE(model->IsEvaluationFailed() != (c.hint == 1808));
        EXPECT_EQ(Measurements(), before + (c.hint == 1808 ? 1 : 0));
        EXPECT_EQ(HintText(), Text(c.hint));
        // Status texts: 1856 when stored, 2783 when evaluated but not stored, 1810 when not
        // evaluated.
        if (c.evaluated)
            EXPECT_EQ(StatusText(), Text(c.hint == 1808 ? 1856 : 2783));
        else
            EXPECT_EQ(StatusText(), Text(1810));
    }
}

TEST_F(GyrentaTest, StaticRefusedPointKeepsMeasuringWithAWarning)
{
    // The answerer is started before the start, so the box for the refused point is answered and
    // recorded instead of waiting.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    GyrentaTestStatic controller(&parent);
    controller.device = &device;
    auto* model = new CSHGyrentaMeasurementStaticModel;
    controller.SetMeasurementModel(model);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    // The first point is refused. The static start still enters measuring and shows box 1950 once.
    controller.pointAnswer = false;
    EXPECT_TRUE(controller.MeasurementStart());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(boxes.texts, QStringList({ Text(1950) }));
    model->SetSensorAngle(90.0);
    controller.pointAnswer = true;
    EXPECT_TRUE(controller.MeasurementTakePoint());
    // Both attempts are listed: the refused one at 0 and the accepted one at 90. After the
    // accepted point the controller waits.
    EXPECT_EQ(controller.pointAngles, QList<double>({ 0.0, 90.0 }));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
}

TEST_F(GyrentaTest, SweepSamplesEnterInTheOrderOfTheirAngles)
{
    using Sample = CSHGyrentaMeasurementSweepController::SSweepSample;
    auto make = [](const QList<double>& angles) {
        QVector<Sample> samples;
        for (double a : angles) {
            Sample s;
            s.angle = a;
            s.valid = true;
            samples << s;
        }
        return samples;
    };
    // Maps the returned indices back to angles, so an index that enters twice shows as a repeated
    // angle.
    auto angles = [](const QVector<Sample>& samples, const QVector<int>& order) {
        QList<double> result;
        for (int i : order)
            result << samples[i].angle;
        return result;
    };
    // From 10 to 210: the sample nearest 10, [5, 110] in sample order, the
    // 10-degree windows up to 200, [200, 215], then the one nearest 210; a
    // sample on a window boundary (120, 150) enters with both windows.
    const QVector<Sample> sweep
        = make({ 209.0, 150.0, 6.0, 100.0, 9.0, 120.0, 115.0, 205.0, 60.0, 214.0, 300.0, 111.0, 3.0 });
    // The last argument is the swept range, 200. The valid sample nearest 10 is 9, which comes
    // first and does not enter again in [5, 110]. The sample nearest 210 is 209, which comes last.
    // The samples 3 and 300 lie outside every window and are dropped.
    EXPECT_EQ(angles(sweep, CSHGyrentaMeasurementSweepController::SweepSampleOrder(sweep, 10.0, 210.0, 200.0)),
        QList<double>({ 9.0, 6.0, 100.0, 60.0, 120.0, 115.0, 111.0, 120.0, 150.0, 150.0, 205.0, 214.0, 209.0 }));

    // Up to 180 degrees without passing 0: every sample in order.
    const QVector<Sample> small = make({ 50.0, 20.0, 300.0, 90.0 });
    // The range is 70, below 180, and does not pass 0. Every sample enters in the given order,
    // even 300, which lies outside 20 to 90.
    EXPECT_EQ(angles(small, CSHGyrentaMeasurementSweepController::SweepSampleOrder(small, 20.0, 90.0, 70.0)),
        QList<double>({ 20.0, 50.0, 300.0, 90.0 }));

    // Through 0: [S - 5, 0], then [0, E + 5].
    const QVector<Sample> wrap = make({ 10.0, 296.0, 350.0, 64.0, 200.0, 300.0, 61.0 });
    // The sample nearest 300 is 300 itself. Then 296 and 350 follow in [295, 0], and 10 and 64 in
    // [0, 65], with 61, nearest 60, last. The sample 200 is dropped.
    EXPECT_EQ(angles(wrap, CSHGyrentaMeasurementSweepController::SweepSampleOrder(wrap, 300.0, 60.0, 120.0)),
        QList<double>({ 300.0, 296.0, 350.0, 10.0, 64.0, 61.0 }));

    // Unreadable samples take no part, not even as the nearest.
    QVector<Sample> broken = make({ 20.0, 21.0, 90.0 });
    // The sample lying exactly at the start is unreadable, so 21 becomes the nearest.
    broken[0].valid = false;
    EXPECT_EQ(angles(broken, CSHGyrentaMeasurementSweepController::SweepSampleOrder(broken, 20.0, 90.0, 70.0)),
        QList<double>({ 21.0, 90.0 }));
    // No samples give an empty order.
    EXPECT_TRUE(CSHGyrentaMeasurementSweepController::SweepSampleOrder({}, 20.0, 90.0, 70.0).isEmpty());
}

TEST_F(GyrentaTest, WaitingSweepRestartsTheLoggingAfterSixtyOneSeconds)
{
    GyrentaTestSweep controller(&parent);
    controller.device = &device;
    controller.SetMeasurementModel(new CSHGyrentaMeasurementSweepModel);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    // In ready state, the first angle starts the logging.
    controller.ProcessAngle(100.0);
    EXPECT_EQ(device.starts, 1);
    // At 60 s after the start there is no restart. One more second gives the second start, and the
    // state stays ready.
    clock.monotonic += 60000;
    controller.ProcessAngle(100.5);
    EXPECT_EQ(device.starts, 1);
    clock.monotonic += 1000;
    controller.ProcessAngle(100.0);
    EXPECT_EQ(device.starts, 2);
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);
    // The wall clock does not count.
    clock.wall += 3600000;
    controller.ProcessAngle(100.0);
    EXPECT_EQ(device.starts, 2);
    // Undefined and NaN angles are ignored.
    clock.monotonic += 70000;
    // The restart is due by the clock, but neither -999.666 nor NaN triggers it.
    controller.ProcessAngle(-999.666);
    controller.ProcessAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(device.starts, 2);
}

TEST_F(GyrentaTest, SweepPausesTheLoggingWhenTheShaftStandsStillAndResumes)
{
    GyrentaTestSweep controller(&parent);
    controller.device = &device;
    controller.SetMeasurementModel(new CSHGyrentaMeasurementSweepModel);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(controller.MeasurementStart());
    EXPECT_EQ(HintText(), Text(1925));
    const int starts = device.starts;
    controller.ProcessAngle(100.0);
    // At 8000 ms with little movement the logging goes on. One more ms, with the shaft still near
    // 100, stops it. A pause request is sent, auto start is turned off, and hint and status show
    // 3438.
    clock.monotonic += 8000;
    controller.ProcessAngle(102.0);
    EXPECT_EQ(device.stops, 0);
    clock.monotonic += 1;
    controller.ProcessAngle(101.0);
    EXPECT_EQ(device.stops, 1);
    EXPECT_GE(controller.GetPauseRequestId(), 0);
    EXPECT_FALSE(controller.IsAutoStart());
    EXPECT_FALSE(controller.IsDataLoggingStarted());
    EXPECT_EQ(HintText(), Text(3438));
    EXPECT_EQ(StatusText(), Text(3438));

    // The hint is cleared so that 1925 afterwards shows the resume set it again.
    CJXHintWidget::HideMessage();
    // At 106.0 the logging does not resume, at 106.1 it does. The limit lies between the two.
    controller.ProcessAngle(106.0);
    EXPECT_EQ(device.starts, starts);
    controller.ProcessAngle(106.1);
    EXPECT_EQ(device.starts, starts + 1);
    EXPECT_TRUE(controller.IsDataLoggingStarted());
    EXPECT_EQ(HintText(), Text(1925));
}

TEST_F(GyrentaTest, SweepFinishBelowSixtyDegreesOrWithAFailedStopAborts)
{
    struct Case {
        double span;
        int stopAnswer;
        int hint;
        bool autoStart;
    };
    // The controller lives inside the loop, so each case starts fresh. The device is shared, so
    // each case sets its own stop answer.
    for (const Case& c : QList<Case>({ { 59.0, 50, 1936, true }, { 90.0, -1, 1926, false } })) {
        GyrentaTestSweep controller(&parent);
        controller.device = &device;
        auto* model = new CSHGyrentaMeasurementSweepModel;
        controller.SetMeasurementModel(model);
        controller.SetSensorStateOk(true);
        controller.SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(controller.MeasurementStart());
        controller.UpdateAngleRange(0.0);
        controller.UpdateAngleRange(c.span);
        device.stopAnswer = c.stopAnswer;
        // A 59-degree span fails on the span with hint 1936 and keeps auto start. A stop answered
        // with -1 aborts with 1926 and turns auto start off. Status 1927 is shown in both cases.
        EXPECT_FALSE(controller.EndMeasurement());
        EXPECT_TRUE(model->IsEvaluationFailed());
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_EQ(StatusText(), Text(1927));
        EXPECT_EQ(controller.IsAutoStart(), c.autoStart);
    }
}

TEST_F(GyrentaTest, SweepResultIsReadBackEvaluatedAndStored)
{
    ASSERT_NE(MakeScreen(), nullptr);
    // The screen is the parent, so its dial widget shows what the controller draws.
    GyrentaTestSweep controller(screen);
    controller.device = &device;
    auto* model = new CSHGyrentaMeasurementSweepModel;
    controller.SetMeasurementModel(model);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(controller.MeasurementStart());
    for (double angle : { 10.0, 100.0, 210.0 })
        controller.ProcessAngle(angle);
    // The angles 10, 100 and 210 give a range of 210 - 10 = 200.
    EXPECT_DOUBLE_EQ(controller.GetAngleRange(), 200.0);
    ASSERT_TRUE(controller.EndMeasurement());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    const long stopId = controller.GetStopRequestId();
    ASSERT_GE(stopId, 0);

    // Points on a circle around the shaft; one sample cannot be read.
    device.loggedId = int(stopId);
    // Twenty-one samples from 10 to 210 in steps of 10, with radius 1 on the first plane and 2 on
    // the second.
    for (int a = 10; a <= 210; a += 10) {
        const double r = a * M_PI / 180.0;
        device.samples << GyrentaTestSample { std::cos(r), std::sin(r), 2 * std::cos(r), 2 * std::sin(r), double(a) };
    }
    // Index 5 is the sample at 60 degrees.
    device.samples[5].broken = true;
    const int before = Measurements();
    // Another device's event is not the result.
    controller.OnSensorEvent(8, stopId, CJXValueSet(), true);
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(controller.OnSensorEvent(7, stopId, CJXValueSet(), true));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(Measurements(), before + 1);
    EXPECT_EQ(StatusText(), Text(1856));
    // After the result, the stop request id is back at -1 and is no longer counted as requested.
    EXPECT_EQ(controller.GetStopRequestId(), -1);
    EXPECT_FALSE(controller.IsRequestedId(stopId));
    // The dial marks the covered sectors, not a tick per sample: the broken
    // sample at 60 leaves 50 and 70 further apart than one sector spans.
    EXPECT_EQ(screen->m_pMeasurementStatus->GetNumberOfPoints(), 2);
    // No read past the count the device gave.
    EXPECT_LE(device.sampleReads, device.samples.size() * 5);
    CBBaseMeasurement* stored = Coupling()->GetLastMeasurement();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->GetUsedToAverage());
}

TEST_F(GyrentaTest, PassFinishWarnsOfALowSpanLaterAndAbortsBelowForty)
{
    struct Case {
        double span;
        bool finished;
        int laterHint;
    };
    // A 50-degree pass finishes, stops the logging once and waits, showing 1808 and later the
    // warning 2547. A 39-degree pass aborts with 1936 and sends no stop.
    for (const Case& c : QList<Case>({ { 50.0, true, 2547 }, { 39.0, false, 1936 } })) {
        SCOPED_TRACE(c.span);
        GyrentaTestPass controller(&parent);
        controller.device = &device;
        auto* model = new CSHGyrentaMeasurementPassModel;
        controller.SetMeasurementModel(model);
        controller.SetSensorStateOk(true);
        controller.SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(controller.MeasurementStart());
        EXPECT_EQ(HintText(), Text(3351));
        controller.ProcessAngle(0.0);
        controller.ProcessAngle(c.span);
        const int stops = device.stops;
        EXPECT_EQ(controller.EndMeasurement(), c.finished);
        EXPECT_EQ(device.stops, stops + (c.finished ? 1 : 0));
        if (c.finished) {
            EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
            EXPECT_EQ(HintText(), Text(1808));
            // The warning delay is 0 from SetUp, so the warning appears once the event loop runs.
            RunTimers([&] { return HintText() == Text(2547); });
        }
        EXPECT_EQ(HintText(), Text(c.laterHint));
    }
}

TEST_F(GyrentaTest, LosingTheLaserEndsOnePassAndTheLoggingResumes)
{
    ASSERT_NE(MakeScreen(), nullptr);
    GyrentaTestPass controller(screen);
    controller.device = &device;
    auto* model = new CSHGyrentaMeasurementPassModel;
    controller.SetMeasurementModel(model);
    controller.SetSensorStateOk(true);
    controller.SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(controller.MeasurementStart());
    const int starts = device.starts;
    controller.ProcessAngle(0.0);
    controller.ProcessAngle(30.0);
    // Losing the laser during a pass sends a stop request to read that pass.
    controller.ProcessLaserPosition(CMDCommon::LASER_POSITION_OFF);
    EXPECT_TRUE(controller.IsLaserLost());
    const long stopId = controller.GetStopRequestId();
    ASSERT_GE(stopId, 0);
    // Back on the detector while the pass is read: still lost.
    controller.ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
    EXPECT_TRUE(controller.IsLaserLost());

    device.loggedId = int(stopId);
    device.samples << GyrentaTestSample { 1, 2, 3, 4, 0.0 } << GyrentaTestSample { 1, 2, 3, 4, 15.0 }
                   << GyrentaTestSample { 1, 2, 3, 4, 30.0 };
    // The read pass adds its three points. The request id is reset, the logging is started once
    // more and the measurement goes on.
    EXPECT_TRUE(controller.OnSensorEvent(7, stopId, CJXValueSet(), true));
    EXPECT_EQ(model->GetNumberOfPoints(), 3);
    // The pass's samples are drawn as the sector they cover, not a tick each.
    EXPECT_EQ(screen->m_pMeasurementStatus->GetNumberOfPoints(), 1);
    EXPECT_EQ(controller.GetStopRequestId(), -1);
    EXPECT_EQ(device.starts, starts + 1);
    EXPECT_NE(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
    // Only after the pass's event has been handled does a laser position of OK clear the loss.
    controller.ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
    EXPECT_FALSE(controller.IsLaserLost());
}

TEST_F(GyrentaTest, SweepAndPassKeysCancelOnlyWhileMeasuringAndWaitForTheSensor)
{
    using State = CJXMeasurementController::ESampleMeasurementState;
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    // A generic lambda, so the same checks run against the sweep and pass controller types.
    auto check = [this, &boxes](auto& controller, CSHMeasurementOvalModel* model) {
        controller.device = &device;
        controller.SetMeasurementModel(model);
        controller.SetSensorStateOk(true);
        // C outside measuring does nothing and asks nothing.
        for (State state : { CJXMeasurementController::SMS_READY, CJXMeasurementController::SMS_FINISHED }) {
            controller.SetState(state);
            EXPECT_TRUE(controller.OnHardKey(0x300E));
            EXPECT_EQ(controller.GetState(), state);
        }
        EXPECT_TRUE(boxes.texts.isEmpty());
        // C while measuring asks; yes cancels.
        controller.SetState(CJXMeasurementController::SMS_READY);
        // The answerer's reply to box 1924 cancels, so afterwards no measurement is in progress.
        ASSERT_TRUE(controller.MeasurementStart());
        EXPECT_TRUE(controller.OnHardKey(0x300E));
        EXPECT_EQ(boxes.texts, QStringList({ Text(1924) }));
        EXPECT_FALSE(controller.IsMeasurementInProgress());
        boxes.texts.clear();
        // While the sensor is awaited, keys and menu entries only say so.
        controller.SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(controller.MeasurementStart());
        // Forced into the waiting state. The status is cleared before each key so that 1808 is
        // known to come from that key.
        controller.SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
        CJXStatusBarWidget::ShowMessage(QString());
        EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN));
        EXPECT_EQ(StatusText(), Text(1808));
        CJXStatusBarWidget::ShowMessage(QString());
        EXPECT_TRUE(controller.OnSoftKey(CSHMeasurementOvalController::MENU_END_MEASUREMENT));
        EXPECT_EQ(StatusText(), Text(1808));
        EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
        EXPECT_TRUE(controller.IsMeasurementInProgress());
        EXPECT_TRUE(boxes.texts.isEmpty());
    };
    {
        SCOPED_TRACE("sweep");
        GyrentaTestSweep sweep(&parent);
        check(sweep, new CSHGyrentaMeasurementSweepModel);
        // Cancelled with C, the sweep does not start again by itself.
        EXPECT_FALSE(sweep.IsAutoStart());
    }
    {
        SCOPED_TRACE("pass");
        GyrentaTestPass pass(&parent);
        check(pass, new CSHGyrentaMeasurementPassModel);
    }
}
