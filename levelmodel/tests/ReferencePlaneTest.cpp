/*
 * Tests the reference plane fitted over a grid's measured readings. They check which points enter
 * the fit, the coefficients the fit yields, and how point results become deviations from the
 * plane. Each test builds a TestGrid, adds points through PlanePoint, which gives each point a y
 * reading and may fix it, and then reads the plane's value at a point through PlaneReference.
 * Tests that go through the results calculator first Bind the grid and then switch the fixture's
 * parameters to the plane reference. Other cases check the error recorded for degenerate input,
 * and that a new reading, hidden point or lost grid changes the next answer.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWReferencePlane.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

using leveltest::AddManualReading;
using leveltest::TestGrid;
using leveltest::TestPoint;
using leveltest::U;

// The GridTest fixture supplies Bind, Results and NewestError, which the tests below use.
class ReferencePlaneTest : public leveltest::GridTest { };

namespace {

// Every plane query made through PlaneReference asks for the measured result type, so an offset
// set on a point does not enter these values.
const CBWResultsParameters::EResultType kPlaneMeasured = CBWResultsParameters::RESULT_TYPE_MEASURED;

// A point of the grid at (length, width) whose y reading is the value.
TestPoint* PlanePoint(TestGrid& grid, double length, double width, double value, bool fixed = false)
{
    TestPoint* point = grid.AddPoint(length, width);
    // The first reading argument is x and the second is y, so these points vary in y only and keep
    // x at zero.
    AddManualReading(*point, 0.0, value);
    if (fixed) {
        // EXPECT rather than ASSERT: a refused fix is reported, but the helper still returns the
        // point so the test can go on.
        EXPECT_TRUE(point->SetFixed(true));
    }
    return point;
}

double PlaneReference(TestGrid& grid, const CBWPoint& point, EDirection direction = DIRECTION_Y)
{
    // The plane belongs to the grid, so each call sees the grid's current points and readings. The
    // direction defaults to y.
    return grid.GetReferencePlane().GetResultAt(point, kPlaneMeasured, direction);
}

} // namespace

TEST_F(ReferencePlaneTest, MeasuredPointsOnATiltedPlaneLieOnTheReference)
{
    TestGrid grid;
    Bind(grid);
    // The reference type is set after Bind, because the calculator reads the parameters of the
    // bound grid.
    Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    std::vector<TestPoint*> points;
    for (double width : { 0.0, 50.0, 100.0 }) {
        for (double length : { 0.0, 100.0, 200.0 })
            points.push_back(PlanePoint(grid, length, width, 0.5 + 0.001 * length - 0.002 * width));
    }
    CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
    for (TestPoint* point : points) {
        EXPECT_NEAR(PlaneReference(grid, *point), point->GetMeasuredResult().GetY(), 1e-9);
        double result = U;
        // The last argument asks for the result without the offset.
        ASSERT_TRUE(calculator.GetPointResult(*point, result, DIRECTION_Y, false));
        EXPECT_NEAR(result, 0.0, 1e-9);
    }
    EXPECT_NEAR(grid.GetReferencePlane().GetPlaneCoefficient(DIRECTION_Y, 0), 0.001, 1e-12);
    EXPECT_NEAR(grid.GetReferencePlane().GetPlaneCoefficient(DIRECTION_Y, 1), -0.002, 1e-12);
    // No point is fixed, so all nine measured points enter the fit list.
    EXPECT_EQ(grid.GetReferencePlane().GetFitList().count(), 9u);
}

TEST_F(ReferencePlaneTest, TwoFixedPointsAlone)
{
    CBWReferencePlane plane;
    // The fixed points are (0, 0, 1) and (10, 5, 2). With no free points the plane rises along the
    // length only: 1 over 10 gives slope 0.1, the width slope is 0 and the constant is 1.
    plane.SolveForTwoFixed(0.0, 0.0, 1.0, 10.0, 5.0, 2.0);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 0), 0.1);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 1), 0.0);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 2), 1.0);
}

// The plane must pass through both fixed points, so 10a + 5b = 1. The free points choose the turn
// about the line joining them. The free residuals are 0.5 − 10a and 10a − 1, and their squares are
// smallest at 10a = 0.75. That gives a = 0.075 and b = 0.05, so the references are 1.75 and 1.25,
// and both results are −0.25.
TEST_F(ReferencePlaneTest, TwoFixedPointsTurnedByTheOthers)
{
    TestGrid grid;
    Bind(grid);
    Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    TestPoint* fixed1 = PlanePoint(grid, 0.0, 0.0, 1.0, true);
    TestPoint* fixed2 = PlanePoint(grid, 10.0, 5.0, 2.0, true);
    TestPoint* free1 = PlanePoint(grid, 10.0, 0.0, 1.5);
    TestPoint* free2 = PlanePoint(grid, 0.0, 5.0, 1.0);
    const struct {
        TestPoint* point;
        double reference;
        double result;
    } cases[]
        = { { fixed1, 1.0, 0.0 }, { fixed2, 2.0, 0.0 }, { free1, 1.75, -0.25 }, { free2, 1.25, -0.25 } };
    for (const auto& c : cases) {
        EXPECT_NEAR(PlaneReference(grid, *c.point), c.reference, 1e-12);
        double result = U;
        ASSERT_TRUE(grid.GetResultsCalculator()->GetPointResult(*c.point, result, DIRECTION_Y, false));
        EXPECT_NEAR(result, c.result, 1e-12);
    }
}

TEST_F(ReferencePlaneTest, FitListsOfOneAndOfNone)
{
    TestGrid grid;
    // This grid is never bound: the plane is queried directly, without the calculator.
    TestPoint* measured = PlanePoint(grid, 0.0, 0.0, 2.5);
    TestPoint* open1 = grid.AddPoint(100.0, 0.0);
    TestPoint* open2 = grid.AddPoint(0.0, 100.0);
    // Only one point has a reading, so the plane is level at 2.5 everywhere, including at the two
    // points that have no reading.
    for (TestPoint* point : { measured, open1, open2 })
        EXPECT_EQ(PlaneReference(grid, *point), 2.5);
    // The case is recorded as an error, and the test expects this info text and method name.
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10012"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("ZeroFixedPoints()"));
    EXPECT_EQ(grid.GetReferencePlane().GetPlaneCoefficient(DIRECTION_Y, 2), 0.0);

    // With no reading left there is nothing to fit, and the plane answers 0.0 at every point.
    measured->RemoveAllMeasurements();
    for (TestPoint* point : { measured, open1, open2 })
        EXPECT_EQ(PlaneReference(grid, *point), 0.0);
}

// The three fixed points sit on one line in both position and value (1, 2, 3 along W = 0). They
// cannot fix a tilt across that line, so the case is expected to match a grid where only the first
// two are fixed.
TEST_F(ReferencePlaneTest, ThreeFixedPointsOnOneLineActAsTheFirstTwo)
{
    TestGrid three;
    TestGrid two;
    std::vector<TestPoint*> threePoints;
    std::vector<TestPoint*> twoPoints;
    // Fixed points on one line in position and value, and two free ones.
    const double values[][3] = { { 0.0, 0.0, 1.0 }, { 50.0, 0.0, 2.0 }, { 100.0, 0.0, 3.0 },
        { 50.0, 50.0, 5.0 }, { 0.0, 80.0, -1.0 } };
    for (int i = 0; i < 5; ++i) {
        threePoints.push_back(PlanePoint(three, values[i][0], values[i][1], values[i][2], i < 3));
        // The same five points go into both grids, fixed only where i < 3 in one grid and where i
        // < 2 in the other.
        twoPoints.push_back(PlanePoint(two, values[i][0], values[i][1], values[i][2], i < 2));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(PlaneReference(three, *threePoints[i]), PlaneReference(two, *twoPoints[i])) << i;
    // Through the fixed points, whatever the free ones say.
    EXPECT_DOUBLE_EQ(PlaneReference(three, *threePoints[0]), 1.0);
    EXPECT_DOUBLE_EQ(PlaneReference(three, *threePoints[2]), 3.0);
}

TEST_F(ReferencePlaneTest, FixedPointsCarryTheReference)
{
    // One fixed point among scattered ones: the reference passes through it.
    TestGrid one;
    // With one fixed point the scattered free points set the slopes, but the plane is held through
    // (50, 50, 0.3).
    TestPoint* fixed = PlanePoint(one, 50.0, 50.0, 0.3, true);
    for (const auto& p : { std::vector<double> { 0.0, 0.0, 0.1 }, { 100.0, 0.0, -0.2 }, { 0.0, 100.0, 0.4 },
             { 100.0, 100.0, 0.0 } })
        PlanePoint(one, p[0], p[1], p[2]);
    EXPECT_NEAR(PlaneReference(one, *fixed), 0.3, 1e-12);

    // Three fixed points off one line: a plane through all three.
    TestGrid three;
    // The three fixed points give z = 1 + 0.01·L + 0.03·W. At (100, 100) that is 1 + 1 + 3 = 5,
    // whatever the free reading of 9 says.
    TestPoint* a = PlanePoint(three, 0.0, 0.0, 1.0, true);
    TestPoint* b = PlanePoint(three, 100.0, 0.0, 2.0, true);
    TestPoint* c = PlanePoint(three, 0.0, 100.0, 4.0, true);
    TestPoint* other = PlanePoint(three, 100.0, 100.0, 9.0);
    EXPECT_NEAR(PlaneReference(three, *a), 1.0, 1e-12);
    EXPECT_NEAR(PlaneReference(three, *b), 2.0, 1e-12);
    EXPECT_NEAR(PlaneReference(three, *c), 4.0, 1e-12);
    EXPECT_NEAR(PlaneReference(three, *other), 5.0, 1e-12);

    // More than three: least squares over the fixed points only.
    TestGrid four;
    // The limit is raised before four points are fixed. PlanePoint's EXPECT would report any fix
    // the grid refused.
    four.fixedLimit = 5;
    PlanePoint(four, 0.0, 0.0, 0.0, true);
    PlanePoint(four, 100.0, 0.0, 0.0, true);
    PlanePoint(four, 0.0, 100.0, 0.0, true);
    TestPoint* last = PlanePoint(four, 100.0, 100.0, 0.04, true);
    TestPoint* loose = PlanePoint(four, 50.0, 50.0, 7.0);
    // The least-squares plane over the corners (0, 0, 0, 0.04) is z = 0.0002·L + 0.0002·W − 0.01.
    // At (100, 100) it gives 0.03, and at the centre 0.01, the mean of the four readings.
    EXPECT_NEAR(PlaneReference(four, *last), 0.03, 1e-12);
    EXPECT_NEAR(PlaneReference(four, *loose), 0.01, 1e-12);
    // The free point's reading flips from 7 to −7, yet the plane stays at 0.01: free points do not
    // enter a fit over four fixed ones.
    AddManualReading(*loose, 0.0, -7.0);
    EXPECT_NEAR(PlaneReference(four, *loose), 0.01, 1e-12);
}

TEST_F(ReferencePlaneTest, OneRowGivesALineAlongIt)
{
    TestGrid grid;
    std::vector<TestPoint*> row;
    for (double length : { 0.0, 100.0, 200.0, 300.0 })
        row.push_back(PlanePoint(grid, length, 40.0, 1.0 + 0.01 * length));
    for (TestPoint* point : row)
        EXPECT_NEAR(PlaneReference(grid, *point), point->GetMeasuredResult().GetY(), 1e-12);
    const CBWReferencePlane& plane = grid.GetReferencePlane();
    // The width slope must be exactly zero, not merely small.
    EXPECT_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 1), 0.0);
    EXPECT_NEAR(plane.GetPlaneCoefficient(DIRECTION_Y, 0), 0.01, 1e-12);

    // Values off the line: the least-squares line along the row.
    AddManualReading(*row[3], 0.0, 0.0);
    EXPECT_NEAR(PlaneReference(grid, *row[0]), 1.8, 1e-12); // (1, 2, 3, 0) over 0..300
    EXPECT_NEAR(PlaneReference(grid, *row[3]), 1.2, 1e-12);
    EXPECT_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 1), 0.0);
}

TEST_F(ReferencePlaneTest, PointsAtOneLengthDivideByNothing)
{
    // Two points of a row at length 0: the line through them is level at
    // their mean, and a third point turns it into the least-squares line.
    TestGrid grid;
    TestPoint* first = PlanePoint(grid, 0.0, 0.0, 1.0);
    // Two readings of 1 and 3 at the same spot. Alone they give no slope, so the line is level at
    // their mean of 2.
    TestPoint* second = PlanePoint(grid, 0.0, 0.0, 3.0);
    // The third point makes a least-squares line. The residuals at length 0 are ±1 and cancel, so
    // the line passes through (0, 2) and (100, 4).
    TestPoint* third = PlanePoint(grid, 100.0, 0.0, 4.0);
    const struct {
        TestPoint* point;
        double reference;
    } cases[] = { { first, 2.0 }, { second, 2.0 }, { third, 4.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR(PlaneReference(grid, *c.point), c.reference, 1e-12);

    // Two fixed points at one place: the plane passes through their mean.
    TestGrid fixedGrid;
    TestPoint* a = PlanePoint(fixedGrid, 0.0, 0.0, 1.0, true);
    PlanePoint(fixedGrid, 0.0, 0.0, 3.0, true);
    // Once the fixed pair collapses to its mean (0, 0, 2), the single free point sets the slope,
    // so the plane meets it exactly at 5.
    TestPoint* far = PlanePoint(fixedGrid, 100.0, 50.0, 5.0);
    EXPECT_NEAR(PlaneReference(fixedGrid, *a), 2.0, 1e-12);
    EXPECT_NEAR(PlaneReference(fixedGrid, *far), 5.0, 1e-12);
    // The coincident fixed points give a zero length difference, and the test expects no
    // coefficient to come out NaN.
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(std::isnan(fixedGrid.GetReferencePlane().GetPlaneCoefficient(DIRECTION_Y, k)));

    // Fixed points at one length, different widths: the slope along the
    // width through both, the free ones choose the slope along the length.
    CBWReferencePlane plane;
    // Both points lie at length 10, so the rise is across the width: (3 − 1) / 10 = 0.2. The
    // length slope is 0 and the constant is 1.
    plane.SolveForTwoFixed(10.0, 0.0, 1.0, 10.0, 10.0, 3.0);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 0), 0.0);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 1), 0.2);
    EXPECT_DOUBLE_EQ(plane.GetPlaneCoefficient(DIRECTION_Y, 2), 1.0);
}

TEST_F(ReferencePlaneTest, PointsWithoutAValueStayOutOfTheFit)
{
    TestGrid grid;
    TestPoint* left = PlanePoint(grid, 0.0, 0.0, 1.0);
    TestPoint* right = PlanePoint(grid, 100.0, 0.0, 2.0);
    TestPoint* blind = grid.AddPoint(50.0, 0.0);
    // An undefined y still counts as a reading: the point reports measured, but it must not enter
    // the fit.
    AddManualReading(*blind, 0.0, U);
    ASSERT_TRUE(blind->IsMeasured());
    // The fit holds only left and right, so at length 50 the line gives their midpoint of 1.5.
    EXPECT_NEAR(PlaneReference(grid, *blind), 1.5, 1e-12);
    EXPECT_NEAR(PlaneReference(grid, *left), 1.0, 1e-12);
    EXPECT_EQ(grid.GetReferencePlane().GetFitList().count(), 2u);

    // Hidden points stay out as well.
    right->SetVisible(false);
    EXPECT_EQ(PlaneReference(grid, *blind), 1.0);
}

TEST_F(ReferencePlaneTest, SingleLineFitsEachDirection)
{
    // The single-line grid places points by one coordinate only, and x and y are fitted
    // separately.
    TestGrid line(CBWGrid::GRID_TYPE_SINGLE_LINE);
    TestPoint* first = line.AddPoint(0.0);
    TestPoint* middle = line.AddPoint(50.0);
    TestPoint* last = line.AddPoint(100.0);
    AddManualReading(*first, 0.0, 1.0);
    AddManualReading(*middle, 5.0, U); // an x value only
    AddManualReading(*last, 2.0, U);

    // x: the least-squares line over all three; y: the first point alone.
    const double xAtMiddle = PlaneReference(line, *middle, DIRECTION_X);
    // The x readings 0, 5 and 2 sit at positions 0, 50 and 100. The middle position equals the
    // mean position, so the line there equals the mean reading, 7/3.
    EXPECT_NEAR(xAtMiddle, 7.0 / 3.0, 1e-12);
    // Only the first point has a y reading, so the y line is level at 1.0 and its fit list holds
    // that one point.
    EXPECT_EQ(PlaneReference(line, *last, DIRECTION_Y), 1.0);
    EXPECT_EQ(line.GetReferencePlane().GetFitList().count(), 1u);
    // Fitted anew for x: not the y list's single point.
    EXPECT_NEAR(PlaneReference(line, *middle, DIRECTION_X), xAtMiddle, 1e-12);
    // The fit list reflects the last direction fitted: asking for x again refits over all three x
    // readings.
    EXPECT_EQ(line.GetReferencePlane().GetFitList().count(), 3u);

    // Two fixed points carry the line in both directions.
    AddManualReading(*last, 2.0, 3.0);
    AddManualReading(*middle, 5.0, 9.0);
    ASSERT_TRUE(first->SetFixed(true));
    ASSERT_TRUE(last->SetFixed(true));
    // The first point is re-read after it is fixed, and its new reading (1, 1) carries the line.
    AddManualReading(*first, 1.0, 1.0);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        const double atFirst = 1.0;
        const double atLast = direction == DIRECTION_X ? 2.0 : 3.0;
        EXPECT_NEAR(PlaneReference(line, *first, direction), atFirst, 1e-12);
        EXPECT_NEAR(PlaneReference(line, *last, direction), atLast, 1e-12);
        // Each pass gives the middle point a wild reading. Because the two fixed ends carry the
        // line, the middle stays at the mean of the ends: 1.5 for x and 2 for y.
        AddManualReading(*middle, 50.0, -50.0);
        EXPECT_NEAR(PlaneReference(line, *middle, direction), (atFirst + atLast) / 2.0, 1e-12);
    }
}

TEST_F(ReferencePlaneTest, RefitsWhenTheResultTypeOrTheGridChanges)
{
    TestGrid grid;
    TestPoint* left = PlanePoint(grid, 0.0, 0.0, 1.0);
    TestPoint* right = PlanePoint(grid, 100.0, 0.0, 2.0);
    CBValue offset;
    offset = 1.0;
    // An offset of 1.0 is set on the right point only.
    right->SetOffset(offset);
    CBWReferencePlane& plane = grid.GetReferencePlane();
    EXPECT_NEAR(plane.GetResultAt(*right, kPlaneMeasured, DIRECTION_Y), 2.0, 1e-12);
    // The corrected result takes the offset off.
    EXPECT_NEAR(
        plane.GetResultAt(*right, CBWResultsParameters::RESULT_TYPE_CORRECTED, DIRECTION_Y), 1.0, 1e-12);
    // The flag is static, so it acts on every plane. The test expects the corrected value to stay
    // 1.0, then sets the flag back so later tests start from true.
    CBWReferencePlane::SetIncludeOffsetFlag(false);
    EXPECT_NEAR(
        plane.GetResultAt(*right, CBWResultsParameters::RESULT_TYPE_CORRECTED, DIRECTION_Y), 1.0, 1e-12);
    CBWReferencePlane::SetIncludeOffsetFlag(true);

    // A new reading changes the grid: the next answer is fitted anew.
    AddManualReading(*left, 0.0, 3.0);
    EXPECT_NEAR(
        plane.GetResultAt(*left, CBWResultsParameters::RESULT_TYPE_CORRECTED, DIRECTION_Y), 3.0, 1e-12);
}

TEST_F(ReferencePlaneTest, WithoutAGrid)
{
    // The plane has no grid, so every query falls back to an undefined result or to −1.
    CBWReferencePlane plane;
    TestPoint point(nullptr, 0.0, 0.0);
    EXPECT_EQ(plane.GetResultAt(point, kPlaneMeasured, DIRECTION_Y), U);
    EXPECT_EQ(plane.CheckCase(), -1);
    EXPECT_EQ(plane.GetFixedMeasuredPointsCount(), -1);
    // CalculatePlane records its error under Init(), and the test expects that info text.
    plane.CalculatePlane();
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10008"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("Init()"));
    plane.FillWithPoints(CBWReferencePlane::FIXATIONS_ALL);
    EXPECT_EQ(NewestError().GetMethodName(), QString("FillWithPoints()"));
    // GetLastError(false) answers 0 here even though errors were just recorded.
    EXPECT_EQ(plane.GetLastError(false), 0);

    // A plane whose grid goes away forgets it.
    auto grid = std::make_unique<TestGrid>();
    // Once the plane is bound to a grid it answers from that grid's points: here a single point,
    // so the plane is level at 1.0.
    plane.SetGrid(grid.get());
    PlanePoint(*grid, 0.0, 0.0, 1.0);
    EXPECT_EQ(plane.GetResultAt(*grid->GetPoints()[0], kPlaneMeasured, DIRECTION_Y), 1.0);
    // Destroying the grid must clear the plane's pointer to it and empty the fit list, so nothing
    // dangles.
    grid.reset();
    EXPECT_EQ(plane.GetGrid(), nullptr);
    EXPECT_EQ(plane.GetFitList().count(), 0u);
}

TEST_F(ReferencePlaneTest, FitListSearches)
{
    TestGrid grid;
    PlanePoint(grid, 0.0, 0.0, 1.0);
    PlanePoint(grid, 100.0, 0.0, 2.0, true);
    PlanePoint(grid, 0.0, 100.0, 3.0);
    CBWReferencePlane& plane = grid.GetReferencePlane();
    // The list holds the three points in order: only index 1 is fixed.
    plane.FillWithPoints(CBWReferencePlane::FIXATIONS_ALL);
    // CheckCase is expected to answer 1, matching the single fixed point.
    EXPECT_EQ(plane.CheckCase(), 1);
    // The search starts at the given index. From 0 it finds the fixed point at 1. From 2 the test
    // expects 3, the list size, because no fixed point follows. A start of 7, past the end, comes
    // back unchanged.
    EXPECT_EQ(plane.FindFixedMeasuredPointIndex(0), 1u);
    EXPECT_EQ(plane.FindFixedMeasuredPointIndex(2), 3u);
    EXPECT_EQ(plane.FindFixedMeasuredPointIndex(7), 7u);
    EXPECT_EQ(plane.FindMeasuredNotFixedPointIndex(1), 2u);
    // The points span 100 along both length and width, and the test expects this tie to report
    // over-width.
    EXPECT_EQ(plane.CheckOrientation(), CBWReferencePlane::ORIENTATION_VALUE_OVER_WIDTH); // 100 vs 100
    plane.FillWithPoints(CBWReferencePlane::FIXATIONS_FIXED_ONLY);
    EXPECT_EQ(plane.GetFitList().count(), 1u);
    // A list of one point has no spread in either direction, and the test expects over-length.
    EXPECT_EQ(plane.CheckOrientation(), CBWReferencePlane::ORIENTATION_VALUE_OVER_LENGTH);
}
