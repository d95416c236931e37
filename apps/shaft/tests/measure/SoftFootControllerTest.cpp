// The soft-foot controller and model on a plain parent: the current machine
// of the fixture's train, test-family sensors on channel 0, and the message
// boxes answered Yes.

#include "apps/shaft/measure/CSHSoftFootController.h"
#include "apps/shaft/measure/CSHSoftFootModel.h"
#include "apps/shaft/tests/ShaftCableProbe.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "apps/shaft/train/CSHGyrentaSoftfootCalculator.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDSensorController.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "softfoot/CBLumovexSoftfootCalculator.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QWidget>

namespace {

// The tests' marker for a missing value. SetFeet skips the reference distance when given it. The
// cases pass it to SetDistFromSensorToLaser to leave that distance missing. A foot whose soft foot
// still equals it has no computed value.
const double kSFTestU = -999.666;

// Each test works on the current machine of the fixture's train, reached through Machine(). The
// controllers are built on the stack with parent as their parent, so each one ends at the close of
// its scope.
class SoftFootControllerTest : public MeasureTest {
protected:
    // Adds a distinct "text n" for every number the tests compare against, so that two different
    // texts can never look equal. The numbers not inserted here come from MeasureTexts().
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n :
            { 1694, 1871, 1953, 1958, 2546, 2557, 2624, 2625, 2671, 2672, 2673, 3324, 3443, 9240, 9241 })
            texts.insert(n, QString("text %1").arg(n));
        k4test::UseEnglishTexts(texts);
        // Selects the first element of the train so that Machine() has a machine to return; the
        // assert ends the test early when there is none.
        Controller()->SetCurrentElementIndex(0);
        ASSERT_NE(Machine(), nullptr);
    }

    // Looked up again on every call, so it returns nullptr once the train's elements are deleted,
    // as NoMachineFailsWithoutAQuestion checks.
    static CBMachine* Machine() { return CSHTrainController::GetCurrentMachine(0); }
    // The machine's feet: count fixations, the last one at distance.
    static void SetFeet(int count, double distance)
    {
        // Clears the existing fixations first, so the machine ends with exactly count feet,
        // whatever an earlier case left.
        CBMachine* machine = Machine();
        if (machine->GetNumberOfFixations() > 0)
            machine->RemoveFixations(0, machine->GetNumberOfFixations() - 1);
        for (int i = 0; i < count; ++i)
            machine->AddFixation(i, CBFixation::FIXATION_TYPE_FOOT);
        // Only a machine with at least two feet gets a distance, and only on its last foot.
        // SetFeet(1, x) and SetFeet(2, kSFTestU) both leave the feet without a reference distance;
        // the cases rely on this to make the distance missing. The distance's text is its own
        // number, e.g. "400".
        if (count > 1 && distance != kSFTestU)
            machine->GetFixationAt(count - 1)->SetReferenceDistance(distance, QString::number(distance));
    }
    // Resolved through the texts installed in SetUp, so Text(1958) yields "text 1958".
    static QString Text(int n) { return CITranslator::Str(n); }

    QObject parent;
};

// Each case sets the sensor family, then the feet, then the coupling's sensor-to-laser distance,
// and checks that CheckPreconditions agrees with the expected message.
TEST_F(SoftFootControllerTest, PreconditionsFollowTheMachineAndTheSensorFamily)
{
    // The message says what is missing: a machine on two feet, or the
    // distances the question of the family asks for (0: nothing missing).
    struct Case {
        int deviceType;
        int fixations;
        double footDistance;
        double sensorToLaser;
        int message;
    };
    // Reading the table: family 1 needs both distances, and either one missing gives 9241.
    // Families 2 and 14 pass without the sensor-to-laser distance but give 9240 without the foot
    // distance. One foot or three give 1958 whatever the distances are.
    const Case cases[] = {
        { 1, 2, 400.0, 200.0, 0 },
        { 1, 2, 400.0, kSFTestU, 9241 },
        { 1, 2, kSFTestU, 200.0, 9241 },
        { 2, 2, 400.0, kSFTestU, 0 },
        { 14, 2, 400.0, kSFTestU, 0 },
        { 2, 3, 400.0, 200.0, 1958 },
        { 1, 1, kSFTestU, 200.0, 1958 },
        { 14, 2, kSFTestU, 200.0, 9240 },
        { 2, 2, kSFTestU, kSFTestU, 9240 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.deviceType << " " << c.fixations << " " << c.footDistance << " " << c.sensorToLaser);
        PutSensorOnChannel(CMDCommon::EDeviceType(c.deviceType));
        // Guards against PutSensorOnChannel not having changed the family that the preconditions
        // read.
        ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), c.deviceType);
        SetFeet(c.fixations, c.footDistance);
        ASSERT_NE(CSHTrainController::GetCurrentCoupling(0), nullptr);
        CSHTrainController::GetCurrentCoupling(0)->SetDistFromSensorToLaser(c.sensorToLaser, "");
        CSHSoftFootController controller(&parent);
        EXPECT_EQ(controller.CheckPreconditions(false), c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(controller.PreconditionMessage().isEmpty());
            // On success the message may still show something else, such as the sensor's status,
            // so the test only checks that it is none of the three precondition texts.
            for (int missing : { 1958, 9240, 9241 })
                EXPECT_NE(controller.GetMessage(), Text(missing));
        } else {
            EXPECT_EQ(controller.PreconditionMessage(), Text(c.message));
            EXPECT_EQ(controller.GetMessage(), Text(c.message));
        }
    }
    // The last case left family 2 with both distances missing, which gave 9240. A static machine
    // gives 1958 instead, so the feet check wins over the distance check.
    Machine()->SetStatic(true);
    CSHSoftFootController controller(&parent);
    EXPECT_FALSE(controller.CheckPreconditions(false));
    EXPECT_EQ(controller.GetMessage(), Text(1958));
}

// With three feet, Enter shows one box joining the two texts with a blank line between them and
// stays READY. It then switches to the dimensions window, passing 30003 as the first parameter.
TEST_F(SoftFootControllerTest, EnterOnAMachineWithThreeFeetAsksAndOffersTheDimensions)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(3, 400.0);
    CSHSoftFootController controller(&parent);
    // The state is forced to READY, because no sensor is running in this fixture.
    controller.SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(boxes.texts, QStringList { Text(2671) + "\n\n" + Text(2672) });
    ASSERT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_DIMENSIONS });
    EXPECT_EQ(manager->parameters.first(), QVariant(30003));

    // Only the distance missing: the family's own question.
    boxes.texts.clear();
    // With two feet and only the sensor-to-laser distance missing, the box asks the family's
    // question (1694 and 2546) rather than showing the precondition message 9241. Enter in
    // FINISHED also leaves the state unchanged.
    SetFeet(2, 400.0);
    Coupling()->SetDistFromSensorToLaser(kSFTestU, "");
    CSHSoftFootController second(&parent);
    second.SetState(CJXMeasurementController::SMS_FINISHED);
    EXPECT_TRUE(second.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(second.GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(boxes.texts, QStringList { Text(1694) + "\n\n" + Text(2546) });
}

TEST_F(SoftFootControllerTest, EnterWithoutASensorGivesTheReasonTheStatusLineGives)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(2, 400.0);
    CSHSoftFootController controller(&parent);
    // A sensor that does not answer.
    controller.SetState(CJXMeasurementController::SMS_NOT_READY);
    // The device error alone gives 2222, the baseline that the cases below change.
    controller.SetMessage(CMDSensorController::MESSAGE_DEVICE_ERROR);
    ASSERT_EQ(controller.GetMessage(), Text(2222));
    // Whether a cable probe runs, and whether the last one found no sensor:
    // until one has found none the sensor is being looked for.
    struct Case {
        bool probing;
        bool noSensor;
        int reason;
    };
    // Traced: whenever the last probe found no sensor, the reason is 2633, probing or not. A probe
    // that is running without such a finding gives 1953. Otherwise the device error 2222 stays.
    for (const Case& c : { Case { false, false, 2222 }, Case { false, true, 2633 },
             Case { true, false, 1953 }, Case { true, true, 2633 } }) {
        SCOPED_TRACE(testing::Message() << "probing " << c.probing << ", no sensor " << c.noSensor);
        // A new probe for each case; it ends with the iteration, so no case sees a probe started
        // by another.
        ShaftCableProbe probe;
        if (c.probing)
            probe.Start();
        CMSMeasurementView::s_bNoSensorFound = c.noSensor;
        EXPECT_EQ(controller.GetMessage(), Text(c.reason));
        boxes.texts.clear();
        EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
        // The box text is 1861 followed directly by the same reason the status line gives, with no
        // separator.
        EXPECT_EQ(boxes.texts, QStringList { Text(1861) + Text(c.reason) });
    }
}

TEST_F(SoftFootControllerTest, NoMachineFailsWithoutAQuestion)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    // Deleting every element leaves no machine at all. Enter is still consumed but asks nothing,
    // keeps READY and shows the feet text 1958.
    while (Train()->GetNumberOfElements() > 0)
        ASSERT_TRUE(Train()->DeleteElementAt(0));
    ASSERT_EQ(Machine(), nullptr);
    CSHSoftFootController controller(&parent);
    controller.SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(controller.GetMessage(), Text(1958));
}

// With the minimum position selected, Enter only shows a hint: 2624 while the machine has no
// soft-foot measurement, and otherwise the smallest value. The state stays READY in both cases.
TEST_F(SoftFootControllerTest, EnterOnTheMinimumPositionShowsTheSmallestValueAndNeverStarts)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(2, 400.0);
    CSHSoftFootController controller(&parent);
    controller.SetSelectedFoot(CSHSoftFootController::FOOT_MINIMUM);
    controller.SetState(CJXMeasurementController::SMS_READY);

    // No soft-foot measurement yet.
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(HintText(), Text(2624));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);

    // The value is set on the machine's current soft foot, which is what the controller reads, not
    // on the local feet.
    CBSFFeetState feet(Machine(), nullptr, nullptr);
    ASSERT_TRUE(Machine()->AddSoftFoot(feet));
    CBSFFeetState* current = Machine()->GetCurrentSoftFoot();
    ASSERT_NE(current, nullptr);
    current->GetMinSF().SetValue(0.05);
    CBValue shown(current->GetMinSF());
    // Builds the expected text the way the hint shows it: the half milli-distance representation,
    // a space, then the English name of the unit that representation selects. The check for an
    // empty value keeps the comparison from passing on an empty string.
    shown.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    const QString value = shown.GetString(true);
    EXPECT_FALSE(value.isEmpty());
    EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(HintText(), Text(2625) + value + " " + CJXUnit::GetEnglishUnit(shown.SelectUnit()));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_READY);
}

TEST_F(SoftFootControllerTest, EnterWarnsInTheCornerOfTheFootAndStarts)
{
    // The sensor gives no reading: the point's warning box is answered
    // instead of waited out.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(2, 400.0);
    // A shown, active top-level window, so the hint's position can be measured against it.
    QWidget window;
    window.resize(640, 480);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    struct Case {
        int foot;
        bool left;
    };
    // Foot -1 and the odd feet expect the hint on the left; feet 2 and 4 expect it on the right.
    // Every case expects it in the lower half.
    for (const Case& c : { Case { -1, true }, Case { 1, true }, Case { 2, false }, Case { 3, true },
             Case { 4, false } }) {
        SCOPED_TRACE(c.foot);
        // Hides the previous case's hint, so s_pCurrentHintWidget belongs to this controller.
        CJXHintWidget::HideMessage();
        CSHSoftFootController controller(&parent);
        controller.SetSelectedFoot(c.foot);
        controller.SetState(CJXMeasurementController::SMS_READY);
        EXPECT_TRUE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
        EXPECT_TRUE(controller.IsMeasurementInProgress());
        CJXHintWidget* hint = CJXHintWidget::s_pCurrentHintWidget;
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetText(), Text(3443));
        // Maps the hint's centre into window coordinates. In the 640 by 480 window, a centre x
        // below 320 counts as left and a y above 240 as lower half.
        const QPoint centre = hint->mapTo(&window, hint->rect().center());
        EXPECT_EQ(centre.x() < window.width() / 2, c.left) << centre.x();
        EXPECT_GT(centre.y(), window.height() / 2);
    }
}

TEST_F(SoftFootControllerTest, LeavingKeysWhileMeasuring)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(2, 400.0);
    CSHSoftFootController controller(&parent);

    // Not measuring: the keys are the screen's.
    controller.SetState(CJXMeasurementController::SMS_READY);
    // In READY every one of these keys returns false, so the screen handles it.
    for (long key : { 0x3009L, 0x300AL, 0x300EL, 0x300DL })
        EXPECT_FALSE(controller.OnHardKey(key));

    // Waiting for a reading: B and C only tell so.
    controller.SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    for (long key : { 0x3009L, 0x300EL, 0x300BL }) {
        // The status line is cleared before each key, so the 1808 found afterwards was shown by
        // that key.
        CJXStatusBarWidget::ShowMessage(QString());
        EXPECT_TRUE(controller.OnHardKey(key));
        EXPECT_EQ(StatusText(), Text(1808));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);

    // Measuring: B asks, and Yes finishes without consuming the key.
    controller.SetState(CJXMeasurementController::SMS_MEASURING);
    // Back while MEASURING asks with 1862; the box is answered Yes, and the state moves on to
    // MEASURING_WAIT.
    EXPECT_FALSE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_BACK));
    EXPECT_EQ(boxes.texts, QStringList { Text(1862) });
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    // Finishing again while waiting stops instead of requesting again.
    EXPECT_TRUE(controller.MeasurementFinish());
    EXPECT_FALSE(controller.IsMeasurementInProgress());
    // C while measuring but not waiting is not the controller's.
    controller.SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_FALSE(controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_CLEAR));
}

// 1349 returns false without a box, and 1348 returns false after asking 1862. While measuring, 3
// moves to MEASURING_WAIT, and 1 while waiting only shows 1808.
TEST_F(SoftFootControllerTest, SoftKeysWhileMeasuring)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    SetFeet(2, 400.0);
    CSHSoftFootController controller(&parent);
    controller.SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_FALSE(controller.OnSoftKey(1349));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(controller.OnSoftKey(1348));
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_EQ(boxes.texts.first(), Text(1862));

    // Set again, so the keys below start from MEASURING whatever state the answered 1348 box left.
    controller.SetState(CJXMeasurementController::SMS_MEASURING);
    EXPECT_TRUE(controller.OnSoftKey(3));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(controller.OnSoftKey(1));
    EXPECT_EQ(StatusText(), Text(1808));

    // Not measuring only the start command is taken, without the check.
    SetFeet(3, 400.0);
    boxes.texts.clear();
    controller.SetState(CJXMeasurementController::SMS_READY);
    EXPECT_FALSE(controller.OnSoftKey(1));
    EXPECT_TRUE(controller.OnSoftKey(7));
    EXPECT_TRUE(controller.IsMeasurementInProgress());
    EXPECT_FALSE(boxes.texts.contains(Text(2671) + "\n\n" + Text(2672)));
}

// The controller's automatic value set always contains the base class's set. Only family 2 adds
// the serial number, so only for family 2 does the base set fail to contain the controller's;
// families 14 and 1 give equal sets.
TEST_F(SoftFootControllerTest, SerialNumberIsAskedOnlyOfTheGyrenta)
{
    struct Case {
        int deviceType;
        bool serial;
    };
    for (const Case& c : { Case { 2, true }, Case { 14, false }, Case { 1, false } }) {
        SCOPED_TRACE(c.deviceType);
        PutSensorOnChannel(CMDCommon::EDeviceType(c.deviceType));
        CSHSoftFootController controller(&parent);
        const CJXValueSet own = controller.GetValueSetAutomatic();
        const CJXValueSet base = controller.CMSMeasurementController::GetValueSetAutomatic();
        EXPECT_TRUE(own.IsIncluded(base));
        EXPECT_EQ(base.IsIncluded(own), !c.serial);
        EXPECT_EQ(own.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER), c.serial || base.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));
    }
}

// ---- model ------------------------------------------------------------------

class SoftFootModelTest : public SoftFootControllerTest {
protected:
    // Two feet at 400, and a soft-foot state added to the machine; m_pFeet is the machine's
    // current soft foot, into which the model writes each foot's value.
    void SetUp() override
    {
        SoftFootControllerTest::SetUp();
        SetFeet(2, 400.0);
        CBSFFeetState feet(Machine(), nullptr, nullptr);
        ASSERT_TRUE(Machine()->AddSoftFoot(feet));
        m_pFeet = Machine()->GetCurrentSoftFoot();
        ASSERT_NE(m_pFeet, nullptr);
    }
    CBSFFeetState* m_pFeet = nullptr;
};

TEST_F(SoftFootModelTest, FootKeysAndTheCalculatorOfTheFamily)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    CSHSoftFootModel model;
    EXPECT_EQ(model.GetFootIndex(), -1);
    struct Case {
        int foot;
        int location;
        int index;
    };
    // Foot 1 maps to location 1, index 0; foot 2 to 1, 1; foot 3 to 0, 1; foot 4 to 0, 0. Feet 5
    // and -1 are ignored and keep the previous mapping.
    for (const Case& c : { Case { 1, 1, 0 }, Case { 2, 1, 1 }, Case { 3, 0, 1 }, Case { 4, 0, 0 } }) {
        model.SetFoot(c.foot);
        EXPECT_EQ(model.GetFootLocation(), c.location);
        EXPECT_EQ(model.GetFootIndex(), c.index);
        model.SetFoot(5);
        model.SetFoot(-1);
        EXPECT_EQ(model.GetFootLocation(), c.location);
        EXPECT_EQ(model.GetFootIndex(), c.index);
    }
    // There is no calculator until Restart. Family 1 gets a calculator that is not the Gyrenta
    // one, families 2 and 14 get the Gyrenta one, and Stop drops it again.
    EXPECT_EQ(model.GetCalculator(), nullptr);
    model.Restart();
    ASSERT_NE(model.GetCalculator(), nullptr);
    EXPECT_EQ(qobject_cast<CSHGyrentaSoftfootCalculator*>(model.GetCalculator()), nullptr);

    for (int type : { 2, 14 }) {
        PutSensorOnChannel(CMDCommon::EDeviceType(type));
        model.Restart();
        EXPECT_NE(qobject_cast<CSHGyrentaSoftfootCalculator*>(model.GetCalculator()), nullptr) << type;
    }
    model.Stop();
    EXPECT_EQ(model.GetCalculator(), nullptr);
}

// The second argument of AddMeasuredPoint marks a live reading (true) or a taken one (false). The
// first taken reading starts the foot, and the second completes it.
TEST_F(SoftFootModelTest, TwoTakenReadingsMakeTheFootAndLiveOnesFollowIt)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(1));
    CSHSoftFootModel model;
    model.SetMachine(Machine(), 200.0);
    model.SetFoot(2);
    CBSFFoot* foot = m_pFeet->GetFootAt(CBFoot::LOCATION_FARTHER, 1);
    ASSERT_NE(foot, nullptr);

    // Without a calculator a reading is only stored.
    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 90.0);
    EXPECT_TRUE(model.AddMeasuredPoint(tight, true));
    EXPECT_FALSE(model.IsStarted());
    EXPECT_EQ(model.GetCalculator(), nullptr);

    // A live reading before the first taken one feeds only the running calculator.
    ASSERT_TRUE(model.Restart());
    EXPECT_TRUE(model.AddMeasuredPoint(tight, true));
    EXPECT_TRUE(model.AddMeasuredPoint(CBMeasuredPoint(0.01, 0.0, 0.0, 0.0, 90.0), true));
    EXPECT_FALSE(model.IsStarted());
    // A value that differs from kSFTestU shows that live readings already yield a soft foot before
    // any taken one.
    const double beforeStart = foot->GetSF();
    EXPECT_NE(beforeStart, kSFTestU);

    // The first taken reading restarts the calculator with a new reference.
    EXPECT_TRUE(model.AddMeasuredPoint(tight, false));
    EXPECT_TRUE(model.IsStarted());
    EXPECT_FALSE(model.IsComplete());
    // Measured against the new reference 0.0, the live reading 0.02 must give more than the
    // earlier 0.01 did.
    EXPECT_TRUE(model.AddMeasuredPoint(CBMeasuredPoint(0.02, 0.0, 0.0, 0.0, 90.0), true));
    const double live = foot->GetSF();
    EXPECT_GT(live, beforeStart);

    const CBMeasuredPoint loose(0.03, 0.0, 0.0, 0.0, 90.0);
    EXPECT_TRUE(model.AddMeasuredPoint(loose, false));
    EXPECT_TRUE(model.IsComplete());
    const double closing = foot->GetSF();
    EXPECT_GT(closing, live);
    // Stopped: later live readings change nothing.
    EXPECT_TRUE(model.AddMeasuredPoint(CBMeasuredPoint(0.5, 0.0, 0.0, 0.0, 90.0), true));
    EXPECT_EQ(foot->GetSF(), closing);

    // A third taken reading replaces the closing one; the calculator stays stopped.
    const CBMeasuredPoint third(0.04, 0.0, 0.0, 0.0, 90.0);
    EXPECT_TRUE(model.AddMeasuredPoint(third, false));
    // Exact comparisons hold because the coordinates come back as they were given. Only the second
    // point is replaced; the first keeps the reference.
    EXPECT_EQ(model.GetSecondPoint().GetXAtFirstPlane(), 0.04);
    EXPECT_EQ(model.GetFirstPoint().GetXAtFirstPlane(), 0.0);
    EXPECT_EQ(foot->GetSF(), closing);
    EXPECT_NE(model.GetCalculator(), nullptr);

    model.Stop();
    EXPECT_FALSE(model.IsStarted());
    EXPECT_FALSE(model.IsComplete());
    EXPECT_EQ(model.GetCalculator(), nullptr);
}

// SetMachine with zero distances leaves the Gyrenta calculator without a plane distance, so the
// foot keeps kSFTestU. Setting the sensor constant to 50 makes the next live reading give a
// positive value against the unchanged first reference.
TEST_F(SoftFootModelTest, TheGyrentaCalculatorTakesTheSensorConstant)
{
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    CSHSoftFootModel model;
    model.SetMachine(Machine(), 0.0, 0.0);
    model.SetFoot(1);
    ASSERT_TRUE(model.Restart());
    CBSFFoot* foot = m_pFeet->GetFootAt(CBFoot::LOCATION_FARTHER, 0);
    ASSERT_NE(foot, nullptr);
    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 0.0);
    const CBMeasuredPoint loose(0.0, 0.01, 0.0, 0.05, 0.0);
    // A plane distance of 0 gives no value ...
    model.AddMeasuredPoint(tight, true);
    model.AddMeasuredPoint(loose, true);
    EXPECT_EQ(foot->GetSF(), kSFTestU);
    // ... the sensor's constant does, without a new reference.
    model.SetSensorConstant(50.0);
    EXPECT_EQ(model.GetSensorConstant(), 50.0);
    model.AddMeasuredPoint(loose, true);
    EXPECT_GT(foot->GetSF(), 0.0);
}

} // namespace
