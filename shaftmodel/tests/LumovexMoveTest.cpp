/*
 * Drives CBLumovexMoveCalculator on a train of three default machines joined by two GEO-sensor
 * couplings, and checks the live move values it writes into CBMoveMeasurement objects. A test
 * calls Initialize with a machine, a coupling beside it and two lengths, then StartMove for one
 * direction. StartMove creates or continues a measurement on that coupling and, when the machine
 * has a coupling on its other side, a mirrored one there. After a start, the first
 * AddMeasuredPoint only sets the starting point and later points yield angle and offset.
 * PauseMove, RestartMove and StopMove decide whether points are taken at all.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBLumovexMoveCalculator.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Passed as the two lengths to Initialize. In the expected values the first is added to the 300
// sensor-to-laser distance, giving 320, and the second is subtracted from 200.
const double kLumovexTestFirst = 20.0;
const double kLumovexTestSecond = 1.98;

// The fifth argument is the angle in degrees: 45 here becomes M_PI / 4 in the expected values.
CBMeasuredPoint LumovexTestPoint(double x, double y, double angle)
{
    return CBMeasuredPoint(x, y, 0.0, 0.0, angle);
}

} // namespace

class LumovexMoveTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // Three default machines appended one after another leave couplings at positions 1 and 3,
        // between machines 0, 2 and 4.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_Train.AddDefaultMachineAt(m_Train.GetNumberOfElements()));
        for (long position : { 1L, 3L }) {
            CBCoupling* coupling = CouplingAt(position);
            coupling->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GEO);
            coupling->SetDistFromSensorToCoupling(100, "100");
            coupling->SetDistFromSensorToLaser(300, "300");
        }
    }

    // qobject_cast yields null if the element at that position is not of the requested type.
    CBCoupling* CouplingAt(long position) { return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position)); }
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
    CBLumovexMoveCalculator m_Calculator;
};

TEST_F(LumovexMoveTest, MovesTheCouplingAndMirrorsTheFarOne)
{
    CBMachine* machine = MachineAt(2);
    machine->SetDistanceToLeftReference(150, "150");
    machine->SetDistanceToRightReference(200, "200");
    machine->GetFixationAt(1)->SetReferenceDistance(400, "400");
    ASSERT_NE(machine->GetTotalLength(), k4test::kUndefined);
    ASSERT_TRUE(m_Calculator.Initialize(machine, CouplingAt(1), kLumovexTestFirst, kLumovexTestSecond));
    EXPECT_EQ(m_Calculator.GetFarCoupling(), CouplingAt(3));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    CBMoveMeasurement* move = m_Calculator.GetMoveMeasurement();
    CBMoveMeasurement* far = m_Calculator.GetFarMoveMeasurement();
    ASSERT_TRUE(move);
    ASSERT_TRUE(far);
    // Each started measurement becomes its coupling's last measurement.
    EXPECT_EQ(CouplingAt(1)->GetLastMeasurement(), move);
    EXPECT_EQ(CouplingAt(3)->GetLastMeasurement(), far);

    // The first point only sets the start, so the angle stays 0.
    EXPECT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.0, 1.0, 45)));
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_X), 0.0);
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.1, 1.05, 45)));
    const double c = std::cos(M_PI / 4);
    // Worked: 0.1 / (320 * 0.7071) = 0.000442, and its arctangent halved is about 0.000221 rad.
    // The offset is 0.05 / 1.414 = 0.0354 plus 198.02 * tan(0.000221) = 0.0438, about 0.0791 in
    // all.
    const double angle = std::atan(0.1 / ((300 + kLumovexTestFirst) * c)) / 2;
    const double offset = 0.05 / (2 * std::sin(M_PI / 4)) + (200 - kLumovexTestSecond) * std::tan(angle);
    EXPECT_NEAR(move->GetCurrentAngle(DIRECTION_X), angle, 1e-12);
    EXPECT_NEAR(move->GetCurrentOffset(DIRECTION_X), offset, 1e-12);
    // A move in X leaves the Y values at 0.
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_Y), 0.0);

    const double l1 = MachineAt(2)->GetTotalLength();
    // The far coupling gets the mirrored move: the angle negated, and an offset of the tilt over
    // the machine's total length less the near offset.
    EXPECT_NEAR(far->GetCurrentAngle(DIRECTION_X), -angle, 1e-12);
    EXPECT_NEAR(far->GetCurrentOffset(DIRECTION_X), l1 * std::sin(angle) - offset, 1e-12);
}

TEST_F(LumovexMoveTest, QuarterPositionsAreRejected)
{
    ASSERT_TRUE(m_Calculator.Initialize(MachineAt(2), CouplingAt(1), kLumovexTestFirst, kLumovexTestSecond));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_Y));
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.0, 1.0, 10)));
    // Points at 0, 90, 180 and 270 degrees are refused, so the start stays the point taken at 10
    // degrees.
    for (double quarter : { 0.0, 90.0, 180.0, 270.0 })
        EXPECT_FALSE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.1, 1.0, quarter))) << quarter;
    EXPECT_EQ(m_Calculator.GetMoveMeasurement()->GetCurrentAngle(DIRECTION_Y), 0.0);
    // A point with an undefined coordinate is refused too.
    EXPECT_FALSE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(k4test::kUndefined, 1.0, 30)));
    // The other direction's formula.
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.1, 1.0, 30)));
    // Y uses the sine of the current point's 30 degrees, not the start's 10, and a negated
    // difference: atan(-0.1 / 160) / 2, about -0.0003125.
    const double s = std::sin(M_PI / 6);
    EXPECT_NEAR(m_Calculator.GetMoveMeasurement()->GetCurrentAngle(DIRECTION_Y),
        std::atan(-0.1 / (320 * s)) / 2, 1e-12);
}

TEST_F(LumovexMoveTest, PauseRestartAndStop)
{
    ASSERT_TRUE(m_Calculator.Initialize(MachineAt(2), CouplingAt(1), kLumovexTestFirst, kLumovexTestSecond));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.0, 1.0, 45)));
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.1, 1.0, 45)));
    const double moved = m_Calculator.GetMoveMeasurement()->GetCurrentAngle(DIRECTION_X);
    // Pausing releases the move measurement, and points are refused until RestartMove, while the
    // coupling keeps its single measurement.
    m_Calculator.PauseMove();
    EXPECT_TRUE(m_Calculator.IsPaused());
    EXPECT_EQ(m_Calculator.GetMoveMeasurement(), nullptr);
    EXPECT_FALSE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.2, 1.0, 45)));
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 1);

    m_Calculator.RestartMove();
    EXPECT_FALSE(m_Calculator.IsPaused());
    // The same move measurement goes on from the coupling's measured result.
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 1);
    CBMoveMeasurement* move = m_Calculator.GetMoveMeasurement();
    ASSERT_TRUE(move);
    // The restarted move begins from the angle reached before the pause.
    EXPECT_DOUBLE_EQ(move->GetInitAngle(DIRECTION_X), moved);
    // The first point after a restart only sets the start again, so the angle stays unchanged
    // although this point lies far from the earlier ones.
    EXPECT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(5.0, 5.0, 45))); // a new start
    EXPECT_DOUBLE_EQ(move->GetCurrentAngle(DIRECTION_X), moved);

    // After StopMove points are refused and no measurement is added.
    m_Calculator.StopMove();
    EXPECT_FALSE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(5.1, 5.0, 45)));
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 1);
}

TEST_F(LumovexMoveTest, EndMachineAndSensorSetUp)
{
    // Machine 4 ends the train, so there is no coupling on its far side and no far measurement.
    ASSERT_TRUE(m_Calculator.Initialize(MachineAt(4), CouplingAt(3), kLumovexTestFirst, kLumovexTestSecond));
    EXPECT_EQ(m_Calculator.GetFarCoupling(), nullptr);
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    EXPECT_EQ(m_Calculator.GetFarMoveMeasurement(), nullptr);
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.0, 1.0, 45)));
    ASSERT_TRUE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.1, 1.0, 45)));
    // Only the bound coupling 3 is measured; coupling 1 gets nothing.
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 0);

    // A sensor-to-laser distance of 0 makes the next point be refused.
    CouplingAt(3)->SetDistFromSensorToLaser(0, "0");
    EXPECT_FALSE(m_Calculator.AddMeasuredPoint(LumovexTestPoint(1.2, 1.0, 45)));

    // A machine that does not stand next to the coupling binds nothing.
    EXPECT_FALSE(m_Calculator.Initialize(MachineAt(4), CouplingAt(1), kLumovexTestFirst, kLumovexTestSecond));
    // The failed Initialize also drops the earlier binding, so StartMove fails.
    EXPECT_FALSE(m_Calculator.StartMove(DIRECTION_X));
}

TEST_F(LumovexMoveTest, AGyrentaMoveIsNotContinued)
{
    // With SENSOR_TYPE_GYRENTA each StartMove adds a new measurement, so two starts give two.
    CouplingAt(1)->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    ASSERT_TRUE(m_Calculator.Initialize(MachineAt(0), CouplingAt(1), kLumovexTestFirst, kLumovexTestSecond));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 2);
    CouplingAt(1)->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GEO);
    // Back on GEO, the first StartMove adds one and the second continues it, so the count rises
    // only to 3.
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    ASSERT_TRUE(m_Calculator.StartMove(DIRECTION_X));
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 3);
}
