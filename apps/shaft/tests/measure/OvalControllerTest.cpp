// The oval controller: its states, keys, point requests, ending and the
// rotation range, on a plain parent with a model of its own.

#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/JXCommonValues.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

#include <memory>

class OvalControllerTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // Each test gets a new controller whose parent is the fixture's plain QObject, and a new
        // model handed to it, so no state carries over from another test's controller.
        controller = std::make_unique<CSHMeasurementOvalController>(&parent);
        model = new CSHMeasurementOvalModel;
        controller->SetMeasurementModel(model);
    }
    void TearDown() override
    {
        // The controller is destroyed before the base fixture's TearDown runs rather than at
        // member destruction afterwards; the model is never deleted here.
        controller.reset();
        MeasureTest::TearDown();
    }
    void AddPoints(int count)
    {
        // Points differ only in their last argument, the angle, spaced 20 degrees apart: a count
        // of 4 gives 0, 20, 40 and 60.
        for (int i = 0; i < count; ++i)
            model->AddMeasuredPoint(CBMeasuredPoint(0.0, 0.0, 0.0, 0.0, 20.0 * i));
    }
    // A default-family sensor on the channel whose points can be requested.
    void PutTakingSensor()
    {
        // The script's coordinate mask and its take mask at index 1 both carry the X point value,
        // so the device can be asked for points.
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::DEVICE_TYPE_BRIXEL;
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES].Set(JXCommonValues::MD_VALUE_POINT_X);
        script.takeMask[1].Set(JXCommonValues::MD_VALUE_POINT_X);
        // Registers the script for its reported type with the fixture's device families before the
        // device of that type is added.
        families.Install(script.reportedType, script);
        // An ASSERT inside this void helper ends only the helper; the calling test carries on, so
        // a failure here shows up as later expectation failures too.
        const int id = CMDSensorModel::GetInstance()->AddDevice(script.reportedType, CJXPort::PORT_RS232_1);
        ASSERT_GE(id, 0);
        // Channel 0 is bound to the new device; this is the channel the controller sends its point
        // requests to.
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        controller->SetSensorStateOk(true);
    }

    QObject parent;
    std::unique_ptr<CSHMeasurementOvalController> controller;
    // A raw pointer: the quality-colour test detaches the model and deletes it itself to cover the
    // no-model case.
    CSHMeasurementOvalModel* model = nullptr;
};

// While a result is awaited, every listed hard key and command is consumed and answered with text
// 1808, and none of them changes the state.
TEST_F(OvalControllerTest, EveryKeyAndCommandWaitsWhileAResultIsAwaited)
{
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    for (long key : { 0x3008L, 0x3009L, 0x300AL, 0x300BL, 0x300CL, 0x3020L }) {
        // The status line is cleared before each key so that each check sees only the text that
        // key set.
        CJXStatusBarWidget::GetInstance()->ShowInfoMessage(QString());
        EXPECT_TRUE(controller->OnHardKey(key)) << key;
        EXPECT_EQ(StatusText(), Text(1808));
    }
    for (long option : { 1L, 3L, 7L, 1346L, 1347L }) {
        CJXStatusBarWidget::GetInstance()->ShowInfoMessage(QString());
        EXPECT_TRUE(controller->OnSoftKey(option)) << option;
        EXPECT_EQ(StatusText(), Text(1808));
    }
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
}

TEST_F(OvalControllerTest, KeysThatAreNotTheControllersPassOn)
{
    struct Case {
        CJXMeasurementController::ESampleMeasurementState state;
        long key;
        bool consumed;
    };
    // Only the finished-state case expects its key to be consumed; every other pair is handed back
    // to the caller as not handled.
    const QList<Case> cases = {
        { CJXMeasurementController::SMS_NONE, 0x3008, false },
        { CJXMeasurementController::SMS_MEASURING, 0x300C, false },
        { CJXMeasurementController::SMS_READY, 0x300A, false },
        { CJXMeasurementController::SMS_FINISHED, 0x3009, true },
        { CJXMeasurementController::SMS_MEASURING, 0x3020, false },
    };
    for (const Case& c : cases) {
        controller->SetState(c.state);
        EXPECT_EQ(controller->OnHardKey(c.key), c.consumed) << c.state << " " << c.key;
    }
    // The commands checked here are not taken in these states either.
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_FALSE(controller->OnSoftKey(1347));
    EXPECT_FALSE(controller->OnSoftKey(12));
    controller->SetState(CJXMeasurementController::SMS_READY);
    EXPECT_FALSE(controller->OnSoftKey(1));
}

TEST_F(OvalControllerTest, LeavingAndCancellingWhileMeasuringAskFirst)
{
    // The answerer records the text of each message box; as the comment below says, it answers
    // each one with the preselected Yes.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    struct Case {
        bool menu;
        long code;
        int question;
        bool consumed;
        bool ending;
    };
    // Every question is answered Yes, the preselected answer.
    const QList<Case> cases = {
        { false, 0x3009, 1862, true, true },
        { false, 0x300A, 1862, false, true },
        { false, 0x300B, 1863, false, false },
        { true, 1345, 1862, false, true },
        { true, 1346, 1863, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.menu ? "command " : "key ") << c.code);
        // Recorded texts, the hint and the model's points are cleared for each case, so the model
        // has no points when the run ends.
        boxes.texts.clear();
        CJXHintWidget::HideMessage();
        model->ModelRestart();
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        EXPECT_EQ(c.menu ? controller->OnSoftKey(c.code) : controller->OnHardKey(c.code), c.consumed);
        EXPECT_EQ(boxes.texts, QStringList { Text(c.question) });
        // Ending without points is refused; cancelling is not.
        EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
        EXPECT_TRUE(controller->IsCancelledByUser());
        // Only the ending cases count as ended by error, with hint 1935; a cancel leaves no hint.
        EXPECT_EQ(controller->IsEndedByError(), c.ending);
        EXPECT_EQ(HintText(), c.ending ? Text(1935) : QString());
    }
    // Ending from the menu asks nothing.
    boxes.texts.clear();
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // Command 3 ends without asking, but with no points it still gets the refusal hint 1935.
    EXPECT_TRUE(controller->OnSoftKey(3));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(HintText(), Text(1935));
}

TEST_F(OvalControllerTest, LongAveragingDelaysThePointRequest)
{
    PutTakingSensor();
    ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), 1);
    controller->SetState(CJXMeasurementController::SMS_MEASURING);

    // At averaging level 2.0 the request goes out at once: the state moves to waiting and status
    // 1934 is shown.
    CMDSensorController::SetAveragingLevel(2.0);
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_FALSE(controller->IsDelayedRequestPending());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(controller->GetRequestedIds().size(), 1);
    EXPECT_EQ(StatusText(), Text(1934));

    // The state is set back to measuring because the first request left the controller waiting.
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // At level 2.5 the request is held on a timer of 2500 ms (2.5 × 1000), and the state stays
    // measuring until it fires.
    CMDSensorController::SetAveragingLevel(2.5);
    EXPECT_TRUE(controller->MeasurementTakePoint());
    EXPECT_TRUE(controller->IsDelayedRequestPending());
    EXPECT_EQ(controller->GetDelayedRequestInterval(), 2500);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(controller->GetRequestedIds().size(), 1);

    // The timer's own slot sends the request.
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "slotSendDealyedRequest"));
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(controller->GetRequestedIds().size(), 2);
}

// With the sensor not ready, the delayed slot puts a waiting controller back to measuring and
// shows box 1950, so the user can take the point again.
TEST_F(OvalControllerTest, ADelayedRequestWithoutASensorWarnsAndLetsTheUserRetry)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    controller->SetSensorStateOk(false);
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "slotSendDealyedRequest"));
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(boxes.texts, QStringList { Text(1950) });
}

TEST_F(OvalControllerTest, EndingNeedsThreePointsThenFortyDegrees)
{
    struct Case {
        int points;
        double start;
        double end;
        int hint;
    };
    // The point count is checked before the angle: two points get 1935 whatever the range, three
    // points with 39.9 degrees get 1936, and no points get 1935.
    const QList<Case> cases = {
        { 2, 10.0, 5.0, 1935 },
        { 3, 0.0, 39.9, 1936 },
        { 0, 0.0, 10.0, 1935 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        model->ModelRestart();
        // Reset clears the cancel and error flags left by the previous case.
        controller->Reset();
        AddPoints(c.points);
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        controller->SetAngleRange(c.start, c.end);
        // A refused end returns false and leaves the run finished, failed in the model and flagged
        // both cancelled and ended by error, with status 1810.
        EXPECT_FALSE(controller->EndMeasurement());
        EXPECT_EQ(HintText(), Text(c.hint));
        EXPECT_TRUE(model->IsEvaluationFailed());
        EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
        EXPECT_EQ(StatusText(), Text(1810));
        EXPECT_TRUE(controller->IsCancelledByUser());
        EXPECT_TRUE(controller->IsEndedByError());
    }
    // Nothing to end, or already waiting for the end: nothing is refused.
    controller->SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(controller->EndMeasurement());
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(controller->EndMeasurement());
}

TEST_F(OvalControllerTest, ATaskWithoutDataWhileWaitingRejectsTheRun)
{
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    // A task that arrives without data while a result is awaited fails the run with hint 1940.
    controller->OnTaskNotHandled();
    EXPECT_EQ(HintText(), Text(1940));
    EXPECT_TRUE(model->IsEvaluationFailed());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);

    // Outside the wait nothing happens.
    model->ModelRestart();
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    controller->OnTaskNotHandled();
    EXPECT_FALSE(model->IsEvaluationFailed());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
}

TEST_F(OvalControllerTest, CancellingAfterAnErrorKeepsTheFailureMark)
{
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    model->SetEvaluationFailed();
    // CancelAfterError keeps the error flag and the model's failure mark that was set just before.
    controller->CancelAfterError();
    EXPECT_TRUE(controller->IsCancelledByUser());
    EXPECT_TRUE(controller->IsEndedByError());
    EXPECT_TRUE(model->IsEvaluationFailed());

    // A plain cancel clears the error and the model's mark.
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // A plain cancel from measuring clears both, unlike CancelAfterError above.
    controller->MeasurementCancel();
    EXPECT_TRUE(controller->IsCancelledByUser());
    EXPECT_FALSE(controller->IsEndedByError());
    EXPECT_FALSE(model->IsEvaluationFailed());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
}

TEST_F(OvalControllerTest, RotationRangeGrowsOnlyOutward)
{
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 0.0);
    // The first angle only sets the start, so it returns false and the range stays 0.
    EXPECT_FALSE(controller->UpdateAngleRange(350.0));
    // From 350 to 10 the range crosses zero: 10 + (360 − 350) = 20 degrees, and the call returns
    // true because the range grew.
    EXPECT_TRUE(controller->UpdateAngleRange(10.0));
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 20.0);
    EXPECT_DOUBLE_EQ(controller->GetStartAngle(), 350.0);
    EXPECT_DOUBLE_EQ(controller->GetEndAngle(), 10.0);

    // Inside the range only the last angle moves.
    EXPECT_FALSE(controller->UpdateAngleRange(0.0));
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 20.0);
    EXPECT_DOUBLE_EQ(controller->GetLastAngle(), 0.0);

    // A reset takes effect with the next angle.
    controller->ResetAngleRange();
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 0.0);
    EXPECT_DOUBLE_EQ(controller->GetStartAngle(), 350.0);
    // 90 becomes both start and end; 120 then extends the range to 30.
    EXPECT_FALSE(controller->UpdateAngleRange(90.0));
    EXPECT_DOUBLE_EQ(controller->GetStartAngle(), 90.0);
    EXPECT_DOUBLE_EQ(controller->GetEndAngle(), 90.0);
    EXPECT_TRUE(controller->UpdateAngleRange(120.0));
    EXPECT_DOUBLE_EQ(controller->GetAngleRange(), 30.0);
}

TEST_F(OvalControllerTest, QualityColourByRangeAndPoints)
{
    struct Case {
        double range;
        int points;
        QColor colour;
    };
    // These cases fix the boundaries: 70 degrees with 5 points is green; 69.9 degrees or only 4
    // points is yellow, as is 60 degrees with 3 points; 59.9 degrees or only 2 points is red.
    const QList<Case> cases = {
        { 70.0, 5, Qt::green },
        { 69.9, 5, Qt::yellow },
        { 70.0, 4, Qt::yellow },
        { 60.0, 3, Qt::yellow },
        { 59.9, 5, Qt::red },
        { 60.0, 2, Qt::red },
    };
    for (const Case& c : cases) {
        model->ModelRestart();
        AddPoints(c.points);
        controller->SetAngleRange(0.0, c.range);
        EXPECT_EQ(controller->GetQualityColor(), c.colour) << c.range << " " << c.points;
    }
    // The model is detached before it is deleted so the controller never holds a pointer to freed
    // memory; with no model the colour is red.
    controller->SetMeasurementModel(nullptr);
    delete model;
    model = nullptr;
    EXPECT_EQ(controller->GetQualityColor(), QColor(Qt::red));
}

TEST_F(OvalControllerTest, PointsTextCountsOnlyWhileMeasuringOrFinished)
{
    // Four points exist throughout, yet READY and NOT_READY show a count of 0.
    AddPoints(4);
    struct Case {
        CJXMeasurementController::ESampleMeasurementState state;
        int shown;
    };
    for (const Case& c : { Case { CJXMeasurementController::SMS_NOT_READY, 0 },
             Case { CJXMeasurementController::SMS_READY, 0 }, Case { CJXMeasurementController::SMS_MEASURING, 4 },
             Case { CJXMeasurementController::SMS_MEASURING_WAIT, 4 },
             Case { CJXMeasurementController::SMS_FINISHED, 4 } }) {
        controller->SetState(c.state);
        EXPECT_EQ(controller->GetPointsText(), QString("text 1941 %1").arg(c.shown)) << c.state;
    }
}

TEST_F(OvalControllerTest, MessageFollowsAdjustmentAndMeasuring)
{
    controller->SetSensorStateOk(true);
    controller->SetMessage(QString("sensor says"));
    controller->SetState(CJXMeasurementController::SMS_READY);
    // In READY the controller shows the sensor's own message.
    EXPECT_EQ(controller->GetMessage(), "sensor says");
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // While measuring, text 1938 replaces the sensor's message, and 1939 replaces it while laser
    // adjustment is on.
    EXPECT_EQ(controller->GetMessage(), Text(1938));
    CSHMeasurementOvalController::SetLaserAdjustment(true);
    EXPECT_EQ(controller->GetMessage(), Text(1939));
    // A sensor that is not ready brings the sensor's message back, even during adjustment.
    controller->SetSensorStateOk(false);
    EXPECT_EQ(controller->GetMessage(), "sensor says");
    // Starting the controller clears the class-wide adjustment flag.
    controller->ControllerStart();
    EXPECT_FALSE(CSHMeasurementOvalController::IsLaserAdjustment());
}

TEST_F(OvalControllerTest, MetaCallDispatchesItsOneSlot)
{
    const QMetaObject& meta = CSHMeasurementOvalController::staticMetaObject;
    // The class adds exactly one method of its own to the meta-object, a private slot.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 1);
    EXPECT_EQ(QByteArray(meta.method(meta.methodOffset()).methodSignature()), "slotSendDealyedRequest()");
    EXPECT_EQ(meta.method(meta.methodOffset()).access(), QMetaMethod::Private);

    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    controller->SetSensorStateOk(false);
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    // The index is absolute: at the class's own offset the slot runs and moc's convention returns
    // −1 for handled; one past the class's methods returns the remaining 0 without running
    // anything.
    EXPECT_EQ(controller->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset(), nullptr), -1);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);
    EXPECT_EQ(controller->qt_metacall(QMetaObject::InvokeMetaMethod, meta.methodOffset() + 1, nullptr), 0);
    // The cast succeeds for the class's own name and returns null for a null name.
    EXPECT_EQ(controller->qt_metacast("CSHMeasurementOvalController"), controller.get());
    EXPECT_EQ(controller->qt_metacast(nullptr), nullptr);
}
