/*
 * Unit tests for a grid point and the readings it holds, run on the grid fixture with its TestGrid
 * and TestPoint helpers. Readings are added through AddManualReading, or placed with given used
 * flags by PointPlaceReadings. The point derives its measured result and time from the readings
 * flagged for averaging. The tests cover the reading limit of a bound work and the rules on which
 * kinds may be averaged together. They also cover the fixed-point limit and its interplay with
 * visibility, result types with an offset, user names, a record round trip with every reading
 * kind, and the two validators.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWBoreMeasurement.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWSpindleMeasurement.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

using leveltest::AddManualReading;
using leveltest::ModifiedCount;
using leveltest::TestGrid;
using leveltest::TestPoint;
using leveltest::U;

class PointTest : public leveltest::GridTest { };

namespace {

using Kind = CBWMeasurement::EMeasurementType;

// A reading of the kind whose result is the pair.
std::unique_ptr<CBWMeasurement> PointReading(Kind kind, double x = 0.0, double y = 0.0)
{
    // Manual readings take the pair as their two values, and move and sensor readings take it as
    // the point's X and Y. Bore and spindle readings ignore the pair and stay default.
    switch (kind) {
    case CBWMeasurement::MEASUREMENT_TYPE_MANUAL: {
        auto manual = std::make_unique<CBWManualMeasurement>();
        CBValue first;
        CBValue second;
        first = x;
        second = y;
        manual->SetValues(first, second);
        return manual;
    }
    case CBWMeasurement::MEASUREMENT_TYPE_MOVE: {
        auto move = std::make_unique<CBWMoveMeasurement>();
        // The angle of 0 lets the first point count as measured; temperature and the second-plane
        // values are left undefined.
        move->SetPoint(x, y, 0.0, 0.0, U, U, U, U);
        return move;
    }
    case CBWMeasurement::MEASUREMENT_TYPE_BORE:
        return std::make_unique<CBWBoreMeasurement>();
    case CBWMeasurement::MEASUREMENT_TYPE_SPINDLE:
        return std::make_unique<CBWSpindleMeasurement>();
    default: {
        auto sensor = std::make_unique<CBWSensorMeasurement>();
        sensor->SetPoint(x, y, 0.0, 0.0, U, U, U, U);
        return sensor;
    }
    }
}

// Places readings with exactly these used flags, as a load does.
void PointPlaceReadings(CBWPoint& point, const std::vector<std::pair<Kind, bool>>& readings)
{
    // Each entry's used flag is set before adding, and AddMeasurement is called with both its
    // flags false.
    for (const auto& entry : readings) {
        std::unique_ptr<CBWMeasurement> reading = PointReading(entry.first);
        reading->SetUsedToAverage(entry.second);
        point.AddMeasurement(reading.get(), false, false);
    }
}

const Kind kSensor = CBWMeasurement::MEASUREMENT_TYPE_SENSOR;
const Kind kManual = CBWMeasurement::MEASUREMENT_TYPE_MANUAL;
const Kind kMove = CBWMeasurement::MEASUREMENT_TYPE_MOVE;
const Kind kBore = CBWMeasurement::MEASUREMENT_TYPE_BORE;
const Kind kSpindle = CBWMeasurement::MEASUREMENT_TYPE_SPINDLE;

} // namespace

TEST_F(PointTest, NewReadingsAverageAlone)
{
    TestGrid grid;
    TestPoint& point = *grid.AddPoint(0.0);
    EXPECT_FALSE(point.IsMeasured());
    EXPECT_FALSE(point.GetMeasuredResult().IsDefined());
    ModifiedCount changes(point);

    // Each new manual reading becomes the only one used. The first drops out of the average, and
    // the result is the second's (3, 4).
    CBWMeasurement* first = AddManualReading(point, 1.0, 2.0);
    CBWMeasurement* second = AddManualReading(point, 3.0, 4.0);
    ASSERT_TRUE(first && second);
    // Each addition announces one change of the point.
    EXPECT_EQ(changes(), 2);
    ASSERT_EQ(point.GetMeasurementCount(), 2);
    EXPECT_EQ(point.GetMeasurementAt(0), first);
    EXPECT_EQ(point.GetMeasurementAt(1), second);
    EXPECT_FALSE(first->IsUsedToAverage());
    EXPECT_TRUE(second->IsUsedToAverage());
    EXPECT_TRUE(point.GetMeasuredResult() == CBWResultXy(3.0, 4.0));
    EXPECT_EQ(point.GetMeasuredTime(), second->GetTime());
    EXPECT_TRUE(point.IsMeasured());

    // Joining the readings already used: the mean of both.
    CBWMeasurement* third = AddManualReading(point, 5.0, 8.0, false);
    // The mean of (3, 4) and (5, 8) is (4, 6).
    EXPECT_TRUE(second->IsUsedToAverage() && third->IsUsedToAverage());
    EXPECT_TRUE(point.GetMeasuredResult() == CBWResultXy(4.0, 6.0));

    // Excluding a reading averages the rest again and tells the grid.
    ModifiedCount gridChanges(grid);
    EXPECT_TRUE(point.SetMeasurementUsedToAverage(third, false));
    EXPECT_TRUE(point.GetMeasuredResult() == CBWResultXy(3.0, 4.0));
    EXPECT_EQ(gridChanges(), 1);

    // Index 3 is past the three readings, so the delete is refused.
    EXPECT_FALSE(point.DeleteMeasurementAt(3));
    // Deleting the second reading, the only one still used, leaves nothing to average, so the
    // result becomes undefined.
    EXPECT_TRUE(point.DeleteMeasurementAt(1));
    EXPECT_FALSE(point.GetMeasuredResult().IsDefined());
    EXPECT_EQ(point.GetMeasurementCount(), 2);

    // Removing all readings clears the result and the measured flag but keeps the last measured
    // time.
    const QDateTime measured = point.GetMeasuredTime();
    point.RemoveAllMeasurements();
    EXPECT_EQ(point.GetMeasurementCount(), 0);
    EXPECT_FALSE(point.GetMeasuredResult().IsDefined());
    EXPECT_EQ(point.GetMeasuredTime(), measured);
    EXPECT_FALSE(point.IsMeasured());
}

TEST_F(PointTest, ReadingLimitOfTheBoundWork)
{
    TestGrid grid;
    TestPoint& point = *grid.AddPoint(0.0);
    // Without a work nothing limits the readings.
    EXPECT_TRUE(point.CanAddMeasurement());
    // With no bound work there are no parameters, adding is allowed, and the free-slot count reads
    // 0.
    EXPECT_EQ(point.GetMeasurementFreeSlots(), 0);
    EXPECT_EQ(point.GetMeasurementParameters(), nullptr);

    // Binding takes the point's reading parameters from the fixture's work, which limits the point
    // to 20 readings here.
    Bind(grid);
    EXPECT_EQ(point.GetMeasurementParameters(), &work.GetParameters().m_MeasurementParameters);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(AddManualReading(point, i, i), nullptr) << i;
    EXPECT_EQ(point.GetMeasurementFreeSlots(), 0);
    // The 21st reading is refused and the error is logged. The point's own last error stays 0, and
    // its result stays that of the newest reading, (19, 19).
    EXPECT_EQ(AddManualReading(point, 99.0, 99.0), nullptr);
    EXPECT_EQ(point.GetMeasurementCount(), 20);
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10007 20"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("AddMeasurement( CBWMeasurement& a_rMeasurement )"));
    EXPECT_EQ(point.GetLastError(false), 0);
    EXPECT_TRUE(point.GetMeasuredResult() == CBWResultXy(19.0, 19.0));

    // The programs make room by deleting the oldest reading.
    ASSERT_TRUE(point.DeleteMeasurementAt(0));
    // One slot is free after the delete, so the next reading fits.
    EXPECT_EQ(point.GetMeasurementFreeSlots(), 1);
    EXPECT_NE(AddManualReading(point, 99.0, 99.0), nullptr);
}

TEST_F(PointTest, WhichReadingsMayBeAveragedTogether)
{
    struct Case {
        const char* what;
        std::vector<std::pair<Kind, bool>> readings; // kind and used flag
        int include;
        int text; // 0: accepted
    };
    // Each case places readings in order with their used flags and tries to include the one at
    // include; text is the expected refusal message, and 0 means the include must be accepted. Per
    // the table, a sensor reading is refused beside a used bore or spindle, a used move, or a move
    // between it and a used reading. Bore and spindle refuse each other and used sensors. A move
    // is refused when a reading, itself included, is used, and a manual is refused beside a used
    // move.
    const std::vector<Case> cases = {
        { "sensor, later bore used", { { kSensor, false }, { kBore, true } }, 0, 3470 },
        { "sensor, move between, later bore used", { { kSensor, false }, { kMove, false }, { kBore, true } },
            0, 10027 },
        { "sensor, earlier bore used", { { kBore, true }, { kSensor, false } }, 1, 3470 },
        { "sensor, later spindle used", { { kSensor, false }, { kSpindle, true } }, 0, 3471 },
        { "sensor, later move used", { { kSensor, false }, { kMove, true } }, 0, 10027 },
        { "sensor, earlier move, earliest sensor used",
            { { kSensor, true }, { kMove, false }, { kSensor, false } }, 2, 10027 },
        { "sensor with used sensor and manual", { { kSensor, false }, { kSensor, true }, { kManual, true } },
            0, 0 },
        { "sensor, bore not used", { { kSensor, false }, { kBore, false } }, 0, 0 },
        { "bore, later sensor used", { { kBore, false }, { kSensor, true } }, 0, 3472 },
        { "bore, later spindle used", { { kBore, false }, { kSpindle, true } }, 0, 3473 },
        { "spindle, later bore used", { { kSpindle, false }, { kBore, true } }, 0, 3474 },
        { "spindle, later sensor used", { { kSpindle, false }, { kSensor, true } }, 0, 3475 },
        { "move, manual used", { { kMove, false }, { kManual, true } }, 0, 10028 },
        { "move itself used", { { kMove, true } }, 0, 10028 },
        { "move alone", { { kMove, false }, { kSensor, false } }, 0, 0 },
        { "manual, move used", { { kManual, false }, { kMove, true } }, 0, 3476 },
        { "manual, move not used", { { kManual, false }, { kMove, false }, { kBore, true } }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leveltest::UseLevelModelTexts();
        TestGrid grid;
        TestPoint& point = *grid.AddPoint(0.0);
        PointPlaceReadings(point, c.readings);
        const bool wasUsed = point.GetMeasurementAt(c.include)->IsUsedToAverage();
        // A refusal leaves the flag as it was and records the message together with this method's
        // name.
        const bool accepted = point.SetMeasurementUsedToAverage(c.include, true);
        if (c.text == 0) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(point.GetMeasurementAt(c.include)->IsUsedToAverage());
            EXPECT_EQ(NewestError().GetInfo(), QString());
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(point.GetMeasurementAt(c.include)->IsUsedToAverage(), wasUsed);
            EXPECT_EQ(NewestError().GetInfo(), QString("text %1").arg(c.text));
            EXPECT_EQ(NewestError().GetMethodName(),
                QString("CBWPoint::SetMeasurementUsedToAverage( int a_iIndex, bool a_bSetToAvg )"));
        }
        // Excluding is never refused.
        EXPECT_TRUE(point.SetMeasurementUsedToAverage(c.include, false));
        EXPECT_FALSE(point.GetMeasurementAt(c.include)->IsUsedToAverage());
        // An index one past the end, or a negative one, is refused.
        EXPECT_FALSE(point.SetMeasurementUsedToAverage(int(c.readings.size()), true));
        EXPECT_FALSE(point.SetMeasurementUsedToAverage(-1, false));
    }
}

TEST_F(PointTest, CurrentMoveIsTheFirstUsedReading)
{
    // The current move is the move reading when it is the first used one. Excluding it from the
    // average clears that.
    TestPoint point(nullptr, 0.0, 0.0);
    EXPECT_FALSE(point.IsMeasurementCurrentMove());
    PointPlaceReadings(point, { { kManual, false }, { kMove, true }, { kSensor, true } });
    EXPECT_TRUE(point.IsMeasurementCurrentMove());
    point.SetMeasurementUsedToAverage(1, false);
    EXPECT_FALSE(point.IsMeasurementCurrentMove());
}

TEST_F(PointTest, FixedPointsFollowTheGridLimit)
{
    TestGrid grid;
    std::vector<TestPoint*> points;
    for (int i = 0; i < 5; ++i)
        points.push_back(grid.AddPoint(10.0 * i));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(points[i]->SetFixed(true)) << i;
    // The grid allows three fixed points, so with three fixed a fourth cannot be fixed.
    EXPECT_EQ(grid.GetFixedPointsCount(), 3u);
    EXPECT_FALSE(grid.CanFixPoint());
    EXPECT_FALSE(points[3]->CanFix());

    // The limit is tested before the visibility.
    points[4]->SetVisible(false);
    EXPECT_FALSE(points[4]->SetFixed(true));
    // The hidden point gets the limit message with the limit 3, not the visibility message.
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10016 3"));
    EXPECT_FALSE(points[3]->SetFixed(true));
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10016 3"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("CBWPoint::SetFixed( bool a_bFixed )"));
    EXPECT_FALSE(points[3]->IsFixed());
    EXPECT_EQ(grid.GetFixedPointsCount(), 3u);

    // Hiding a fixed point releases it; the point announces that once.
    ModifiedCount hidden(*points[0]);
    points[0]->SetVisible(false);
    EXPECT_EQ(hidden(), 1);
    // Releasing the hidden point frees a place, leaving two fixed.
    EXPECT_FALSE(points[0]->IsFixed());
    EXPECT_EQ(grid.GetFixedPointsCount(), 2u);

    // Room again, but a hidden point is not fixed.
    EXPECT_FALSE(points[4]->SetFixed(true));
    // With room again, the hidden point is refused with text 10005 instead.
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10005"));
    EXPECT_TRUE(points[3]->SetFixed(true));
    EXPECT_TRUE(points[3]->SetFixed(true)); // unchanged: nothing to do

    // A fixed point that is deleted gives its place back.
    EXPECT_EQ(grid.GetFixedPointsCount(), 3u);
    // Deleting a fixed point lowers the fixed count from 3 to 2.
    grid.DeletePoint(points[1]);
    EXPECT_EQ(grid.GetFixedPointsCount(), 2u);
    EXPECT_TRUE(points[3]->SetFixed(false));
    EXPECT_EQ(grid.GetFixedPointsCount(), 1u);
    EXPECT_EQ(points[2]->GetLastError(false), 0);

    // Without a grid a point fixes and releases freely.
    TestPoint loose(nullptr, 0.0, 0.0);
    // With no grid there is no limit to check, so fixing is allowed.
    EXPECT_TRUE(loose.CanFix());
    EXPECT_TRUE(loose.SetFixed(true));
    EXPECT_TRUE(loose.IsFixed());
    EXPECT_TRUE(loose.SetFixed(false));
}

TEST_F(PointTest, MeasuredResultByResultType)
{
    TestPoint point(nullptr, 0.0, 0.0);
    AddManualReading(point, 1.0, 2.0);
    CBValue offset;
    offset = 0.5;
    ModifiedCount changes(point);
    // Setting the same offset twice announces only once, unlike SetName.
    point.SetOffset(offset);
    point.SetOffset(offset);
    EXPECT_EQ(changes(), 1);

    struct Case {
        int type;
        bool withOffset;
        double x;
        double y;
    };
    // The measured result is (1, 2) and the offset 0.5. Type 1 with the offset gives Y = 2 - 0.5 =
    // 1.5, and type 2 ignores the offset. Type 3 gives the offset alone, (0, 0.5). The unknown
    // type 9 gives the same as type 1.
    for (const Case& c : { Case { 1, true, 1.0, 1.5 }, Case { 1, false, 1.0, 2.0 },
             Case { 2, true, 1.0, 2.0 }, Case { 2, false, 1.0, 2.0 }, Case { 3, true, 0.0, 0.5 },
             Case { 3, false, 0.0, 0.0 }, Case { 9, true, 1.0, 1.5 } }) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.withOffset);
        const CBWResultXy result
            = point.GetMeasuredResult(CBWResultsParameters::EResultType(c.type), c.withOffset);
        EXPECT_DOUBLE_EQ(result.GetX(), c.x);
        EXPECT_DOUBLE_EQ(result.GetY(), c.y);
    }

    // The offset alone whatever was measured; undefined stays undefined.
    point.RemoveAllMeasurements();
    // With no readings left, the offset type still gives (0, 0) without the offset, while the
    // corrected type stays undefined.
    EXPECT_TRUE(
        point.GetMeasuredResult(CBWResultsParameters::RESULT_TYPE_OFFSET, false) == CBWResultXy(0.0, 0.0));
    EXPECT_FALSE(point.GetMeasuredResult(CBWResultsParameters::RESULT_TYPE_CORRECTED, true).IsDefined());
}

TEST_F(PointTest, NamesOfTheUser)
{
    TestPoint point(nullptr, 0.0, 0.0);
    ModifiedCount changes(point);
    // Clearing a name that was never set neither reaches the namesCleared hook nor announces.
    point.ClearName();
    EXPECT_EQ(point.namesCleared, 0);
    point.SetName("P1");
    // A repeated SetName still announces, so two calls count two.
    point.SetName("P1");
    EXPECT_EQ(changes(), 2);
    EXPECT_TRUE(point.IsUserNamed());
    point.ClearName();
    EXPECT_FALSE(point.IsUserNamed());
    EXPECT_EQ(point.namesCleared, 1);
    EXPECT_EQ(changes(), 3);
}

TEST_F(PointTest, RecordKeepsFlagsOffsetAndEveryKindOfReading)
{
    TestGrid grid;
    TestPoint& out = *grid.AddPoint(0.0);
    out.SetName("Corner");
    ASSERT_TRUE(out.SetFixed(true));
    CBValue offset;
    offset = -0.25;
    out.SetOffset(offset);
    // Each kind gets an X of 1 plus its enum value, and only the manual reading is used, so the
    // manual's X sets the 2.0 in the expected result.
    for (Kind kind : { kSensor, kManual, kMove, kBore, kSpindle }) {
        std::unique_ptr<CBWMeasurement> reading = PointReading(kind, 1.0 + kind, 2.0);
        reading->SetUsedToAverage(kind == kManual);
        out.AddMeasurement(reading.get(), false, false);
    }
    EXPECT_TRUE(out.GetMeasuredResult() == CBWResultXy(2.0, 2.0));
    out.SetVisible(false); // releases it; stored as a hidden point
    out.SetFixed(false);

    // A fixed visible one too, into a point without grid.
    TestPoint in(nullptr, 0.0, 0.0);
    // The target already holds one reading, yet five come back, not six.
    AddManualReading(in, 7.0, 7.0);
    ExpectSameRecord(out, in);
    EXPECT_EQ(in.GetName(), QString("Corner"));
    EXPECT_TRUE(in.IsUserNamed());
    EXPECT_FALSE(in.IsVisible());
    EXPECT_FALSE(in.IsFixed());
    EXPECT_EQ(in.GetOffset().GetValue(), -0.25);
    ASSERT_EQ(in.GetMeasurementCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CBWMeasurement* stored = out.GetMeasurementAt(i);
        const CBWMeasurement* loaded = in.GetMeasurementAt(i);
        EXPECT_EQ(loaded->GetMeasurementType(), stored->GetMeasurementType());
        EXPECT_EQ(loaded->GetMeasurementID(), stored->GetMeasurementID());
        EXPECT_EQ(loaded->IsUsedToAverage(), stored->IsUsedToAverage());
        EXPECT_EQ(loaded->GetTime(), stored->GetTime());
        EXPECT_TRUE(loaded->GetResult() == stored->GetResult());
    }
    // The loaded point derives the same result and measured time from the loaded readings.
    EXPECT_TRUE(in.GetMeasuredResult() == CBWResultXy(2.0, 2.0));
    EXPECT_EQ(in.GetMeasuredTime(), out.GetMeasuredTime());

    // The fixed flag is loaded as it was stored.
    TestPoint fixedOut(nullptr, 0.0, 0.0);
    // With no grid the point fixes freely, and the fixed flag survives the round trip.
    fixedOut.SetFixed(true);
    TestPoint fixedIn(nullptr, 0.0, 0.0);
    RoundTrip(fixedOut, fixedIn);
    EXPECT_TRUE(fixedIn.IsFixed());
    EXPECT_EQ(fixedIn.GetMeasurementCount(), 0);
}

TEST_F(PointTest, UnknownReadingKindsAreSkipped)
{
    CBValue offset;
    offset = 0.0;
    ASSERT_EQ(StoreRecord(915000,
                  [&](CBArchive& archive) {
                      // A hand-built point record: a name, three flags, an offset and a reading
                      // count of 2, then each reading as a kind followed by its record.
                      archive << QString("P") << false << true << false << offset << 2u;
                      archive << 7; // a kind the point does not know: nothing follows it
                      archive << int(kManual);
                      std::unique_ptr<CBWMeasurement> reading = PointReading(kManual, 1.0, 2.0);
                      reading->Serialize(archive);
                  }),
        0);
    TestPoint in(nullptr, 0.0, 0.0);
    // The unknown kind 7 is skipped without failing the load, and only the manual reading arrives.
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
    ASSERT_EQ(in.GetMeasurementCount(), 1);
    EXPECT_TRUE(in.GetMeasuredResult() == CBWResultXy(1.0, 2.0));
}

TEST_F(PointTest, Validators)
{
    QString message;
    // A null value pointer is refused, and the message is set to text 389.
    EXPECT_FALSE(CBWPoint::ValidateOffset(nullptr, nullptr, message));
    EXPECT_EQ(message, QString("text 389"));
    message.clear();
    EXPECT_FALSE(CBWPoint::ValidateManualMeasurement(nullptr, nullptr, message));
    EXPECT_EQ(message, QString("text 389"));

    struct Case {
        double value;
        bool offset;
        bool manual;
    };
    // Offsets pass from 0 up to 1e6 and are refused at -1e6 - 1. Manual values pass at ±1000 and
    // fail at 1000.5.
    for (const Case& c :
        { Case { 0.0, true, true }, Case { 1000.0, true, true }, Case { -1000.0, true, true },
            Case { 1000.5, true, false }, Case { 1e6, true, false }, Case { -1e6 - 1.0, false, false } }) {
        SCOPED_TRACE(c.value);
        double value = c.value;
        QString text;
        EXPECT_EQ(CBWPoint::ValidateOffset(&value, nullptr, text), c.offset);
        EXPECT_EQ(CBWPoint::ValidateManualMeasurement(&value, nullptr, text), c.manual);
    }
}
