/*
 * Tests the move results that a `CBCoupling` keeps: fixed move-point offsets and angles, initial
 * shaft results, and the initial move angle with its manual flag. It covers which of these a copy
 * takes along, and how fixed offsets are re-formed from the sensor offset, the angle and the
 * distance to the coupling. It also checks how the initial angle is picked from the first usable
 * move point across measurements, and that the angle setter signals only real changes. A small
 * signal counter and a helper that builds move measurements from angle lists support the tests.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts every modified signal the object emits from construction on; the lambda holds `this`, so
// the counter is read through the same object.
struct MoveResultsSignals {
    explicit MoveResultsSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// Appends a move measurement with one point per rotation angle.
CBMoveMeasurement* MoveResultsAddMove(CBCoupling& coupling, std::initializer_list<double> angles)
{
    // `AddMeasurement` returns the base type. The cast relies on the move type requested, and a
    // null result is passed on before any point is added.
    auto* move = static_cast<CBMoveMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true));
    if (!move)
        return nullptr;
    for (double angle : angles) {
        // Each new point is the last in the list, so it is reached through count minus one and
        // given the angle as the third measured value.
        move->AddMovePoint();
        move->GetMovePoints()
            .GetAt(move->GetMovePoints().GetCount() - 1)
            ->SetMeasuredPoint(0, 0, angle, 0, 0);
    }
    return move;
}

} // namespace

class CouplingMoveResultsTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }
    shafttest::ShaftSettings m_Settings;
};

TEST_F(CouplingMoveResultsTest, AllMoveValuesTravelWithACopyThatTakesTheMeasurements)
{
    CBCoupling coupling;
    EXPECT_EQ(coupling.GetMoveInitialAngle(), k4test::kUndefined);
    EXPECT_FALSE(coupling.IsMoveInitialAngleManual());
    coupling.SetFixedMovePointResults({ 0.1, 0.002 }, { 0.2, 0.003 }, 0.3, 0.4);
    coupling.SetInitShaftResultsForMoveMeasurement({ 0.5, 0.006 }, { 0.7, 0.008 });
    coupling.SetMoveInitialAngle(45.0, true);

    // The last argument `true` takes the measurements along, and with them every move value set
    // above, including the manual flag.
    CBCoupling with(&coupling, nullptr, "with", true);
    EXPECT_EQ(with.GetFixedMovePointOffset(DIRECTION_X), 0.1);
    EXPECT_EQ(with.GetFixedMovePointAngle(DIRECTION_Y), 0.003);
    EXPECT_EQ(with.GetFixedMovePointSensorOffset(DIRECTION_Y), 0.4);
    EXPECT_EQ(with.GetInitShaftOffset(DIRECTION_X), 0.5);
    EXPECT_EQ(with.GetInitShaftAngle(DIRECTION_Y), 0.008);
    EXPECT_EQ(with.GetMoveInitialAngle(), 45.0);
    EXPECT_TRUE(with.IsMoveInitialAngleManual());

    // Without its measurements a copy starts its moves afresh.
    CBCoupling without(&coupling, nullptr, "without", false);
    EXPECT_EQ(without.GetFixedMovePointOffset(DIRECTION_X), 0.0);
    EXPECT_EQ(without.GetFixedMovePointSensorOffset(DIRECTION_Y), 0.0);
    EXPECT_EQ(without.GetInitShaftAngle(DIRECTION_Y), 0.0);
    EXPECT_EQ(without.GetMoveInitialAngle(), k4test::kUndefined);
    EXPECT_FALSE(without.IsMoveInitialAngleManual());
}

TEST_F(CouplingMoveResultsTest, FixedOffsetsFollowTheSensorDistance)
{
    CBCoupling coupling;
    ASSERT_EQ(coupling.GetCouplingType(), CBBaseCoupling::CT_SHORT_FLEX);
    coupling.SetDistFromSensorToCoupling(100.0, "100");
    coupling.SetFixedMovePointResults({ 9.0, 0.001 }, { 9.0, -0.002 }, 0.2, -0.1);
    MoveResultsSignals modified(coupling);

    // Each fixed offset is the sensor offset plus the angle times the distance plus the argument.
    // X: 0.2 + 0.001 × 100 = 0.3. Y: -0.1 - 0.002 × 100 = -0.3. The stored 9.0 values are
    // overwritten.
    coupling.RecalculateInitOffsetsDueToDimensionChange(0.0);
    // offset at the sensor plus the angle over the distance to the coupling
    EXPECT_NEAR(coupling.GetFixedMovePointOffset(DIRECTION_X), 0.2 + 0.1, 1e-6);
    EXPECT_NEAR(coupling.GetFixedMovePointOffset(DIRECTION_Y), -0.1 - 0.2, 1e-6);
    // With 50 added the distance is 150: 0.2 + 0.15 and -0.1 - 0.3.
    coupling.RecalculateInitOffsetsDueToDimensionChange(50.0);
    EXPECT_NEAR(coupling.GetFixedMovePointOffset(DIRECTION_X), 0.2 + 0.15, 1e-6);
    EXPECT_NEAR(coupling.GetFixedMovePointOffset(DIRECTION_Y), -0.1 - 0.3, 1e-6);
    // Recalculation emits no modified signal, and the sensor offsets it reads stay as set.
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(coupling.GetFixedMovePointSensorOffset(DIRECTION_X), 0.2);
}

TEST_F(CouplingMoveResultsTest, FixedOffsetsStayWhenTheCouplingOffsetCannotBeFormed)
{
    CBCoupling coupling;
    coupling.SetFixedMovePointResults({ 9.0, 0.001 }, { 8.0, 0.001 }, 0.2, 0.1);

    // No distance: a change of it tells nothing about the coupling.
    coupling.RecalculateInitOffsetsDueToDimensionChange(50.0);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_X), 9.0);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_Y), 8.0);

    // A spacer without its length gives no offset in either direction.
    coupling.SetDistFromSensorToCoupling(100.0, "100");
    coupling.SetCouplingType(CBBaseCoupling::CT_SPACER);
    // The distance is now set, but a spacer coupling with no length leaves both stored offsets as
    // they were.
    coupling.RecalculateInitOffsetsDueToDimensionChange(0.0);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_X), 9.0);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_Y), 8.0);
}

TEST_F(CouplingMoveResultsTest, InitialAngleComesFromTheFirstUsableMovePoint)
{
    CBCoupling coupling;
    EXPECT_EQ(coupling.GetAngleFromFirstValidMovePoint(), k4test::kUndefined);
    coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true);
    EXPECT_EQ(coupling.GetAngleFromFirstValidMovePoint(), k4test::kUndefined);

    // A move without any usable point hands on to the next move.
    CBMoveMeasurement* empty = MoveResultsAddMove(coupling, { k4test::kUndefined });
    ASSERT_TRUE(empty);
    CBMoveMeasurement* move = MoveResultsAddMove(coupling, { 12.5, 30.0, 60.0 });
    ASSERT_TRUE(move);
    EXPECT_EQ(coupling.GetAngleFromFirstValidMovePoint(), 12.5);
    // A point marked for deletion no longer counts, so the next point of the same move, 30, is
    // taken.
    move->GetMovePoints().GetAt(0u)->SetPointToBeDeleted();
    EXPECT_EQ(coupling.GetAngleFromFirstValidMovePoint(), 30.0);
    empty->AddMovePoint();
    // Index 1, since index 0 holds the undefined point. The earlier move now has a usable point,
    // and it wins over the later move; an angle of 0 counts as usable.
    empty->GetMovePoints().GetAt(1u)->SetMeasuredPoint(0, 0, 0.0, 0, 0);
    EXPECT_EQ(coupling.GetAngleFromFirstValidMovePoint(), 0.0);
}

TEST_F(CouplingMoveResultsTest, InitialAngleSignalsOnlyAChange)
{
    CBCoupling coupling;
    MoveResultsSignals modified(coupling);
    coupling.SetMoveInitialAngle(30.0, false);
    // The same value and flag again emit nothing. Changing only the manual flag, or only the
    // value, emits one signal each.
    coupling.SetMoveInitialAngle(30.0, false);
    EXPECT_EQ(modified.count, 1);
    coupling.SetMoveInitialAngle(30.0, true);
    EXPECT_EQ(modified.count, 2);
    EXPECT_TRUE(coupling.IsMoveInitialAngleManual());
    coupling.SetMoveInitialAngle(31.0, true);
    EXPECT_EQ(modified.count, 3);
    EXPECT_EQ(coupling.GetMoveInitialAngle(), 31.0);
}
