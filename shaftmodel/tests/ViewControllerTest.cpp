/*
 * Tests the view controller that can show a train from the other side. CBViewControllerBase is
 * checked for its per-format sign rules and for how it swaps left and right move modes.
 * CBViewController is checked for element position mapping and for neutral answers when it has no
 * train or polygon. It is also checked for the rotated copy of the train that it builds on demand:
 * filling it with the source's measured results, rebuilding it when asked or when the train
 * changes, sharing it between controllers, and dropping it when the last controller ends. The
 * trains come from the fixture's Build, which places a coupling between each pair of machines.
 */
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBViewController.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ViewCB = CBBaseCoupling;
// Undefined marker, used both for inputs that have no value and for expected results that stay
// undefined.
const double kViewU = k4test::kUndefined;

} // namespace

class ViewControllerTest : public testing::Test {
protected:
    // Fixed English texts keep translated names and messages the same from test to test.
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // Machines named M0, M2, ...; couplings in angle-and-offset format.
    void Build(CBTrain& train, int machines)
    {
        // Adding at GetNumberOfElements puts each machine at the end. The train places a coupling
        // between machines, so three machines give five elements, as later checks expect.
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(train.AddMachineAt(train.GetNumberOfElements()), nullptr);
        for (long i = 0; i < train.GetNumberOfElements(); ++i) {
            // Elements that are not machines are couplings. All of them are set to
            // angle-and-offset, so Measure's pairs are read as an angle in milliradians and an
            // offset.
            if (auto* machine = qobject_cast<CBMachine*>(train.GetElementAt(i)))
                machine->SetName(QString("M%1").arg(i), true);
            else
                ASSERT_TRUE(qobject_cast<CBCoupling*>(train.GetElementAt(i))
                                ->SetCouplingFormat(ViewCB::CF_ANGLE_OFFSET));
        }
    }
    static CBCoupling* CouplingOf(CBTrain* train, long position)
    {
        return qobject_cast<CBCoupling*>(train->GetElementAt(position));
    }
    // A manual measurement averaged alone: horizontal and vertical pairs in
    // milliradians and millimetres.
    static void Measure(CBCoupling* coupling, double h1, double h2, double v1, double v2)
    {
        // The cast relies on the manual measurement type requested here. SetValues then reads each
        // pair through the coupling's format for its direction.
        auto* m = static_cast<CBManualMeasurement*>(
            coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, false));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->SetValues(h1, h2, DIRECTION_X, *coupling));
        ASSERT_TRUE(m->SetValues(v1, v2, DIRECTION_Y, *coupling));
    }

    shafttest::ShaftSettings m_Settings;
};

TEST_F(ViewControllerTest, SignRulesPerFormatAndDirection)
{
    // Each case feeds a pair through FlipResultBasedOnCpgFormat and gives the pair expected back.
    // For angle-and-offset, direction 0 negates the angle (1.5 becomes -1.5) and direction 1
    // negates the offset (-0.3 becomes 0.3). The offset-left/offset-right pair is swapped, and in
    // direction 1 it is also negated. An unknown format (11) or direction (2) leaves both values
    // unchanged.
    const struct {
        int format;
        int direction;
        double first;
        double second;
        double firstOut;
        double secondOut;
    } cases[] = {
        { ViewCB::CF_ANGLE_OFFSET, 0, 1.5, -0.3, -1.5, -0.3 },
        { ViewCB::CF_ANGLE_OFFSET, 1, 1.5, -0.3, 1.5, 0.3 },
        { ViewCB::CF_ANGLE, 0, 1.5, kViewU, -1.5, kViewU },
        { ViewCB::CF_ANGLE, 1, 1.5, kViewU, 1.5, kViewU },
        { ViewCB::CF_GAP, 0, kViewU, 2.0, kViewU, 2.0 },
        { ViewCB::CF_GAP_OFFSET, 1, 0.1, 0.2, 0.1, -0.2 },
        { ViewCB::CF_ANGLE_OFFSET_RIGHT, 0, 0.1, 0.2, -0.1, 0.2 },
        { ViewCB::CF_OFFSET_LEFT_OFFSET_RIGHT, 0, 0.2, 0.5, 0.5, 0.2 },
        { ViewCB::CF_OFFSET_LEFT_OFFSET_RIGHT, 1, 0.2, 0.5, -0.5, -0.2 },
        // Format 4 writes a value only from a defined one.
        { ViewCB::CF_OFFSET_LEFT_OFFSET_RIGHT, 0, 0.2, kViewU, 0.2, 0.2 },
        { ViewCB::CF_OFFSET_LEFT_OFFSET_RIGHT, 1, kViewU, 0.5, -0.5, 0.5 },
        { ViewCB::CF_GAP_LEFT_GAP_RIGHT, 0, 0.2, 0.5, -0.5, -0.2 },
        { ViewCB::CF_ANGLE_LEFT_ANGLE_RIGHT, 1, 0.2, 0.5, 0.5, 0.2 },
        // Formats 5 and 6 always write both.
        { ViewCB::CF_ANGLE_LEFT_ANGLE_RIGHT, 0, kViewU, 0.5, -0.5, kViewU },
        { 11, 0, 0.2, 0.5, 0.2, 0.5 },
        { ViewCB::CF_ANGLE_OFFSET, 2, 0.2, 0.5, 0.2, 0.5 },
    };
    for (const auto& c : cases) {
        double first = c.first;
        double second = c.second;
        // Every case is expected to return true, including the unknown format and the unknown
        // direction.
        EXPECT_TRUE(CBViewControllerBase::FlipResultBasedOnCpgFormat(
            ViewCB::ECouplingFormat(c.format), EDirection(c.direction), first, second));
        EXPECT_EQ(first, c.firstOut) << c.format << " " << c.direction;
        EXPECT_EQ(second, c.secondOut) << c.format << " " << c.direction;
    }
}

TEST_F(ViewControllerTest, MoveModesSwapSidesOnlyInTheRotatedView)
{
    using Move = CBMoveMeasurement;
    // Machine-static and static-free modes swap left and right only in the rotated view. The
    // board-foot modes and MOVE_NONE map to themselves in both views.
    const struct {
        Move::EMoveDirections mode;
        Move::EMoveDirections rotated;
    } cases[] = {
        { Move::MOVE_LEFT_MACHINE_STATIC, Move::MOVE_RIGHT_MACHINE_STATIC },
        { Move::MOVE_RIGHT_MACHINE_STATIC, Move::MOVE_LEFT_MACHINE_STATIC },
        { Move::MOVE_LEFT_STATIC_FREE, Move::MOVE_RIGHT_STATIC_FREE },
        { Move::MOVE_RIGHT_STATIC_FREE, Move::MOVE_LEFT_STATIC_FREE },
        { Move::MOVE_BOARD_LEFT_FIRST_FOOT, Move::MOVE_BOARD_LEFT_FIRST_FOOT },
        { Move::MOVE_BOARD_LEFT_LAST_FOOT, Move::MOVE_BOARD_LEFT_LAST_FOOT },
        { Move::MOVE_NONE, Move::MOVE_NONE },
    };
    CBViewControllerBase base;
    for (const auto& c : cases) {
        base.SetViewRotated(false);
        EXPECT_EQ(base.ConvertMoveViewMode(c.mode), c.mode);
        base.SetViewRotated(true);
        EXPECT_EQ(base.ConvertMoveViewMode(c.mode), c.rotated) << c.mode;
    }
    // Init puts the view back to unrotated.
    base.Init();
    EXPECT_FALSE(base.IsViewRotated());
}

TEST_F(ViewControllerTest, UnrotatedViewAnswersWithWhatItWasGiven)
{
    CBTrain train;
    Build(train, 3);
    CBPolygon polygon(train);
    CBViewController view;
    EXPECT_STREQ(view.metaObject()->className(), "CBViewController");
    // qt_metacast with the base class name must return the base subobject, which is the pointer
    // that Qt casts rely on.
    EXPECT_EQ(view.qt_metacast("CBViewControllerBase"), static_cast<CBViewControllerBase*>(&view));
    EXPECT_FALSE(view.IsViewRotated());
    EXPECT_EQ(view.GetTrain(), nullptr);
    EXPECT_EQ(view.GetNumberOfElements(), 0);
    // Without a train there are no elements, and positions map to themselves.
    EXPECT_EQ(view.ConvertElementPos(3), 3);
    view.SetTrain(&train);
    view.SetPolygon(&polygon);
    EXPECT_EQ(view.GetTrain(), &train);
    EXPECT_EQ(view.GetPolygon(), &polygon);
    EXPECT_EQ(view.GetNumberOfElements(), 5);
    EXPECT_EQ(view.ConvertElementPos(0), 0);
    EXPECT_EQ(view.ConvertElementPos(4), 4);

    view.SetViewRotated(true);
    // In the rotated view, position p maps to count-1-p. With five elements, 0 and 4 swap and 1
    // becomes 3.
    EXPECT_EQ(view.ConvertElementPos(0), 4);
    EXPECT_EQ(view.ConvertElementPos(4), 0);
    EXPECT_EQ(view.ConvertElementPos(1), 3);
}

TEST_F(ViewControllerTest, NeutralAnswersWithoutAPolygon)
{
    CBViewController view;
    // With neither train nor polygon, each query gives a neutral answer: no cardan offset, static
    // machine -1, no lines, no polygon generated, and every max/min value undefined.
    EXPECT_FALSE(view.IsCardanOffsetInUse());
    EXPECT_EQ(view.GetStaticMachineIndex(), -1);
    EXPECT_FALSE(view.IsCardanOffsetApplied(1));
    EXPECT_EQ(view.GetLineAt(0), nullptr);
    EXPECT_EQ(view.GetNumberOfLines(), 0);
    EXPECT_FALSE(view.GeneratePolygon(RESULT_MEASURED_TO_TARGET));
    const CBPolygonLine::SMaxMinValues values = view.GetMaxMinXYValues(0, 2);
    for (double value : { values.dMaxX0, values.dMinX0, values.dMaxY0, values.dMinY0, values.dMaxX1,
             values.dMinX1, values.dMaxY1, values.dMinY1 })
        EXPECT_EQ(value, kViewU);
    view.SetViewRotated(true); // no train: no rotated train either
    EXPECT_EQ(view.GetTrain(), nullptr);
    EXPECT_EQ(view.GetPolygon(), nullptr);
    EXPECT_EQ(view.GetNumberOfLines(), 0);
}

TEST_F(ViewControllerTest, RotatedTrainCarriesTheMeasuredResultsOver)
{
    CBTrain train;
    Build(train, 3);
    Measure(CouplingOf(&train, 1), 1.0, 0.2, 0.5, 0.3);
    // Coupling 3 gets a manual measurement that is then taken out of averaging, so it has no
    // result to carry over.
    ASSERT_NE(
        CouplingOf(&train, 3)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true), nullptr);
    CouplingOf(&train, 3)->ClearAllMeasurementsUsedToAverage(); // no result to carry over

    CBViewController view;
    view.SetTrain(&train);
    // Once the view is rotated, GetTrain returns a separate copy. That copy reports itself flipped
    // while the source does not, and it starts with the last machine.
    view.SetViewRotated(true);
    CBTrain* rotated = view.GetTrain();
    ASSERT_NE(rotated, nullptr);
    ASSERT_NE(rotated, &train);
    EXPECT_EQ(view.GetTrain(), rotated); // built once
    EXPECT_TRUE(rotated->IsTrainFlipped());
    EXPECT_FALSE(train.IsTrainFlipped());
    ASSERT_EQ(rotated->GetNumberOfElements(), 5);
    EXPECT_EQ(rotated->GetElementAt(0)->GetName(), "M4");
    EXPECT_EQ(view.GetPolygon(), rotated->GetPolygon());

    // Position 1 of the source is position 3 of the copy, with one manual
    // measurement of the result seen from the other side.
    CBCoupling* carried = CouplingOf(rotated, 3);
    ASSERT_EQ(carried->GetNumberOfMeasurements(), 1);
    CBBaseMeasurement* m = carried->GetMeasurementAt(0);
    EXPECT_EQ(m->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
    EXPECT_TRUE(m->GetUsedToAverage());
    EXPECT_TRUE(m->GetTime().isValid());
    SCouplingResult horizontal;
    SCouplingResult vertical;
    ASSERT_TRUE(carried->GetMeasuredResult(horizontal, vertical, -1));
    // The source had 1.0 mrad and 0.2 mm horizontally, 0.5 mrad and 0.3 mm vertically. The carried
    // result is stored in radians and seen from the other side, so the horizontal angle and the
    // vertical offset change sign, as in the angle-and-offset rules above.
    EXPECT_NEAR(horizontal.angle, -0.001, 1e-12);
    EXPECT_NEAR(horizontal.offset, 0.2, 1e-12);
    EXPECT_NEAR(vertical.angle, 0.0005, 1e-12);
    EXPECT_NEAR(vertical.offset, -0.3, 1e-12);
    // The coupling without a result keeps what the copy gave it: nothing.
    EXPECT_EQ(CouplingOf(rotated, 1)->GetNumberOfMeasurements(), 0);

    // New results reach the same copy on request.
    Measure(CouplingOf(&train, 1), 2.0, 0.4, 0.5, 0.3);
    // The new pair is 2.0 mrad and 0.4 mm. ReinitializeMeasurements refreshes the same copy
    // instead of building another, so carried now reads -0.002 rad and 0.4 mm.
    view.ReinitializeMeasurements();
    EXPECT_EQ(view.GetTrain(), rotated);
    ASSERT_TRUE(carried->GetMeasuredResult(horizontal, vertical, -1));
    EXPECT_NEAR(horizontal.angle, -0.002, 1e-12);
    EXPECT_NEAR(horizontal.offset, 0.4, 1e-12);
}

TEST_F(ViewControllerTest, SpacerIsCarriedOverAsTwoOffsetsAndKeepsItsFormat)
{
    CBTrain train;
    Build(train, 2);
    CBCoupling* spacer = CouplingOf(&train, 1);
    // Making the coupling a spacer resets its format to CF_OFFSET_LEFT_OFFSET_RIGHT in
    // CBBaseCoupling. That is why the format is set only after the type and length.
    spacer->SetCouplingType(ViewCB::CT_SPACER);
    spacer->SetCouplingLength(100.0, "100");
    ASSERT_TRUE(spacer->SetCouplingFormat(ViewCB::CF_ANGLE_OFFSET_LEFT));
    Measure(spacer, 1.0, 0.2, 0.5, 0.3);
    SCouplingResult h;
    SCouplingResult v;
    ASSERT_TRUE(spacer->GetMeasuredResult(h, v, -1));

    CBViewController view;
    view.SetTrain(&train);
    view.SetViewRotated(true);
    CBTrain* rotated = view.GetTrain();
    ASSERT_NE(rotated, nullptr);
    CBCoupling* carried = CouplingOf(rotated, 1);
    EXPECT_EQ(spacer->GetCouplingFormat(), ViewCB::CF_ANGLE_OFFSET_LEFT);
    // The carried coupling must not fall back to the spacer's default format.
    EXPECT_NE(carried->GetCouplingFormat(), ViewCB::CF_OFFSET_LEFT_OFFSET_RIGHT);
    SCouplingResult rh;
    SCouplingResult rv;
    ASSERT_TRUE(carried->GetMeasuredResult(rh, rv, -1));
    // Seen from the other side the horizontal angle changes sign, the
    // vertical one stays.
    EXPECT_NEAR(rh.angle, -h.angle, 1e-9);
    EXPECT_NEAR(rv.angle, v.angle, 1e-9);
}

TEST_F(ViewControllerTest, RotatedCopyIsDroppedAndBuiltAgain)
{
    CBTrain first;
    Build(first, 2);
    CBTrain second;
    Build(second, 3);
    CBViewController view;
    view.SetTrain(&first);
    view.SetViewRotated(true);
    // A QPointer becomes null when its train is deleted, which is how these checks see that a copy
    // was dropped.
    QPointer<CBTrain> old = view.GetTrain();
    ASSERT_FALSE(old.isNull());

    view.SetTrain(&second);
    // Setting another train deletes the old rotated copy. The copy built next reflects the new
    // train: three machines and two couplings.
    EXPECT_TRUE(old.isNull());
    CBTrain* rotated = view.GetTrain();
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->GetNumberOfElements(), 5);

    // Only a rotated view, or force, drops it.
    QPointer<CBTrain> kept = rotated;
    view.SetViewRotated(false);
    view.ReinitializeTrain(false);
    EXPECT_FALSE(kept.isNull());
    view.ReinitializeTrain(true);
    EXPECT_TRUE(kept.isNull());
    view.SetViewRotated(true);
    kept = view.GetTrain();
    view.ReinitializeTrain(false);
    EXPECT_TRUE(kept.isNull());
}

TEST_F(ViewControllerTest, SharedRotatedCopyOutlivesAControllerThatEnds)
{
    CBTrain train;
    Build(train, 2);
    auto one = std::make_unique<CBViewController>();
    auto other = std::make_unique<CBViewController>();
    one->SetTrain(&train);
    // A train set on one controller is seen by the other without its own SetTrain.
    EXPECT_EQ(other->GetTrain(), &train); // the train is shared
    one->SetViewRotated(true);
    other->SetViewRotated(true);
    QPointer<CBTrain> rotated = other->GetTrain();
    ASSERT_FALSE(rotated.isNull());
    // Both rotated controllers hand out the same copy.
    EXPECT_EQ(one->GetTrain(), rotated.data());
    one->SetViewRotated(false); // each controller has its own view
    EXPECT_EQ(one->GetTrain(), &train);
    EXPECT_TRUE(other->IsViewRotated());

    one.reset();
    // The copy outlives the first controller and is deleted only together with the last one.
    EXPECT_FALSE(rotated.isNull());
    EXPECT_EQ(other->GetTrain(), rotated.data());
    other.reset();
    EXPECT_TRUE(rotated.isNull());

    // A train that ends is no longer shown.
    CBViewController view;
    {
        CBTrain gone;
        view.SetTrain(&gone);
    }
    // The controller keeps track of the train and answers null and zero once that train is
    // destroyed.
    EXPECT_EQ(view.GetTrain(), nullptr);
    EXPECT_EQ(view.GetNumberOfElements(), 0);
}
