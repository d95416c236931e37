/*
 * Drives the shared grid controller through its life cycle and through grid creation for each grid
 * kind. It also covers operations that do not apply to the current kind, locking, damaged files,
 * and a full straightness evaluation with a save and reload. GridPositions reads any per-index
 * position getter through a member pointer. GridLineEvaluate gathers the results calculator's
 * figures for the five-point line. Each test gets the controller from the ControllerTest fixture.
 */
#include "LevelViewsTesting.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSingleLineGrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

using viewtest::ViewMm;

namespace {

// A grid controller whose lock a test holds.
class LockingGridController : public CWEGridController {
public:
    // Exposes the inherited m_Lock, so that a test can hold it while calling into the controller.
    QMutex& Lock() { return m_Lock; }
};

std::vector<double> GridPositions(
    CWEGridController& controller, const CBValue& (CWEGridController::*at)(int), unsigned int count)
{
    // Calls the getter for indices 0 to count - 1 and collects the values in that order.
    std::vector<double> positions;
    for (unsigned int i = 0; i < count; ++i)
        positions.push_back((controller.*at)(int(i)).GetValue());
    return positions;
}

} // namespace

class GridControllerTest : public viewtest::ControllerTest { };

TEST_F(GridControllerTest, OneControllerOwnsOneWork)
{
    CWEGridController& controller = Controller();
    EXPECT_EQ(&Controller(), &controller);
    ASSERT_NE(controller.GetWork(), nullptr);
    EXPECT_EQ(controller.GetGridCount(), 0);
    EXPECT_EQ(controller.GetCurrentGridType(), 0);
    EXPECT_TRUE(controller.IsEmpty());
    EXPECT_FALSE(controller.IsModified(true));
    EXPECT_EQ(controller.GetFileCreator(), QString());
    CBWFlamiroWork* work = controller.GetWork();
    // Initialize keeps the work that already exists; Deinitialize drops it.
    EXPECT_TRUE(controller.Initialize());
    EXPECT_EQ(controller.GetWork(), work);
    EXPECT_TRUE(controller.Deinitialize());
    EXPECT_EQ(controller.GetWork(), nullptr);
    // Without a work everything answers neutrally.
    EXPECT_FALSE(controller.CreateSingleLineGrid(3, ViewMm(100), ViewMm(0)));
    // With no work, each call refuses or returns an empty, undefined or null value.
    EXPECT_FALSE(controller.Save(ViewPath("none.7td")));
    EXPECT_TRUE(controller.GetModificationDate().isNull());
    EXPECT_EQ(controller.GetResultType(), CBWResultsParameters::EResultType(0));
    EXPECT_FALSE(controller.GetTotalLength().IsDefined());
    EXPECT_EQ(controller.GetResultsCalculator(), nullptr);
    // Initialize after Deinitialize builds a fresh work.
    EXPECT_TRUE(controller.Initialize());
    EXPECT_NE(controller.GetWork(), nullptr);
}

TEST_F(GridControllerTest, GridsAreSpreadEvenly)
{
    CWEGridController& controller = Controller();
    controller.SetLaserWizardAccessed(true);
    const QString firstID = controller.GetWork()->GetID();
    // Creating a grid starts a new work with a new ID and clears the laser wizard flag. The
    // creation does not count as a modification.
    ASSERT_TRUE(controller.CreateRectangularGrid(3, 2, ViewMm(1000), ViewMm(500)));
    EXPECT_FALSE(controller.IsLaserWizardAccessed());
    EXPECT_NE(controller.GetWork()->GetID(), firstID);
    EXPECT_FALSE(controller.IsModified(true));
    EXPECT_EQ(controller.GetCurrentGridType(), 1);
    // Positions are spread from 0 in steps of length / (count - 1): three columns over 1000 mm
    // give 0, 500 and 1000, and two rows over 500 mm give 0 and 500.
    EXPECT_EQ(
        GridPositions(controller, &CWEGridController::GetColumnPosition, controller.GetGridColumnsCount()),
        (std::vector<double> { 0, 500, 1000 }));
    EXPECT_EQ(GridPositions(controller, &CWEGridController::GetRowPosition, controller.GetGridRowsCount()),
        (std::vector<double> { 0, 500 }));
    EXPECT_EQ(controller.GetPointCount(), 6u);
    // Columns are named by letters and rows by numbers, so column 2 is C and row 1 is 2.
    EXPECT_EQ(controller.GetColumnName(2), QStringLiteral("C"));
    EXPECT_EQ(controller.GetRowName(1), QStringLiteral("2"));

    // A single column and a single row both sit at 0; a count of one causes no division.
    ASSERT_TRUE(controller.CreateRectangularGrid(1, 1, ViewMm(1000), ViewMm(500)));
    EXPECT_EQ(
        GridPositions(controller, &CWEGridController::GetColumnPosition, controller.GetGridColumnsCount()),
        (std::vector<double> { 0 }));
    EXPECT_EQ(GridPositions(controller, &CWEGridController::GetRowPosition, controller.GetGridRowsCount()),
        (std::vector<double> { 0 }));

    controller.SetLaserWizardAccessed(true);
    const QString secondID = controller.GetWork()->GetID();
    ASSERT_TRUE(controller.CreateSingleLineGrid(5, ViewMm(800), ViewMm(100)));
    EXPECT_FALSE(controller.IsLaserWizardAccessed());
    EXPECT_NE(controller.GetWork()->GetID(), secondID);
    // Five points over 800 mm from 100 have a spacing of 200 and end at 900.
    EXPECT_EQ(GridPositions(controller, &CWEGridController::GetPointPosition, controller.GetPointCount()),
        (std::vector<double> { 100, 300, 500, 700, 900 }));
    EXPECT_EQ(controller.GetPointName(4), QStringLiteral("5"));

    ASSERT_TRUE(controller.CreateCircularGrid(3, 4, ViewMm(300), ViewMm(100), ViewMm(0)));
    std::vector<double> rings
        = GridPositions(controller, &CWEGridController::GetRingPosition, controller.GetGridRingsCount());
    // Rings are sorted first because their order is not checked. Four rays split 360 degrees into
    // steps of 90, and 3 rings by 4 rays make 12 points.
    std::sort(rings.begin(), rings.end());
    EXPECT_EQ(rings, (std::vector<double> { 100, 200, 300 }));
    EXPECT_EQ(GridPositions(controller, &CWEGridController::GetRayPosition, controller.GetGridRaysCount()),
        (std::vector<double> { 0, 90, 180, 270 }));
    EXPECT_EQ(controller.GetPointCount(), 12u);
}

TEST_F(GridControllerTest, RefusedCreationKeepsTheCurrentGrid)
{
    CWEGridController& controller = Controller();
    ASSERT_TRUE(controller.CreateSingleLineGrid(2, ViewMm(100), ViewMm(0)));
    CBWGrid* grid = controller.GetWork()->GetCurrentGrid();
    CBValue undefined;
    // Each refused input (zero points, a negative length, an undefined start, zero rows, an
    // undefined circular parameter) leaves the current grid in place.
    EXPECT_FALSE(controller.CreateSingleLineGrid(0, ViewMm(800), ViewMm(0)));
    EXPECT_FALSE(controller.CreateSingleLineGrid(3, ViewMm(-1), ViewMm(0)));
    EXPECT_FALSE(controller.CreateSingleLineGrid(3, ViewMm(800), undefined));
    EXPECT_FALSE(controller.CreateRectangularGrid(3, 0, ViewMm(800), ViewMm(100)));
    EXPECT_FALSE(controller.CreateCircularGrid(3, 4, ViewMm(300), ViewMm(100), undefined));
    EXPECT_EQ(controller.GetWork()->GetCurrentGrid(), grid);
    EXPECT_EQ(controller.GetPointCount(), 2u);
}

TEST_F(GridControllerTest, OperationsForAnotherKindAnswerNeutrally)
{
    CWEGridController& controller = Controller();
    // With no grid, a column name is empty.
    EXPECT_EQ(controller.GetColumnName(0), QString());
    ASSERT_TRUE(controller.CreateSingleLineGrid(3, ViewMm(200), ViewMm(0)));
    // On a line, column, row, ring and ray operations report failure as false, 0, undefined, -1 or
    // an empty name.
    EXPECT_FALSE(controller.AddColumn(ViewMm(50)));
    EXPECT_FALSE(controller.InsertRow(0));
    EXPECT_EQ(controller.GetGridRowsCount(), 0u);
    EXPECT_FALSE(controller.GetRingPosition(0).IsDefined());
    EXPECT_EQ(controller.SetRayPosition(0, ViewMm(10)), -1);
    EXPECT_EQ(controller.FindRowByPosition(0.0), -1);
    EXPECT_EQ(controller.GetRowName(0), QString());
    // A line's points double as columns and are named from 1; past the last point the name is
    // empty.
    EXPECT_EQ(controller.GetColumnName(0), QStringLiteral("1"));
    EXPECT_EQ(controller.GetColumnName(0), controller.GetPointName(0));
    EXPECT_EQ(controller.GetColumnName(3), QString());
    EXPECT_TRUE(controller.GetLastMeasurementModifier().isEmpty());
    double x = 5.0;
    double y = 5.0;
    // The reference point comes back as 0, 0, whatever the inputs held.
    controller.GetReferencePoint(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    // The line's own operations pass through.
    EXPECT_TRUE(controller.InsertPoint(2));
    // Inserting at index 2 leaves four points, the last one at 300, one spacing past the old end.
    EXPECT_EQ(controller.GetPointPosition(3).GetValue(), 300.0);
    // Moving point 0 to 150 places it between the points at 100 and 200, so its new index 1 is
    // returned and found again by position.
    EXPECT_EQ(controller.SetPointPosition(0, ViewMm(150)), 1);
    EXPECT_EQ(controller.FindPointByPosition(150.0), 1);
    EXPECT_TRUE(controller.RemovePoint(3));
    EXPECT_FALSE(controller.GetPointPosition(3).IsDefined());
    // Without a grid, even the line's own operations fail.
    EXPECT_TRUE(controller.RemoveCurrentGrid());
    EXPECT_EQ(controller.GetGridCount(), 0);
    EXPECT_FALSE(controller.InsertPoint(0));
}

TEST_F(GridControllerTest, HeldLockRefusesLoadAndSaveAtOnce)
{
    auto* controller = new LockingGridController;
    // Creating it makes it the controller that the fixture returns.
    ASSERT_EQ(&Controller(), controller);
    ASSERT_TRUE(controller->CreateSingleLineGrid(2, ViewMm(100), ViewMm(0)));
    const QString path = ViewPath("held.7td");
    // The test thread holds the lock itself, so these calls must fail at once instead of waiting,
    // and must not create the file.
    controller->Lock().lock();
    EXPECT_FALSE(controller->Save(path));
    EXPECT_FALSE(controller->SaveTemplate(path));
    EXPECT_FALSE(controller->Load(path));
    EXPECT_FALSE(QFile::exists(path));
    controller->Lock().unlock();
    EXPECT_TRUE(controller->Save(path));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(GridControllerTest, DamagedFileKeepsThePreviousWork)
{
    CWEGridController& controller = Controller();
    ASSERT_TRUE(controller.CreateSingleLineGrid(3, ViewMm(200), ViewMm(0)));
    const QString path = ViewPath("line.7td");
    ASSERT_TRUE(controller.Save(path));
    const QByteArray saved = k4test::ReadFile(path);
    // Keeping only the first half of the file makes it unreadable.
    ASSERT_TRUE(k4test::WriteFile(path, saved.left(saved.size() / 2)));

    CBWFlamiroWork* work = controller.GetWork();
    CBWPoint* point = controller.GetPoint(2, 0);
    controller.SetLaserWizardAccessed(true);
    // The failed load keeps the work, the point objects and the laser wizard flag.
    EXPECT_FALSE(controller.Load(path));
    EXPECT_EQ(controller.GetWork(), work);
    EXPECT_EQ(controller.GetPoint(2, 0), point);
    EXPECT_EQ(point->GetLength().GetValue(), 200.0);
    EXPECT_TRUE(controller.IsLaserWizardAccessed());
    EXPECT_FALSE(controller.Load(ViewPath("missing.7td")));
    EXPECT_EQ(controller.GetWork(), work);

    ASSERT_TRUE(k4test::WriteFile(path, saved));
    // A good load replaces the work, clears the flag and is reported as modified.
    EXPECT_TRUE(controller.Load(path));
    EXPECT_NE(controller.GetWork(), work);
    EXPECT_FALSE(controller.IsLaserWizardAccessed());
    EXPECT_TRUE(controller.IsModified(true));
    EXPECT_EQ(controller.GetPointCount(), 3u);
}

namespace {

struct GridLineStatistics {
    std::vector<double> results;
    double minimum, maximum, peakToPeak, mean, deviation;
    std::vector<int> ranges;
    unsigned int inTolerance;
};

GridLineStatistics GridLineEvaluate(CWEGridController& controller)
{
    GridLineStatistics statistics;
    CBWResultsCalculator* calculator = controller.GetResultsCalculator();
    // Collects the per-point Y results and second-axis tolerance ranges for the first five points,
    // then the whole-grid statistics.
    for (int i = 0; i < 5; ++i) {
        double result = 0.0;
        EXPECT_TRUE(calculator->GetPointResult(*controller.GetPoint(i, 0), result, DIRECTION_Y, false));
        statistics.results.push_back(result);
        statistics.ranges.push_back(
            int(calculator->GetPointToleranceRange(*controller.GetPoint(i, 0), CBWTolerance::AXIS_SECOND)));
    }
    statistics.minimum = calculator->GetMinumumValue(DIRECTION_Y, false);
    statistics.maximum = calculator->GetMaximumValue(DIRECTION_Y, false);
    statistics.peakToPeak = calculator->GetPeakToPeakValue(DIRECTION_Y, false);
    statistics.mean = calculator->GetAverageValue(DIRECTION_Y, false);
    statistics.deviation = calculator->GetStandardDeviation(DIRECTION_Y, false);
    statistics.inTolerance = controller.GetInTolerancePointCount();
    return statistics;
}

} // namespace

TEST_F(GridControllerTest, StraightnessLineEndToEnd)
{
    CWEGridController& controller = Controller();
    ASSERT_TRUE(controller.CreateSingleLineGrid(5, ViewMm(800), ViewMm(100)));
    // The points at 100, 300, 500, 700 and 900 get these Y readings. Results are taken against a
    // plane reference, with a fixed tolerance of 0.02 on the second axis.
    const double values[5] = { 0.00, 0.03, 0.01, 0.05, 0.02 };
    for (int i = 0; i < 5; ++i) {
        CBWManualMeasurement reading;
        reading.SetValues(ViewMm(0.0), ViewMm(values[i]));
        ASSERT_NE(controller.GetPoint(i, 0)->AddMeasurement(&reading, true, true), nullptr);
    }
    controller.SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
    controller.GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_SECOND);
    controller.SetCurrentToleranceAuto(false);
    CBValue tolerance = ViewMm(0.02);
    ASSERT_TRUE(controller.SetCurrentToleranceValue(tolerance));
    EXPECT_FALSE(controller.IsCurrentToleranceAuto());

    // The least-squares line from the sums of positions and values.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    // The sums are sx = 2500, sy = 0.11, sxx = 1650000 and sxy = 67. So slope = (335 - 275) /
    // (8250000 - 6250000) = 0.00003 and intercept = (0.11 - 0.075) / 5 = 0.007.
    for (int i = 0; i < 5; ++i) {
        const double x = controller.GetPointPosition(i).GetValue();
        sx += x;
        sy += values[i];
        sxx += x * x;
        sxy += x * values[i];
    }
    const double slope = (5 * sxy - sx * sy) / (5 * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / 5;
    EXPECT_NEAR(slope, 0.00003, 1e-15);
    EXPECT_NEAR(intercept, 0.007, 1e-15);
    // For the residuals, the line gives 0.010 at 100, so 0 - 0.010 = -0.010; at 700 it gives
    // 0.028, so 0.05 - 0.028 = 0.022.
    const std::vector<double> expected = { -0.010, 0.014, -0.012, 0.022, -0.014 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(
            values[i] - (intercept + slope * controller.GetPointPosition(i).GetValue()), expected[i], 1e-12);

    const QString path = ViewPath("line.7td");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "created" : "loaded");
        const GridLineStatistics statistics = GridLineEvaluate(controller);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(statistics.results[size_t(i)], expected[size_t(i)], 1e-12) << i;
        // Min -0.014, max 0.022, peak to peak 0.036, mean 0. The squared residuals sum to 0.00112,
        // which over 5 gives 0.000224 with a root of 0.0149666; the deviation divides by n, not n
        // - 1.
        EXPECT_NEAR(statistics.minimum, -0.014, 1e-12);
        EXPECT_NEAR(statistics.maximum, 0.022, 1e-12);
        EXPECT_NEAR(statistics.peakToPeak, 0.036, 1e-12);
        EXPECT_NEAR(statistics.mean, 0.0, 1e-12);
        EXPECT_NEAR(statistics.deviation, 0.0149666, 1e-7);
        // Four of the five points are counted in tolerance.
        EXPECT_EQ(statistics.ranges, (std::vector<int> { 0x102, 1, 0x101, 0, 0x101 }));
        EXPECT_EQ(statistics.inTolerance, 4u);
        // The second round repeats every check after a save and load, so the readings, the
        // reference and the tolerance must survive the file.
        if (round == 0) {
            ASSERT_TRUE(controller.Save(path));
            ASSERT_TRUE(controller.Load(path));
        }
    }
}
