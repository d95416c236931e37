// The default family's static and sweep controllers and models, on a plain
// parent with their own models; the device requests are answered by the
// controllers' request hooks so that refusals can be played.

#include "apps/shaft/measure/CSHMeasurementStaticController.h"
#include "apps/shaft/measure/CSHMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurementSweepModel.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXUnit.h"
#include "common/JXCommonValues.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Replaces the static controller's device request hooks so no device is asked. Every requested
// point angle is recorded in order, and every end request is counted. The answers come from
// pointAnswer and endAnswer, so a refusal is played by setting one of them false. The start hook
// always reports success.
class ScriptedStaticController : public CSHMeasurementStaticController {
public:
    using CSHMeasurementStaticController::CSHMeasurementStaticController;
    // Appends each requested angle, so tests can compare the whole sequence of positions asked
    // for, not only the last one.
    bool RequestSinglePointMeasurement(double angle) override
    {
        pointAngles << angle;
        return pointAnswer;
    }
    bool RequestStaticStart() override { return true; }
    // The count only grows, so tests that call EndMeasurement several times set ends back to 0
    // before each case.
    bool RequestStaticEnd() override
    {
        ++ends;
        return endAnswer;
    }
    QList<double> pointAngles;
    bool pointAnswer = true;
    bool endAnswer = true;
    int ends = 0;
};

// Counts the sweep start, stop and cancel requests. Only the stop answer can be scripted; start
// and cancel always report success.
class ScriptedSweepController : public CSHMeasurementSweepController {
public:
    using CSHMeasurementSweepController::CSHMeasurementSweepController;
    bool RequestSweepStart() override
    {
        ++starts;
        return true;
    }
    bool RequestSweepStop() override
    {
        ++stops;
        return stopAnswer;
    }
    bool RequestSweepCancel() override
    {
        ++cancels;
        return true;
    }
    // The angle distribution as the views would receive it.
    void ProcessRequestedDataForTest(const Q3ValueList<double>& angles) { ProcessRequestedData(angles); }
    // A new fixture, and with it a new controller, is built for every test, so these counts start
    // at zero in each test.
    int starts = 0;
    int stops = 0;
    int cancels = 0;
    bool stopAnswer = true;
};

// Collects what of the laser position view is painted.
class SweepCaptionPaints : public QObject {
public:
    // The filter is installed at construction, so only paints after this point are collected.
    // m_view is read again in CaptionPainted, so the view must still exist when that is called.
    explicit SweepCaptionPaints(QWidget* view)
        : m_view(view)
    {
        view->installEventFilter(this);
    }
    // Adds each paint region to the union in `painted`. Returning false lets the view still handle
    // and draw the paint itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // The caption sits at the bottom in the middle.
    bool CaptionPainted() const { return painted.contains(QPoint(m_view->width() / 2, m_view->height() - 8)); }
    // Tests set this to an empty region before each step, so CaptionPainted reports only paints
    // caused by that step.
    QRegion painted;

private:
    QWidget* m_view;
};

} // namespace

// The texts of these controllers, added to the screen's.
class StaticSweepTest : public MeasureTest {
protected:
    // Starts from the screen's texts and adds placeholder texts "text N" for the ids these
    // controllers show. Assertions can then compare with Text(n) instead of real wording. 1930
    // keeps two placeholders so caption checks can see the number and unit filled in. For example,
    // 45 degrees becomes "text 1930 45" followed by the unit text.
    static void UseStaticSweepTexts()
    {
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1665, 1924, 1925, 1928, 1929, 2686, 2761 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1930, QString("text 1930 %1 %2"));
        k4test::UseEnglishTexts(texts);
    }
};

class StaticControllerTest : public StaticSweepTest {
protected:
    // Each test starts with a fresh controller under `parent`, a fresh static model attached to
    // it, and the sensor reported ok.
    void SetUp() override
    {
        MeasureTest::SetUp();
        UseStaticSweepTexts();
        controller = std::make_unique<ScriptedStaticController>(&parent);
        model = new CSHMeasurementStaticModel;
        controller->SetMeasurementModel(model);
        controller->SetSensorStateOk(true);
    }
    // The unique_ptr is emptied here, so the controller is destroyed before the base fixture's
    // TearDown runs and not later with the fixture object.
    void TearDown() override
    {
        controller.reset();
        MeasureTest::TearDown();
    }
    // Adds `count` all-zero points. Only their number matters to the finish and colour checks that
    // use this.
    void AddPoints(int count)
    {
        for (int i = 0; i < count; ++i)
            model->AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 0.0));
    }
    QObject parent;
    std::unique_ptr<ScriptedStaticController> controller;
    CSHMeasurementStaticModel* model = nullptr;
};

// Each case sets the sensor angle to `from`, presses `key` and expects `position`. All cases run
// in both READY and MEASURING. Some keys step relative to `from`: 45 goes to 0, 315 goes to 0
// across the wrap, and 90 goes to 135.
TEST_F(StaticControllerTest, DigitsAndJoystickSelectThePosition)
{
    struct Case {
        long key;
        double from;
        double position;
    };
    const QList<Case> cases = {
        { 0x300F, 0.0, 315.0 }, { 0x3010, 90.0, 0.0 }, { 0x3011, 0.0, 45.0 }, { 0x3012, 0.0, 270.0 },
        { 0x3014, 0.0, 90.0 }, { 0x3015, 0.0, 225.0 }, { 0x3016, 0.0, 180.0 }, { 0x3017, 0.0, 135.0 },
        { 0x3018, 0.0, 180.0 }, { 0x3000, 0.0, 315.0 }, { 0x3002, 45.0, 0.0 }, { 0x3001, 315.0, 0.0 },
        { 0x3003, 90.0, 135.0 },
    };
    for (CJXMeasurementController::ESampleMeasurementState state :
        { CJXMeasurementController::SMS_READY, CJXMeasurementController::SMS_MEASURING }) {
        controller->SetState(state);
        for (const Case& c : cases) {
            model->SetSensorAngle(c.from);
            EXPECT_TRUE(controller->OnHardKey(c.key)) << c.key;
            EXPECT_DOUBLE_EQ(model->GetSensorAngle(), c.position) << c.key;
        }
    }
    // Digit 5 is no position; nothing answers for it.
    controller->SetState(CJXMeasurementController::SMS_READY);
    // With the model at 90, a key that selects no position must return false and leave the angle
    // at 90.
    model->SetSensorAngle(90.0);
    EXPECT_FALSE(controller->OnHardKey(0x3013));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 90.0);
    // While a point is awaited the position stays.
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    // While MEASURING_WAIT the key is still taken (true), but the angle stays at 90 and the status
    // shows 1808.
    EXPECT_TRUE(controller->OnHardKey(0x3010));
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 90.0);
    EXPECT_EQ(StatusText(), Text(1808));
}

TEST_F(StaticControllerTest, EnterStartsAtTheSelectedPositionAndEachPointAdvancesIt)
{
    controller->SetState(CJXMeasurementController::SMS_READY);
    // The first request goes out for angle 0, the model's starting position. The state then moves
    // to MEASURING_WAIT with status 1934.
    EXPECT_TRUE(controller->OnHardKey(0x3008));
    EXPECT_EQ(controller->pointAngles, QList<double> { 0.0 });
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(StatusText(), Text(1934));

    // The answered point is stored at the position, whatever angle it carries.
    EXPECT_TRUE(model->AddMeasuredPoint(CBMeasuredPoint(1.0, 2.0, 3.0, 4.0, 200.0)));
    // The point was given angle 200, yet it is stored at the selected position 0. Its other
    // values, such as 4.0 at the second plane, are kept.
    EXPECT_DOUBLE_EQ(model->GetPoints().last().GetAngle(), 0.0);
    EXPECT_DOUBLE_EQ(model->GetPoints().last().GetYAtSecondPlane(), 4.0);
    // Processing the answered data advances the position one step, from 0 to 45.
    controller->ProcessRequestedData(CMDSensorPointData());
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 45.0);

    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // The next point is requested at the advanced position, so the recorded sequence is 0 then 45.
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->pointAngles, (QList<double> { 0.0, 45.0 }));

    // A refused request warns and lets the user try again. (The box must
    // not become a child of the short hint, which would delete it.)
    CJXHintWidget::HideMessage();
    // The answerer records the text of each message box shown and answers it, so modal boxes do
    // not block the test.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // With the request refused, the call returns false and the state stays MEASURING. Exactly one
    // box with text 1950 is shown.
    controller->pointAnswer = false;
    EXPECT_FALSE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(boxes.texts, QStringList { Text(1950) });
}

// Positions are 45 degrees apart and wrap: next from 315 is 0, and previous from 0 is 315.
TEST_F(StaticControllerTest, PositionsWrapAround)
{
    model->SetSensorAngle(315.0);
    model->NextPosition();
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 0.0);
    model->PreviousPosition();
    EXPECT_DOUBLE_EQ(model->GetSensorAngle(), 315.0);
}

TEST_F(StaticControllerTest, LongAveragingOfTheDefaultSensorWaitsOnItsOwnTimer)
{
    devtest::TestDeviceScript script;
    // Installs a scripted device type, adds it on the first RS232 port and assigns it to channel
    // 0. The assertion that the current device type is 1 makes sure the default-sensor path is the
    // one being tested.
    script.reportedType = CMDCommon::DEVICE_TYPE_BRIXEL;
    families.Install(script.reportedType, script);
    const int id = CMDSensorModel::GetInstance()->AddDevice(script.reportedType, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), 1);

    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // At averaging level 2 the point request is sent at once: one angle is recorded and no static
    // request is pending.
    CMDSensorController::SetAveragingLevel(2.0);
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->pointAngles.size(), 1);
    EXPECT_FALSE(controller->IsStaticRequestPending());

    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // At level 3 nothing is sent yet. A static request is pending with interval 3000 (the base
    // delayed request is not), and the state already shows MEASURING_WAIT.
    CMDSensorController::SetAveragingLevel(3.0);
    model->SetSensorAngle(90.0);
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_EQ(controller->pointAngles.size(), 1);
    EXPECT_TRUE(controller->IsStaticRequestPending());
    EXPECT_EQ(controller->GetStaticRequestInterval(), 3000);
    EXPECT_FALSE(controller->IsDelayedRequestPending());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);

    // The static class's own slot answers the timer, with the position.
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "slotSendDealyedRequest"));
    // The slot sends the deferred request with the position current when the point was taken, 90.
    EXPECT_EQ(controller->pointAngles, (QList<double> { 0.0, 90.0 }));
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    // A delayed request whose wait was cancelled asks the sensor nothing.
    k4test::MessageBoxAnswerer boxes;
    // A cancel during the wait must leave the slot firing without a request or a box, and the
    // state at FINISHED.
    boxes.Start();
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_TRUE(controller->MeasurementTakePoint());
    ASSERT_TRUE(controller->IsStaticRequestPending());
    controller->MeasurementCancel();
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "slotSendDealyedRequest"));
    EXPECT_EQ(controller->pointAngles.size(), 2);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);

    // The static class declares exactly one method of its own: the slot, at the first index after
    // the inherited ones. The slot is invoked by its name.
    const QMetaObject& meta = CSHMeasurementStaticController::staticMetaObject;
    EXPECT_EQ(meta.methodCount() - meta.methodOffset(), 1);
    EXPECT_EQ(meta.indexOfSlot("slotSendDealyedRequest()"), meta.methodOffset());
}

// Each case gives a point count, an angle range, the end request's answer, the expected hint and
// whether an end request is sent.
TEST_F(StaticControllerTest, FinishingNeedsThreePointsAndFortyDegrees)
{
    struct Case {
        int points;
        double range;
        bool answer;
        int hint;
        bool sent;
    };
    // 3 points over 40 degrees succeed and send the end request. 2 points, or 39 degrees, fail
    // without sending. 4 points over 90 send the end request, but the refusal fails with hint
    // 1937.
    const QList<Case> cases = {
        { 3, 40.0, true, 1808, true },
        { 2, 90.0, true, 1935, false },
        { 3, 39.0, true, 1936, false },
        { 4, 90.0, false, 1937, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // Model, controller, counter and scripted answer are reset per case, so the points and
        // state of one case do not carry into the next.
        model->ModelRestart();
        controller->Reset();
        controller->ends = 0;
        controller->endAnswer = c.answer;
        AddPoints(c.points);
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        controller->SetAngleRange(0.0, c.range);
        // Success is told by hint 1808 alone. A success leaves the controller waiting on the end
        // answer and the evaluation not failed.
        const bool done = c.hint == 1808;
        EXPECT_EQ(controller->EndMeasurement(), done);
        EXPECT_EQ(controller->ends, c.sent ? 1 : 0);
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_EQ(StatusText(), Text(done ? 1808 : 1810));
        EXPECT_EQ(controller->GetState(),
            done ? CJXMeasurementController::SMS_MEASURING_WAIT : CJXMeasurementController::SMS_FINISHED);
        EXPECT_EQ(model->IsEvaluationFailed(), !done);
    }
}

// Green needs 70 degrees and 4 points: 3 points give yellow at 70 or 60. 59 degrees with 4 points,
// or 2 points at 65, give red.
TEST_F(StaticControllerTest, QualityColourNeedsMoreThanThreePointsForGreen)
{
    struct Case {
        double range;
        int points;
        QColor colour;
    };
    for (const Case& c : { Case { 70.0, 4, Qt::green }, Case { 70.0, 3, Qt::yellow }, Case { 60.0, 3, Qt::yellow },
             Case { 59.0, 4, Qt::red }, Case { 65.0, 2, Qt::red } }) {
        model->ModelRestart();
        AddPoints(c.points);
        controller->SetAngleRange(0.0, c.range);
        EXPECT_EQ(controller->GetQualityColor(false), c.colour) << c.range << " " << c.points;
    }
}

// Like the static fixture, but the controller also starts in READY, so angle readings can start a
// sweep at once.
class SweepControllerTest : public StaticSweepTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        UseStaticSweepTexts();
        controller = std::make_unique<ScriptedSweepController>(&parent);
        model = new CSHMeasurementSweepModel;
        controller->SetMeasurementModel(model);
        controller->SetSensorStateOk(true);
        controller->SetState(CJXMeasurementController::SMS_READY);
    }
    void TearDown() override
    {
        controller.reset();
        MeasureTest::TearDown();
    }
    QObject parent;
    std::unique_ptr<ScriptedSweepController> controller;
    CSHMeasurementSweepModel* model = nullptr;
};

// Readings 0, 2 and 4.9 stay within 5 degrees of the first one. At 5.0 the sweep starts, with
// start angle 0 (the first reading) and range 5.
TEST_F(SweepControllerTest, TurningFiveDegreesStartsTheSweep)
{
    for (double angle : { 0.0, 2.0, 4.9 }) {
        controller->ProcessAngle(angle);
        EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_READY) << angle;
    }
    controller->ProcessAngle(5.0);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(HintText(), Text(1925));
    EXPECT_DOUBLE_EQ(controller->GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 5.0);
    EXPECT_EQ(StatusText(), Text(1928));
}

// The jump from 2 to 95 resets the range to 0 without starting. 95 does not become the new start.
TEST_F(SweepControllerTest, AJumpOfTheReadingRestartsTheRange)
{
    controller->ProcessAngle(2.0);
    controller->ProcessAngle(95.0);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 0.0);
    // Undefined readings change nothing.
    for (double angle : { -999.666, std::numeric_limits<double>::quiet_NaN() })
        controller->ProcessAngle(angle);
    // The range starts again with the next reading.
    controller->ProcessAngle(99.0);
    // From the new start 99, a reading of 103.9 spans 4.9 and still waits. 104 spans 5 and starts
    // the sweep with start angle 99.
    controller->ProcessAngle(103.9);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_READY);
    controller->ProcessAngle(104.0);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_DOUBLE_EQ(controller->GetStartAngle(), 99.0);
}

// With automatic start off, turning 60 degrees leaves READY and the message is 1946. Turning it
// back on switches the message to 1929.
TEST_F(SweepControllerTest, WithoutAutomaticStartTurningStartsNothing)
{
    controller->SetAutoStart(false);
    for (double angle : { 0.0, 30.0, 60.0 })
        controller->ProcessAngle(angle);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(controller->GetMessage(), Text(1946));
    controller->SetAutoStart(true);
    EXPECT_EQ(controller->GetMessage(), Text(1929));
}

TEST_F(SweepControllerTest, WaitingSensorIsArmedAgainAfterMoreThanTenSeconds)
{
    // The first reading at 100000 ms cancels once and starts data logging. The request time is
    // kept as 100, in whole seconds.
    clock.monotonic = 100000;
    controller->ProcessAngle(1.0);
    EXPECT_EQ(controller->cancels, 1);
    EXPECT_TRUE(controller->IsDataLoggingStarted());
    EXPECT_EQ(controller->GetLastDataLoggingRequest(), 100);

    // Exactly 10 s later nothing is re-armed. 11 s after the request the cancel is sent again and
    // the request time becomes 111.
    clock.monotonic += 10000;
    controller->ProcessAngle(1.5);
    EXPECT_EQ(controller->cancels, 1);
    clock.monotonic += 1000;
    controller->ProcessAngle(2.0);
    EXPECT_EQ(controller->cancels, 2);
    EXPECT_EQ(controller->GetLastDataLoggingRequest(), 111);

    // A wall clock set back has no effect on the monotonic reading.
    clock.wall -= 3600000;
    // The wall clock was moved back an hour, yet 11000 ms on the monotonic clock still re-arms,
    // giving the third cancel.
    clock.monotonic += 11000;
    controller->ProcessAngle(2.5);
    EXPECT_EQ(controller->cancels, 3);
}

// 59.9 degrees fails without a stop request. 60 sends the stop and succeeds. 120 sends the stop,
// but the refusal fails with hint 1926. Both failures show status 1927, and no case leaves
// automatic start on.
TEST_F(SweepControllerTest, FinishingNeedsSixtyDegrees)
{
    struct Case {
        double range;
        bool answer;
        int hint;
        int status;
    };
    const QList<Case> cases = {
        { 59.9, true, 1936, 1927 },
        { 60.0, true, 1808, 1808 },
        { 120.0, false, 1926, 1927 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        model->ModelRestart();
        controller->Reset();
        controller->stops = 0;
        controller->stopAnswer = c.answer;
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        controller->SetAngleRange(0.0, c.range);
        // The stop is requested only once the range reaches 60, whatever the scripted answer.
        const bool sent = c.range >= 60.0;
        EXPECT_EQ(controller->EndMeasurement(), c.hint == 1808);
        EXPECT_EQ(controller->stops, sent ? 1 : 0);
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_EQ(StatusText(), Text(c.status));
        EXPECT_EQ(model->IsEvaluationFailed(), c.hint != 1808);
        EXPECT_FALSE(controller->IsAutoStart());
    }
    // Waiting for the stop already: a second finish sends nothing.
    controller->stops = 0;
    // Already waiting for the stop, a second finish reports success and sends no request.
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(controller->EndMeasurement());
    EXPECT_EQ(controller->stops, 0);
}

TEST_F(SweepControllerTest, AutomaticStartAfterATooShortSweepNeedsTheKeySetToOne)
{
    // The profile keeps its values across the loop, so the third case overwrites the 1 set by the
    // second with 0.
    CSAApplicationProfile* profile = Profile();
    ASSERT_NE(profile, nullptr);
    struct Case {
        bool present;
        int value;
        bool autoStart;
    };
    // The test's profile starts without the key.
    for (const Case& c : { Case { false, 0, false }, Case { true, 1, true }, Case { true, 0, false } }) {
        // Each case ends a 30-degree sweep, which is too short. Automatic start is then on only
        // when the key is present and set to 1.
        if (c.present) {
            ASSERT_TRUE(profile->SetParam(QStringLiteral("SH_DETAILS_SWEEP_AUTO_START"), c.value));
        }
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        controller->SetAngleRange(0.0, 30.0);
        // 30 degrees is below the 60 needed, so every case refuses the finish.
        EXPECT_FALSE(controller->EndMeasurement());
        EXPECT_EQ(controller->IsAutoStart(), c.autoStart) << c.present << c.value;
    }
    // Starting the controller reads the key as on unless it is 0.
    controller->ControllerStart();
    EXPECT_FALSE(controller->IsAutoStart());
}

// Live: 90 is green, 89 and 70 are yellow, 69 is red. Final: 70 is green, 60 is yellow, 59 is red.
TEST_F(SweepControllerTest, QualityColourLiveAndFinal)
{
    struct Case {
        double range;
        bool live;
        QColor colour;
    };
    const QList<Case> cases = {
        { 90.0, true, Qt::green }, { 89.0, true, Qt::yellow }, { 70.0, true, Qt::yellow }, { 69.0, true, Qt::red },
        { 70.0, false, Qt::green }, { 60.0, false, Qt::yellow }, { 59.0, false, Qt::red },
    };
    for (const Case& c : cases) {
        controller->SetAngleRange(0.0, c.range);
        EXPECT_EQ(controller->GetQualityColor(c.live), c.colour) << c.range << " " << c.live;
    }
    // While the sensor cannot tell, the live colour stays.
    controller->SetAngleRange(0.0, 95.0);
    // The live colour is green at 95. After the sensor goes not ok, a range of 10 still reads
    // green live, while the final colour is red.
    EXPECT_EQ(controller->GetQualityColor(true), QColor(Qt::green));
    controller->SetSensorStateOk(false);
    controller->SetAngleRange(0.0, 10.0);
    EXPECT_EQ(controller->GetQualityColor(true), QColor(Qt::green));
    EXPECT_EQ(controller->GetQualityColor(false), QColor(Qt::red));
}

// The recorder is connected as a view and keeps the last angle list it receives.
TEST_F(SweepControllerTest, AngleDistributionIsCutToTheRange)
{
    struct Recorder : CMDSensorView {
        void OnAngleDistribution(const Q3ValueList<double>& a) override { angles = a; }
        Q3ValueList<double> angles;
    } recorder;
    controller->ViewConnect(&recorder);

    // A whole turn of covered degrees is one sector of the dial.
    controller->SetAngleRange(0.0, 0.0);
    // The angles 0 to 359, one per whole degree; with start equal to end, all of them pass.
    Q3ValueList<double> many;
    for (int i = 0; i < 360; ++i)
        many.append(i);
    controller->ProcessRequestedDataForTest(many);
    EXPECT_EQ(recorder.angles.size(), 360);
    EXPECT_NE(HintText(), Text(2686));
    // More angles than whole degrees are too many.
    many.append(0.5);
    // 361 angles are still all passed on, but hint 2686 is shown.
    controller->ProcessRequestedDataForTest(many);
    EXPECT_EQ(recorder.angles.size(), 361);
    EXPECT_EQ(HintText(), Text(2686));

    CJXHintWidget::HideMessage();
    // Start 300, end 40, across the wrap. Angles from 300 upward come first, then the wrapped ones
    // below 300, each group in input order. 100 lies outside and is dropped.
    controller->SetAngleRange(300.0, 40.0);
    controller->ProcessRequestedDataForTest(Q3ValueList<double>(QList<double> { 10.0, 310.0, 100.0, 0.0, 350.0, 40.0 }));
    EXPECT_EQ(recorder.angles, (Q3ValueList<double>(QList<double> { 310.0, 350.0, 10.0, 0.0, 40.0 })));
    EXPECT_NE(HintText(), Text(2686));

    // With start equal to end, nothing is cut: both angles pass.
    controller->SetAngleRange(50.0, 50.0);
    controller->ProcessRequestedDataForTest(Q3ValueList<double>(QList<double> { 1.0, 2.0 }));
    EXPECT_EQ(recorder.angles.size(), 2);
    // The recorder lives on the stack, so it is disconnected before the test returns.
    controller->ViewDisconnect(&recorder);
}

TEST_F(SweepControllerTest, ModelKeepsNoPointsAndNeedsThreeAngles)
{
    // The sweep model refuses single points, and its count stays 0.
    EXPECT_FALSE(model->AddMeasuredPoint(CBMeasuredPoint(1.0, 1.0, 1.0, 1.0, 10.0)));
    EXPECT_EQ(model->GetNumberOfPoints(), 0);
    // Two angles are too few to stop. Sweep mode reads as 1 and static mode as 2.
    model->SetAngles(QLinkedList<double> { 0.0, 60.0 });
    EXPECT_FALSE(model->ModelStop());
    EXPECT_EQ(int(model->GetMeasurementMode()), 1);
    CSHMeasurementStaticModel staticModel;
    EXPECT_EQ(int(staticModel.GetMeasurementMode()), 2);
}

// During a measurement, both keys ask box 1924. Answered, the controller finishes and turns
// automatic start on.
TEST_F(SweepControllerTest, StopQuestionCancelsWhenAnsweredYes)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    for (long key : { 0x300BL, 0x300EL }) {
        boxes.texts.clear();
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        EXPECT_TRUE(controller->OnHardKey(key));
        EXPECT_EQ(boxes.texts, QStringList { Text(1924) });
        EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
        EXPECT_TRUE(controller->IsAutoStart());
    }
    // C outside a measurement is taken without effect, F2 goes to the base.
    controller->SetState(CJXMeasurementController::SMS_NOT_READY);
    // In NOT_READY the same key is still taken (true), but no box is asked.
    boxes.texts.clear();
    EXPECT_TRUE(controller->OnHardKey(0x300E));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

class SweepOnScreenTest : public StaticSweepTest {
protected:
    // Degrees of the dial marked wrong (deleted marks stay as empty pairs).
    static double WrongDegrees(const CJXMeasurementProgressWidget* dial)
    {
        // Sums the end minus start of each pair. Pairs with end not above start add 0, and a
        // trailing odd value is skipped by i + 1 < size.
        double total = 0.0;
        const QList<double>& pairs = dial->GetWrongRanges();
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            total += std::max(0.0, pairs.at(i + 1) - pairs.at(i));
        return total;
    }
};

TEST_F(SweepOnScreenTest, TurningWhileTheSensorIsNotOkMarksTheStretchUntilItIsCoveredAgain)
{
    UseStaticSweepTexts();
    // Mode 1 is the sweep mode, so the screen's current controller must cast to the sweep
    // controller.
    Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    ASSERT_NE(OpenScreen(), nullptr);
    auto* sweep = dynamic_cast<CSHMeasurementSweepController*>(screen->GetCurrentOvalController());
    ASSERT_NE(sweep, nullptr);
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;

    sweep->SetSensorStateOk(true);
    sweep->SetState(CJXMeasurementController::SMS_MEASURING);
    sweep->SetAngleRange(0.0, 20.0);
    // As in the other range tests, the range is kept after being set, so later readings grow it
    // from 20.
    sweep->KeepAngleRange();
    // Sensor not ok: the range grows from 20 to 40 and that stretch is wrong.
    sweep->SetState(CJXMeasurementController::SMS_MEASURING_NOT_READY);
    // While NOT_READY, readings 25 to 40 grow the range. The stretch stays open and more than 10
    // degrees are marked wrong.
    for (double angle : { 25.0, 30.0, 40.0 })
        sweep->ProcessAngle(angle);
    EXPECT_TRUE(sweep->IsWrongStretchOpen());
    EXPECT_GT(WrongDegrees(dial), 10.0);

    // Back to ok: turning back over the stretch removes its marks.
    sweep->SetState(CJXMeasurementController::SMS_MEASURING);
    // Back to ok, turning back over 38, 26 and 24 clears every wrong mark. The range stays 40,
    // because turning back does not shrink it.
    sweep->SetSensorStateOk(true);
    for (double angle : { 38.0, 26.0, 24.0 })
        sweep->ProcessAngle(angle);
    EXPECT_DOUBLE_EQ(WrongDegrees(dial), 0.0);
    EXPECT_DOUBLE_EQ(sweep->GetAngleRange(), 40.0);
}

TEST_F(SweepOnScreenTest, TheRangeCaptionIsRedrawnAsTheShaftTurnsAndStartsAgainAfterARefusal)
{
    UseStaticSweepTexts();
    Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    ASSERT_NE(OpenScreen(), nullptr);
    auto* sweep = dynamic_cast<CSHMeasurementSweepController*>(screen->GetCurrentOvalController());
    ASSERT_NE(sweep, nullptr);
    CJXLaserPositionWidget* view = screen->m_pLaserPosition;
    // Pending paints are flushed before the filter is installed, so they do not count as caption
    // paints.
    QCoreApplication::processEvents();
    SweepCaptionPaints paints(view);
    // The unit text the caption is expected to carry after the number.
    const QString unit = CJXUnit::GetEnglishUnit(6);

    sweep->SetSensorStateOk(true);
    sweep->SetState(CJXMeasurementController::SMS_MEASURING);
    sweep->SetAngleRange(0.0, 20.0);
    sweep->KeepAngleRange();
    // The caption counts the reading that grew the range, and the view is
    // painted again with it.
    for (double angle : { 30.0, 45.0, 52.5 }) {
        // The range starts at 0, so the caption number is the reading's whole part: 52.5 shows 52.
        SCOPED_TRACE(angle);
        paints.painted = QRegion();
        sweep->ProcessAngle(angle);
        EXPECT_EQ(view->m_sCaption, QString("text 1930 %1 %2").arg(int(angle)).arg(unit));
        // Waits until the collected paint region covers the caption point at the bottom middle of
        // the view.
        EXPECT_TRUE(k4test::WaitFor([&] { return paints.CaptionPainted(); }));
    }
    // A sweep refused as too short, then a new one: the caption starts
    // from 0 again.
    EXPECT_FALSE(sweep->EndMeasurement());
    // 52 degrees is below 60, so the finish was refused. The hint is hidden, events are flushed
    // and `painted` is cleared, so only the new start's paint counts.
    CJXHintWidget::HideMessage();
    QCoreApplication::processEvents();
    paints.painted = QRegion();
    sweep->SetState(CJXMeasurementController::SMS_READY);
    // A new start from READY resets the caption to 0 and paints it again.
    ASSERT_TRUE(sweep->MeasurementStart());
    EXPECT_EQ(view->m_sCaption, QString("text 1930 0 %1").arg(unit));
    EXPECT_TRUE(k4test::WaitFor([&] { return paints.CaptionPainted(); }));
    CJXHintWidget::HideMessage();
}

TEST_F(StaticControllerTest, WithoutAModelKeysGoToTheBaseAndNothingIsRequested)
{
    // The model is detached before it is deleted, so the controller holds no pointer to freed
    // memory.
    controller->SetMeasurementModel(nullptr);
    delete model;
    model = nullptr;
    controller->SetState(CJXMeasurementController::SMS_READY);
    // A digit is no position without a model; the base leaves it.
    EXPECT_FALSE(controller->OnHardKey(0x3010));
    // Without a model the colour is red, and the angle and data calls below must simply return.
    EXPECT_EQ(controller->GetQualityColor(false), QColor(Qt::red));
    controller->ProcessAngle(123.0);
    controller->ProcessRequestedData(CMDSensorPointData());
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // Taking a point without a model returns false and requests nothing.
    EXPECT_FALSE(controller->MeasurementTakePoint());
    EXPECT_TRUE(controller->pointAngles.isEmpty());
}

TEST_F(SweepControllerTest, WithoutAScreenTheRangeStillGrowsAndUnknownCommandsPassOn)
{
    // Without a screen, setting and keeping 0 to 10 and then reading 20 still grows the range to
    // 20.
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    controller->SetAngleRange(0.0, 10.0);
    controller->KeepAngleRange();
    controller->ProcessAngle(20.0);
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 20.0);
    // Unknown soft and hard keys return false and are passed on.
    EXPECT_FALSE(controller->OnSoftKey(12));
    EXPECT_FALSE(controller->OnHardKey(0x3020));
    // A sweep takes no single points.
    EXPECT_FALSE(controller->MeasurementTakePoint());
    // Not ok: the start is refused with the reason.
    k4test::MessageBoxAnswerer boxes;
    // With the sensor not ok, the start returns false and shows one box beginning with text 1932.
    // No start request is sent.
    boxes.Start();
    controller->SetState(CJXMeasurementController::SMS_READY);
    controller->SetSensorStateOk(false);
    EXPECT_FALSE(controller->MeasurementStart());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(Text(1932)));
    EXPECT_EQ(controller->starts, 0);
}

TEST_F(SweepControllerTest, ProgressTextShowsTheWholeDegreesOfTheRange)
{
    // Start 10, end 75.9. Outside a measurement the text shows 0. While measuring it shows 65, the
    // whole part of 65.9.
    controller->SetAngleRange(10.0, 75.9);
    controller->KeepAngleRange();
    EXPECT_EQ(controller->GetPointsText(), QString("text 1930 0 %1").arg(CJXUnit::GetEnglishUnit(6)));
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(controller->GetPointsText(), QString("text 1930 65 %1").arg(CJXUnit::GetEnglishUnit(6)));
}
