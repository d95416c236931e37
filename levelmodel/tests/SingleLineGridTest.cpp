/*
 * Exercises CBWSingleLineGrid, whose points lie along one axis, through the GridTest fixture that
 * supplies the newest error, settings, Bind and a record file. Each line is built with MakeLine
 * and read back as a vector of positions and a comma-joined string of names, so most checks
 * compare plain values. The cases cover the empty line, insertion and its hundred-point limit, the
 * creation validators, moves that shift or reorder points, numbering order and offset, removal,
 * the fixed-point limit from setting 10, record round trips and damaged records.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWRectangularPoint.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWStoredCount.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

using leveltest::AddManualReading;

namespace {

// A line whose numbering offset a test may choose (nothing else sets it).
class OffsetLine : public CBWSingleLineGrid {
public:
    // Writes the inherited offset member directly and then calls Update, which the tests rely on
    // to rename the points: after offset 10 four points read 11 to 14.
    void SetOffsetForTest(int offset)
    {
        m_iNumberingOffset = offset;
        Update();
    }
};

} // namespace

class SingleLineGridTest : public leveltest::GridTest {
protected:
    // The distance representation is set before the number is assigned, so every position handed
    // to the grid is a distance value.
    static CBValue LineMm(double mm)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = mm;
        return value;
    }
    // Points at the positions, numbered once as the grid controller makes them.
    static void MakeLine(CBWSingleLineGrid& line, const std::vector<double>& positions)
    {
        // ASSERT_TRUE returns only from this helper, so a failed add leaves auto update off and
        // the calling test carries on with a partial line.
        line.EnableAutoUpdate(false);
        for (double position : positions)
            ASSERT_TRUE(line.AddNewPoint(LineMm(position)));
        line.EnableAutoUpdate(true);
    }
    static std::vector<double> Positions(const CBWSingleLineGrid& line)
    {
        std::vector<double> positions;
        for (unsigned int i = 0; i < line.GetFirstCoordCount(); ++i)
            positions.push_back(line.GetPointLength(i).GetValue());
        return positions;
    }
    static QString Names(const CBWSingleLineGrid& line)
    {
        QStringList names;
        for (unsigned int i = 0; i < line.GetFirstCoordCount(); ++i)
            names << line.GetPointAt(i, 0)->GetName();
        return names.join(',');
    }
};

// An empty line has no lengths and no points: lookups give -1 or null, lengths are undefined and
// setting a position returns -1.
TEST_F(SingleLineGridTest, EmptyLineAnswersNeutrally)
{
    CBWSingleLineGrid line;
    EXPECT_EQ(line.GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    EXPECT_EQ(line.GetClassID(), 928000);
    EXPECT_EQ(line.FindPointByPosition(0.0), -1);
    EXPECT_EQ(line.GetPointAt(0, 0), nullptr);
    EXPECT_FALSE(line.GetTotalLength().IsDefined());
    EXPECT_FALSE(line.GetTotalWidth().IsDefined());
    EXPECT_FALSE(line.GetPointLength(0).IsDefined());
    EXPECT_EQ(line.SetPointLength(0, LineMm(5)), -1);
    EXPECT_EQ(line.GetSecondCoordCount(), 0u);
}

// The new point goes right after the index. Between 100 and 300 it takes the midpoint, 200. After
// the last point of 0, 100, 300 it lands at 500, one last gap further. After a lone point it adds
// 100, and an empty line gets 0 whatever the index. Names are then renumbered from 1.
TEST_F(SingleLineGridTest, InsertedPointsLandAfterTheIndex)
{
    struct Case {
        std::vector<double> points;
        unsigned int index;
        std::vector<double> expected;
    };
    const Case cases[] = {
        { {}, 0, { 0.0 } },
        { {}, 5, { 0.0 } }, // an empty line always starts at 0
        { { 0.0 }, 0, { 0.0, 100.0 } },
        { { 0.0, 100.0, 300.0 }, 1, { 0.0, 100.0, 200.0, 300.0 } },
        { { 0.0, 100.0, 300.0 }, 2, { 0.0, 100.0, 300.0, 500.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.points.size() << " index " << c.index);
        CBWSingleLineGrid line;
        MakeLine(line, c.points);
        EXPECT_TRUE(line.InsertNewPoint(c.index));
        EXPECT_EQ(Positions(line), c.expected);
        EXPECT_EQ(line.GetTotalLength().GetValue(), c.expected.back() - c.expected.front());
        QStringList numbers;
        for (unsigned int i = 1; i <= c.expected.size(); ++i)
            numbers << QString::number(i);
        EXPECT_EQ(Names(line), numbers.join(','));
    }
}

// An index past the last point fails without an error: the positions stay and the newest error is
// unchanged.
TEST_F(SingleLineGridTest, InsertBeyondTheCountChangesNothing)
{
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0 });
    const QString before = NewestError().GetInfo();
    EXPECT_FALSE(line.InsertNewPoint(3));
    EXPECT_EQ(Positions(line), (std::vector<double> { 0.0, 100.0 }));
    EXPECT_EQ(NewestError().GetInfo(), before);
}

// With 100 points any insertion fails and records an error with the method name. The creation
// validator accepts 1 to 100 and rejects 0, 101 and a null count, each with its own message.
TEST_F(SingleLineGridTest, HundredPointsAreTheLimit)
{
    CBWSingleLineGrid line;
    std::vector<double> positions;
    for (int i = 0; i < 100; ++i)
        positions.push_back(i * 10.0);
    MakeLine(line, positions);
    EXPECT_FALSE(line.InsertNewPoint(3));
    EXPECT_EQ(line.GetFirstCoordCount(), 100u);
    EXPECT_EQ(NewestError().GetInfo(), QStringLiteral("text 10017 100"));
    EXPECT_EQ(NewestError().GetMethodName(), QStringLiteral("CBWSingleLineGrid::InsertNewPoint"));

    struct Case {
        int count;
        bool passes;
        QString message;
    };
    const Case cases[] = {
        { 0, false, "text 10010" },
        { 1, true, "" },
        { 100, true, "" },
        { 101, false, "text 10017 100" },
    };
    for (const Case& c : cases) {
        int count = c.count;
        QString message;
        EXPECT_EQ(CBWSingleLineGrid::ValidatePointsOnCreation(&count, nullptr, message), c.passes) << c.count;
        EXPECT_EQ(message, c.message) << c.count;
    }
    QString message;
    EXPECT_FALSE(CBWSingleLineGrid::ValidatePointsOnCreation(nullptr, nullptr, message));
    EXPECT_EQ(message, QStringLiteral("text 389"));
}

// The cases measure the line the point would make. -999500 with a total of 500 gives a line of
// 1000000 and passes. -999501 gives 1000001 and fails, as does 1000001 with no total.
TEST_F(SingleLineGridTest, PointPositionValidatorMeasuresTheLineItWouldMake)
{
    CBValue total = LineMm(500);
    double inside = 200;
    double before = -999500;
    double beyond = 1000001;
    QString message;
    EXPECT_TRUE(CBWSingleLineGrid::ValidatePointPosition(&inside, &total, message));
    EXPECT_TRUE(CBWSingleLineGrid::ValidatePointPosition(&before, &total, message));
    EXPECT_FALSE(CBWSingleLineGrid::ValidatePointPosition(&beyond, nullptr, message));
    EXPECT_EQ(message, QStringLiteral("text 10014 1000000"));
    before = -999501;
    EXPECT_FALSE(CBWSingleLineGrid::ValidatePointPosition(&before, &total, message));
}

// A first point moved to -50 becomes the new zero. The others shift by +50, so 100 and 200 become
// 150 and 250, and the point objects carry the shifted lengths.
TEST_F(SingleLineGridTest, MovingTheFirstPointBeforeZeroShiftsTheLine)
{
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0, 200.0 });
    EXPECT_EQ(line.SetPointLength(0, LineMm(-50)), 0);
    EXPECT_EQ(Positions(line), (std::vector<double> { 0.0, 150.0, 250.0 }));
    EXPECT_EQ(line.GetTotalLength().GetValue(), 250.0);
    EXPECT_EQ(line.GetPointAt(2, 0)->GetLength().GetValue(), 250.0);
}

// Point 1 moved to 250 passes the point at 200. The two objects swap places, SetPointLength
// returns the new index 2, and the names follow the positions.
TEST_F(SingleLineGridTest, MiddlePointPassingItsNeighbourSwapsAndRenumbers)
{
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0, 200.0, 300.0 });
    CBWPoint* moved = line.GetPointAt(1, 0);
    CBWPoint* passed = line.GetPointAt(2, 0);
    EXPECT_EQ(line.SetPointLength(1, LineMm(250)), 2);
    EXPECT_EQ(line.GetPointAt(2, 0), moved);
    EXPECT_EQ(line.GetPointAt(1, 0), passed);
    EXPECT_EQ(moved->GetName(), QStringLiteral("3"));
    EXPECT_EQ(passed->GetName(), QStringLiteral("2"));
    EXPECT_EQ(line.GetTotalLength().GetValue(), 300.0);
    // The same position again moves nothing.
    EXPECT_EQ(line.SetPointLength(2, LineMm(250)), 2);
}

// Down numbering names four points 4 to 1; with up numbering and offset 10 they start at 11.
TEST_F(SingleLineGridTest, NumberingOrderAndOffsetNameThePoints)
{
    OffsetLine line;
    MakeLine(line, { 0.0, 100.0, 200.0, 300.0 });
    line.SetNumberingOrder(CBWSingleLineGrid::NUMBERING_DOWN);
    EXPECT_EQ(Names(line), QStringLiteral("4,3,2,1"));
    line.SetNumberingOrder(CBWSingleLineGrid::NUMBERING_UP);
    line.SetOffsetForTest(10);
    EXPECT_EQ(Names(line), QStringLiteral("11,12,13,14"));
}

// A new point at an existing position goes before it, so the old point at 100 moves to index 2.
// FindPointByPosition gives the first point at 100, and a position past the last gives the count,
// 3.
TEST_F(SingleLineGridTest, EqualPositionGoesBeforeTheExistingPoint)
{
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0 });
    CBWPoint* old = line.GetPointAt(1, 0);
    ASSERT_TRUE(line.AddNewPoint(LineMm(100)));
    EXPECT_EQ(line.GetPointAt(2, 0), old);
    EXPECT_EQ(line.FindPointByPosition(100.0), 1);
    EXPECT_EQ(line.FindPointByPosition(101.0), 3);
}

// Index 3 on three points fails with an error. Removing the fixed middle point also drops the
// fixed count and renumbers the rest. One point left gives total length 0, and none leaves it
// undefined.
TEST_F(SingleLineGridTest, RemovingPoints)
{
    CBWSingleLineGrid line;
    Bind(line);
    MakeLine(line, { 0.0, 100.0, 200.0 });
    EXPECT_FALSE(line.RemovePoint(3));
    EXPECT_EQ(NewestError().GetInfo(), QStringLiteral("text 10002"));
    EXPECT_EQ(NewestError().GetMethodName(), QStringLiteral("CBWSingleLineGrid::RemovePoint"));

    ASSERT_TRUE(line.GetPointAt(1, 0)->SetFixed(true));
    EXPECT_EQ(line.GetFixedPointsCount(), 1u);
    EXPECT_TRUE(line.RemovePoint(1));
    EXPECT_EQ(line.GetFixedPointsCount(), 0u);
    EXPECT_EQ(line.GetPoints().count(), 2u);
    EXPECT_EQ(Positions(line), (std::vector<double> { 0.0, 200.0 }));
    EXPECT_EQ(Names(line), QStringLiteral("1,2"));
    EXPECT_TRUE(line.RemovePoint(1));
    EXPECT_EQ(line.GetTotalLength().GetValue(), 0.0);
    EXPECT_TRUE(line.RemovePoint(0));
    EXPECT_FALSE(line.GetTotalLength().IsDefined());
}

// With nothing set the limit is 101, and with setting 10 unanswered it is 3 for this four-point
// line. With setting 10 answered as 2, the third SetFixed fails with an error and the count stays
// 2.
TEST_F(SingleLineGridTest, FixedPointLimitComesFromSetting10)
{
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0, 200.0, 300.0 });
    EXPECT_EQ(line.GetFixedPointsLimit(), 101u);
    settings->unansweredLongs.insert(10);
    EXPECT_EQ(line.GetFixedPointsLimit(), 3u);
    settings->unansweredLongs.clear();
    settings->longAnswers.insert(10, 2);
    EXPECT_TRUE(line.GetPointAt(0, 0)->SetFixed(true));
    EXPECT_TRUE(line.GetPointAt(1, 0)->SetFixed(true));
    EXPECT_FALSE(line.GetPointAt(2, 0)->SetFixed(true));
    EXPECT_EQ(NewestError().GetInfo(), QStringLiteral("text 10016 2"));
    EXPECT_EQ(line.GetFixedPointsCount(), 2u);
}

// Offset 4 with down numbering names three points 7, 6 and 5. The hand-set name mid replaces 6 and
// survives the record, along with the fixed flag, the manual reading, the order, the offset and
// the total length.
TEST_F(SingleLineGridTest, RecordRoundTrip)
{
    OffsetLine out;
    Bind(out);
    MakeLine(out, { 0.0, 120.0, 250.0 });
    out.SetNumberingOrder(CBWSingleLineGrid::NUMBERING_DOWN);
    out.SetOffsetForTest(4);
    out.GetPointAt(1, 0)->SetName(QStringLiteral("mid"));
    ASSERT_TRUE(out.GetPointAt(2, 0)->SetFixed(true));
    ASSERT_NE(AddManualReading(*out.GetPointAt(0, 0), 0.0, 0.25), nullptr);

    CBWSingleLineGrid in;
    Bind(in);
    ExpectSameRecord(out, in);
    EXPECT_EQ(Positions(in), Positions(out));
    EXPECT_EQ(Names(in), QStringLiteral("7,mid,5"));
    EXPECT_EQ(in.GetNumberingOffset(), 4);
    EXPECT_EQ(in.GetNumberingOrder(), CBWSingleLineGrid::NUMBERING_DOWN);
    EXPECT_EQ(in.GetSpareValue().GetValue(), 0.0);
    EXPECT_EQ(in.GetFixedPointsCount(), 1u);
    EXPECT_TRUE(in.GetPointAt(2, 0)->IsFixed());
    EXPECT_EQ(in.GetPointAt(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(in.GetTotalLength().GetValue(), 250.0);
}

// Builds a record by hand. The qualified call writes only the CBWGrid part and skips the line's
// own Serialize; then come the total length and a point count of 0x80000000 that the record cannot
// hold. Loading fails with ERROR_BAD_LENGTH and creates no points.
TEST_F(SingleLineGridTest, ClaimedPointCountBeyondTheRecordFails)
{
    CBWSingleLineGrid empty;
    ASSERT_EQ(file.Store([&](CBArchive& archive) {
        archive.WriteObjectID(CBWSingleLineGrid::CLASS_ID);
        static_cast<CBWGrid&>(empty).CBWGrid::Serialize(archive);
        archive << empty.GetTotalLength() << 0x80000000u;
        archive.EndOfObject(CBWSingleLineGrid::CLASS_ID);
    }),
        0);
    CBWSingleLineGrid in;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(in.Serialize(archive)); }),
        CBArchive::ERROR_BAD_LENGTH);
    EXPECT_EQ(in.GetPoints().count(), 0u);
}

TEST_F(SingleLineGridTest, NotANumberPositionEndsTheMove)
{
    // A line and its points hand a move on to each other until one of them
    // is already there; a damaged document may hold NaN positions.
    CBValue nan;
    nan.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    nan = std::nan("");
    CBWSingleLineGrid line;
    MakeLine(line, { 0.0, 100.0, 200.0 });
    // The move of point 1 to NaN still ends and returns an index, and point 0 keeps its position.
    EXPECT_GE(line.SetPointLength(1, nan), 0);
    EXPECT_EQ(line.GetPointLength(0).GetValue(), 0.0);

    // A rectangular grid given a NaN width and length must also end, and its point length is left
    // NaN.
    CBWRectangularGrid rectangle;
    ASSERT_TRUE(rectangle.AddNewColumn(LineMm(0), 2));
    EXPECT_GE(rectangle.SetRowWidth(1, nan), 0);
    EXPECT_GE(rectangle.SetColumnLength(0, nan), 0);
    EXPECT_TRUE(std::isnan(rectangle.GetPointAt(0, 0)->GetLength().GetValue()));
}
