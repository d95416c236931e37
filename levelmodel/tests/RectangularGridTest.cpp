/*
 * Exercises the rectangular level grid through its public calls and checks the state after each
 * step: column and row insertion, moving, removal, naming, limits, validators, storing and loading
 * records, and plane-referenced results. The fixture helpers build grids with columns 100 apart
 * and read back column positions and names. They also check that each point sits at its column's
 * length and its row's width and, unless the user named it, is called by column name, colon, row
 * name. Errors are read back through NewestError, and records pass through the fixture's file, so
 * a test stores before it loads.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWRow.h"
#include "levelmodel/CBWStoredCount.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

using leveltest::AddManualReading;
using leveltest::ModifiedCount;
using leveltest::U;

class RectangularGridTest : public leveltest::GridTest {
protected:
    static CBValue Mm(double mm)
    {
        CBValue value;
        // The distance representation is set first and the number assigned after, so every length
        // or width the tests pass in is a distance value.
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = mm;
        return value;
    }
    // Columns at 0, 100, ... mm and one row, as the insertions make them.
    static void MakeColumns(CBWRectangularGrid& grid, unsigned int count)
    {
        // The first call inserts into the empty grid at index 0, and each later call passes the
        // last index, which appends one step past the end.
        for (unsigned int i = 0; i < count; ++i)
            ASSERT_TRUE(grid.InsertNewColumn(i == 0 ? 0 : i - 1));
    }
    static std::vector<double> ColumnPositions(const CBWRectangularGrid& grid)
    {
        std::vector<double> positions;
        for (unsigned int i = 0; i < grid.GetFirstCoordCount(); ++i)
            positions.push_back(grid.GetColumnLength(i).GetValue());
        return positions;
    }
    static QString ColumnNames(CBWRectangularGrid& grid)
    {
        QStringList names;
        for (unsigned int i = 0; i < grid.GetFirstCoordCount(); ++i)
            names << grid.GetFirstCoordAt(i)->GetName();
        return names.join(',');
    }
    // Every point at its lines' positions and named after them.
    static void ExpectConsistent(CBWRectangularGrid& grid)
    {
        // Point count must equal columns times rows, so a stray or missing point fails before the
        // per-cell checks run.
        EXPECT_EQ(grid.GetPoints().count(), grid.GetFirstCoordCount() * grid.GetSecondCoordCount());
        for (unsigned int c = 0; c < grid.GetFirstCoordCount(); ++c) {
            for (unsigned int r = 0; r < grid.GetSecondCoordCount(); ++r) {
                const CBWPoint* point = grid.GetPointAt(c, r);
                ASSERT_NE(point, nullptr);
                EXPECT_EQ(point->GetLength().GetValue(), grid.GetColumnLength(c).GetValue());
                EXPECT_EQ(point->GetWidth().GetValue(), grid.GetRowWidth(r).GetValue());
                // The row must hand out the very same point object the grid holds at that column,
                // not an equal one.
                EXPECT_EQ(grid.GetSecondCoordAt(r)->GetPointAt(c), point);
                // User-named points keep their own name and are exempt from the column:row
                // pattern.
                if (!point->IsUserNamed()) {
                    EXPECT_EQ(point->GetName(),
                        grid.GetFirstCoordAt(c)->GetName() + ":" + grid.GetSecondCoordAt(r)->GetName());
                }
            }
        }
    }
};

TEST_F(RectangularGridTest, NewGridAndFirstInsertion)
{
    CBWRectangularGrid grid;
    EXPECT_EQ(grid.GetGridType(), CBWGrid::GRID_TYPE_RECTANGULAR);
    EXPECT_EQ(grid.GetFirstCoordCount(), 0u);
    // An empty grid answers lookups without failing: no point, the shared undefined width by
    // address, -1 from a position search and an undefined total.
    EXPECT_EQ(grid.GetPointAt(0, 0), nullptr);
    EXPECT_EQ(&grid.GetRowWidth(0), &CBWPoint::UNDEFINED_VALUE);
    EXPECT_EQ(grid.FindColumnByPosition(0.0), -1);
    EXPECT_EQ(grid.GetTotalLength().GetValue(), U);

    // Counts modification signals from here on; the first insertion must fire exactly one.
    ModifiedCount modified(grid);
    ASSERT_TRUE(grid.InsertNewColumn(0));
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(ColumnNames(grid), QString("A"));
    EXPECT_EQ(grid.GetSecondCoordAt(0)->GetName(), QString("1"));
    ASSERT_NE(grid.GetPointAt(0, 0), nullptr);
    EXPECT_EQ(grid.GetPointAt(0, 0)->GetName(), QString("A:1"));
    // A single column and row give zero totals, not undefined ones.
    EXPECT_EQ(grid.GetTotalLength().GetValue(), 0.0);
    EXPECT_EQ(grid.GetTotalWidth().GetValue(), 0.0);
}

TEST_F(RectangularGridTest, InsertingColumns)
{
    CBWRectangularGrid grid;
    MakeColumns(grid, 3);
    EXPECT_EQ(ColumnPositions(grid), (std::vector<double> { 0.0, 100.0, 200.0 }));

    // Index 0 inserts after the first column, midway to the second: (0 + 100) / 2 = 50, and the
    // names are then given out again in position order.
    ASSERT_TRUE(grid.InsertNewColumn(0));
    EXPECT_EQ(ColumnPositions(grid), (std::vector<double> { 0.0, 50.0, 100.0, 200.0 }));
    EXPECT_EQ(ColumnNames(grid), QString("A,B,C,D"));
    ExpectConsistent(grid);

    // Index 2 is the last column and index 3 equals the count; both append one step past the end,
    // 200 + 100 = 300.
    for (unsigned int index : { 2u, 3u }) {
        CBWRectangularGrid other;
        MakeColumns(other, 3);
        ASSERT_TRUE(other.InsertNewColumn(index));
        EXPECT_EQ(ColumnPositions(other), (std::vector<double> { 0.0, 100.0, 200.0, 300.0 })) << index;
        EXPECT_EQ(other.GetTotalLength().GetValue(), 300.0);
        ExpectConsistent(other);

        // An out-of-range index must fail without a new error or history entry, so the info and
        // sub-number are sampled before the call.
        const long before = g_Translator.GetHistoryEntry(0).GetSubNumber();
        const QString info = NewestError().GetInfo();
        EXPECT_FALSE(other.InsertNewColumn(5));
        EXPECT_EQ(NewestError().GetInfo(), info);
        EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), before);
    }
}

TEST_F(RectangularGridTest, SingleLineTakesTheOtherKindsSpacing)
{
    // Under the inch-mils setting the default step comes out as 254 instead of 100.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBWRectangularGrid inch;
    ASSERT_TRUE(inch.InsertNewColumn(0));
    ASSERT_TRUE(inch.InsertNewColumn(0));
    EXPECT_NEAR(inch.GetColumnLength(1).GetValue(), 254.0, 1e-9);

    settings->distance = CJXUnit::SYSTEM_METRIC;
    CBWRectangularGrid grid;
    ASSERT_TRUE(grid.InsertNewColumn(0));
    ASSERT_TRUE(grid.InsertNewRow(0));
    EXPECT_EQ(grid.GetRowWidth(1).GetValue(), 100.0);
    // SetRowWidth returns the row's index after the change; 1 means the row kept its place.
    ASSERT_TRUE(grid.SetRowWidth(1, Mm(50.0)) == 1);
    // The grid has one column, so the new column takes the 50 between the two rows instead of the
    // default step.
    ASSERT_TRUE(grid.InsertNewColumn(0));
    EXPECT_EQ(grid.GetColumnLength(1).GetValue(), 50.0);
    // No row after the index: the default spacing.
    CBWRectangularGrid single;
    ASSERT_TRUE(single.InsertNewColumn(0));
    ASSERT_TRUE(single.InsertNewRow(0));
    ASSERT_TRUE(single.InsertNewColumn(1));
    EXPECT_EQ(single.GetColumnLength(1).GetValue(), 100.0);
    ExpectConsistent(single);
}

TEST_F(RectangularGridTest, MovingAndRemovingLines)
{
    CBWRectangularGrid grid;
    MakeColumns(grid, 3);
    ASSERT_TRUE(grid.InsertNewRow(0));
    // Keeps the point at column 0, row 1 so it can be followed through the move.
    CBWPoint* moved = grid.GetPointAt(0, 1);
    // Moving column 0 to 150 passes column 1 at 100, so it lands at index 1, the return value;
    // positions then shift so the first is zero, 100, 150, 200 becoming 0, 50, 100, and names are
    // given out again in order.
    EXPECT_EQ(grid.SetColumnLength(0, Mm(150.0)), 1);
    EXPECT_EQ(ColumnPositions(grid), (std::vector<double> { 0.0, 50.0, 100.0 }));
    EXPECT_EQ(grid.GetTotalLength().GetValue(), 100.0);
    EXPECT_EQ(ColumnNames(grid), QString("A,B,C"));
    EXPECT_EQ(grid.GetPointAt(1, 1), moved);
    ExpectConsistent(grid);
    // An index equal to the column count is refused with -1.
    EXPECT_EQ(grid.SetColumnLength(3, Mm(1.0)), -1);

    CBWRectangularGrid removal;
    MakeColumns(removal, 3);
    // Removing the first of 0, 100, 200 leaves 100, 200, shifted to 0, 100 and renamed A, B.
    ASSERT_TRUE(removal.RemoveColumn(0));
    EXPECT_EQ(ColumnPositions(removal), (std::vector<double> { 0.0, 100.0 }));
    EXPECT_EQ(ColumnNames(removal), QString("A,B"));
    EXPECT_EQ(removal.GetTotalLength().GetValue(), 100.0);
    ExpectConsistent(removal);

    // With one row left, index 1 is out of range; the error records both the text and the method
    // name.
    EXPECT_FALSE(removal.RemoveRow(1));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10003"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("CBWRectangularGrid::RemoveRow"));
    EXPECT_FALSE(removal.RemoveColumn(2));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10001"));

    // Removing the only row clears the whole grid, columns and points included, and the totals go
    // back to undefined.
    ASSERT_TRUE(removal.RemoveRow(0));
    EXPECT_EQ(removal.GetFirstCoordCount(), 0u);
    EXPECT_EQ(removal.GetSecondCoordCount(), 0u);
    EXPECT_EQ(removal.GetPoints().count(), 0u);
    EXPECT_EQ(removal.GetTotalLength().GetValue(), U);
    EXPECT_EQ(removal.GetTotalWidth().GetValue(), U);
}

TEST_F(RectangularGridTest, AppendingRows)
{
    CBWRectangularGrid grid;
    // On an empty grid AddNewRow keeps the width as given but neither names the row nor computes
    // the total width.
    EXPECT_TRUE(grid.AddNewRow(Mm(30.0), 0));
    EXPECT_EQ(grid.GetRowWidth(0).GetValue(), 30.0);
    EXPECT_EQ(grid.GetColumnLength(0).GetValue(), 0.0);
    EXPECT_EQ(grid.GetSecondCoordAt(0)->GetName(), QString());
    EXPECT_EQ(grid.GetTotalWidth().GetValue(), U);

    CBWRectangularGrid two;
    MakeColumns(two, 2);
    // With two columns the argument 3 is refused and the points stay at two; 2 and 0 are accepted,
    // each adding a row of two points, six in all.
    EXPECT_FALSE(two.AddNewRow(Mm(100.0), 3));
    EXPECT_EQ(two.GetPoints().count(), 2u);
    EXPECT_TRUE(two.AddNewRow(Mm(100.0), 2));
    EXPECT_TRUE(two.AddNewRow(Mm(200.0), 0));
    EXPECT_EQ(two.GetPoints().count(), 6u);
    EXPECT_EQ(two.GetSecondCoordAt(2)->GetName(), QString());
}

TEST_F(RectangularGridTest, ColumnAndRowNames)
{
    // Names count in letters without a zero digit: 26 is Z, 27 is AA, and 52 = 1 × 26 + 26 gives A
    // then Z; zero and negatives give an empty name.
    const std::vector<std::pair<int, const char*>> names = { { 1, "A" }, { 26, "Z" }, { 27, "AA" },
        { 52, "AZ" }, { 53, "BA" }, { 702, "ZZ" }, { 703, "AAA" }, { 0, "" }, { -3, "" } };
    for (const auto& name : names)
        EXPECT_EQ(CBWRectangularGrid::ColumnName(name.first), QString(name.second)) << name.first;

    // The starting column only comes with a copy or a record.
    CBWRectangularGrid source;
    MakeColumns(source, 2);
    // A starting row of 4 makes the copy name its first row 5.
    source.SetStartingRow(4);
    CBWRectangularGrid copy(&source);
    EXPECT_EQ(copy.GetSecondCoordAt(0)->GetName(), QString("5"));
    EXPECT_EQ(copy.GetPointAt(1, 0)->GetName(), QString("B:5"));
}

TEST_F(RectangularGridTest, StartingColumnFromARecord)
{
    // Only copying and loading set the starting column.
    CBWGrid* head = new CBWRectangularGrid;
    CBWRectangularPoint first(nullptr);
    CBWRectangularPoint second(nullptr);
    second.SetLength(Mm(100.0));
    ASSERT_EQ(StoreRecord(CBWRectangularGrid::CLASS_ID,
                  [&](CBArchive& archive) {
                      // A plain grid writes the base-class part of the record and is deleted once
                      // the bytes are stored.
                      head->CBWGrid::Serialize(archive);
                      // Two undefined values, then 1 row and 2 columns, then the two points, then
                      // starting column, starting row and two spare distances, in that order.
                      archive << CBWPoint::UNDEFINED_VALUE << CBWPoint::UNDEFINED_VALUE << 1u << 2u;
                      first.Serialize(archive);
                      second.Serialize(archive);
                      archive << 25 << 4 << Mm(1.0) << Mm(2.0);
                  }),
        0);
    delete head;
    CBWRectangularGrid grid;
    file.Load([&](CBArchive& archive) { EXPECT_TRUE(grid.Serialize(archive)); });
    // A starting column of 25 names the first column as number 26, Z, and the next AA; the
    // starting row of 4 names the row 5.
    EXPECT_EQ(grid.GetStartingColumn(), 25);
    EXPECT_EQ(ColumnNames(grid), QString("Z,AA"));
    EXPECT_EQ(grid.GetSecondCoordAt(0)->GetName(), QString("5"));
    EXPECT_EQ(grid.GetPointAt(1, 0)->GetName(), QString("AA:5"));
    EXPECT_EQ(grid.GetSecondSpareDistance().GetValue(), 2.0);
    // The total length comes from the second point's 100.
    EXPECT_EQ(grid.GetTotalLength().GetValue(), 100.0);
}

TEST_F(RectangularGridTest, Limits)
{
    CBWRectangularGrid full;
    // Twelve columns and, with the first row, twelve rows; one more column is refused and the
    // column count stays 12.
    MakeColumns(full, 12);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(full.InsertNewRow(0));
    EXPECT_FALSE(full.InsertNewColumn(3));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10017 144"));
    EXPECT_EQ(
        NewestError().GetMethodName(), QString("CBWRectangularGrid::InsertNewColumn( unsigned int iIndex )"));
    EXPECT_EQ(full.GetFirstCoordCount(), 12u);

    CBWRectangularGrid wide;
    MakeColumns(wide, 99);
    // With 99 columns another insertion fails even for an index far past the end.
    EXPECT_FALSE(wide.InsertNewColumn(200));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10015 99"));

    CBWRectangularGrid far;
    MakeColumns(far, 2);
    // Column 1 is moved far out, so a column appended after it would go past the allowed extent.
    far.SetColumnLength(1, Mm(600000.0));
    ModifiedCount modified(far);
    // The refused insertion must leave columns, points and signals as they were; the next change
    // fires a signal again.
    EXPECT_FALSE(far.InsertNewColumn(1));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10013 1000000"));
    EXPECT_EQ(far.GetFirstCoordCount(), 2u);
    EXPECT_EQ(far.GetPoints().count(), 2u);
    EXPECT_EQ(modified(), 0);
    far.SetColumnLength(1, Mm(500.0));
    EXPECT_EQ(modified(), 1); // the signals work again
    ASSERT_TRUE(far.InsertNewRow(0));
    far.SetRowWidth(1, Mm(600000.0));
    EXPECT_FALSE(far.InsertNewRow(1));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10019 1000000"));

    // Changes a fixture setting before the grid is built; with it, a new grid refuses both its
    // first column and its first row.
    settings->unansweredLongs.insert(14);
    CBWRectangularGrid none;
    EXPECT_FALSE(none.InsertNewColumn(0));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10015 -1"));
    EXPECT_FALSE(none.InsertNewRow(0));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10018 -1"));
}

TEST_F(RectangularGridTest, Validators)
{
    QString message = "kept";
    int negative = -1;
    // A negative count fails and leaves the message untouched.
    EXPECT_FALSE(CBWRectangularGrid::ValidatePointsCount(&negative, nullptr, message));
    EXPECT_EQ(message, QString("kept"));
    int zero = 0;
    message.clear();
    EXPECT_FALSE(CBWRectangularGrid::ValidateRows(&zero, nullptr, message));
    EXPECT_EQ(message, QString("text 10011"));
    message.clear();
    EXPECT_FALSE(CBWRectangularGrid::ValidateColumnsOnCreation(&zero, nullptr, message));
    EXPECT_EQ(message, QString("text 10009"));

    // The extent below zero counts from the total.
    CBValue total = Mm(100.0);
    double below = -999950.0;
    message.clear();
    // With a total of 100 the lowest accepted position lies between -999950 and -999850.
    EXPECT_FALSE(CBWRectangularGrid::ValidateColumnPosition(&below, &total, message));
    double inside = -999850.0;
    EXPECT_TRUE(CBWRectangularGrid::ValidateColumnPosition(&inside, &total, message));
    double length = 20.0;
    EXPECT_TRUE(CBWRectangularGrid::ValidateLength(&length, nullptr, message));

    using Validator = bool (*)(void*, void*, QString&);
    // Each validator rejects a null value and writes the same message.
    for (Validator validator : { &CBWRectangularGrid::ValidatePointsCount,
             &CBWRectangularGrid::ValidateColumns, &CBWRectangularGrid::ValidateRows,
             &CBWRectangularGrid::ValidateColumnsOnCreation, &CBWRectangularGrid::ValidateRowsOnCreation,
             &CBWRectangularGrid::ValidateColumnPosition, &CBWRectangularGrid::ValidateRowPosition,
             &CBWRectangularGrid::ValidateLength, &CBWRectangularGrid::ValidateWidth }) {
        QString text;
        EXPECT_FALSE(validator(nullptr, nullptr, text));
        EXPECT_EQ(text, QString("text 389"));
    }
}

TEST_F(RectangularGridTest, AutoUpdateOff)
{
    CBWRectangularGrid grid;
    MakeColumns(grid, 3);
    grid.EnableAutoUpdate(false);
    // With auto update off, the length is kept as given and the total is not recomputed for 0,
    // 150, 200.
    grid.SetColumnLength(0, Mm(150.0));
    EXPECT_EQ(grid.GetColumnLength(0).GetValue(), 150.0);
    EXPECT_EQ(grid.GetTotalLength().GetValue(), 200.0);
    // Switching it back on shifts everything by the first column's 150: 150, 100, 200 become 0,
    // -50, 50.
    grid.EnableAutoUpdate(true);
    // Normalised and named, but the moved column stays first.
    EXPECT_EQ(ColumnPositions(grid), (std::vector<double> { 0.0, -50.0, 50.0 }));
    EXPECT_EQ(ColumnNames(grid), QString("A,B,C"));
}

TEST_F(RectangularGridTest, RecordRoundTrip)
{
    CBWRectangularGrid out;
    Bind(out);
    MakeColumns(out, 3);
    ASSERT_TRUE(out.InsertNewRow(0));
    // With a starting row of 2 the loaded grid names its first row 3.
    out.SetStartingRow(2);
    out.Update();
    // A user name, a fixed flag and a manual reading each have to survive storing and loading.
    out.GetPointAt(1, 1)->SetName("mine");
    ASSERT_TRUE(out.GetPointAt(2, 0)->SetFixed(true));
    AddManualReading(*out.GetPointAt(0, 0), 0.0, 0.5);

    CBWRectangularGrid in;
    ExpectSameRecord(out, in);
    EXPECT_EQ(ColumnPositions(in), ColumnPositions(out));
    EXPECT_EQ(ColumnNames(in), QString("A,B,C"));
    EXPECT_EQ(in.GetSecondCoordAt(0)->GetName(), QString("3"));
    EXPECT_EQ(in.GetRowWidth(1).GetValue(), 100.0);
    EXPECT_EQ(in.GetTotalLength().GetValue(), 200.0);
    EXPECT_EQ(in.GetTotalWidth().GetValue(), 100.0);
    EXPECT_EQ(in.GetPointAt(1, 1)->GetName(), QString("mine"));
    EXPECT_TRUE(in.GetPointAt(2, 0)->IsFixed());
    EXPECT_EQ(in.GetFixedPointsCount(), 1u);
    EXPECT_EQ(in.GetPointAt(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(in.GetFirstSpareDistance().GetValue(), 0.0);
    ExpectConsistent(in);

    // A copy holds the same.
    CBWRectangularGrid copy(&in);
    EXPECT_EQ(copy.GetFixedPointsCount(), 1u);
    EXPECT_EQ(copy.GetPointAt(1, 1)->GetName(), QString("mine"));
    ExpectConsistent(copy);
}

TEST_F(RectangularGridTest, ResultsOfARealGrid)
{
    struct Grid {
        unsigned int columns, rows;
        std::vector<double> values; // by row, then column
    };
    for (const Grid& g : { Grid { 2, 2, { 0.0, 0.0, 0.0, 0.04 } },
             Grid { 3, 2, { 0.013, -0.02, 0.007, 0.031, -0.004, 0.026 } } }) {
        CBWRectangularGrid grid;
        Bind(grid);
        // Results are taken against a plane, so each expected value is the reading minus a
        // least-squares plane through all points.
        Results().SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
        for (unsigned int c = 0; c < g.columns; ++c)
            ASSERT_TRUE(grid.InsertNewColumn(c == 0 ? 0 : c - 1));
        for (unsigned int r = 1; r < g.rows; ++r)
            ASSERT_TRUE(grid.InsertNewRow(r - 1));

        // sums gathers the products of each point's coordinates (100 × column, 100 × row, 1) and
        // right those coordinates times the reading; together they form the normal equations.
        double sums[3][3] = {};
        double right[3] = {};
        for (unsigned int r = 0; r < g.rows; ++r) {
            for (unsigned int c = 0; c < g.columns; ++c) {
                // Values are stored row by row, so column c of row r sits at r × columns + c.
                const double z = g.values[r * g.columns + c];
                AddManualReading(*grid.GetPointAt(c, r), 0.0, z);
                const double row[3] = { 100.0 * c, 100.0 * r, 1.0 };
                for (int i = 0; i < 3; ++i) {
                    for (int k = 0; k < 3; ++k)
                        sums[i][k] += row[i] * row[k];
                    right[i] += row[i] * z;
                }
            }
        }
        // Cramer's rule on the normal equations of z = a·L + b·W + c.
        const auto det = [](const double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        double plane[3];
        // Each plane coefficient is the determinant with one column of sums swapped for right,
        // divided by the determinant of sums.
        for (int column = 0; column < 3; ++column) {
            double replaced[3][3];
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    replaced[i][k] = k == column ? right[i] : sums[i][k];
            plane[column] = det(replaced) / det(sums);
        }
        CBWResultsCalculator& calculator = *grid.GetResultsCalculator();
        for (unsigned int r = 0; r < g.rows; ++r) {
            for (unsigned int c = 0; c < g.columns; ++c) {
                // The expected result is the reading minus the fitted plane at that point's
                // position.
                const double own
                    = g.values[r * g.columns + c] - (plane[0] * 100.0 * c + plane[1] * 100.0 * r + plane[2]);
                double result = 0.0;
                ASSERT_TRUE(calculator.GetPointResult(*grid.GetPointAt(c, r), result, DIRECTION_Y, false));
                EXPECT_NEAR(result, own, 1e-12) << c << "," << r;
            }
        }
        // For the 2 × 2 grid with 0.04 only at the far corner, the fitted plane leaves ±0.01 in a
        // checkerboard: +0.01 at (1,1) and -0.01 at (1,0).
        if (g.columns == 2) {
            double result = 0.0;
            calculator.GetPointResult(*grid.GetPointAt(1, 1), result, DIRECTION_Y, false);
            EXPECT_NEAR(result, 0.01, 1e-12);
            calculator.GetPointResult(*grid.GetPointAt(1, 0), result, DIRECTION_Y, false);
            EXPECT_NEAR(result, -0.01, 1e-12);
        }
    }
}

TEST_F(RectangularGridTest, BadRecords)
{
    struct Claim {
        unsigned int rows, columns;
    };
    // Each claimed row and column count is either enormous or far more than the four values
    // written after it can hold.
    for (const Claim& claim : { Claim { 0x80000000u, 2 }, Claim { 65536, 65536 }, Claim { 3, 20000 } }) {
        CBWRectangularGrid base;
        ASSERT_EQ(file.Store([&](CBArchive& archive) {
            archive.WriteObjectID(CBWRectangularGrid::CLASS_ID);
            base.CBWGrid::Serialize(archive);
            archive << CBWPoint::UNDEFINED_VALUE << CBWPoint::UNDEFINED_VALUE << claim.rows << claim.columns;
            for (int i = 0; i < 4; ++i)
                archive << 0.0;
            archive.EndOfObject(CBWRectangularGrid::CLASS_ID);
        }),
            0);
        CBWRectangularGrid grid;
        // Every claim is refused with the same sub-number, and the grid is left with no points or
        // columns.
        file.Load([&](CBArchive& archive) { EXPECT_FALSE(grid.Serialize(archive)); });
        EXPECT_EQ(NewestError().GetSubNumber(), 341002) << claim.rows;
        EXPECT_EQ(grid.GetPoints().count(), 0u);
        EXPECT_EQ(grid.GetFirstCoordCount(), 0u);
    }
}

TEST_F(RectangularGridTest, CutRecordLoadsDefaults)
{
    CBWRectangularGrid out;
    MakeColumns(out, 2);
    ASSERT_TRUE(out.InsertNewRow(0));
    for (unsigned int i = 0; i < 4; ++i)
        ASSERT_TRUE(out.GetPoints()[i]->SetFixed(i < 3));
    ASSERT_EQ(file.Store([&](CBArchive& archive) { out.Serialize(archive); }), 0);
    const QByteArray whole = file.Bytes();
    // Cut inside the third point record and mend the outer length.
    for (int cut : { whole.size() * 2 / 3, whole.size() - 40 }) {
        QByteArray bytes = whole.left(cut);
        // The cut length goes big-endian into the first four bytes: a cut of 300 bytes gives 0, 0,
        // 1, 44.
        const quint32 size = quint32(bytes.size());
        bytes[0] = char(size >> 24);
        bytes[1] = char(size >> 16);
        bytes[2] = char(size >> 8);
        bytes[3] = char(size);
        file.SetBytes(bytes);
        CBWRectangularGrid in;
        file.Load([&](CBArchive& archive) { in.Serialize(archive); });
        unsigned int fixed = 0;
        for (unsigned int i = 0; i < in.GetPoints().count(); ++i)
            fixed += in.GetPoints()[i]->IsFixed() ? 1 : 0;
        // However many points load, the grid's fixed count must agree with their flags.
        EXPECT_EQ(in.GetFixedPointsCount(), fixed) << cut;
    }
}

TEST_F(RectangularGridTest, CoordinateThatIsNoNumberStopsAtItsLines)
{
    // A damaged document can hold such a coordinate; point and line must not
    // pass it back and forth for ever.
    CBWRow row;
    CBWColumn column;
    auto* point = new CBWRectangularPoint(nullptr);
    ASSERT_TRUE(row.AddPoint(point, false));
    ASSERT_TRUE(column.AddPoint(point, false));
    // A NaN set on the point reaches both lines, and reading back gives NaN instead of passing it
    // round without end.
    point->SetWidth(Mm(std::nan("")));
    point->SetLength(Mm(std::nan("")));
    EXPECT_TRUE(std::isnan(row.GetWidth().GetValue()));
    EXPECT_TRUE(std::isnan(column.GetLength().GetValue()));
    EXPECT_TRUE(std::isnan(point->GetWidth().GetValue()));

    // A real width set on the row again reaches the point.
    row.SetWidth(Mm(25.0));
    EXPECT_EQ(point->GetWidth().GetValue(), 25.0);
    delete point;
}
