/*
 * Checks CBQualityFactorCalculator on VESK measurements built by the veskqtest helpers. A
 * calculation fills per-point tables, per-aspect values and scores, and from those an overall
 * factor, a percentage and a level. The filter tests set flags on low-quality points, and the hint
 * tests read those flags or the aspect scores. A single calculator is often reused across several
 * measurements, so the tests also check that nothing from an earlier measurement survives.
 */
#include "VeskQualityTestSupport.h"
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using QFCP = CBQualityFactorParameters;
using QFCalc = CBQualityFactorCalculator;

// Gives the calculator both the quality point list and the measurement, both taken from the same
// measurement.
void QFCalcTestUse(QFCalc& calc, CBVESKMeasurement& m)
{
    calc.SetQualityPointsList(veskqtest::PointsOf(m));
    calc.SetMeasurement(&m);
}

// Points at the given angles, 100 ms apart unless times are given.
void QFCalcTestAngles(CBVESKMeasurement& m, const std::vector<double>& angles, std::vector<long> times = {})
{
    // With no times given, point i is at 100·i ms, e.g. 0, 100, 200.
    for (size_t i = 0; i < angles.size(); ++i)
        veskqtest::AddPoint(m, angles[i], times.empty() ? long(100 * i) : times[i]);
}

} // namespace

// Mode 1 with 60 points over 90 degrees gives a factor of 80, an angle value of 50 scored 0.5, and
// a point-number value of 30. Every other sub-group from 1 to 11 stays 0.
TEST(QualityFactorCalculatorTest, SweepAndStaticExamples)
{
    CBVESKMeasurement sweep;
    veskqtest::SetMode(sweep, 1);
    veskqtest::AddSweep(sweep, 60, 90.0);
    QFCalc calc;
    QFCalcTestUse(calc, sweep);
    EXPECT_NEAR(calc.CalculateQualityFactor(), 80.0, 1e-9);
    EXPECT_TRUE(calc.IsCalculated());
    EXPECT_EQ(calc.CalculateQualityFactorPercentage(), 80);
    EXPECT_NEAR(calc.GetQualityFactorValue(QFCP::QF_ANGLE), 50.0, 1e-9);
    EXPECT_EQ(calc.GetQualityFactorValue(QFCP::QF_NUMBER_OF_POINTS), 30.0);
    EXPECT_NEAR(calc.GetQualityFactor(QFCP::QF_ANGLE), 0.5, 1e-9);
    EXPECT_NEAR(calc.GetTableValue(QFCalc::TABLE_RELEVANT_MP, 59), 60.0, 0);
    for (int s = 1; s < 12; ++s) {
        const double expected = s == QFCP::QF_NUMBER_OF_POINTS ? 30.0 : 0.0;
        EXPECT_EQ(calc.GetQualityFactorValue(QFCP::EQFSubGroup(s)), expected) << s;
    }
    double value = 0.0;
    int percentage = 0;
    CBBaseMeasurement::EQuality level = CBBaseMeasurement::QUALITY_GOOD;
    calc.CalculateQualityFactorValueAndLevel(value, percentage, level);
    EXPECT_NEAR(value, 80.0, 1e-9);
    EXPECT_EQ(percentage, 80);
    // The level is compared strictly, so a factor of exactly 0.8 stays at level 2 (QUALITY_GOOD).
    EXPECT_EQ(level, CBBaseMeasurement::QUALITY_GOOD); // 0.8 is not above the level-3 threshold

    CBVESKMeasurement still;
    veskqtest::SetMode(still, 2);
    veskqtest::AddSweep(still, 7, 20.0);
    QFCalcTestUse(calc, still);
    // Setting a new measurement clears the calculated state.
    EXPECT_FALSE(calc.IsCalculated());
    // Mode 2 with 7 points over 20 degrees expects 30 + 2000/180, about 41.1, which gives a
    // percentage of 41.
    EXPECT_NEAR(calc.CalculateQualityFactor(), 30.0 + 2000.0 / 180.0, 1e-9);
    EXPECT_EQ(calc.CalculateQualityFactorPercentage(), 41);
    EXPECT_EQ(calc.GetQualityFactorValue(QFCP::QF_NUMBER_OF_POINTS), 30.0);
}

TEST(QualityFactorCalculatorTest, RefusedCalculationsGiveZero)
{
    QFCalc calc;
    // With no measurement set, the factor and every score are 0.
    EXPECT_EQ(calc.CalculateQualityFactor(), 0.0);
    EXPECT_EQ(calc.GetQualityFactor(QFCP::QF_ANGLE), 0.0);

    CBVESKMeasurement ten;
    veskqtest::SetMode(ten, 1);
    veskqtest::AddSweep(ten, 10, 90.0);
    QFCalcTestUse(calc, ten);
    EXPECT_GT(calc.CalculateQualityFactor(), 0.0);

    // Nothing of the previous measurement's tables answers for this one.
    CBVESKMeasurement two;
    veskqtest::SetMode(two, 1);
    veskqtest::AddSweep(two, 2, 40.0);
    // A measurement of two points is refused. The refusal also wipes what the ten-point run left
    // behind, including the value stored on the measurement.
    QFCalcTestUse(calc, two);
    EXPECT_EQ(calc.CalculateQualityFactor(), 0.0);
    EXPECT_FALSE(calc.IsCalculated());
    EXPECT_EQ(calc.GetQualityFactor(QFCP::QF_ANGLE), 0.0);
    EXPECT_EQ(calc.GetQualityFactorValue(QFCP::QF_NUMBER_OF_POINTS), 0.0);
    EXPECT_EQ(two.GetQualityValue(0x1001), 0.0);

    // A quality list one entry short of the measured points.
    CBVESKMeasurement five;
    veskqtest::SetMode(five, 1);
    veskqtest::AddSweep(five, 5, 40.0);
    // A quality list one shorter than the measured points makes the calculation give 0; the full
    // list makes it work again.
    Q3PtrList<CBQualityFactorPoint> shorter;
    for (uint i = 0; i + 1 < five.GetQualityFactorPoints().count(); ++i)
        shorter.append(five.GetQualityFactorPoints()[i]);
    calc.SetMeasurement(&five);
    calc.SetQualityPointsList(&shorter);
    EXPECT_EQ(calc.CalculateQualityFactor(), 0.0);
    calc.SetQualityPointsList(veskqtest::PointsOf(five));
    EXPECT_GT(calc.CalculateQualityFactor(), 0.0);
}

TEST(QualityFactorCalculatorTest, RotationTablesWrapAndHoldTheBackTurn)
{
    QFCalc calc;
    CBVESKMeasurement over;
    veskqtest::SetMode(over, 1);
    // The angles cross from 350 to 20 degrees through 0, and the pie value at the last point, 30,
    // shows the wrap was followed.
    QFCalcTestAngles(over, { 350, 355, 0, 5, 10, 15, 20 });
    QFCalcTestUse(calc, over);
    calc.CalculateQualityFactor();
    EXPECT_NEAR(calc.GetTableValue(QFCalc::TABLE_PIE, 6), 30.0, 1e-9);

    // Out to 40 degrees, then back: more than 15 degrees back from 40 at 24.
    std::vector<double> angles;
    for (int a = 0; a <= 40; a += 2)
        angles.push_back(a);
    for (int a = 38; a >= 20; a -= 2)
        angles.push_back(a);
    CBVESKMeasurement back;
    veskqtest::SetMode(back, 1);
    QFCalcTestAngles(back, angles);
    QFCalcTestUse(calc, back);
    calc.CalculateQualityFactor();
    // The angles climb to 40 by index 20 and then fall back. Only indices 28 to 30 (24, 22 and 20
    // degrees) are held as turned back.
    for (size_t i = 0; i < angles.size(); ++i) {
        const bool turnedBack = i > 20 && angles[i] < 25.0;
        EXPECT_EQ(calc.GetTableValue(QFCalc::TABLE_HOLD_BACKTURN, int(i)), turnedBack ? 1.0 : 0.0) << i;
    }
    EXPECT_EQ(calc.GetQualityFactor(QFCP::QF_TURNING_INVERSION), 1.0 / 180.0);
}

TEST(QualityFactorCalculatorTest, EqualTimeStampsKeepTheAngularVelocity)
{
    QFCalc calc;
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 2);
    // Points 1 and 2 share the time 100, so their time difference is 0.
    QFCalcTestAngles(m, { 0, 2, 5, 6 }, { 0, 100, 100, 200 });
    QFCalcTestUse(calc, m);
    calc.CalculateQualityFactor();
    EXPECT_EQ(calc.GetDiffTime(2), 0);
    // The velocity at point 1 is 2 degrees in 100 ms, i.e. 20; point 2 keeps that 20 instead of
    // dividing by zero, and point 3 gets 1 degree in 100 ms, i.e. 10.
    EXPECT_DOUBLE_EQ(calc.GetTableValue(QFCalc::TABLE_ANGLE_V, 1), 20.0);
    EXPECT_DOUBLE_EQ(calc.GetTableValue(QFCalc::TABLE_ANGLE_V, 2), 20.0);
    EXPECT_DOUBLE_EQ(calc.GetTableValue(QFCalc::TABLE_ANGLE_V, 3), 10.0);
    EXPECT_DOUBLE_EQ(calc.GetTableValue(QFCalc::TABLE_SUM_ABS_DELTA_V, 3), 30.0);
}

TEST(QualityFactorCalculatorTest, LevelsCompareStrictly)
{
    const QFCalc calc;
    // Each boundary 0.8, 0.6 and 0.4 stays at the lower level, and just above it moves up; a
    // negative factor gives 0.
    const std::pair<double, int> cases[]
        = { { 0.8, 2 }, { 0.81, 3 }, { 0.6, 1 }, { 0.61, 2 }, { 0.41, 1 }, { 0.4, 0 }, { -1.0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(int(calc.ConvertQualityFactorToQualityLevel(c.first)), c.second) << c.first;
}

TEST(QualityFactorCalculatorTest, TableCapacityGrowsAndShrinksInSteps)
{
    QFCalc calc;
    // The capacity becomes 1152 for 1000 points and stays there for 900; it drops to 960 for 800
    // and to 256 for 100.
    const std::pair<int, int> steps[] = { { 1000, 1152 }, { 900, 1152 }, { 800, 960 }, { 100, 256 } };
    for (const auto& step : steps) {
        CBVESKMeasurement m;
        veskqtest::SetMode(m, 2);
        veskqtest::AddSweep(m, step.first, 350.0);
        QFCalcTestUse(calc, m);
        EXPECT_GT(calc.CalculateQualityFactor(), 0.0);
        EXPECT_EQ(calc.GetTableCapacity(), step.second) << step.first;
        EXPECT_EQ(calc.GetNumberOfPoints(), step.first);
    }
}

TEST(QualityFactorCalculatorTest, DisabledPointsLeaveTheCalculation)
{
    QFCalc calc;
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 2);
    veskqtest::AddSweep(m, 8, 70.0);
    // Disabling the last of 8 points over 70 degrees leaves 7 points in the calculation.
    m.GetMeasuredPointAt(7)->SetEnabled(false);
    QFCalcTestUse(calc, m);
    calc.CalculateQualityFactor();
    EXPECT_EQ(calc.GetNumberOfPoints(), 7);
    // The pie value at point 6 is 60, and the filter efficiency there is 1/8.
    EXPECT_NEAR(calc.GetTableValue(QFCalc::TABLE_PIE, 6), 60.0, 1e-9);
    EXPECT_NEAR(calc.GetTableValue(QFCalc::TABLE_FILTER_EFFICIENCY, 6), 1.0 / 8.0, 1e-12);
}

// --- the low-quality filter and the hints -----------------------------------------------

namespace {

// 20 points 1.5 degrees and 100 ms apart (15 degrees per second); the X
// of the first plane per point.
void QFFilterTestSweep(CBVESKMeasurement& m, int mode, const std::vector<double>& x1 = {},
    const std::vector<double>& distrust = {})
{
    veskqtest::SetMode(m, mode);
    // Entries missing from either vector count as 0, so short or empty vectors are allowed.
    for (int i = 0; i < 20; ++i)
        veskqtest::AddPoint(m, 1.5 * i, 100L * i, size_t(i) < x1.size() ? x1[size_t(i)] : 0.0,
            size_t(i) < distrust.size() ? distrust[size_t(i)] : 0.0);
}

// Gathers each point's flags in order for one comparison.
std::vector<int> QFFilterTestFlags(const QFCalc& calc)
{
    std::vector<int> flags;
    for (int i = 0; i < calc.GetNumberOfPoints(); ++i)
        flags.push_back(calc.GetFilterFlags(i));
    return flags;
}

} // namespace

TEST(QualityFilterTest, PositionJumpMarksThePointsIntoAndOutOfIt)
{
    std::vector<double> x1(20, 0.0);
    // A single X offset at point 9 makes one jump into it and one out of it, at point 10.
    x1[9] = 0.6;
    CBVESKMeasurement m;
    QFFilterTestSweep(m, 1, x1);
    QFCalc calc;
    QFCalcTestUse(calc, m);
    EXPECT_EQ(calc.FilterOutLowQualityPoints(), QFCalc::FILTER_POSITION_JUMP);
    std::vector<int> expected(20, 0);
    expected[9] = expected[10] = QFCalc::FILTER_POSITION_JUMP;
    EXPECT_EQ(QFFilterTestFlags(calc), expected);
    EXPECT_TRUE(calc.IsPointFilteredOut(9));
    EXPECT_FALSE(calc.IsPointFilteredOut(8));
    // Indices outside 0 to 19 are never reported as filtered.
    EXPECT_FALSE(calc.IsPointFilteredOut(-1));
    EXPECT_FALSE(calc.IsPointFilteredOut(20));
    EXPECT_FALSE(calc.IsCalculated()); // the filter is no quality calculation
    // Two marked points in a row are no coupling play.
    EXPECT_EQ(calc.AnalyzeFilteringOutResults() & QFCalc::HINT_COUPLING_PLAY, 0);
}

TEST(QualityFilterTest, DistrustLimitIsInclusiveAndTheFirstPointHasNoDifferences)
{
    std::vector<double> distrust(20, 0.0);
    // A distrust of exactly 20 is marked, while 19.99 at point 5 is not.
    distrust[0] = 20.0;
    distrust[5] = 19.99;
    std::vector<double> x1(20, 0.0);
    x1[0] = 5.0; // a jump into point 1, none at point 0
    CBVESKMeasurement m;
    QFFilterTestSweep(m, 1, x1, distrust);
    QFCalc calc;
    QFCalcTestUse(calc, m);
    EXPECT_EQ(calc.FilterOutLowQualityPoints(), QFCalc::FILTER_DISTRUST | QFCalc::FILTER_POSITION_JUMP);
    EXPECT_EQ(calc.GetFilterFlags(0), QFCalc::FILTER_DISTRUST);
    // The jump from point 0 is charged to point 1, because point 0 has no previous point to differ
    // from.
    EXPECT_EQ(calc.GetFilterFlags(1), QFCalc::FILTER_POSITION_JUMP);
    EXPECT_EQ(calc.GetFilterFlags(5), 0);
}

TEST(QualityFilterTest, MotionLimits)
{
    // A step that changes by 2 degrees, and 100 degrees per second.
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 1);
    // The steps run 1, 1, 1, 3, 1, 1, 10, 1 degrees, each 100 ms apart.
    const double angles[] = { 0, 1, 2, 3, 6, 7, 8, 18, 19 };
    const long times[] = { 0, 100, 200, 300, 400, 500, 600, 700, 800 };
    for (int i = 0; i < 9; ++i)
        veskqtest::AddPoint(m, angles[i], times[i]);
    QFCalc calc;
    QFCalcTestUse(calc, m);
    EXPECT_EQ(calc.FilterOutLowQualityPoints(), QFCalc::FILTER_MOTION);
    // The step grows by 2 at point 4 and shrinks by 2 at 5; 10 degrees in
    // 100 ms at 7, whose change of step also marks 8.
    const std::vector<int> expected = { 0, 0, 0, 0, 16, 16, 0, 16, 16 };
    EXPECT_EQ(QFFilterTestFlags(calc), expected);
}

TEST(QualityFilterTest, RunsOfMarkedPointsGiveHintsInSweepsOnly)
{
    // X changes by 0.6 at each of points 9, 10 and 11 and then stays flat, which makes a longer
    // run than the single jump of the first filter test.
    std::vector<double> x1(20, 0.0);
    x1[9] = 0.6;
    x1[10] = 1.2;
    for (int i = 11; i < 20; ++i)
        x1[size_t(i)] = 0.6;
    for (int mode : { 1, 3 }) {
        CBVESKMeasurement m;
        QFFilterTestSweep(m, mode, x1);
        QFCalc calc;
        QFCalcTestUse(calc, m);
        EXPECT_EQ(calc.FilterOutLowQualityPoints(), QFCalc::FILTER_POSITION_JUMP);
        // The same run gives the coupling-play hint in mode 1 but no hint in mode 3.
        EXPECT_EQ(calc.AnalyzeFilteringOutResults(), mode == 1 ? int(QFCalc::HINT_COUPLING_PLAY) : 0) << mode;
    }
}

TEST(QualityFilterTest, AspectHintsCompareTheQualityFactorAsAFraction)
{
    struct {
        int mode;
        int count;
        double rotation;
        int hints;
    } cases[] = {
        { 1, 60, 90.0, 0 }, // angle score 0.5 is above its threshold 0.4
        { 1, 60, 30.0, QFCalc::HINT_ANGLE }, // 46.7 percent is below the top level
        { 2, 7, 20.0, QFCalc::HINT_ANGLE },
        { 3, 3, 20.0, QFCalc::HINT_ANGLE | QFCalc::HINT_NUMBER_OF_POINTS },
    };
    for (const auto& c : cases) {
        CBVESKMeasurement m;
        veskqtest::SetMode(m, c.mode);
        veskqtest::AddSweep(m, c.count, c.rotation);
        QFCalc calc;
        QFCalcTestUse(calc, m);
        EXPECT_EQ(calc.AnalyzeQualityFactorValueChanges(), c.hints) << c.mode << " " << c.rotation;
    }
    QFCalc none;
    // A calculator with no measurement gives no hints.
    EXPECT_EQ(none.AnalyzeQualityFactorValueChanges(), 0);
}

TEST(QualityFilterTest, DispValueScoresAPointOfAnAspectTable)
{
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 1);
    veskqtest::AddSweep(m, 10, 90.0);
    QFCalc calc;
    QFCalcTestUse(calc, m);
    calc.CalculateQualityFactor();
    // Ten points over 90 degrees are 10 degrees apart, so the angle score is 90/180 = 0.5 at point
    // 9 and 30/180 at point 3. Index 10 is past the end and gives 0.
    EXPECT_NEAR(calc.GetDispValue(9, QFCP::QF_GROUP_SWEEP, QFCP::QF_ANGLE), 0.5, 1e-12);
    EXPECT_NEAR(calc.GetDispValue(3, QFCP::QF_GROUP_SWEEP, QFCP::QF_ANGLE), 30.0 / 180.0, 1e-12);
    EXPECT_EQ(calc.GetDispValue(10, QFCP::QF_GROUP_SWEEP, QFCP::QF_ANGLE), 0.0);
    CBQualityFactorParameters inverted;
    // A negative impact turns a score s into 1 - s, so point 9 keeps 0.5 and point 3 becomes 1 -
    // 30/180.
    inverted.SetTableValue(QFCP::TABLE_IMPACT, 0, QFCP::QF_ANGLE, -1.0);
    calc.SetParameters(inverted);
    EXPECT_NEAR(calc.GetDispValue(9, QFCP::QF_GROUP_SWEEP, QFCP::QF_ANGLE), 0.5, 1e-12);
    EXPECT_NEAR(calc.GetDispValue(3, QFCP::QF_GROUP_SWEEP, QFCP::QF_ANGLE), 1.0 - 30.0 / 180.0, 1e-12);
}
