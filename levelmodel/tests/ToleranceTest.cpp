/*
 * Exercises CBWTolerance, which classifies a result against a tolerance value per axis into a
 * numbered range, and CBWToleranceTable, the list of tolerances a grid owns. Each tolerance keeps
 * a manual and an automatic set of values, and the auto flag picks which set is in force. Changes
 * are counted through ModifiedCount: a tolerance's changes count for its table, and table edits
 * also mark the grid. The cases cover single and paired results, range colours, copies and
 * assignment, table edits, grid binding, the record layout and value validation.
 */
#include "LevelGridTesting.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"

#include <gtest/gtest.h>

#include <QString>

using leveltest::ModifiedCount;
using leveltest::TestGrid;
using leveltest::U;

class ToleranceTest : public leveltest::GridTest { };

namespace {

using Axis = CBWTolerance::EToleranceAxis;
using Range = CBWTolerance::EToleranceRanges;

// A manual tolerance with the given values (millimetres) on both axes.
void ToleranceManual(CBWTolerance& tolerance, double first, double second)
{
    // Auto is turned off first so the manual values set next are the ones in force; passing U
    // leaves an axis without a value.
    tolerance.SetAuto(false);
    tolerance.SetToleranceManualValue(first, CBWTolerance::STORED_FIRST);
    tolerance.SetToleranceManualValue(second, CBWTolerance::STORED_SECOND);
}

unsigned int ToleranceRgb(const QColor& color)
{
    // Drops the alpha byte so colours compare as plain 0xRRGGBB.
    return color.rgb() & 0xFFFFFF;
}

} // namespace

TEST_F(ToleranceTest, RangesOfOneAxis)
{
    CBWTolerance tolerance;
    ToleranceManual(tolerance, U, 0.02);
    struct Case {
        double result;
        int range;
    };
    // Against 0.02 the cases give range 0 beyond 0.02 and range 1 at 0.02. Then 0.01 and 0.007
    // give 2, 0.005 and 0.004 give 3, 0.002 down to 0 give 4, and U gives -1. A negative result
    // adds 0x100 to its range.
    for (const Case& c :
        { Case { 0.02, 1 }, Case { -0.02, 0x101 }, Case { 0.0201, 0 }, Case { -0.0201, 0x100 },
            Case { 0.0, 4 }, Case { -0.0019, 4 }, Case { 0.002, 4 }, Case { -0.007, 0x102 }, Case { 0.01, 2 },
            Case { 0.005, 3 }, Case { -0.004, 0x103 }, Case { U, -1 } }) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(tolerance.CheckToleranceRange(c.result, CBWTolerance::AXIS_SECOND), c.range);
    }
    // No value on the first axis.
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0, CBWTolerance::AXIS_FIRST), -1);

    // A negative value classifies like its magnitude.
    tolerance.SetToleranceManualValue(-0.02, CBWTolerance::STORED_SECOND);
    // -0.007 against -0.02 gives 0x102, the same as against 0.02.
    EXPECT_EQ(tolerance.CheckToleranceRange(-0.007, CBWTolerance::AXIS_SECOND), 0x102);
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0201, CBWTolerance::AXIS_SECOND), 0);

    // Below 2^-23 a tolerance counts as 0: only results about zero are perfect.
    tolerance.SetToleranceManualValue(1e-8, CBWTolerance::STORED_SECOND);
    // 1e-7 still counts as about zero, while 2e-7 is already out of range, with the sign bit on
    // the negative.
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0, CBWTolerance::AXIS_SECOND), 4);
    EXPECT_EQ(tolerance.CheckToleranceRange(1e-7, CBWTolerance::AXIS_SECOND), 4);
    EXPECT_EQ(tolerance.CheckToleranceRange(2e-7, CBWTolerance::AXIS_SECOND), 0);
    EXPECT_EQ(tolerance.CheckToleranceRange(-2e-7, CBWTolerance::AXIS_SECOND), 0x100);
}

TEST_F(ToleranceTest, RangesOfPairs)
{
    CBWTolerance tolerance;
    ToleranceManual(tolerance, 0.02, 0.02);
    struct Case {
        double y;
        double x;
        Axis axis;
        int range;
    };
    for (const Case& c : {
             Case { 0.008, 0.015, CBWTolerance::AXIS_BOTH, 1 }, // y 2, x 1: the worse
             Case { -0.008, 0.008, CBWTolerance::AXIS_BOTH, 0x102 }, // y 0x102, x 2: y on a tie
             Case { U, 0.004, CBWTolerance::AXIS_BOTH, 3 }, // y -1, x 3
             Case { 0.004, U, CBWTolerance::AXIS_BOTH, 3 }, Case { U, U, CBWTolerance::AXIS_BOTH, -1 },
             Case { -0.03, 0.0, CBWTolerance::AXIS_BOTH, 0x100 },
             Case { 0.008, 0.015, CBWTolerance::AXIS_SECOND, 2 },
             Case { 0.008, 0.015, CBWTolerance::AXIS_FIRST, 1 },
             Case { 0.008, 0.015, Axis(7), 2 }, // treated as the second axis
         }) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.x << " axis " << c.axis);
        EXPECT_EQ(tolerance.CheckToleranceRange(c.y, c.x, c.axis), c.range);
    }
    // One result on both axes.
    tolerance.SetToleranceManualValue(0.04, CBWTolerance::STORED_FIRST);
    // 0.015 falls in range 1 against the second axis's 0.02; against the first axis's 0.04 it
    // would be range 2.
    EXPECT_EQ(tolerance.CheckToleranceRange(0.015, CBWTolerance::AXIS_BOTH), 1);
}

TEST_F(ToleranceTest, RangeColours)
{
    struct Case {
        int range;
        unsigned int rgb;
    };
    // The sign bit does not change the colour (2 and 0x102 match), and -1 shares its colour with
    // the unknown range 7.
    for (const Case& c : { Case { 0x102, 0x00FF00 }, Case { 2, 0x00FF00 }, Case { 7, 0xB4C2CC },
             Case { -1, 0xB4C2CC }, Case { 0, 0xFF0000 }, Case { 0x100, 0xFF0000 }, Case { 1, 0xFFFF00 },
             Case { 3, 0x00FFFF }, Case { 4, 0x0066FF } }) {
        SCOPED_TRACE(c.range);
        const QColor& colour = CBWTolerance::GetToleranceRangeColor(Range(c.range));
        EXPECT_EQ(ToleranceRgb(colour), c.rgb);
        EXPECT_EQ(colour.alpha(), 255);
    }
}

TEST_F(ToleranceTest, ValuesInForceAndTheirAnnouncements)
{
    CBWTolerance tolerance;
    EXPECT_TRUE(tolerance.IsAuto());
    // Setting auto to the value it already has announces no change.
    ModifiedCount changes(tolerance);
    tolerance.SetAuto(true);
    EXPECT_EQ(changes(), 0);

    // Manual values wait while the automatic ones are in force.
    tolerance.SetToleranceManualValue(0.02, CBWTolerance::STORED_SECOND);
    EXPECT_EQ(changes(), 1);
    // The manual 0.02 is stored but not in force, so the second axis stays undefined and
    // classifies nothing.
    EXPECT_EQ(tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND).GetValue(), U);
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0, CBWTolerance::AXIS_SECOND), -1);
    tolerance.SetAuto(false);
    EXPECT_EQ(changes(), 2);
    EXPECT_EQ(tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND).GetValue(), 0.02);
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0, CBWTolerance::AXIS_SECOND), 4);

    // Writing the value in force writes the manual one now.
    tolerance.SetToleranceValue(0.04, CBWTolerance::STORED_SECOND);
    EXPECT_EQ(tolerance.GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 0.04);
    EXPECT_EQ(tolerance.CheckToleranceRange(0.03, CBWTolerance::AXIS_SECOND), 1);
    EXPECT_EQ(changes(), 3);
    // Writing the same value again announces no change.
    tolerance.SetToleranceValue(0.04, CBWTolerance::STORED_SECOND);
    EXPECT_EQ(changes(), 3);

    // An automatic value set by hand is in force once automatic again.
    tolerance.SetToleranceAutoValue(0.1, CBWTolerance::AXIS_SECOND);
    EXPECT_EQ(tolerance.CheckToleranceRange(0.03, CBWTolerance::AXIS_SECOND), 1);
    tolerance.SetAuto(true);
    // The automatic 0.1 puts 0.03 in range 2, where the manual 0.04 had it in range 1.
    EXPECT_EQ(tolerance.CheckToleranceRange(0.03, CBWTolerance::AXIS_SECOND), 2);

    // Without a grid the value for both axes is the larger one, the second
    // on a tie, or the defined one.
    tolerance.SetToleranceAutoValue(-0.2, CBWTolerance::AXIS_FIRST);
    // -0.2 wins over 0.1, so the comparison is by magnitude. With 0.1 on both axes, the second
    // axis's own value object is returned.
    EXPECT_EQ(tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH).GetValue(), -0.2);
    tolerance.SetToleranceAutoValue(0.1, CBWTolerance::AXIS_FIRST);
    EXPECT_EQ(&tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH),
        &tolerance.GetToleranceValue(CBWTolerance::AXIS_SECOND));
    tolerance.SetToleranceAutoValue(U, CBWTolerance::AXIS_SECOND);
    EXPECT_EQ(tolerance.GetToleranceValue(CBWTolerance::AXIS_BOTH).GetValue(), 0.1);
}

TEST_F(ToleranceTest, CopiesKeepNameValuesAndFlag)
{
    CBWTolerance source;
    source.SetName("Tight");
    ToleranceManual(source, 0.01, 0.02);
    source.SetToleranceAutoValue(0.5, CBWTolerance::AXIS_SECOND);

    // Built from a pointer, the copy takes the name, the flag and both value sets, but is bound to
    // no grid.
    CBWTolerance copy(&source);
    EXPECT_EQ(copy.GetName(), QString("Tight"));
    EXPECT_FALSE(copy.IsAuto());
    EXPECT_EQ(copy.GetToleranceManualValue(CBWTolerance::STORED_FIRST).GetValue(), 0.01);
    EXPECT_EQ(copy.GetToleranceAutoValue(CBWTolerance::AXIS_SECOND).GetValue(), 0.5);
    EXPECT_EQ(copy.CheckToleranceRange(0.004, CBWTolerance::AXIS_SECOND), 3);
    EXPECT_EQ(copy.GetGrid(), nullptr);

    CBWTolerance assigned;
    ModifiedCount changes(assigned);
    // Assignment announces one change; self-assignment announces none.
    assigned = source;
    EXPECT_EQ(changes(), 1);
    EXPECT_FALSE(assigned.IsAuto());
    EXPECT_EQ(assigned.CheckToleranceRange(-0.02, CBWTolerance::AXIS_SECOND), 0x101);
    assigned = assigned;
    EXPECT_EQ(changes(), 1);
}

TEST_F(ToleranceTest, NewTableHoldsAnAutomaticDefault)
{
    // A new grid's table starts with one automatic tolerance named Default, bound to that grid;
    // name lookup is case-sensitive.
    TestGrid grid;
    CBWToleranceTable& table = grid.GetToleranceTable();
    ASSERT_EQ(table.GetCount(), 1u);
    CBWTolerance& tolerance = *table.GetToleranceAt(0);
    EXPECT_EQ(tolerance.GetName(), QString("Default"));
    EXPECT_TRUE(tolerance.IsAuto());
    EXPECT_EQ(tolerance.GetGrid(), &grid);
    EXPECT_EQ(table.GetToleranceAt(1), nullptr);
    EXPECT_EQ(table.GetIndexByName("Default"), 0);
    EXPECT_EQ(table.GetIndexByName("default"), -1);
    EXPECT_TRUE(table.IsNew());

    // No results, no values: nothing can be classified.
    for (Axis axis : { CBWTolerance::AXIS_FIRST, CBWTolerance::AXIS_SECOND, CBWTolerance::AXIS_BOTH }) {
        EXPECT_EQ(tolerance.GetToleranceValue(axis).GetValue(), U);
        EXPECT_EQ(tolerance.CheckToleranceRange(0.0, axis), -1);
    }
    EXPECT_EQ(tolerance.CheckToleranceRange(0.0, 0.0, CBWTolerance::AXIS_BOTH), -1);
}

TEST_F(ToleranceTest, TableOperations)
{
    TestGrid grid;
    CBWToleranceTable& table = grid.GetToleranceTable();
    ModifiedCount changes(table);
    ModifiedCount gridChanges(grid);
    CBWTolerance user;
    user.SetName("User");
    // AddTolerance stores its own copy, binds it to the table's grid and announces the change to
    // both table and grid.
    CBWTolerance* added = table.AddTolerance(user);
    EXPECT_NE(added, &user);
    EXPECT_EQ(added->GetGrid(), &grid);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(gridChanges(), 1);
    EXPECT_TRUE(grid.IsModified());

    // A change of a tolerance is a change of the table.
    added->SetName("Renamed");
    EXPECT_EQ(changes(), 2);
    EXPECT_EQ(table.GetIndexByName("Renamed"), 1);

    EXPECT_TRUE(table.RemoveToleranceAt(5));
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(changes(), 3);

    table.AddTolerance(user);
    // Every tolerance but the one at index 0 is removed; a second call with nothing to remove
    // still announces one change.
    table.RemoveAllUserTolerances();
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.GetToleranceAt(0)->GetName(), QString("Default"));
    changes.Reset();
    table.RemoveAllUserTolerances();
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(changes(), 1);

    // Index 0 is the callers' to protect.
    EXPECT_TRUE(table.RemoveToleranceAt(0));
    EXPECT_EQ(table.GetCount(), 0u);
    table.AddTolerance(user);
    // RemoveAll empties the table, leaving the grid with no current tolerance.
    table.RemoveAll();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(grid.GetCurrentTolerance(), nullptr);
}

TEST_F(ToleranceTest, AssignedTablesKeepTheirGrid)
{
    TestGrid first;
    TestGrid second;
    CBWTolerance tight;
    tight.SetName("Tight");
    ToleranceManual(tight, U, 0.01);
    first.GetToleranceTable().AddTolerance(tight);

    // Assignment copies the tolerances but keeps the target table's grid and rebinds each copy to
    // it.
    second.GetToleranceTable() = first.GetToleranceTable();
    CBWToleranceTable& table = second.GetToleranceTable();
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetToleranceAt(1)->GetName(), QString("Tight"));
    EXPECT_FALSE(table.GetToleranceAt(1)->IsAuto());
    EXPECT_EQ(table.GetGrid(), &second);
    EXPECT_EQ(table.GetToleranceAt(1)->GetGrid(), &second);

    CBWToleranceTable copy(&first.GetToleranceTable());
    EXPECT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy.GetGrid(), nullptr);
}

TEST_F(ToleranceTest, TableRecordKeepsEveryToleranceInOrder)
{
    TestGrid source;
    CBWToleranceTable& out = source.GetToleranceTable();
    CBWTolerance second;
    second.SetName("Second");
    ToleranceManual(second, 0.05, 0.03);
    out.AddTolerance(second);
    CBWTolerance third;
    third.SetName("Third");
    third.SetToleranceManualValue(0.07, CBWTolerance::STORED_SECOND);
    out.AddTolerance(third);

    TestGrid target;
    CBWToleranceTable& in = target.GetToleranceTable();
    ModifiedCount changes(in);
    // Loading announces at least one change on the target table and binds each tolerance to the
    // target grid, keeping order, names, flags and manual values.
    ExpectSameRecord(out, in);
    EXPECT_GE(changes(), 1);
    ASSERT_EQ(in.GetCount(), 3u);
    const char* names[] = { "Default", "Second", "Third" };
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CBWTolerance& loaded = *in.GetToleranceAt(i);
        const CBWTolerance& stored = *out.GetToleranceAt(i);
        EXPECT_EQ(loaded.GetName(), QString(names[i]));
        EXPECT_EQ(loaded.GetGrid(), &target);
        EXPECT_EQ(loaded.IsAuto(), stored.IsAuto());
        for (auto which : { CBWTolerance::STORED_FIRST, CBWTolerance::STORED_SECOND })
            EXPECT_EQ(loaded.GetToleranceManualValue(which).GetValue(),
                stored.GetToleranceManualValue(which).GetValue());
    }
    // The loaded Second, with manual 0.03, puts 0.02 in range 1.
    EXPECT_EQ(in.GetToleranceAt(1)->CheckToleranceRange(0.02, CBWTolerance::AXIS_SECOND), 1);

    // The tolerance record: name, second axis manual and automatic, flag,
    // first axis manual and automatic.
    CBWTolerance single;
    single.SetName("T");
    ToleranceManual(single, 0.5, 0.25);
    // The reads below follow the stored layout field by field, starting with the object ID 925000.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(single.Serialize(archive)); }), 0);
    bool flag = true;
    QString name;
    CBValue values[4];
    ASSERT_EQ(file.Load([&](CBArchive& archive) {
        ASSERT_TRUE(archive.ReadObjectID(925000));
        archive >> name >> values[0] >> values[1] >> flag >> values[2] >> values[3];
    }),
        0);
    EXPECT_EQ(name, QString("T"));
    // Manual mode leaves both automatic values undefined, and the flag reads back false.
    EXPECT_EQ(values[0].GetValue(), 0.25);
    EXPECT_EQ(values[1].GetValue(), U);
    EXPECT_FALSE(flag);
    EXPECT_EQ(values[2].GetValue(), 0.5);
    EXPECT_EQ(values[3].GetValue(), U);
}

TEST_F(ToleranceTest, Validate)
{
    QString message;
    // A null value fails with a message; magnitudes up to 1000 pass, with 0 and both ends
    // included, and 1000.001 fails.
    EXPECT_FALSE(CBWTolerance::Validate(nullptr, nullptr, message));
    EXPECT_EQ(message, QString("text 389"));
    for (double value : { 0.0, 1000.0, -1000.0 }) {
        QString text;
        EXPECT_TRUE(CBWTolerance::Validate(&value, nullptr, text)) << value;
    }
    double beyond = 1000.001;
    EXPECT_FALSE(CBWTolerance::Validate(&beyond, nullptr, message));
}
