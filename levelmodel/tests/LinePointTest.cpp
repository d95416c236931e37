/*
 * Tests how rectangular and circular points relate to the lines that hold them: columns and rows
 * for rectangular points, rays and rings for circular ones. Each test builds points on the
 * fixture's grid and adds them to lines. It then checks the getters, QSignalSpy on signalMoved and
 * ModifiedCount to confirm that a line's position reaches each of its points once, that position
 * lookups and reordering give the expected indices, and that names are built from the line names.
 * The test owns every point, and lines only receive raw pointers, so destroying a point must
 * unlink it from its lines. The record tests write a point through the fixture's file and read it
 * back.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWCircularPoint.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWRay.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWRing.h"
#include "levelmodel/CBWRow.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using leveltest::ModifiedCount;
using leveltest::TestGrid;

class LinePointTest : public leveltest::GridTest {
protected:
    // The value is tagged as a distance before the millimetres are assigned, the form that
    // SetLength and SetDiameter receive throughout these tests.
    static CBValue Distance(double mm)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = mm;
        return value;
    }
    // Same as Distance but tagged as an angle in degrees, for the ray and circular point setters.
    static CBValue Angle(double degrees)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
        value = degrees;
        return value;
    }

    // Every point in these tests is constructed on this grid.
    TestGrid grid;
};

namespace {

// Rectangular points owned by the test, at the given widths.
std::vector<std::unique_ptr<CBWRectangularPoint>> LinePointsAtWidths(
    CBWGrid& grid, std::vector<double> widths)
{
    // Each point sits behind a unique_ptr, so its address stays fixed while the vector grows and
    // lines can keep pointing at it; the width value carries no representation, unlike Distance.
    std::vector<std::unique_ptr<CBWRectangularPoint>> points;
    for (double width : widths) {
        points.push_back(std::make_unique<CBWRectangularPoint>(&grid));
        CBValue value;
        value = width;
        points.back()->SetWidth(value);
    }
    return points;
}

QString LinePointNames(const CBWPointAggregator& line)
{
    // Joins the object names in line order, so points named A, B and C in that order give "ABC"
    // and a whole ordering compares as one string.
    QString names;
    for (unsigned int i = 0; i < line.GetPointCount(); ++i)
        names += line.GetPointAt(i)->objectName();
    return names;
}

// The end of subtracting 360 again and again, had it exact arithmetic.
double LinePointLargeAngle(double angle)
{
    // fmod is exact and keeps the sign, so 370 gives 10; a positive multiple such as 720 gives 0,
    // which is mapped to 360 because the ray stores 360 itself for those.
    const double rest = std::fmod(angle, 360.0);
    return rest == 0.0 ? 360.0 : rest;
}

} // namespace

TEST_F(LinePointTest, FindPointByPositionOnColumnAndRay)
{
    CBWColumn empty;
    // FindPointByPosition gives the index of the point at that position, or the point count when
    // none is there; an empty column therefore gives 0.
    EXPECT_EQ(empty.FindPointByPosition(10.0), 0);

    auto points = LinePointsAtWidths(grid, { 0.0, 50.0, 100.0 });
    CBWColumn column;
    for (auto& point : points)
        ASSERT_TRUE(column.AddPoint(point.get(), false));
    EXPECT_EQ(column.FindPointByPosition(50.0), 1);
    // 120 matches none of the widths 0, 50 and 100, so the result is the count, 3.
    EXPECT_EQ(column.FindPointByPosition(120.0), 3);

    CBWRay ray;
    std::vector<std::unique_ptr<CBWCircularPoint>> circular;
    for (double diameter : { 100.0, 300.0, 200.0 }) {
        circular.push_back(std::make_unique<CBWCircularPoint>(&grid));
        circular.back()->SetDiameter(Distance(diameter));
        ASSERT_TRUE(ray.AddPoint(circular.back().get(), false));
    }
    // Outermost first, whatever the order of adding.
    EXPECT_EQ(ray.GetPointAt(0)->GetDiameter().GetValue(), 300.0);
    EXPECT_EQ(ray.GetPointAt(2)->GetDiameter().GetValue(), 100.0);
    // With the diameters sorted as 300, 200, 100, diameter 200 is index 1, and 50 matches nothing,
    // giving the count 3.
    EXPECT_EQ(ray.FindPointByPosition(200.0), 1);
    EXPECT_EQ(ray.FindPointByPosition(50.0), 3);
}

TEST_F(LinePointTest, MovePointInList)
{
    auto points = LinePointsAtWidths(grid, { 0.0, 1.0, 2.0 });
    points[0]->setObjectName("A");
    points[1]->setObjectName("B");
    points[2]->setObjectName("C");
    Q3PtrList<CBWPoint> list;
    for (auto& point : points)
        list.append(point.get());

    struct Case {
        unsigned int from, to;
        const char* expected;
    };
    // Each case starts from a fresh row so moves do not pile up: 0 to 2 takes A out and puts it
    // last (BCA), 2 to 0 gives CAB, an equal index changes nothing, and a source index past the
    // end leaves the order as it was.
    for (const Case& c :
        { Case { 0, 2, "BCA" }, Case { 2, 0, "CAB" }, Case { 1, 1, "ABC" }, Case { 5, 0, "ABC" } }) {
        CBWRow row;
        ASSERT_TRUE(row.SetPoints(list));
        row.MovePointInList(c.from, c.to);
        EXPECT_EQ(LinePointNames(row), QString(c.expected)) << c.from << " -> " << c.to;
    }
}

TEST_F(LinePointTest, SettingThePositionMovesEveryPointOnce)
{
    auto points = LinePointsAtWidths(grid, { 0.0, 50.0 });
    CBWColumn column;
    for (auto& point : points)
        column.AddPoint(point.get(), false);
    // The spy is attached only after both points are in, so any emission here comes from the move
    // below.
    QSignalSpy moved(&column, &CBWPointAggregator::signalMoved);
    ModifiedCount first(*points[0]);
    ModifiedCount second(*points[1]);

    // Moving one point moves the column and with it the other point.
    points[1]->SetLength(Distance(30.0));
    EXPECT_EQ(column.GetLength().GetValue(), 30.0);
    EXPECT_EQ(points[0]->GetLength().GetValue(), 30.0);
    EXPECT_EQ(first(), 1);
    EXPECT_EQ(second(), 1);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].value<CBWPointAggregator*>(), &column);

    // Setting the length the column already has sends no signal and touches no point.
    column.SetLength(Distance(30.0));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(first(), 1);
}

TEST_F(LinePointTest, AddPointTakesOrGivesThePosition)
{
    auto points = LinePointsAtWidths(grid, { 0.0, 10.0 });
    points[1]->SetLength(Distance(70.0));
    CBWColumn column;
    column.SetLength(Distance(20.0));
    QSignalSpy moved(&column, &CBWPointAggregator::signalMoved);
    // With false the new point takes the column's length of 20, and the column does not move.
    column.AddPoint(points[0].get(), false);
    EXPECT_EQ(points[0]->GetLength().GetValue(), 20.0);
    EXPECT_EQ(points[0]->GetColumn(), &column);
    EXPECT_EQ(moved.count(), 0);

    // With true the column takes this point's length of 70 and passes it on to the point already
    // there, emitting one signalMoved.
    column.AddPoint(points[1].get(), true);
    EXPECT_EQ(column.GetLength().GetValue(), 70.0);
    EXPECT_EQ(points[0]->GetLength().GetValue(), 70.0);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(LinePointTest, RayAnglesAreBroughtIntoRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double angle, stored;
    };
    // Angles are stored in the range 0 to 360: -90 gives 270, 360 and 720 keep 360, and -360 gives
    // 0; -1e12 has a negative fmod remainder, so 360 is added to it.
    for (const Case& c : { Case { 370.0, 10.0 }, Case { -90.0, 270.0 }, Case { 360.0, 360.0 },
             Case { 720.0, 360.0 }, Case { -360.0, 0.0 }, Case { 1e300, LinePointLargeAngle(1e300) },
             Case { 1e300 + 1e285, LinePointLargeAngle(1e300 + 1e285) },
             Case { -1e12, std::fmod(-1e12, 360.0) + 360.0 } }) {
        CBWRay ray;
        ray.SetAngle(Angle(c.angle));
        EXPECT_EQ(ray.GetAngle().GetValue(), c.stored) << c.angle;
        // A stored angle must never be negative zero.
        EXPECT_FALSE(std::signbit(ray.GetAngle().GetValue())) << c.angle;
    }

    CBWRay ray;
    ray.SetAngle(Angle(45.0));
    QSignalSpy moved(&ray, &CBWPointAggregator::signalMoved);
    // Infinities, NaN and leveltest::U are ignored and the earlier 45 stays.
    for (double bad : { inf, -inf, std::nan(""), leveltest::U }) {
        ray.SetAngle(Angle(bad));
        EXPECT_EQ(ray.GetAngle().GetValue(), 45.0) << bad;
    }
    // 405 is 45 once in range: no move.
    ray.SetAngle(Angle(405.0));
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(LinePointTest, ADestroyedPointLeavesEveryLine)
{
    auto points = LinePointsAtWidths(grid, { 0.0, 50.0 });
    CBWColumn column;
    CBWRow row;
    Q3PtrList<CBWPoint> list;
    list.append(points[0].get());
    list.append(points[1].get());
    ASSERT_TRUE(row.SetPoints(list));
    column.AddPoint(points[0].get(), false);
    column.AddPoint(points[1].get(), false);
    EXPECT_EQ(points[0]->GetRow(), &row);

    // Destroying the first point must take it out of both the column and the row.
    points[0].reset();
    EXPECT_EQ(column.GetPointCount(), 1u);
    EXPECT_EQ(row.GetPointCount(), 1u);
    EXPECT_EQ(row.GetPointAt(0), points[1].get());

    // Giving up points drops their links.
    Q3PtrList<CBWPoint> none;
    // An empty list releases the row's points; the column link of the remaining point stays.
    row.SetPoints(none);
    EXPECT_EQ(points[1]->GetRow(), nullptr);
    EXPECT_EQ(points[1]->GetColumn(), &column);
}

TEST_F(LinePointTest, RectangularPointNames)
{
    CBWRectangularPoint point(&grid);
    CBWColumn column;
    CBWRow row;
    column.AddPoint(&point, false);
    row.AddPoint(&point, false);
    ModifiedCount modified(point);

    // The automatic name is column name, colon, row name, so with only the row named it reads
    // ":1".
    row.SetName("1");
    EXPECT_EQ(point.GetName(), QString(":1"));
    column.SetName("A");
    EXPECT_EQ(point.GetName(), QString("A:1"));
    EXPECT_EQ(modified(), 2);
    // Giving the column the name it already has is not counted as a modification.
    column.SetName("A");
    EXPECT_EQ(modified(), 2);

    // A user name wins over later line renames until ClearName rebuilds the name from the current
    // lines, B and 2.
    point.SetName("mine");
    column.SetName("B");
    row.SetName("2");
    EXPECT_EQ(point.GetName(), QString("mine"));
    point.ClearName();
    EXPECT_EQ(point.GetName(), QString("B:2"));
    EXPECT_FALSE(point.IsUserNamed());

    // A line the point is not on changes nothing.
    CBWColumn other;
    point.SetPartialAutoName("X", static_cast<CBWPointAggregator*>(&other));
    point.SetPartialAutoName("X", nullptr);
    EXPECT_EQ(point.GetName(), QString("B:2"));

    // A single-line point bears its column's name alone.
    CBWRectangularPoint single(&grid);
    CBWColumn own;
    // The point has a column but no row, so its name has no colon.
    own.AddPoint(&single, false);
    own.SetName("C");
    EXPECT_EQ(single.GetName(), QString("C"));
}

TEST_F(LinePointTest, CircularPointPosition)
{
    struct Case {
        double angle, length, width;
    };
    // With diameter 200 (radius 100) the cases match length = 100·sin(angle) and width =
    // -100·cos(angle); at 30 degrees that is 50 and -86.60.
    for (const Case& c : { Case { 0.0, 0.0, -100.0 }, Case { 90.0, 100.0, 0.0 }, Case { 180.0, 0.0, 100.0 },
             Case { 30.0, 50.0, -86.6025403784 } }) {
        CBWCircularPoint point(&grid);
        point.SetDiameter(Distance(200.0));
        point.SetAngle(Angle(c.angle));
        EXPECT_NEAR(point.GetLength().GetValue(), c.length, 1e-9) << c.angle;
        EXPECT_NEAR(point.GetWidth().GetValue(), c.width, 1e-9) << c.angle;
    }
}

TEST_F(LinePointTest, CircularPointNamesAndRing)
{
    CBWCircularPoint a(&grid);
    CBWCircularPoint b(&grid);
    CBWRing ring;
    CBWRay ray;
    // b is on the ring but not on the ray, so its name below is the ring part alone, "A:".
    ring.AddPoint(&a, false);
    ring.AddPoint(&b, false);
    ray.AddPoint(&a, false);
    ray.SetName("1");
    EXPECT_EQ(a.GetName(), QString(":1"));
    ring.SetName("A");
    EXPECT_EQ(a.GetName(), QString("A:1"));
    EXPECT_EQ(b.GetName(), QString("A:"));

    b.SetName("own");
    b.ClearName(); // no ray: the text stays
    EXPECT_EQ(b.GetName(), QString("own"));

    ModifiedCount modified(b);
    // The diameter goes from a to the ring and on to b; b's width of -150 is -150·cos 0, the same
    // relation as in CircularPointPosition, and b counts one modification.
    a.SetDiameter(Distance(300.0));
    EXPECT_EQ(ring.GetDiameter().GetValue(), 300.0);
    EXPECT_EQ(b.GetDiameter().GetValue(), 300.0);
    EXPECT_NEAR(b.GetWidth().GetValue(), -150.0, 1e-9);
    EXPECT_EQ(modified(), 1);
}

TEST_F(LinePointTest, CopiesAreUnlinked)
{
    CBWRectangularPoint point(&grid);
    CBWColumn column;
    CBWRow row;
    column.AddPoint(&point, false);
    row.AddPoint(&point, false);
    column.SetName("A");
    row.SetName("1");
    column.SetLength(Distance(5.0));

    // The copy takes the values and the composed name text but is put on no column and no row.
    CBWRectangularPoint copy(&point, &grid);
    EXPECT_EQ(copy.GetColumn(), nullptr);
    EXPECT_EQ(copy.GetRow(), nullptr);
    EXPECT_EQ(copy.GetLength().GetValue(), 5.0);
    EXPECT_EQ(copy.GetName(), QString("A:1"));

    CBWCircularPoint circular(&grid);
    circular.SetDiameter(Distance(200.0));
    circular.SetAngle(Angle(90.0));
    CBWCircularPoint assigned(&grid);
    // Assignment copies the position, here length 100 from angle 90, but not the ring link.
    assigned = circular;
    EXPECT_NEAR(assigned.GetLength().GetValue(), 100.0, 1e-9);
    EXPECT_EQ(assigned.GetRing(), nullptr);
}

TEST_F(LinePointTest, RecordsRoundTripWithoutMovingLines)
{
    CBWRectangularPoint out(&grid);
    out.SetWidth(Distance(12.0));
    out.SetLength(Distance(34.0));
    out.SetName("P");
    CBWRectangularPoint in(&grid);
    CBWColumn column;
    column.SetLength(Distance(0.0));
    // in starts at length 0 inside a column, so reading a record must not drag the column along.
    column.AddPoint(&in, false);
    QSignalSpy moved(&column, &CBWPointAggregator::signalMoved);
    // Reading sets length 34 on the point, but the column still reports 0 and emits nothing.
    ExpectSameRecord(out, in);
    EXPECT_EQ(in.GetWidth().GetValue(), 12.0);
    EXPECT_EQ(in.GetLength().GetValue(), 34.0);
    EXPECT_EQ(in.GetName(), QString("P"));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(column.GetLength().GetValue(), 0.0);

    // Width first: its value record follows the point record.
    const QByteArray bytes = file.Bytes();
    EXPECT_LT(bytes.indexOf(QByteArray::fromHex("4028000000000000")),
        bytes.indexOf(QByteArray::fromHex("4041000000000000")));

    CBWCircularPoint circle(&grid);
    circle.SetDiameter(Distance(200.0));
    circle.SetAngle(Angle(90.0));
    CBWCircularPoint back(&grid);
    ExpectSameRecord(circle, back);
    EXPECT_EQ(back.GetDiameter().GetValue(), 200.0);
    EXPECT_EQ(back.GetAngle().GetValue(), 90.0);
    EXPECT_NEAR(back.GetLength().GetValue(), 100.0, 1e-9);
    // Same ordering check on the circular record: the first searched pattern must occur before the
    // second in the written bytes.
    const QByteArray circular = file.Bytes();
    EXPECT_LT(circular.indexOf(QByteArray::fromHex("4056800000000000")),
        circular.indexOf(QByteArray::fromHex("4069000000000000")));
}
