/*
 * Checks how loading treats stored counts of entries: CBWStoredCount::IsPossible compares a count
 * against the bytes left in the record, and a count that cannot fit fails the whole load with
 * 341002, raised in CBArchive, before any entry is read. Counts that fit but exceed what the
 * record holds, or exceed the twelve tubes a list keeps, load what is there. StoreTubeList lets
 * the claimed count and the stored lengths differ; other tests patch counts inside nested records
 * or write point, grid and general parameter records with oversized counts.
 */
#include "LevelGridTesting.h"
#include "LevelModelTesting.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWGeneralParameters.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWStoredCount.h"
#include "levelmodel/CBWTolerance.h"

#include <gtest/gtest.h>

class LevelRecordLimitsTest : public leveltest::ModelTest {
protected:
    // A tube-list record that claims the count and holds the given tubes.
    long StoreTubeList(unsigned int claimed, int stored)
    {
        // Lengths run 10, 20, 30 and so on, so with fourteen stored the twelfth is 120; the manual
        // length 1.5 always follows the last one.
        return StoreRecord(904000, [&](CBArchive& archive) {
            archive << claimed;
            for (int i = 0; i < stored; ++i) {
                CBValue length;
                length = 10.0 * (i + 1);
                archive << length;
            }
            CBValue manual;
            manual = 1.5;
            archive << manual;
        });
    }
};

TEST_F(LevelRecordLimitsTest, ImpossibleTubeCountsFailTheLoadAtOnce)
{
    // Too many for any list, and more than the record can hold.
    for (unsigned int claimed : { 4000000000u, 20000u, 10001u, 9000u, 30u }) {
        SCOPED_TRACE(claimed);
        k4test::UseLevelTexts();
        ASSERT_EQ(StoreTubeList(claimed, 2), 0);
        CBWExtend tubes;
        // A tube present before the load shows that a failed load leaves the list empty rather
        // than as it was.
        tubes.AddOffsetTube(CBValue());
        EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(tubes.Serialize(archive)); }), 341002);
        EXPECT_EQ(NewestError().GetSubNumber(), 341002);
        EXPECT_EQ(NewestError().GetClassName(), QString("CBArchive"));
        EXPECT_EQ(tubes.GetTubeCount(), 0);
        // Even a claim of 30, above the twelve a list keeps, logs no text 10020 warning, so the
        // count check fails the load before that limit is applied.
        EXPECT_EQ(ErrorsWithInfo("text 10020 12"), 0);
    }
}

TEST_F(LevelRecordLimitsTest, PossibleCountsLoad)
{
    // As many entries as the rest of the record can hold: the two lengths
    // and the manual length take well over 12 bytes each.
    ASSERT_EQ(StoreTubeList(2, 2), 0);
    CBWExtend exact;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(exact.Serialize(archive)); }), 0);
    EXPECT_EQ(exact.GetTubeCount(), 2);
    EXPECT_EQ(exact.GetManual().GetValue(), 1.5);

    // A count the bytes could hold but the record does not: what is there
    // is read, then the record ends.
    ASSERT_EQ(StoreTubeList(4, 2), 0);
    CBWExtend fewer;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(fewer.Serialize(archive)); }), 0);
    EXPECT_EQ(fewer.GetTubeCount(), 3); // the manual length taken as a tube
    EXPECT_EQ(fewer.GetManual().GetValue(), 0.0);
}

TEST_F(LevelRecordLimitsTest, LongerListsKeepTheirFirstTwelve)
{
    ASSERT_EQ(StoreTubeList(14, 14), 0);
    CBWExtend tubes;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(tubes.Serialize(archive)); }), 0);
    // Twelve tubes are kept, the last being 120.0, and the manual length still reads as 1.5, so
    // the two surplus lengths are read and dropped rather than left in the stream; the history
    // holds two warnings with 12 as the argument.
    EXPECT_EQ(tubes.GetTubeCount(), 12);
    EXPECT_EQ(tubes.GetTubeAt(11)->GetValue(), 120.0);
    EXPECT_EQ(tubes.GetManual().GetValue(), 1.5);
    EXPECT_EQ(ErrorsWithInfo("text 10020 12"), 2);
}

TEST_F(LevelRecordLimitsTest, ImpossibleCountInsideNestedRecords)
{
    // A sensor reading whose tube list claims more than the file holds:
    // the whole reading fails.
    CBWSensorMeasurement out;
    CBWExtend tubes;
    CBValue length;
    length = 100.0;
    tubes.AddOffsetTube(length);
    out.SetExtend(tubes);
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out.Serialize(archive)); }), 0);
    QByteArray bytes = file.Bytes();
    const int count = bytes.indexOf(QByteArray::fromHex("000dcb40")) + 8; // after class ID and version
    // If the class ID were not found, indexOf would give -1 and count would be 7, so this guards
    // the patch position.
    ASSERT_GT(count, 8);
    ASSERT_EQ(bytes.mid(count, 4).toHex(), QByteArray("00000001"));
    // The count of 1 becomes one the remaining bytes cannot hold, and the outer sensor reading
    // fails as a whole with an empty tube list.
    bytes.replace(count, 4, QByteArray::fromHex("00000032"));
    ASSERT_TRUE(file.SetBytes(bytes));
    CBWSensorMeasurement in;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(in.Serialize(archive)); }), 341002);
    EXPECT_EQ(in.GetExtend().GetTubeCount(), 0);

    // The same in the measurement parameters.
    CBWMeasurementParameters parameters;
    parameters.SetExtendByTubeList(tubes);
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(parameters.Serialize(archive)); }), 0);
    bytes = file.Bytes();
    const int listCount = bytes.indexOf(QByteArray::fromHex("000dcb40")) + 8;
    bytes.replace(listCount, 4, QByteArray::fromHex("ffffffff"));
    ASSERT_TRUE(file.SetBytes(bytes));
    CBWMeasurementParameters loaded;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(loaded.Serialize(archive)); }), 341002);
}

TEST_F(LevelRecordLimitsTest, StoredCountRule)
{
    ASSERT_EQ(StoreRecord(904000, [](CBArchive& archive) { archive << 1.0 << 2.0 << 3.0; }), 0);
    ASSERT_EQ(file.Load([](CBArchive& archive) {
        ASSERT_TRUE(archive.ReadObjectID(904000));
        EXPECT_TRUE(CBWStoredCount::IsPossible(archive, 0, "test"));
        EXPECT_TRUE(CBWStoredCount::IsPossible(archive, 2, "test")); // 24 bytes remain
        EXPECT_EQ(archive.GetLastError(false), 0);
        EXPECT_FALSE(CBWStoredCount::IsPossible(archive, 3, "test"));
        // The failed check itself sets 341002 on the archive, which is also what Load returns.
        EXPECT_EQ(archive.GetLastError(false), 341002);
        EXPECT_FALSE(CBWStoredCount::IsPossible(archive, 0, "test")); // after an error nothing is possible
    }),
        341002);
    // The method name given to IsPossible is what the error history records.
    EXPECT_EQ(NewestError().GetMethodName(), QString("test"));
}

TEST_F(LevelRecordLimitsTest, ImpossibleCountsOfPointsTablesAndNamedNumbers)
{
    leveltest::TestGrid grid;
    leveltest::TestPoint& fixed = *grid.AddPoint(0.0);
    ASSERT_TRUE(fixed.SetFixed(true));
    leveltest::TestPoint& point = *grid.AddPoint(100.0);
    leveltest::AddManualReading(point, 1.0, 2.0);
    CBValue offset;
    offset = 0.0;

    // A point that claims 2^31 readings.
    ASSERT_EQ(StoreRecord(915000,
                  [&](CBArchive& archive) {
                      // Name, three flags and the offset come before the reading count; the few
                      // bytes after it cannot hold 2^31 readings.
                      archive << QString("P") << false << true << false << offset << 0x80000000u;
                      archive << 1 << 2.0 << 3.0;
                  }),
        0);
    ASSERT_LT(file.Bytes().size(), 200);
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(point.Serialize(archive)); }), 341002);
    EXPECT_EQ(NewestError().GetSubNumber(), 341002);
    EXPECT_EQ(point.GetMeasurementCount(), 0);
    // Still a point that takes readings.
    EXPECT_NE(leveltest::AddManualReading(point, 4.0, 5.0), nullptr);
    // The failed load leaves the point still taking readings: the one added gives a measured
    // result of 4.0, 5.0.
    EXPECT_TRUE(point.GetMeasuredResult() == CBWResultXy(4.0, 5.0));

    // A grid whose tolerance table claims 1,000,000 tolerances.
    ASSERT_EQ(StoreRecord(906000,
                  [&](CBArchive& archive) {
                      archive << QString("G");
                      archive.WriteObjectID(926000);
                      archive << 1000000;
                      CBWTolerance tolerance;
                      tolerance.Serialize(archive);
                      archive.EndOfObject(926000);
                      archive << 0u;
                  }),
        0);
    ASSERT_LT(file.Bytes().size(), 200);
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(grid.Serialize(archive)); }), 341002);
    // After the tolerance table fails to load, the table is empty, the fixed point keeps its flag,
    // and the calculator reports -1 for the point's tolerance range.
    EXPECT_EQ(grid.GetToleranceTable().GetCount(), 0u);
    EXPECT_EQ(grid.GetFixedPointsCount(), 1u);
    EXPECT_TRUE(fixed.IsFixed());
    EXPECT_EQ(grid.GetResultsCalculator()->GetPointToleranceRange(point, CBWTolerance::AXIS_SECOND), -1);
    CBWTolerance again;
    grid.GetToleranceTable().AddTolerance(again);
    // A tolerance added afterwards is reported as belonging to this grid.
    EXPECT_EQ(grid.GetCurrentTolerance()->GetGrid(), &grid);

    // General parameters that claim 100,000 named numbers.
    ASSERT_EQ(
        StoreRecord(922000, [&](CBArchive& archive) { archive << 1.0 << 100000 << QString("a") << 0.5; }), 0);
    ASSERT_LT(file.Bytes().size(), 200);
    CBWGeneralParameters general;
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(general.Serialize(archive)); }), 341002);
    // The named numbers stay empty: the claim of 100,000 is refused before the one pair present is
    // read.
    EXPECT_TRUE(general.m_NamedNumbers.isEmpty());
}
