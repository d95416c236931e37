/*
 * Checks the grid base through the fixture's TestGrid. It covers the state of a new grid, binding
 * to a work, the current tolerance index, switching auto update, the single results calculator and
 * the last measurement date. It also covers assignment, the order of fields in a grid record, and
 * empty and over-long records of orientation, reference plane and reference point. Finally it
 * follows how states and errors reach the points.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWOrientation.h"
#include "levelmodel/CBWReferencePlane.h"
#include "levelmodel/CBWReferencePoint.h"
#include "levelmodel/CBWTolerance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

using leveltest::AddManualReading;
using leveltest::ModifiedCount;
using leveltest::TestGrid;
using leveltest::TestPoint;
using leveltest::U;

class GridBaseTest : public leveltest::GridTest { };

TEST_F(GridBaseTest, NewGrid)
{
    TestGrid grid;
    EXPECT_EQ(grid.GetClassID(), 906000);
    EXPECT_EQ(grid.GetName(), QString());
    EXPECT_EQ(grid.GetPoints().count(), 0u);
    // A new grid starts on tolerance 0, allows 3 fixed points, and already has its table and
    // reference plane bound to it.
    EXPECT_EQ(grid.GetCurrentToleranceIndex(), 0u);
    EXPECT_TRUE(grid.IsAutoUpdateEnabled());
    EXPECT_EQ(grid.GetFixedPointsCount(), 0u);
    EXPECT_EQ(grid.GetFixedPointsLimit(), 3u);
    EXPECT_EQ(grid.GetWork(), nullptr);
    EXPECT_EQ(grid.GetSpareValue(), U);
    EXPECT_EQ(grid.GetToleranceTable().GetGrid(), &grid);
    EXPECT_EQ(grid.GetReferencePlane().GetGrid(), &grid);
    EXPECT_EQ(grid.GetCurrentTolerance(), grid.GetToleranceTable().GetToleranceAt(0));
    EXPECT_TRUE(grid.GetLastMeasurementDate().isNull());
    EXPECT_EQ(grid.updates, 0);
}

TEST_F(GridBaseTest, WorkBinding)
{
    TestGrid grid;
    ModifiedCount changes(grid);
    // Binding to the fixture's work raises one change.
    Bind(grid);
    EXPECT_EQ(grid.GetWork(), &work);
    EXPECT_EQ(changes(), 1);
    {
        CBWFlamiroWork other;
        grid.SetWork(&other);
        EXPECT_EQ(grid.GetWork(), &other);
    }
    // A work that goes away is forgotten.
    EXPECT_EQ(grid.GetWork(), nullptr);
    grid.SetWork(nullptr);
    EXPECT_EQ(changes(), 3);
    grid.SetName("Same");
    grid.SetName("Same");
    // Setting the same name twice raises two changes, so an unchanged name still counts.
    EXPECT_EQ(changes(), 5);
}

TEST_F(GridBaseTest, ToleranceIndex)
{
    TestGrid grid;
    CBWTolerance second;
    second.SetName("Second");
    grid.GetToleranceTable().AddTolerance(second);
    // The state is cleared first, so IsModified afterwards comes from the index switch alone.
    grid.ClearState(true);

    ModifiedCount changes(grid);
    // The index already current and an index past the table end are both refused without a change;
    // only a real switch raises one and marks the grid modified.
    EXPECT_FALSE(grid.SetCurrentToleranceIndex(0));
    EXPECT_FALSE(grid.SetCurrentToleranceIndex(2));
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(grid.GetCurrentToleranceIndex(), 0u);
    EXPECT_TRUE(grid.SetCurrentToleranceIndex(1));
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(grid.GetCurrentTolerance()->GetName(), QString("Second"));
    EXPECT_TRUE(grid.IsModified());
}

TEST_F(GridBaseTest, AutoUpdateRunsUpdateOnlyWhenSwitchedOn)
{
    TestGrid grid;
    // Switching on when already on does nothing and switching off does not update; only the switch
    // from off back to on runs Update once.
    grid.EnableAutoUpdate(true);
    EXPECT_EQ(grid.updates, 0);
    grid.EnableAutoUpdate(false);
    EXPECT_EQ(grid.updates, 0);
    EXPECT_FALSE(grid.IsAutoUpdateEnabled());
    grid.EnableAutoUpdate(false);
    grid.EnableAutoUpdate(true);
    EXPECT_EQ(grid.updates, 1);
}

TEST_F(GridBaseTest, OneResultsCalculator)
{
    TestGrid grid;
    CBWResultsCalculator* calculator = grid.GetResultsCalculator();
    ASSERT_NE(calculator, nullptr);
    // Repeated calls return the same calculator.
    EXPECT_EQ(grid.GetResultsCalculator(), calculator);
}

TEST_F(GridBaseTest, LastMeasurementDateIsTheLatestPointTime)
{
    TestGrid grid;
    TestPoint& first = *grid.AddPoint(0.0);
    grid.AddPoint(10.0);
    // Points without readings give a null date.
    EXPECT_TRUE(grid.GetLastMeasurementDate().isNull());
    CBWMeasurement* reading = AddManualReading(first, 0.0, 0.0);
    ASSERT_NE(reading, nullptr);
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    reading->SetTime(later);
    EXPECT_EQ(grid.GetLastMeasurementDate(), later);
    // A reading at the current time on a newer point does not displace the later time, so the date
    // follows the latest reading time, not the newest point.
    AddManualReading(*grid.AddPoint(20.0), 0.0, 0.0);
    EXPECT_EQ(grid.GetLastMeasurementDate(), later);
}

TEST_F(GridBaseTest, AssignmentCopiesTheGridButNoPoints)
{
    TestGrid source;
    source.SetName("Surface");
    source.SetSpareValue(4.5);
    CBWTolerance extra;
    extra.SetName("Extra");
    source.GetToleranceTable().AddTolerance(extra);
    source.SetCurrentToleranceIndex(1);
    ASSERT_TRUE(source.AddPoint(0.0)->SetFixed(true));

    TestGrid target;
    // Assignment copies name, spare value, tolerance table and index, binding the copied
    // tolerances to the target, and keeps the fixed count of 1 though no points are copied.
    target = source;
    EXPECT_EQ(target.GetName(), QString("Surface"));
    EXPECT_EQ(target.GetSpareValue(), 4.5);
    EXPECT_EQ(target.GetCurrentToleranceIndex(), 1u);
    EXPECT_EQ(target.GetToleranceTable().GetCount(), 2u);
    EXPECT_EQ(target.GetToleranceTable().GetToleranceAt(1)->GetGrid(), &target);
    EXPECT_EQ(target.GetFixedPointsCount(), 1u);
    EXPECT_EQ(target.GetPoints().count(), 0u);

    // Self-assignment leaves the grid as it was.
    target = target;
    EXPECT_EQ(target.GetName(), QString("Surface"));
}

TEST_F(GridBaseTest, RecordKeepsNameTableIndexAndSpareValue)
{
    TestGrid out;
    out.SetName("Plate 7");
    out.SetSpareValue(12.5);
    CBWTolerance tight;
    tight.SetName("Tight");
    tight.SetAuto(false);
    // The manual value is set so the range check after loading can show that it survived.
    tight.SetToleranceManualValue(0.01, CBWTolerance::STORED_SECOND);
    out.GetToleranceTable().AddTolerance(tight);
    out.SetCurrentToleranceIndex(1);

    TestGrid in;
    ExpectSameRecord(out, in);
    EXPECT_EQ(in.GetName(), QString("Plate 7"));
    EXPECT_EQ(in.GetSpareValue(), 12.5);
    EXPECT_EQ(in.GetCurrentToleranceIndex(), 1u);
    ASSERT_EQ(in.GetToleranceTable().GetCount(), 2u);
    EXPECT_EQ(in.GetCurrentTolerance()->GetName(), QString("Tight"));
    EXPECT_EQ(in.GetCurrentTolerance()->GetGrid(), &in);
    EXPECT_EQ(in.GetCurrentTolerance()->CheckToleranceRange(0.004, CBWTolerance::AXIS_SECOND), 2);

    // The order of the fields: the grid's head, its name, the table, the
    // index, then the plane, point and orientation records and the spare
    // value.
    QString name;
    unsigned int index = 0;
    double spare = 0.0;
    std::vector<int> nested;
    ASSERT_EQ(file.Load([&](CBArchive& archive) {
        // The grid record is walked by hand: the table is read through its own Serialize, each
        // nested record is skipped by reading its id and ending it at once, and the final check
        // shows nothing follows the spare value.
        ASSERT_TRUE(archive.ReadObjectID(906000));
        archive >> name;
        nested.push_back(archive.PeekNextClassID());
        CBWToleranceTable table;
        table.Serialize(archive);
        archive >> index;
        for (int i = 0; i < 3; ++i) {
            nested.push_back(archive.PeekNextClassID());
            archive.ReadObjectID(nested.back());
            archive.EndOfObject(nested.back());
        }
        archive >> spare;
        EXPECT_TRUE(archive.IsLastObjectEnd());
    }),
        0);
    EXPECT_EQ(name, QString("Plate 7"));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(spare, 12.5);
    EXPECT_EQ(nested, (std::vector<int> { 926000, 918000, 919000, 914000 }));
}

TEST_F(GridBaseTest, EmptyRecords)
{
    struct Case {
        const char* what;
        std::function<CBObject*()> make;
        const char* bytes;
    };
    const Case cases[] = {
        { "orientation", [] { return new CBWOrientation; }, "0000000c000df250000001dc" },
        { "reference plane", [] { return new CBWReferencePlane; }, "0000000c000e01f0000001dc" },
        { "reference point", [] { return new CBWReferencePoint; }, "0000000c000e05d8000001dc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CBObject> out(c.make());
        ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out->Serialize(archive)); }), 0);
        EXPECT_EQ(file.Bytes().toHex(), QByteArray(c.bytes));

        // A longer record of the class is skipped as a whole.
        const int classID = out->GetClassID();
        // The longer record holds a number and a string the class does not read, then 42 after the
        // record's end.
        ASSERT_EQ(file.Store([&](CBArchive& archive) {
            archive.WriteObjectID(classID);
            archive << 1.0 << QString("more");
            archive.EndOfObject(classID);
            archive << 42;
        }),
            0);
        std::unique_ptr<CBObject> in(c.make());
        int after = 0;
        EXPECT_EQ(file.Load([&](CBArchive& archive) {
            EXPECT_TRUE(in->Serialize(archive));
            archive >> after;
        }),
            0);
        // Reading 42 shows Serialize left the archive right after the whole record.
        EXPECT_EQ(after, 42);
    }
}

TEST_F(GridBaseTest, ErrorsAndStatesWalkThePoints)
{
    TestGrid grid;
    TestPoint& point = *grid.AddPoint(0.0);
    AddManualReading(point, 1.0, 1.0);
    EXPECT_TRUE(point.IsModified());
    // ClearState(true) reaches the point and its readings; SetState with recursion reaches the
    // readings and the tolerance table.
    grid.ClearState(true);
    EXPECT_FALSE(point.IsModified());
    EXPECT_FALSE(point.GetMeasurementAt(0)->IsModified());
    grid.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(point.GetMeasurementAt(0)->IsLoaded());
    EXPECT_TRUE(grid.GetToleranceTable().IsLoaded());

    EXPECT_EQ(grid.GetRecursiveError(false), 0);
    point.SetLastError(1234);
    // The point's error surfaces through the grid; passing true returns it and clears it on the
    // point, and the plane's 99 never shows, before or after.
    EXPECT_EQ(grid.GetRecursiveError(false), 1234);
    grid.GetReferencePlane().SetLastError(99); // not asked
    EXPECT_EQ(grid.GetRecursiveError(true), 1234);
    EXPECT_EQ(point.GetLastError(false), 0);
    EXPECT_EQ(grid.GetRecursiveError(false), 0);
}
