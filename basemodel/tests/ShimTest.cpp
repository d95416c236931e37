/*
 * Exercises the shim bookkeeping of CBShimmedPoint and its CBShim entries. A point always carries
 * a total thickness. With keep-shims on it also holds a shim list, newest first, and adds and
 * deletes change the list and the total together; with it off only the total moves. ShimTest runs
 * the list and total cases once per distance unit system. ShimmedPointTest covers construction,
 * validators, copies, error and state propagation to the shims, and archive round trips, while
 * ModifiedCounter separates real changes from no-ops.
 */
#include "ModelTexts.h"
#include "basemodel/CBShimmedPoint.h"
#include "tests/support/RecordFile.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <vector>

namespace {

using k4test::kUndefined;

// Reads thicknesses through the index accessors, so the vector follows list order with the newest
// shim at index 0; a point without a kept list yields an empty vector.
std::vector<double> Shims(const CBShimmedPoint& point)
{
    std::vector<double> shims;
    for (long i = 0; i < point.GetNumberOfShims(); ++i)
        shims.push_back(point.GetShimAt(i));
    return shims;
}

// Counts the point's own change announcements.
// The context object ends the connection with the counter, also when the
// point outlives it and still signals from its destructor.
struct ModifiedCounter {
    explicit ModifiedCounter(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, &context, [this] { ++count; });
    }
    int count = 0;
    QObject context;
};

// The expected numbers are the same for every unit system, so shim adding, deleting and totalling
// work in millimetres whatever the display unit.
class ShimTest : public testing::TestWithParam<CJXUnit::ESystemDistanceUnit> {
protected:
    void SetUp() override
    {
        UseModelTexts();
        // Set before each body, so every point is created under the chosen unit; the settings
        // member installs a fresh model when the fixture is built.
        settings->distance = GetParam();
    }
    k4test::UnitSettings settings;
};

} // namespace

TEST_P(ShimTest, KeptShimsNewestFirstInMillimetres)
{
    CBShimmedPoint point;
    EXPECT_TRUE(point.IsNew());
    point.SetKeepShims(true);
    EXPECT_TRUE(point.AddShim(0.5));
    EXPECT_TRUE(point.AddShim(0.25));
    // Each added shim goes in front: 0.5 then 0.25 reads back as { 0.25, 0.5 }, and the total is
    // their sum.
    EXPECT_EQ(Shims(point), (std::vector<double> { 0.25, 0.5 }));
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.75);

    EXPECT_TRUE(point.DeleteShim(0.5));
    EXPECT_EQ(Shims(point), (std::vector<double> { 0.25 }));
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.25);
    // A thickness with no matching shim returns false and touches neither the list nor the total.
    EXPECT_FALSE(point.DeleteShim(0.1));
    EXPECT_EQ(point.GetNumberOfShims(), 1);
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.25);
}

TEST_P(ShimTest, TotalOnlyWithoutKeptShims)
{
    CBShimmedPoint point;
    ModifiedCounter modified(point);
    EXPECT_TRUE(point.AddShim(0.5));
    EXPECT_TRUE(point.AddShim(0.25));
    // With keep-shims off, the default, the shims only feed the total and the list stays empty.
    EXPECT_EQ(point.GetNumberOfShims(), 0);
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.75);
    const int before = modified.count;
    EXPECT_GT(before, 0);
    // A zero shim is accepted but changes nothing, so no further signal is emitted.
    EXPECT_TRUE(point.AddShim(0.0));
    EXPECT_EQ(modified.count, before);
    EXPECT_TRUE(point.DeleteShim(0.1)); // no list to look in
    // Without a list the deletion just subtracts: 0.75 − 0.1 = 0.65.
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.65);
}

TEST_P(ShimTest, SwitchingKeepShims)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(1.0);
    point.AddShim(2.0);
    point.ClearState(true);
    // Attached after ClearState, so only the calls below are counted.
    ModifiedCounter modified(point);
    // Setting the flag to the value it already has emits nothing and keeps both shims.
    point.SetKeepShims(true);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(point.GetNumberOfShims(), 2);

    // Off keeps the total in every unit system.
    point.SetKeepShims(false);
    EXPECT_FALSE(point.GetKeepShims());
    // The total is still 1.0 + 2.0 = 3.0.
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 3.0);

    // On starts from nothing, whatever the list held.
    point.AddShim(0.5);
    point.SetKeepShims(true);
    // The 0.5 added while off raised the total to 3.5, yet switching on resets it to exactly 0.
    EXPECT_EQ(point.GetTotalThickness().GetValue(), 0.0);
    EXPECT_EQ(point.GetNumberOfShims(), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, ShimTest,
    testing::Values(CJXUnit::SYSTEM_METRIC, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::SYSTEM_INCH_THOU));

namespace {

class ShimmedPointTest : public testing::Test {
protected:
    void SetUp() override { UseModelTexts(); }
    k4test::UnitSettings settings;
};

} // namespace

TEST_F(ShimmedPointTest, NewShimsAndPoint)
{
    CBShim shim;
    EXPECT_TRUE(shim.IsNew());
    EXPECT_EQ(shim.GetThickness(), 0.0);
    // A bare shim reports its own class identifier but the class name CBObject, while the point
    // reports its own name.
    EXPECT_EQ(shim.GetClassID(), 317000);
    EXPECT_STREQ(shim.ClassName(), "CBObject");
    EXPECT_EQ(shim.GetThicknessValue().GetString(true), "0.000");
    CBShim thick(0.4);
    EXPECT_TRUE(thick.IsNew());
    EXPECT_EQ(thick.GetThickness(), 0.4);
    CBShim copy(&thick);
    EXPECT_TRUE(copy.IsNew());
    EXPECT_EQ(copy.GetThickness(), 0.4);

    CBShimmedPoint point;
    EXPECT_FALSE(point.GetKeepShims());
    EXPECT_EQ(point.GetTotalThickness().GetValue(), 0.0);
    EXPECT_STREQ(point.ClassName(), "CBShimmedPoint");
    // An empty list or a negative index gives kUndefined for the thickness and nullptr for the
    // object.
    EXPECT_EQ(point.GetShimAt(0), kUndefined);
    EXPECT_EQ(point.GetShimObjectAt(-1), nullptr);
}

TEST_F(ShimmedPointTest, ShimThicknessChanges)
{
    CBShim shim(0.4);
    ModifiedCounter modified(shim);
    // One signal and the modified state for a real change; repeating the same value emits nothing.
    shim.SetThickness(0.5, "0.5");
    EXPECT_EQ(modified.count, 1);
    EXPECT_TRUE(shim.IsModified());
    shim.SetThickness(0.5, "0.5");
    EXPECT_EQ(modified.count, 1);
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    // The first argument is read in the display unit: 0.01 in under inch-mils is stored as 0.01 ×
    // 25.4 = 0.254 mm.
    shim.SetThickness(0.01, "0.01");
    EXPECT_DOUBLE_EQ(shim.GetThickness(), 0.254);
}

TEST_F(ShimmedPointTest, LookupOutsideTheList)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.1);
    point.AddShim(0.2);
    EXPECT_EQ(point.GetShimAt(5), kUndefined);
    EXPECT_EQ(point.GetShimObjectAt(5), nullptr);
    // Index 5 lies past both entries; index 1 holds the older shim, 0.1, because newer ones go in
    // front.
    EXPECT_EQ(point.GetShimObjectAt(1)->GetThickness(), 0.1);
}

TEST_F(ShimmedPointTest, SameTotalChangesNothing)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.3);
    ModifiedCounter modified(point);
    const double total = point.GetTotalThickness().GetValue();
    // Setting the total it already has is a no-op: no signal, and the kept list survives.
    point.SetTotalThickness(total, "");
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(point.GetNumberOfShims(), 1);

    // A different total emits once, drops the kept list and keeps the entered text.
    point.SetTotalThickness(2.0, "2");
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(point.GetNumberOfShims(), 0);
    EXPECT_EQ(point.GetTotalThickness().GetEnteredString(), "2");
}

TEST_F(ShimmedPointTest, ShimEditsAndDeletionsMarkThePoint)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.3);
    point.AddShim(0.2);
    point.ClearState(true);
    point.GetShimObjectAt(1)->SetThickness(0.35, "0.35");
    EXPECT_TRUE(point.IsModified());

    point.ClearState(true);
    EXPECT_TRUE(point.DeleteShim(0.2));
    EXPECT_TRUE(point.IsModified());

    point.ClearState(true);
    // The total follows adds and deletes but not the shim edit: 0.3 + 0.2 = 0.5, the change to
    // 0.35 leaves it, and deleting 0.2 gives 0.3, which RemoveAllShims keeps.
    point.RemoveAllShims();
    EXPECT_TRUE(point.IsModified());
    EXPECT_DOUBLE_EQ(point.GetTotalThickness().GetValue(), 0.3); // the total stays
}

TEST_F(ShimmedPointTest, Validators)
{
    QString message;
    double negative = -0.5;
    double zero = 0.0;
    // A total may be negative and a single shim may not, zero being allowed; both callbacks reject
    // a missing number with text 389.
    EXPECT_TRUE(CBShimmedPoint::ValidateTotalThickness(&negative, nullptr, message));
    EXPECT_FALSE(CBShim::ValidateThickness(&negative, nullptr, message));
    EXPECT_TRUE(CBShim::ValidateThickness(&zero, nullptr, message));
    message.clear();
    EXPECT_FALSE(CBShim::ValidateThickness(nullptr, nullptr, message));
    EXPECT_EQ(message, "text 389");
    message.clear();
    EXPECT_FALSE(CBShimmedPoint::ValidateTotalThickness(nullptr, nullptr, message));
    EXPECT_EQ(message, "text 389");

    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.1);
    // A kept shim's thickness value carries the shim validator, so -1 fails there, while the
    // point's total value accepts it.
    EXPECT_FALSE(point.GetShimObjectAt(0)->GetThicknessValue().Validate(message, -1.0));
    EXPECT_TRUE(point.GetTotalThickness().Validate(message, -1.0));
}

TEST_F(ShimmedPointTest, CopiesTakeFlagTotalAndShims)
{
    CBShimmedPoint source;
    source.SetKeepShims(true);
    source.AddShim(0.1);
    source.AddShim(0.2);
    // The pointer copy takes the flag, the total and the list in the same order, built from new
    // shim objects.
    CBShimmedPoint copy(&source);
    EXPECT_TRUE(copy.GetKeepShims());
    EXPECT_EQ(Shims(copy), (std::vector<double> { 0.2, 0.1 }));
    EXPECT_DOUBLE_EQ(copy.GetTotalThickness().GetValue(), 0.3);
    EXPECT_NE(copy.GetShimObjectAt(0), source.GetShimObjectAt(0));

    copy.ClearState(true);
    // Editing the copy's shim marks the copy and leaves the source at 0.2; the assignment below
    // then carries the edited list.
    copy.GetShimObjectAt(0)->SetThickness(0.25, "");
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(source.GetShimAt(0), 0.2);

    CBShimmedPoint other;
    other = copy;
    EXPECT_EQ(Shims(other), (std::vector<double> { 0.25, 0.1 }));
}

TEST_F(ShimmedPointTest, RecursiveErrorsAndStates)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.1);
    point.AddShim(0.2);
    point.AddShim(0.3);
    point.GetShimObjectAt(1)->SetError(300002, 318001, "test", "");
    point.GetShimObjectAt(2)->SetError(300002, 318000, "test", "");
    // The point has no error of its own, so the recursive lookup reports the first shim error in
    // list order; false leaves it on the shim.
    EXPECT_EQ(point.GetRecursiveError(false), 318001);
    EXPECT_EQ(point.GetShimObjectAt(1)->GetLastError(false), 318001);
    point.SetError(300003, 318000, "own", "");
    // The point's own error comes before its shims', and true clears it, as the 0 below shows.
    EXPECT_EQ(point.GetRecursiveError(true), 318000);
    EXPECT_EQ(point.GetLastError(false), 0);
    // Each call with true consumes one more: 318001 from the second shim, leaving the third shim's
    // 318000 next.
    EXPECT_EQ(point.GetRecursiveError(true), 318001);
    EXPECT_EQ(point.GetRecursiveError(false), 318000); // the third shim's
    // ClearError(true) removes every remaining error, the shims' included.
    point.ClearError(true);
    EXPECT_EQ(point.GetRecursiveError(false), 0);

    // SetState with true passes the state to the shims; ClearState(false) resets the point only,
    // while true also returns each shim to new.
    point.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(point.GetShimObjectAt(2)->IsLoaded());
    point.ClearState(false);
    EXPECT_TRUE(point.GetShimObjectAt(2)->IsLoaded());
    point.ClearState(true);
    EXPECT_TRUE(point.GetShimObjectAt(2)->IsNew());
}

TEST_F(ShimmedPointTest, RecordRoundTripAndEditsAfterLoading)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.5);
    point.AddShim(0.25);
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(point.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    // Fixed bytes at offsets 4, 12 and 17 tie the test to the stored layout.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("0004da30"));
    EXPECT_EQ(bytes.mid(12, 1), QByteArray(1, '\1'));
    EXPECT_EQ(bytes.mid(17, 4), QByteArray::fromHex("00050528")); // total value record

    CBShimmedPoint read;
    // The reader starts with a 3.0 total and keep-shims off; loading replaces flag, list and total
    // rather than adding to them.
    read.AddShim(3.0);
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_TRUE(read.GetKeepShims());
    EXPECT_EQ(Shims(read), (std::vector<double> { 0.25, 0.5 }));
    EXPECT_DOUBLE_EQ(read.GetTotalThickness().GetValue(), 0.75);

    read.ClearState(true);
    // Loaded shims are hooked to the point like added ones, so editing one marks the point.
    read.GetShimObjectAt(1)->SetThickness(0.4, "0.4");
    EXPECT_TRUE(read.IsModified());
}

TEST_F(ShimmedPointTest, DamagedShimCountStops)
{
    CBShimmedPoint point;
    point.SetKeepShims(true);
    point.AddShim(0.5);
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { point.Serialize(a); }), 0);
    QByteArray bytes = file.Bytes();
    // The four bytes at offset 13 are read as a big-endian number and added to 13 to find the shim
    // count, which is then overwritten with a huge value.
    const int countAt = 13 + 4 * 0 + bytes.mid(13, 4).toHex().toInt(nullptr, 16);
    bytes.replace(countAt, 4, QByteArray::fromHex("7fffffff"));
    file.SetBytes(bytes);
    CBShimmedPoint read;
    file.Load([&](CBArchive& a) { read.Serialize(a); });
    // Reading stops where the record ends, leaving just the one stored shim.
    EXPECT_EQ(Shims(read), (std::vector<double> { 0.5 }));
}
