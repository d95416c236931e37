/*
 * Tests CBWResultsCalculator, which turns a bound grid's readings into per-point results and
 * series statistics under the fixture's results parameters, and the record and change
 * announcements of CBWResultsParameters. PointsWithY builds the usual grid: it binds it, then adds
 * one point per value, 100 apart along the length, each with that y reading. Value modes shift a
 * series so that its minimum or maximum is zero, and each series also comes with offsets applied.
 * The plane reference turns results into deviations from the fitted plane, checked against an
 * independent Cramer's-rule solution. Tolerance tests cover which axis each grid kind evaluates,
 * the automatic tolerance and the range code each point gets.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

using leveltest::AddManualReading;
using leveltest::ModifiedCount;
using leveltest::TestGrid;
using leveltest::TestPoint;
using leveltest::U;

class ResultsCalculatorTest : public leveltest::GridTest {
protected:
    // A bound grid with points whose y readings are the values, at lengths
    // 0, 100, 200, ...
    std::vector<TestPoint*> PointsWithY(TestGrid& grid, const std::vector<double>& values)
    {
        // Bind comes first, because without it the calculator has no results parameters.
        Bind(grid);
        std::vector<TestPoint*> points;
        for (double value : values) {
            // The position is taken from points.size() before the push, so the points land at 0,
            // 100, 200 and so on.
            points.push_back(grid.AddPoint(100.0 * points.size()));
            AddManualReading(*points.back(), 0.0, value);
        }
        return points;
    }

    static double PointResult(CBWResultsCalculator& calculator, const CBWPoint& point,
        bool withOffset = false, EDirection direction = DIRECTION_Y)
    {
        // The −1.0 start value is overwritten on success.
        double result = -1.0;
        // 12345.0 lies outside every expected result, so a failed call shows up as that number in
        // the checks.
        return calculator.GetPointResult(point, result, direction, withOffset) ? result : 12345.0;
    }
};

namespace {

using Mode = CBWResultsParameters::EResultValueMode;

// The statistics of one direction and offset flag.
struct SCalculatorExpected {
    double minimum;
    double maximum;
    double mean;
};

void CalculatorExpect(CBWResultsCalculator& calculator, bool withOffset, const SCalculatorExpected& expected)
{
    // Only the y direction is checked, all to 1e-12.
    EXPECT_NEAR(calculator.GetMinumumValue(DIRECTION_Y, withOffset), expected.minimum, 1e-12);
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, withOffset), expected.maximum, 1e-12);
    EXPECT_NEAR(calculator.GetAverageValue(DIRECTION_Y, withOffset), expected.mean, 1e-12);
}

// m·x = r by Cramer's rule.
double CalculatorDet(const double m[3][3])
{
    // The determinant is expanded by cofactors along the first row.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves m·x = r by Cramer's rule: each unknown is the determinant with that column replaced by r,
// divided by det m. m must be non-singular, or the division gives infinities or NaN.
std::vector<double> CalculatorCramer(const double m[3][3], const double r[3])
{
    std::vector<double> x;
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 3; ++k)
                replaced[row][k] = k == column ? r[row] : m[row][k];
        x.push_back(CalculatorDet(replaced) / CalculatorDet(m));
    }
    return x;
}

} // namespace

TEST_F(ResultsCalculatorTest, StatisticsInEveryValueMode)
{
    TestGrid grid;
    // The series is 0.010, −0.030 and 0.020: its mean is 0, its minimum −0.030 and its maximum
    // 0.020.
    std::vector<TestPoint*> points = PointsWithY(grid, { 0.010, -0.030, 0.020 });
    // Neither a hidden point nor an undefined reading takes part.
    TestPoint* hidden = grid.AddPoint(300.0);
    AddManualReading(*hidden, 0.0, 5.0);
    // The hidden point's 5.0 would dominate every statistic if it were counted.
    hidden->SetVisible(false);
    TestPoint* blind = grid.AddPoint(400.0);
    AddManualReading(*blind, 0.0, U);

    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    CalculatorExpect(calculator, false, { -0.030, 0.020, 0.0 });
    EXPECT_NEAR(calculator.GetExtremeResultValue(DIRECTION_Y, false), 0.030, 1e-12);
    EXPECT_NEAR(calculator.GetPeakToPeakValue(DIRECTION_Y, false), 0.050, 1e-12);
    // The deviation divides by n, not n − 1: the squares sum to 0.0001 + 0.0009 + 0.0004 = 0.0014,
    // and √(0.0014 / 3) ≈ 0.0216025.
    EXPECT_NEAR(calculator.GetStandardDeviation(DIRECTION_Y, false), std::sqrt(0.0014 / 3.0), 1e-12);
    EXPECT_NEAR(calculator.GetStandardDeviation(DIRECTION_Y, false), 0.0216025, 1e-7);
    const double modeOne[] = { 0.010, -0.030, 0.020 };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(PointResult(calculator, *points[i]), modeOne[i], 1e-12);
    // Neither the hidden point nor the undefined reading yields a result.
    EXPECT_EQ(PointResult(calculator, *hidden), 12345.0);
    EXPECT_EQ(PointResult(calculator, *blind), 12345.0);

    Results().SetValueMode(CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO);
    // Minimum zero adds 0.030 to every value, giving 0.040, 0 and 0.050, with mean 0.030.
    CalculatorExpect(calculator, false, { 0.0, 0.050, 0.030 });
    const double modeTwo[] = { 0.040, 0.0, 0.050 };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(PointResult(calculator, *points[i]), modeTwo[i], 1e-12);
    // Peak-to-peak and deviation do not shift.
    EXPECT_NEAR(calculator.GetPeakToPeakValue(DIRECTION_Y, false), 0.050, 1e-12);
    // The extreme value is the largest magnitude of the shifted series, now 0.050.
    EXPECT_NEAR(calculator.GetExtremeResultValue(DIRECTION_Y, false), 0.050, 1e-12);

    Results().SetValueMode(CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO);
    // Maximum zero subtracts 0.020, giving −0.010, −0.050 and 0, with mean −0.020.
    CalculatorExpect(calculator, false, { -0.050, 0.0, -0.020 });
    const double modeThree[] = { -0.010, -0.050, 0.0 };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(PointResult(calculator, *points[i]), modeThree[i], 1e-12);

    // A mode out of range has no statistics; point results stay unshifted.
    Results().SetValueMode(Mode(9));
    EXPECT_EQ(calculator.GetMinumumValue(DIRECTION_Y, false), U);
    EXPECT_EQ(calculator.GetMaximumValue(DIRECTION_Y, false), U);
    EXPECT_EQ(calculator.GetAverageValue(DIRECTION_Y, false), U);
    EXPECT_EQ(calculator.GetExtremeResultValue(DIRECTION_Y, false), U);
    EXPECT_NEAR(PointResult(calculator, *points[1]), -0.030, 1e-12);
}

TEST_F(ResultsCalculatorTest, OffsetsShiftByTheSeriesWithoutThem)
{
    TestGrid grid;
    std::vector<TestPoint*> points = PointsWithY(grid, { 0.010, -0.030, 0.020 });
    const double offsets[] = { 0.0, 0.010, -0.020 };
    for (int i = 0; i < 3; ++i) {
        CBValue offset;
        offset = offsets[i];
        points[i]->SetOffset(offset);
    }
    // The corrected type subtracts each offset from its reading.
    Results().SetResultType(CBWResultsParameters::RESULT_TYPE_CORRECTED);
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    // With offsets: 0.010, -0.040, 0.040.
    CalculatorExpect(calculator, true, { -0.040, 0.040, 0.010 / 3.0 });
    CalculatorExpect(calculator, false, { -0.030, 0.020, 0.0 });

    Results().SetValueMode(CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO);
    // Minimum and maximum shift by the minimum without offsets, the mean by
    // the minimum of its own series.
    CalculatorExpect(calculator, true, { -0.010, 0.070, 0.010 / 3.0 + 0.040 });
    // With offsets the series is 0.010, −0.040 and 0.040. Minimum zero shifts it by 0.030, the
    // minimum of the series without offsets, so point 1 gives −0.040 + 0.030 = −0.010. Without
    // offsets it gives −0.030 + 0.030 = 0.
    EXPECT_NEAR(PointResult(calculator, *points[1], true), -0.010, 1e-12);
    EXPECT_NEAR(PointResult(calculator, *points[1], false), 0.0, 1e-12);
    // The offset never acts on x.
    EXPECT_NEAR(PointResult(calculator, *points[1], true, DIRECTION_X),
        PointResult(calculator, *points[1], false, DIRECTION_X), 1e-15);
}

TEST_F(ResultsCalculatorTest, ResultTexts)
{
    // A plain double and a CBValue holding the same number format alike, and an undefined input
    // gives "---".
    EXPECT_EQ(CBWResultsCalculator::GetResultString(U), QString("---"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(0.0123), QString("0.01"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(-0.0123), QString("-0.01"));
    CBValue value;
    value = 0.0123;
    EXPECT_EQ(CBWResultsCalculator::GetResultString(value), QString("0.01"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(CBValue()), QString("---"));
    // A fixed point's result is zero but for the plane's rounding: no sign,
    // in both forms, as the value's own text has none.
    EXPECT_EQ(CBWResultsCalculator::GetResultString(-2e-15), QString("0.00"));
    CBValue rounding;
    rounding = -2e-15;
    EXPECT_EQ(CBWResultsCalculator::GetResultString(rounding), QString("0.00"));

    settings->answersOneMoreDecimal = true;
    settings->oneMoreDecimal = true;
    // Both settings must be true to get the extra decimal.
    EXPECT_EQ(CBWResultsCalculator::GetResultString(0.0123), QString("0.012"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(value), QString("0.012"));

    // Inch: mils with one decimal (0.0123 mm = 0.484 mils); the further
    // decimal of setting 12 only for a millimetre value.
    settings->oneMoreDecimal = false;
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    // 0.0123 mm is about 0.484 mils, shown to one decimal as 0.5.
    EXPECT_EQ(CBWResultsCalculator::GetResultString(0.0123), QString("0.5"));
    CBValue small;
    small.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    small = 0.0123;
    EXPECT_EQ(CBWResultsCalculator::GetResultString(small), QString("0.5"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(-2e-15), QString("0.0"));
    rounding.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    rounding = -2e-15;
    EXPECT_EQ(CBWResultsCalculator::GetResultString(rounding), QString("0.0"));
    settings->oneMoreDecimal = true;
    // With one more decimal the plain double shows 0.48, while the CBValue representing a small
    // distance stays at one decimal.
    EXPECT_EQ(CBWResultsCalculator::GetResultString(0.0123), QString("0.48"));
    EXPECT_EQ(CBWResultsCalculator::GetResultString(small), QString("0.5"));
}

TEST_F(ResultsCalculatorTest, PointTextsAndMissingPoints)
{
    TestGrid grid;
    std::vector<TestPoint*> points = PointsWithY(grid, { 0.0123 });
    // A second point with no reading, used as the missing case below.
    grid.AddPoint(100.0);
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    QString text;
    EXPECT_TRUE(calculator.GetPointResultString(*points[0], text, DIRECTION_Y));
    EXPECT_EQ(text, QString("0.01"));
    EXPECT_TRUE(calculator.GetPointResultStringAt(0, 0, text, DIRECTION_Y));
    EXPECT_EQ(text, QString("0.01"));
    // Asking for an unmeasured point fails and leaves "---" in the text.
    EXPECT_FALSE(calculator.GetPointResultStringAt(1, 0, text, DIRECTION_Y));
    EXPECT_EQ(text, QString("---"));
    // Indexes past the end and below zero both fail.
    EXPECT_FALSE(calculator.GetPointResultStringAt(5, 0, text, DIRECTION_Y));
    EXPECT_FALSE(calculator.GetPointResultStringAt(-1, 0, text, DIRECTION_Y));

    CBValue value;
    EXPECT_TRUE(calculator.GetPointResultAt(0, 0, value, DIRECTION_Y, false));
    EXPECT_EQ(value.GetValue(), 0.0123);
    // The filled CBValue is marked as a small distance, not as a bare number.
    EXPECT_EQ(value.GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_FALSE(calculator.GetPointResultAt(1, 0, value, DIRECTION_Y, false));
    // A failed lookup leaves the value undefined.
    EXPECT_FALSE(value.IsDefined());
    EXPECT_EQ(calculator.GetPointToleranceRangeAt(0, 3, CBWTolerance::AXIS_SECOND), -1);
}

TEST_F(ResultsCalculatorTest, NoVisibleMeasuredPoint)
{
    TestGrid grid;
    Bind(grid);
    TestPoint& open = *grid.AddPoint(0.0);
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    // With nothing measured, every statistic is undefined in both directions, with and without
    // offsets.
    for (bool withOffset : { false, true }) {
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            EXPECT_EQ(calculator.GetMinumumValue(direction, withOffset), U);
            EXPECT_EQ(calculator.GetMaximumValue(direction, withOffset), U);
            EXPECT_EQ(calculator.GetAverageValue(direction, withOffset), U);
            EXPECT_EQ(calculator.GetPeakToPeakValue(direction, withOffset), U);
            EXPECT_EQ(calculator.GetStandardDeviation(direction, withOffset), U);
            EXPECT_EQ(calculator.GetExtremeResultValue(direction, withOffset), U);
        }
    }
    EXPECT_EQ(PointResult(calculator, open), 12345.0);
    // A point with no result gets no tolerance range: −1.
    EXPECT_EQ(calculator.GetPointToleranceRange(open, CBWTolerance::AXIS_SECOND), -1);
}

TEST_F(ResultsCalculatorTest, ToleranceAxisOfTheGridKind)
{
    TestGrid surface;
    std::vector<TestPoint*> points = PointsWithY(surface, { 0.01 });
    ASSERT_EQ(Results().GetToleranceAxis(), CBWTolerance::AXIS_BOTH);
    CBWResultsCalculator& calculator = *surface.GetResultsCalculator();
    // The parameters say both axes, but a surface grid evaluates only the second axis.
    EXPECT_EQ(calculator.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
    CBWTolerance& tolerance = *surface.GetCurrentTolerance();
    tolerance.SetAuto(false);
    tolerance.SetToleranceManualValue(0.02, CBWTolerance::STORED_FIRST);
    tolerance.SetToleranceManualValue(0.02, CBWTolerance::STORED_SECOND);
    // For axes this grid does not evaluate, the range query answers −1. The evaluated axis gives
    // code 2 for a result of 0.01 against a tolerance of 0.02.
    EXPECT_EQ(calculator.GetPointToleranceRange(*points[0], CBWTolerance::AXIS_FIRST), -1);
    EXPECT_EQ(calculator.GetPointToleranceRange(*points[0], CBWTolerance::AXIS_BOTH), -1);
    EXPECT_EQ(calculator.GetPointToleranceRange(*points[0], CBWTolerance::AXIS_SECOND), 2);
    EXPECT_EQ(calculator.CheckToleranceRange(-0.01, 0.5), 0x102);
    EXPECT_EQ(calculator.CheckToleranceRange(0.5, DIRECTION_X), 0);

    TestGrid line(CBWGrid::GRID_TYPE_SINGLE_LINE);
    // The line grid gets the fixture's work directly, and the later axis change shows its
    // calculator still follows the fixture's parameters.
    line.SetWork(&work);
    TestPoint& point = *line.AddPoint(0.0);
    AddManualReading(point, 0.015, -0.004);
    CBWResultsCalculator& lineCalculator = *line.GetResultsCalculator();
    EXPECT_EQ(lineCalculator.GetToleranceAxis(), CBWTolerance::AXIS_BOTH);
    CBWTolerance& lineTolerance = *line.GetCurrentTolerance();
    lineTolerance.SetAuto(false);
    lineTolerance.SetToleranceManualValue(0.02, CBWTolerance::STORED_FIRST);
    lineTolerance.SetToleranceManualValue(0.02, CBWTolerance::STORED_SECOND);
    EXPECT_EQ(lineCalculator.GetPointToleranceRange(point, CBWTolerance::AXIS_FIRST), 1);
    EXPECT_EQ(lineCalculator.GetPointToleranceRange(point, CBWTolerance::AXIS_SECOND), 0x103);
    // A single line evaluates both axes, and the test expects the BOTH query to give the same code
    // as the first axis here.
    EXPECT_EQ(lineCalculator.GetPointToleranceRange(point, CBWTolerance::AXIS_BOTH), 1);

    // The axis follows the parameters.
    Results().SetToleranceAxis(CBWTolerance::AXIS_FIRST);
    EXPECT_EQ(lineCalculator.GetToleranceAxis(), CBWTolerance::AXIS_FIRST);
    // The surface calculator keeps the second axis whatever the parameters say.
    EXPECT_EQ(calculator.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
    // Once the line evaluates the first axis only, a query for the second axis answers −1.
    EXPECT_EQ(lineCalculator.GetPointToleranceRange(point, CBWTolerance::AXIS_SECOND), -1);
}

TEST_F(ResultsCalculatorTest, NewReadingsChangeTheNextAnswer)
{
    TestGrid grid;
    std::vector<TestPoint*> points = PointsWithY(grid, { 0.01, 0.02 });
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, false), 0.02, 1e-12);
    // A new reading must show in the next statistic, without any explicit refresh.
    AddManualReading(*points[0], 0.0, 0.05);
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, false), 0.05, 1e-12);
    Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    // With the plane reference, two points define their own line, so both results are 0.
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, false), 0.0, 1e-12); // two points: on their line
    points[1]->SetVisible(false);
    // With one visible point left, its result is exactly 0.
    EXPECT_EQ(calculator.GetMaximumValue(DIRECTION_Y, false), 0.0);
}

TEST_F(ResultsCalculatorTest, IndependentLeastSquaresCheck)
{
    TestGrid grid;
    Bind(grid);
    Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    const double corners[4][3]
        = { { 0.0, 0.0, 0.0 }, { 100.0, 0.0, 0.0 }, { 0.0, 100.0, 0.0 }, { 100.0, 100.0, 0.04 } };
    std::vector<TestPoint*> points;
    for (const auto& corner : corners) {
        points.push_back(grid.AddPoint(corner[0], corner[1]));
        AddManualReading(*points.back(), 0.0, corner[2]);
    }

    // The normal equations of z = a·L + b·W + c over the four points.
    double sums[3][3] = {};
    double right[3] = {};
    for (const auto& corner : corners) {
        const double row[3] = { corner[0], corner[1], 1.0 };
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k)
                sums[i][k] += row[i] * row[k];
            right[i] += row[i] * corner[2];
        }
    }
    // The solution is a = b = 0.0002 and c = −0.01, so the corner residuals are +0.01, −0.01,
    // −0.01, +0.01.
    const std::vector<double> plane = CalculatorCramer(sums, right);
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    const double expected[] = { 0.01, -0.01, -0.01, 0.01 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const double own = corners[i][2] - (plane[0] * corners[i][0] + plane[1] * corners[i][1] + plane[2]);
        EXPECT_NEAR(own, expected[i], 1e-12);
        EXPECT_NEAR(PointResult(calculator, *points[i]), own, 1e-12);
    }
    EXPECT_NEAR(calculator.GetMinumumValue(DIRECTION_Y, false), -0.01, 1e-12);
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, false), 0.01, 1e-12);
    EXPECT_NEAR(calculator.GetPeakToPeakValue(DIRECTION_Y, false), 0.02, 1e-12);
    EXPECT_NEAR(calculator.GetAverageValue(DIRECTION_Y, false), 0.0, 1e-12);
    // The residuals are all ±0.01 with mean 0, so the population deviation is exactly 0.01.
    EXPECT_NEAR(calculator.GetStandardDeviation(DIRECTION_Y, false), 0.01, 1e-12);

    // The automatic tolerance is the largest result: every point on its edge.
    CBWTolerance& tolerance = *grid.GetCurrentTolerance();
    ASSERT_TRUE(tolerance.IsAuto());
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND).GetValue(), 0.01, 1e-12);
    // A surface evaluates no first axis, so that tolerance stays undefined.
    EXPECT_EQ(tolerance.GetToleranceValue(CBWTolerance::AXIS_FIRST).GetValue(), U);
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH).GetValue(), 0.01, 1e-12);
    // Points with result +0.01 expect code 1, and those with −0.01 expect 0x101.
    const int ranges[] = { 1, 0x101, 0x101, 1 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calculator.GetPointToleranceRange(*points[i], CBWTolerance::AXIS_SECOND), ranges[i]) << i;

    // A refresh is no change of the document.
    grid.ClearState(true);
    // With 0.08 in the last corner every residual doubles to ±0.02, and the automatic tolerance
    // follows.
    AddManualReading(*points[3], 0.0, 0.08);
    grid.ClearState(true);
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND).GetValue(), 0.02, 1e-12);
    EXPECT_FALSE(grid.IsModified());
}

TEST_F(ResultsCalculatorTest, AutomaticTolerancesOfASingleLine)
{
    TestGrid line(CBWGrid::GRID_TYPE_SINGLE_LINE);
    Bind(line);
    const double readings[][2] = { { 0.03, -0.01 }, { -0.05, 0.02 }, { 0.01, 0.0 } };
    for (const auto& reading : readings)
        AddManualReading(*line.AddPoint(100.0 * line.GetPoints().count()), reading[0], reading[1]);
    CBWTolerance& tolerance = *line.GetCurrentTolerance();
    // The automatic tolerance per axis is the largest magnitude on that axis: |−0.05| for x and
    // 0.02 for y.
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_FIRST).GetValue(), 0.05, 1e-12);
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND).GetValue(), 0.02, 1e-12);
    // The calculator evaluates both axes: the larger value.
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH).GetValue(), 0.05, 1e-12);
    // One axis evaluated: that axis's value.
    Results().SetToleranceAxis(CBWTolerance::AXIS_SECOND);
    EXPECT_NEAR(tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH).GetValue(), 0.02, 1e-12);
}

TEST_F(ResultsCalculatorTest, CalculatorWithoutGridOrParameters)
{
    TestGrid grid;
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    // The grid is unbound, so there are no parameters and the surface axis applies.
    EXPECT_EQ(calculator.GetResultsParameters(), nullptr);
    EXPECT_EQ(calculator.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);

    // Parameters given by hand are copied with the grid kind's axis.
    CBWResultsParameters parameters;
    parameters.SetValueMode(CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO);
    calculator.SetResultsParameters(&parameters);
    EXPECT_EQ(calculator.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
    AddManualReading(*grid.AddPoint(0.0), 0.0, 0.5);
    AddManualReading(*grid.AddPoint(100.0), 0.0, 1.0);
    // Maximum zero shifts 0.5 and 1.0 down by 1.0, so the minimum is −0.5.
    EXPECT_NEAR(calculator.GetMinumumValue(DIRECTION_Y, false), -0.5, 1e-12);
    // Not listened to: a later change is taken only when asked for.
    parameters.SetValueMode(CBWResultsParameters::VALUE_MODE_AS_IS);
    EXPECT_NEAR(calculator.GetMinumumValue(DIRECTION_Y, false), -0.5, 1e-12);
    // After RetrieveResultParameters the changed mode is used, and the as-is minimum is 0.5.
    calculator.RetrieveResultParameters();
    EXPECT_NEAR(calculator.GetMinumumValue(DIRECTION_Y, false), 0.5, 1e-12);
}

TEST_F(ResultsCalculatorTest, ResultsParametersRecord)
{
    CBWResultsParameters defaults;
    EXPECT_EQ(defaults.GetClassID(), 900000);
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(defaults.Serialize(archive)); }), 0);
    // The defaults record is compared as a whole, so any change to its layout fails here.
    EXPECT_EQ(file.Bytes().toHex(),
        QByteArray("0000002800 0dbba0000001dc 00000001 00000001 00000001 00000002 00000001 00000002 00000002")
            .replace(" ", ""));

    CBWResultsParameters out;
    out.SetResultPrecision(CBWResultsParameters::PRECISION_4);
    out.SetValueMode(CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO);
    out.SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    out.SetPointsConnectingLine(CBWResultsParameters::POINTS_NOT_CONNECTED);
    out.SetResultMapMode(CBWResultsParameters::RESULT_MAP_3);
    out.SetResultType(CBWResultsParameters::RESULT_TYPE_OFFSET);
    out.SetToleranceAxis(CBWTolerance::AXIS_FIRST);
    CBWResultsParameters in;
    ModifiedCount loaded(in);
    ExpectSameRecord(out, in);
    // Loading sets all seven fields without announcing a change.
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(in.GetResultPrecision(), 4);
    EXPECT_EQ(in.GetValueMode(), 3);
    EXPECT_EQ(in.GetReferenceType(), 2);
    EXPECT_EQ(in.GetPointsConnectingLine(), 1);
    EXPECT_EQ(in.GetResultMapMode(), 3);
    EXPECT_EQ(in.GetResultType(), 3);
    EXPECT_EQ(in.GetToleranceAxis(), 0);

    // Stored values out of range load as the defaults of their kind.
    struct Case {
        std::vector<int> stored; // precision, mode, reference, connected, map, type, axis
        std::vector<int> loaded;
    };
    for (const Case& c : {
             // Each value out of range loads as its default. A record that holds only the
             // precision loads that value, and the test expects the listed values for the rest.
             Case { { 5, 9, 0, 3, 4, -1, 5 }, { 1, 1, 1, 2, 1, 1, 2 } },
             Case { { 0, 4, -3, 0, 0, 4, -1 }, { 1, 1, 1, 2, 1, 1, 2 } },
             Case { { 2, 2, 3, 1, 2, 3, 1 }, { 2, 2, 3, 1, 2, 3, 1 } },
             Case { { 3 }, { 3, 1, 1, 2, 1, 1, 0 } }, // the rest of the record ended
         }) {
        ASSERT_EQ(StoreRecord(900000,
                      [&](CBArchive& archive) {
                          for (int value : c.stored)
                              archive << value;
                      }),
            0);
        CBWResultsParameters read;
        ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
        const std::vector<int> values = { read.GetResultPrecision(), read.GetValueMode(),
            read.GetReferenceType(), read.GetPointsConnectingLine(), read.GetResultMapMode(),
            read.GetResultType(), read.GetToleranceAxis() };
        EXPECT_EQ(values, c.loaded);
    }
}

TEST_F(ResultsCalculatorTest, ResultsParametersAnnounceChanges)
{
    CBWResultsParameters parameters;
    ModifiedCount changes(parameters);
    parameters.SetValueMode(CBWResultsParameters::VALUE_MODE_AS_IS);
    parameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
    // Both setters pass the values already held, so neither announces.
    EXPECT_EQ(changes(), 0);
    parameters.SetToleranceAxis(CBWTolerance::AXIS_FIRST);
    parameters.SetResultType(CBWResultsParameters::RESULT_TYPE_CORRECTED);
    EXPECT_EQ(changes(), 2);
    parameters.RestoreDefaults();
    // RestoreDefaults resets both fields but adds no announcement.
    EXPECT_EQ(changes(), 2);
    EXPECT_EQ(parameters.GetToleranceAxis(), CBWTolerance::AXIS_BOTH);
    EXPECT_EQ(parameters.GetResultType(), CBWResultsParameters::RESULT_TYPE_MEASURED);

    CBWResultsParameters other;
    other.SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    parameters = other;
    parameters = other;
    // Each assignment announces, even when it repeats the same values.
    EXPECT_EQ(changes(), 4);
    EXPECT_EQ(parameters.GetReferenceType(), CBWResultsParameters::REFERENCE_PLANE);
    // Construction from a pointer copies the source's settings.
    CBWResultsParameters copy(&other);
    EXPECT_EQ(copy.GetReferenceType(), CBWResultsParameters::REFERENCE_PLANE);
}

TEST_F(ResultsCalculatorTest, PointsWithoutAPlaneValue)
{
    // Four fixed corners carry the plane; a point whose length is not a
    // number has no plane value there, though it is counted.
    TestGrid grid;
    // The limit is raised before four points are fixed, and each SetFixed is asserted.
    grid.fixedLimit = 5;
    Bind(grid);
    Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    const double corners[4][3]
        = { { 0.0, 0.0, 0.0 }, { 100.0, 0.0, 0.0 }, { 0.0, 100.0, 0.0 }, { 100.0, 100.0, 0.04 } };
    for (const auto& corner : corners) {
        TestPoint* point = grid.AddPoint(corner[0], corner[1]);
        AddManualReading(*point, 0.0, corner[2]);
        ASSERT_TRUE(point->SetFixed(true));
    }
    // A NaN length leaves the point measured but with no position on the plane.
    TestPoint* nowhere = grid.AddPoint(std::numeric_limits<double>::quiet_NaN(), 0.0);
    AddManualReading(*nowhere, 0.0, 1.0);

    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    for (Mode mode : { CBWResultsParameters::VALUE_MODE_AS_IS, CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO,
             CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO }) {
        Results().SetValueMode(mode);
        double result = 0.0;
        EXPECT_TRUE(calculator.GetPointResult(*nowhere, result, DIRECTION_Y, false)) << mode;
        // The call succeeds, yet the result is U in every value mode, so no mode shift turns it
        // into a number.
        EXPECT_EQ(result, U) << mode;
    }
    Results().SetValueMode(CBWResultsParameters::VALUE_MODE_AS_IS);
    // The plane-relative series hold the four corners only.
    EXPECT_NEAR(calculator.GetMaximumValue(DIRECTION_Y, false), 0.01, 1e-12);
    EXPECT_NEAR(calculator.GetAverageValue(DIRECTION_Y, false), 0.0, 1e-12);
    EXPECT_NEAR(calculator.GetStandardDeviation(DIRECTION_Y, false), 0.01, 1e-12);
    // With and without offsets alike, the statistics cover the four corners only: residuals ±0.01,
    // so the deviation is 0.01.
    EXPECT_NEAR(calculator.GetStandardDeviation(DIRECTION_Y, true), 0.01, 1e-12);
    // A point without a result gets no tolerance range.
    EXPECT_EQ(calculator.GetPointToleranceRange(*nowhere, CBWTolerance::AXIS_SECOND), -1);
}

TEST_F(ResultsCalculatorTest, EqualResultsDeviateByZero)
{
    // Rounding leaves the mean of the squares a hair below the square of
    // the mean here.
    TestGrid grid;
    PointsWithY(grid, { 0.1, 0.1, 0.1 });
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    // An exact 0.0 is required, which rules out the NaN a square root of the small negative
    // difference would give.
    EXPECT_EQ(calculator.GetStandardDeviation(DIRECTION_Y, false), 0.0);
    EXPECT_EQ(calculator.GetPeakToPeakValue(DIRECTION_Y, false), 0.0);
}
