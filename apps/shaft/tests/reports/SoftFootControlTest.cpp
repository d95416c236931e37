/*
 * Tests the soft-foot result control of the shaft program. The fixture replaces each picture the
 * control draws with a block of one colour and a set size, so one sampled pixel of a drawn control
 * shows which picture lies there. Each test builds a measured train, selects an element through
 * the train controller and calls UpdateControl before it queries or draws the control. The cases
 * cover the result face chosen by the measured values against the minimum soft foot, machines the
 * control refuses, the minimum for each unit setting, the coupling pictures for each place in the
 * train, and the machine picture id for each machine type.
 */
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/results/CSHSoftFootControl.h"
#include "shaftmodel/measurements/CBSFFoot.h"

#include <QPainter>

namespace {

// The seven colours differ from one another, so a sampled pixel cannot match two pictures at once.
const QColor kSoftFootGood(0, 200, 0);
const QColor kSoftFootBad(220, 0, 0);
const QColor kSoftFootUndefined(0, 0, 220);
const QColor kSoftFootBackground(200, 0, 200);
const QColor kSoftFootLeftCoupling(0, 200, 200);
const QColor kSoftFootRightCoupling(200, 200, 0);
const QColor kSoftFootStandard(90, 60, 30);

// The control as the report draws it, into an image of its size.
QImage SoftFootDrawn(CSHSoftFootControl& control)
{
    // The image is 320 x 240, the size each test gives the control with resize, so the control
    // fills it exactly; wherever the control draws nothing, the white fill shows.
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(Qt::white);
    control.DrawTo(&image, image.size());
    return image;
}

} // namespace

class SoftFootControlTest : public ReportPicturesTest {
protected:
    void SetUp() override
    {
        ReportPicturesTest::SetUp();
        // UseOwnPictures comes before the writes, and each picture then becomes a plain block
        // whose colour the tests can sample.
        UseOwnPictures();
        WritePicture(0x8004004, QSize(10, 10), kSoftFootGood);
        WritePicture(0x8004005, QSize(10, 10), kSoftFootBad);
        WritePicture(0x800600C, QSize(10, 10), kSoftFootUndefined);
        WritePicture(0x8006000, QSize(320, 240), kSoftFootBackground);
        // The canvas takes its size from the generic machine picture.
        WritePicture(0x8006009, QSize(316, 215), QColor(0, 0, 0, 0));
        WritePicture(0x8006023, QSize(6, 6), kSoftFootLeftCoupling);
        WritePicture(0x8006022, QSize(6, 6), kSoftFootRightCoupling);
        WritePicture(0x8006024, QSize(4, 4), kSoftFootStandard);
    }
    // The result face at (140, 179).
    static QColor Face(const QImage& image) { return image.pixelColor(145, 184); }
};

// With the minimum at 0.06, a value at or above it makes the face bad, even with only two feet
// (0.07). Four values all below it give good. One or three values below it leave the face
// undefined.
TEST_F(SoftFootControlTest, ResultFaceByMeasuredFeet)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    Controller()->SetCurrentElementIndex(2);
    struct SCase {
        std::initializer_list<double> values;
        bool enough;
        QColor face;
    } cases[] = {
        { {}, false, kSoftFootUndefined },
        { { 0.01 }, true, kSoftFootUndefined },
        { { 0.01, 0.02, 0.03 }, true, kSoftFootUndefined },
        { { 0.01, 0.07 }, true, kSoftFootBad },
        { { 0.01, 0.02, 0.03, 0.04 }, true, kSoftFootGood },
        // A value at the minimum soft foot counts as soft.
        { { 0.01, 0.02, 0.03, 0.06 }, true, kSoftFootBad },
    };
    // Each case clears the machine's measurements and builds a new control, so no case sees the
    // feet or the state left by the one before.
    for (const SCase& c : cases) {
        machine->RemoveAllSoftFootMeasurements();
        AddSoftFoot(machine, c.values);
        CSHSoftFootControl control;
        control.resize(320, 240);
        // UpdateControl must run before any query or draw, because it makes the control read the
        // current machine's measurement.
        ASSERT_TRUE(control.UpdateControl());
        ASSERT_DOUBLE_EQ(machine->GetCurrentSoftFoot()->GetMinSF().GetValue(), 0.06);
        EXPECT_EQ(control.AreEnoughFeetMeasured(), c.enough) << c.values.size();
        const QImage image = SoftFootDrawn(control);
        EXPECT_EQ(Face(image), c.face) << c.values.size();
        // A plain update selects no foot.
        EXPECT_EQ(control.GetSelectedFoot(), -1);
        EXPECT_NE(image.pixelColor(300, 230), kSoftFootBackground);
    }
}

TEST_F(SoftFootControlTest, MachinesThatCannotCarryValuesAreRefused)
{
    // In this train the machines are at indices 0, 2 and 4 and the couplings at 1 and 3; index 0
    // is the static one.
    BuildMeasuredTrain(3);
    CSHSoftFootControl control;
    control.resize(320, 240);
    // Static machine.
    Controller()->SetCurrentElementIndex(0);
    EXPECT_FALSE(control.UpdateControl());
    // Three fixations.
    Controller()->SetCurrentElementIndex(2);
    MachineAt(2)->AddFixation(2, CBFixation::FIXATION_TYPE_FOOT, false);
    EXPECT_FALSE(control.UpdateControl());
    // Undefined sensor distance.
    Controller()->SetCurrentElementIndex(4);
    // With coupling 3's sensor distance undefined, machine 4 is refused and gets no measurement.
    // Once the distance is set, the same update succeeds and creates the first measurement.
    CouplingAt(3)->GetDistFromSensorToLaser().SetUndefined();
    EXPECT_FALSE(control.UpdateControl());
    EXPECT_EQ(MachineAt(4)->GetNumberOfSoftFeet(), 0);
    // A machine that can: its first measurement is made.
    CouplingAt(3)->GetDistFromSensorToLaser().SetValueAndString(120, "120");
    EXPECT_TRUE(control.UpdateControl());
    EXPECT_EQ(MachineAt(4)->GetNumberOfSoftFeet(), 1);
    EXPECT_EQ(control.GetNumberOfElements(), 4);
    EXPECT_FALSE(control.AreEnoughFeetMeasured());
    // Without train controller there is nothing to refuse.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_TRUE(control.UpdateControl());
    EXPECT_EQ(control.GetNumberOfElements(), 0);
    EXPECT_FALSE(control.AreEnoughFeetMeasured());
}

// Unit 1 gives 0.06 at either resolution. Unit 2 gives 0.0508 or 0.05588 depending on the
// resolution, and unit 3 gives 0.05588.
TEST_F(SoftFootControlTest, MinimumSoftFootByUnitSystemAndResolution)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    struct SCase {
        int unit;
        int resolution;
        double minimum;
    } cases[] = {
        { 1, 0, 0.06 },
        { 1, 1, 0.06 },
        { 2, 1, 0.0508 },
        { 2, 0, 0.05588 },
        { 3, 0, 0.05588 },
    };
    for (const SCase& c : cases) {
        // The profile values are set before the control is built, so the new control reads them
        // when it updates.
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.unit);
        SetProfileInt("JX_CURRENT_RESULTS_RESOLUTION", c.resolution);
        Controller()->SetCurrentElementIndex(2);
        CSHSoftFootControl control;
        ASSERT_TRUE(control.UpdateControl()) << c.unit;
        CBSFFeetState* measurement = machine->GetCurrentSoftFoot();
        ASSERT_NE(measurement, nullptr);
        EXPECT_DOUBLE_EQ(static_cast<const CBSFFeetState*>(measurement)->GetMinSF(), c.minimum) << c.unit;
        // Entered in the display unit, kept in millimetres: the machine's feet distance.
        EXPECT_NEAR(measurement->GetFeetDistance().GetValue(), 400.0, 1e-6) << c.unit;
    }
}

TEST_F(SoftFootControlTest, CouplingPicturesByPlaceInTheTrain)
{
    BuildMeasuredTrain(3);
    for (int position : { 0, 2, 4 }) {
        // The machine is made non-static so that the control accepts it. A coupling lies to its
        // left unless it is first (position 0), and to its right unless it is last (position 4).
        MachineAt(position)->SetStatic(false);
        Controller()->SetCurrentElementIndex(position);
        CSHSoftFootControl control;
        control.resize(320, 240);
        control.UpdateControl();
        const QImage image = SoftFootDrawn(control);
        // The canvas at (2, 25), its pictures at (0, 0) of it.
        const bool left = position != 0;
        const bool right = position != 4;
        // The right picture lies over the left one; the coupling standard only between two couplings.
        EXPECT_EQ(image.pixelColor(3, 26), right ? kSoftFootRightCoupling : kSoftFootLeftCoupling) << position;
        // The standard picture sits 14, 26 into the canvas, and one pixel more lands inside its 4
        // x 4 block. It shows only for the middle machine, which has a coupling on both sides.
        EXPECT_EQ(image.pixelColor(2 + 14 + 1, 25 + 26 + 1) == kSoftFootStandard, left && right) << position;
    }
}

TEST_F(SoftFootControlTest, MachinePicturesByType)
{
    struct SCase {
        int type;
        long id;
    } cases[] = { { 1, 0x800601E }, { 3, 0x800601D }, { 12, 0x8006021 }, { 14, 0x8006016 }, { 0, -1 },
        { 13, -1 }, { 15, -1 } };
    BuildMeasuredTrain(2);
    for (const SCase& c : cases) {
        MachineAt(2)->SetMachineType(CBMachine::EMachineType(c.type));
        // GetMachinePixmapId is static and needs no update. It returns -1 for a type without a
        // picture and for a null machine.
        EXPECT_EQ(CSHSoftFootControl::GetMachinePixmapId(MachineAt(2)), c.id) << c.type;
    }
    EXPECT_EQ(CSHSoftFootControl::GetMachinePixmapId(nullptr), -1);
}
