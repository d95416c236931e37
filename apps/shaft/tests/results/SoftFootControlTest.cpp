// The soft-foot control standalone: machines of a small train on two feet,
// one-colour pictures of the test's own for the faces, couplings and
// background, and the control's keys and faces as the soft-foot screen uses
// them.

#include "apps/shaft/results/CSHSoftFootControl.h"
#include "apps/shaft/tests/results/FeetGraphFixture.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace {

// Lifts the control's protected precision flag into a public getter so the tests can see which
// precision UpdateControl chose; the inherited constructors leave construction as in the real
// control.
class SoftFootProbe : public CSHSoftFootControl {
public:
    using CSHSoftFootControl::CSHSoftFootControl;
    bool LowPrecision() const { return m_bLowPrecision; }
};

// Each one-colour picture of the fixture gets its own colour here, so one sampled pixel, compared
// through FeetGraphTest::IsNear, tells which picture was drawn at that point.
const QColor kSoftFootGood(0, 200, 0);
const QColor kSoftFootBad(220, 0, 0);
const QColor kSoftFootUndefined(0, 0, 220);
const QColor kSoftFootLeft(200, 0, 200);
const QColor kSoftFootRight(0, 200, 200);
const QColor kSoftFootStandard(250, 250, 0);
const QColor kSoftFootBackground(120, 120, 120);

// Positions 1 to 4 as (location, index) of the measurement.
const int kSoftFootFeet[4][2] = { { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, 0 } };

} // namespace

class SoftFootControlTest : public FeetGraphTest {
protected:
    void SetUp() override
    {
        FeetGraphTest::SetUp();
        // The fixture's own pictures are written under the control's picture ids before the train
        // and the control exist; the face tests later read these colours back from the drawn
        // control.
        WritePicture(0x8004004, QSize(20, 20), kSoftFootGood);
        WritePicture(0x8004005, QSize(20, 20), kSoftFootBad);
        WritePicture(0x800600C, QSize(20, 20), kSoftFootUndefined);
        WritePicture(0x8006000, QSize(300, 210), kSoftFootBackground);
        // The canvas takes its size from the generic machines picture.
        WritePicture(0x8006009, QSize(300, 200), Qt::transparent);
        WritePicture(0x8006023, QSize(10, 10), kSoftFootLeft);
        // The right picture is transparent in x 0..19 and coloured only in x 20..39, so
        // CouplingPicturesByPlaceInTheTrain can test one point inside the coloured half.
        QImage right(40, 10, QImage::Format_ARGB32);
        right.fill(Qt::transparent);
        QPainter(&right).fillRect(20, 0, 20, 10, kSoftFootRight);
        WritePicture(0x8006022, right);
        WritePicture(0x8006024, QSize(5, 5), kSoftFootStandard);
        // Train elements alternate machine and coupling, so element 1 is a coupling and element 2
        // the middle machine, whose feet measurement Measurement() reads.
        BuildMeasuredTrain(3, false);
        // The coupling first, so that it is the one last visited.
        Controller()->SetCurrentElementIndex(1);
        Controller()->SetCurrentElementIndex(2);
        // The control is created only after the current element is the middle machine.
        m_control.reset(new SoftFootProbe);
        // 320 x 240 matches the images that DrawTo fills and the pixel positions the tests sample.
        m_control->resize(320, 240);
    }
    void TearDown() override
    {
        // The control goes before FeetGraphTest::TearDown runs; the status-bar hint is a static
        // setting shared by all tests, so it is turned back on here.
        m_control.reset();
        CJXStatusBarWidget::SetHintVisible(true);
        FeetGraphTest::TearDown();
    }

    static CBSFFeetState* Measurement()
    {
        // Returns null without a current machine, as in WithoutMachineNothingBreaks, and also
        // before the first UpdateControl has created the measurement.
        CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
        return machine ? machine->GetCurrentSoftFoot() : nullptr;
    }
    static CBSFFoot* Foot(int position)
    {
        // Dereferences Measurement() without a check, so it is only called after UpdateControl
        // succeeded. Position 3 reads row 2 of kSoftFootFeet, that is location 0 and index 1.
        return Measurement()->GetFootAt(
            CBFoot::ELocation(kSoftFootFeet[position - 1][0]), kSoftFootFeet[position - 1][1]);
    }
    QColor Face()
    {
        // grab renders the widget as shown, selection and background included, and the face is
        // read at the fixed point (150, 189).
        const QImage image = m_control->grab().toImage();
        return image.pixelColor(150, 189);
    }
    // Selects a foot with the joystick from wherever the selection is.
    void Select(int position)
    {
        // Presses the same key at most six times, so a selection that never reaches the position
        // fails the assertion instead of looping forever.
        for (int i = 0; i < 6 && m_control->GetSelectedFoot() != position; ++i)
            m_control->OnJoystick(0x3001);
        ASSERT_EQ(m_control->GetSelectedFoot(), position);
    }

    std::unique_ptr<SoftFootProbe> m_control;
};

TEST_F(SoftFootControlTest, RebuildCreatesTheMeasurementWithFourFeet)
{
    // A fresh machine has no soft-foot measurement; UpdateControl creates it and reports success.
    CBMachine* machine = MachineAt(2);
    ASSERT_EQ(machine->GetCurrentSoftFoot(), nullptr);
    EXPECT_TRUE(m_control->UpdateControl());
    ASSERT_NE(Measurement(), nullptr);
    EXPECT_EQ(m_control->GetNumberOfElements(), 4);
    for (int position = 1; position <= 4; ++position) {
        QRect frame, text;
        QString prefix;
        // Element i is bound to the value of the foot at position i + 1, so the control's element
        // order follows kSoftFootFeet.
        EXPECT_EQ(m_control->GetBoundingRects(position - 1, frame, text, prefix), &Foot(position)->GetSFValue());
    }
    EXPECT_DOUBLE_EQ(static_cast<const CBSFFeetState*>(Measurement())->GetMinSF(), 0.06);
    EXPECT_FALSE(m_control->LowPrecision());

    // A static machine, or one on one fixation, carries no values.
    machine->SetStatic(true);
    // A static machine makes UpdateControl fail and leaves no elements to show.
    EXPECT_FALSE(m_control->UpdateControl());
    EXPECT_EQ(m_control->GetNumberOfElements(), 0);
    machine->SetStatic(false);
    machine->RemoveAllFixations();
    // With a single foot fixation the machine cannot carry four foot values, so the control again
    // shows nothing.
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    EXPECT_FALSE(m_control->UpdateControl());
    EXPECT_EQ(m_control->GetNumberOfElements(), 0);
    machine->RemoveAllFixations();
    EXPECT_FALSE(m_control->UpdateControl());
    // A machine on a flange is refused like one without fixations.
    PutOnFlange(machine, 0);
    EXPECT_FALSE(m_control->UpdateControl());
    EXPECT_EQ(m_control->GetNumberOfElements(), 0);
}

TEST_F(SoftFootControlTest, MinimumSoftFootFollowsTheUnitsAndResolution)
{
    struct Case {
        int unit;
        int resolution;
        double minimum;
        bool lowPrecision;
    };
    // Metric gives 0.06 at either resolution, inch mils 0.0508; only inch thou at resolution 0
    // also switches the control to low precision.
    const Case cases[] = {
        { CJXUnit::SYSTEM_METRIC, 0, 0.06, false },
        { CJXUnit::SYSTEM_METRIC, 1, 0.06, false },
        { CJXUnit::SYSTEM_INCH_MILS, 1, 0.0508, false },
        { CJXUnit::SYSTEM_INCH_THOU, 0, 0.05588, true },
    };
    for (const Case& c : cases) {
        // The unit and resolution are profile settings read again by each UpdateControl, so each
        // case sets them before rebuilding.
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.unit);
        SetProfileInt("JX_CURRENT_RESULTS_RESOLUTION", c.resolution);
        ASSERT_TRUE(m_control->UpdateControl());
        EXPECT_NEAR(static_cast<const CBSFFeetState*>(Measurement())->GetMinSF(), c.minimum, 1e-9) << c.unit;
        EXPECT_EQ(m_control->LowPrecision(), c.lowPrecision) << c.unit << "/" << c.resolution;
    }
}

TEST_F(SoftFootControlTest, JoystickWrapsBetweenTheFeetAndTheResult)
{
    ASSERT_TRUE(m_control->UpdateControl());
    Select(1);
    // From foot 1 this key jumps to the result, element 5, and the opposite key wraps from the
    // result back to foot 1.
    m_control->OnJoystick(0x3000);
    EXPECT_EQ(m_control->GetSelectedFoot(), 5);
    m_control->OnJoystick(0x3001);
    EXPECT_EQ(m_control->GetSelectedFoot(), 1);
    m_control->OnJoystick(0x3003);
    EXPECT_EQ(m_control->GetSelectedFoot(), 2);
    // The focused element is zero-based while the selected foot counts from 1.
    EXPECT_EQ(m_control->GetFocusedElement(), 1);
    m_control->OnJoystick(0x3002);
    EXPECT_EQ(m_control->GetSelectedFoot(), 1);
    // Outside measuring mode these two hard keys are not consumed.
    EXPECT_FALSE(m_control->OnHardKey(0x3008));
    EXPECT_FALSE(m_control->OnHardKey(0x3009));
}

TEST_F(SoftFootControlTest, MeasuringModeLocksTheKeysAndStartsTheFootAtZero)
{
    ASSERT_TRUE(m_control->UpdateControl());
    Select(2);
    ASSERT_FALSE(Foot(2)->IsSFCalculated());
    // Switching measuring on marks the selected foot as calculated and starts it at zero.
    m_control->SetMeasuringMode(true);
    EXPECT_TRUE(Foot(2)->IsSFCalculated());
    EXPECT_DOUBLE_EQ(Foot(2)->GetSF(), 0.0);
    Foot(2)->SetSF(0.03);
    // A second switch-on while already measuring keeps the reading of 0.03.
    m_control->SetMeasuringMode(true);
    EXPECT_DOUBLE_EQ(Foot(2)->GetSF(), 0.03) << "already on: no reset";

    // While measuring, every joystick key is consumed but the selection stays on foot 2.
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 })
        EXPECT_TRUE(m_control->OnJoystick(key));
    EXPECT_EQ(m_control->GetSelectedFoot(), 2);
    EXPECT_TRUE(m_control->OnNumericKey(0x300F));
    // The hard key is refused while measuring, so the foot's value survives.
    EXPECT_FALSE(m_control->OnHardKey(0x300E));
    EXPECT_DOUBLE_EQ(Foot(2)->GetSF(), 0.03);

    m_control->SetMeasuringMode(false);
    // With measuring off, the same key is accepted and clears the selected foot's value.
    EXPECT_TRUE(m_control->OnHardKey(0x300E));
    EXPECT_FALSE(Foot(2)->IsSFCalculated());
    // On the result face digits open no editor.
    Select(5);
    EXPECT_TRUE(m_control->OnNumericKey(0x300F));
}

TEST_F(SoftFootControlTest, FaceFollowsTheMeasuredFeetAndTheMinimum)
{
    ASSERT_TRUE(m_control->UpdateControl());
    struct Case {
        const char* what;
        double values[4];
        bool measuring;
        QColor face;
    };
    const double u = CJXUnit::UNDEFINED_VALUE;
    // The face stays undefined until all four feet are measured, unless a value reaches the 0.06
    // minimum, which already makes it bad; it is good only when all four lie below the minimum and
    // measuring is off.
    const Case cases[] = {
        { "none measured", { u, u, u, u }, false, kSoftFootUndefined },
        { "one below", { 0.02, u, u, u }, false, kSoftFootUndefined },
        { "one at the minimum", { 0.06, u, u, u }, false, kSoftFootBad },
        { "three, one above", { 0.02, 0.01, 0.09, u }, false, kSoftFootBad },
        { "all below", { 0.02, 0.01, 0.05, 0.0 }, false, kSoftFootGood },
        { "all, one at the minimum", { 0.02, 0.01, 0.06, 0.0 }, false, kSoftFootBad },
        { "all below but measuring", { 0.02, 0.01, 0.05, 0.0 }, true, kSoftFootUndefined },
    };
    for (const Case& c : cases) {
        for (int position = 1; position <= 4; ++position)
            Foot(position)->SetSF(c.values[position - 1]);
        // Measuring mode turns the face back to undefined even when all values are good.
        m_control->SetMeasuringMode(c.measuring);
        EXPECT_TRUE(FeetGraphTest::IsNear(Face(), c.face)) << c.what;
    }
}

TEST_F(SoftFootControlTest, CouplingPicturesByPlaceInTheTrain)
{
    // Canvas at (2, 25): the left picture covers (0..9), the right one (20..39).
    const QPoint left(2 + 5, 25 + 5);
    // Canvas x 2 plus picture x 25 lies in the right picture's coloured half 20..39.
    const QPoint right(2 + 25, 25 + 5);
    const QPoint standard(2 + 16, 25 + 28);
    struct Case {
        int element;
        bool left;
        bool right;
    };
    // Element 0 is the first machine and only gets the right picture, element 4 the last one with
    // only the left picture; the middle machine gets both, and only then the standard picture.
    for (const Case& c : { Case { 0, false, true }, Case { 2, true, true }, Case { 4, true, false } }) {
        Controller()->SetCurrentElementIndex(c.element);
        m_control->UpdateControl();
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawTo paints into a transparent image, so a missing picture leaves its point
        // transparent.
        m_control->DrawTo(&image, image.size());
        EXPECT_EQ(FeetGraphTest::IsNear(image.pixelColor(left), kSoftFootLeft), c.left) << c.element;
        EXPECT_EQ(FeetGraphTest::IsNear(image.pixelColor(right), kSoftFootRight), c.right) << c.element;
        EXPECT_EQ(FeetGraphTest::IsNear(image.pixelColor(standard), kSoftFootStandard), c.left && c.right)
            << c.element;
    }
}

TEST_F(SoftFootControlTest, DrawToLeavesNoSelectionAndNoBackground)
{
    ASSERT_TRUE(m_control->UpdateControl());
    Select(3);
    // On screen the background fills this point; after DrawTo the same point stays transparent and
    // the selection is gone.
    EXPECT_TRUE(FeetGraphTest::IsNear(m_control->grab().toImage().pixelColor(200, 120), kSoftFootBackground));
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    m_control->DrawTo(&image, image.size());
    EXPECT_EQ(m_control->GetSelectedFoot(), -1);
    EXPECT_EQ(image.pixelColor(200, 120).alpha(), 0);
}

TEST_F(SoftFootControlTest, SelectNextFootAfterAReading)
{
    ASSERT_TRUE(m_control->UpdateControl());
    Select(1);
    Foot(1)->SetSF(0.01);
    // After a reading on foot 1 the selection moves on to foot 2, focused element 1.
    m_control->SelectNextFoot();
    EXPECT_EQ(m_control->GetSelectedFoot(), 2);
    EXPECT_EQ(m_control->GetFocusedElement(), 1);
    Foot(2)->SetSF(0.01);
    Foot(4)->SetSF(0.01);
    Select(4);
    // From the last foot on to the first unmeasured one.
    m_control->SelectNextFoot();
    EXPECT_EQ(m_control->GetSelectedFoot(), 3);
    Foot(3)->SetSF(0.01);
    m_control->SelectNextFoot();
    // With all four measured, the next selection is the result, element 5, and enough feet count
    // as measured.
    EXPECT_EQ(m_control->GetSelectedFoot(), 5);
    EXPECT_TRUE(m_control->AreEnoughFeetMeasured());

    m_control->ClearAllFeetValues();
    for (int position = 1; position <= 4; ++position)
        EXPECT_FALSE(Foot(position)->IsSFCalculated()) << position;
    EXPECT_FALSE(m_control->AreEnoughFeetMeasured());
}

TEST_F(SoftFootControlTest, WithoutMachineNothingBreaks)
{
    // With no elements there is no current machine; UpdateControl still succeeds with zero
    // elements and every following call must do nothing.
    Train()->RemoveAllTrainElements();
    EXPECT_TRUE(m_control->UpdateControl());
    EXPECT_EQ(m_control->GetNumberOfElements(), 0);
    EXPECT_FALSE(m_control->AreEnoughFeetMeasured());
    m_control->SetMeasuringMode(true);
    m_control->SetMeasuringMode(false);
    m_control->ClearSelectedFoot();
    m_control->ClearAllFeetValues();
    m_control->SelectNextFoot();
    m_control->OnJoystick(0x3001);
    m_control->OnHardKey(0x300E);
    m_control->grab();
}
