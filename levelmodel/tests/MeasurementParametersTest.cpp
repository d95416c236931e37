/*
 * Tests measurement parameters and the tube extension list they hold. Checks cover defaults, route
 * adjustment by grid type through AdjustAutoRouting and SetGridType, and the limit on readings per
 * point, with errors recorded through the fixture. Further tests cover change announcements
 * counted by ModifiedCount, assignment, copying and RestoreDefaults, and the lifetime of the
 * shared default tube list. Records are written and read back in full, as templates, cut short
 * after each field, and with values the loader has to repair. ExtendTest covers the twelve-tube
 * limit, the summed result, removal, copies and the tube list's own record.
 */
#include "LevelModelTesting.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWMeasurementParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using leveltest::ModifiedCount;
using leveltest::U;

class MeasurementParametersTest : public leveltest::ModelTest { };

namespace {

// A plain number with no representation set, used for tube lengths and offsets.
CBValue ParametersLength(double millimetres)
{
    CBValue value;
    value = millimetres;
    return value;
}

// Tube values in list order, for comparing against a vector literal.
std::vector<double> TubeLengths(const CBWExtend& tubes)
{
    std::vector<double> lengths;
    for (int i = 0; i < tubes.GetTubeCount(); ++i)
        lengths.push_back(tubes.GetTubeAt(i)->GetValue());
    return lengths;
}

using Route = CBWMeasurementParameters::ERouteMode;

} // namespace

TEST_F(MeasurementParametersTest, Defaults)
{
    CBWMeasurementParameters parameters;
    EXPECT_EQ(parameters.GetClassID(), 903000);
    EXPECT_TRUE(parameters.IsNew());
    EXPECT_FALSE(parameters.IsAutoRoutingEnabled());
    EXPECT_EQ(parameters.GetPrimaryMove(), 14);
    EXPECT_EQ(parameters.GetMeasurementsPerPoint(), 1);
    EXPECT_EQ(parameters.GetMeasurementSample(), 128);
    EXPECT_FALSE(parameters.IsAutoOffsetEnabled());
    EXPECT_EQ(parameters.GetAutoOffset().GetValue(), 0.0);
    EXPECT_EQ(parameters.GetAutoOffset().GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_FALSE(parameters.IsExtendByTubeEnabled());
    EXPECT_EQ(parameters.GetExtendByTubeList().GetTubeCount(), 0);
    EXPECT_FALSE(parameters.IsManualExtendEnabled());
    EXPECT_EQ(parameters.GetAveragingTime(), 0.5);
    EXPECT_EQ(parameters.GetGridType(), CBWGrid::GRID_TYPE_NONE);
    EXPECT_FALSE(parameters.IsTemplate());
    EXPECT_FALSE(parameters.IsMultipleZeroEnabled());
    EXPECT_EQ(parameters.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_SENSOR);
    EXPECT_EQ(CBWMeasurementParameters::GetMeasurementsPerPointLimit(), 20);

    // Per-grid defaults, static, that AdjustAutoRouting falls back to below: circular 8 and 11,
    // rectangular 0 and 2, single line secondary 14.
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultPrimaryMove(CBWGrid::GRID_TYPE_CIRCULAR), 8);
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultPrimaryMove(CBWGrid::GRID_TYPE_RECTANGULAR), 0);
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultSecondaryMove(CBWGrid::GRID_TYPE_CIRCULAR), 11);
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultSecondaryMove(CBWGrid::GRID_TYPE_SINGLE_LINE), 14);
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultSecondaryMove(CBWGrid::GRID_TYPE_RECTANGULAR), 2);
}

TEST_F(MeasurementParametersTest, RouteFollowsTheGridType)
{
    struct Case {
        CBWGrid::EGridType grid;
        int primary;
        int secondary;
        int adjustedPrimary;
        int adjustedSecondary;
    };
    // Each row is grid type, the primary and secondary set, then the pair expected after
    // adjustment; for example rectangular (9, 1) becomes the rectangular defaults (0, 2), circular
    // (3, 0) becomes (8, 11), rectangular (5, 3) keeps 5 but secondary becomes 0, and a free grid
    // keeps any pair.
    const Case cases[] = {
        { CBWGrid::GRID_TYPE_RECTANGULAR, 5, 3, 5, 0 },
        { CBWGrid::GRID_TYPE_RECTANGULAR, 5, 1, 5, 1 },
        { CBWGrid::GRID_TYPE_RECTANGULAR, 9, 1, 0, 2 },
        { CBWGrid::GRID_TYPE_RECTANGULAR, 7, 3, 7, 3 },
        { CBWGrid::GRID_TYPE_RECTANGULAR, 6, 0, 6, 2 },
        { CBWGrid::GRID_TYPE_CIRCULAR, 3, 0, 8, 11 },
        { CBWGrid::GRID_TYPE_CIRCULAR, 12, 11, 12, 8 },
        { CBWGrid::GRID_TYPE_CIRCULAR, 9, 10, 9, 10 },
        { CBWGrid::GRID_TYPE_CIRCULAR, 8, 8, 8, 11 },
        { CBWGrid::GRID_TYPE_SINGLE_LINE, 6, 2, 0, 14 },
        { CBWGrid::GRID_TYPE_SINGLE_LINE, 1, 2, 1, 14 },
        { CBWGrid::GRID_TYPE_FREE, 6, 9, 6, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "grid " << c.grid << " (" << c.primary << ", " << c.secondary << ")");
        CBWMeasurementParameters parameters;
        parameters.SetGridType(c.grid);
        parameters.SetPrimaryMove(Route(c.primary));
        parameters.SetSecondaryMove(Route(c.secondary));
        EXPECT_EQ(parameters.GetPrimaryMove(), c.primary); // the setters adjust nothing
        ModifiedCount modified(parameters);
        parameters.AdjustAutoRouting();
        EXPECT_EQ(parameters.GetPrimaryMove(), c.adjustedPrimary);
        EXPECT_EQ(parameters.GetSecondaryMove(), c.adjustedSecondary);
        // Adjustment alone is never announced as a modification, in any row.
        EXPECT_EQ(modified(), 0);
    }
}

TEST_F(MeasurementParametersTest, SettingTheGridTypeAdjustsOnChange)
{
    CBWMeasurementParameters parameters;
    ModifiedCount modified(parameters);
    // A changed grid type is announced once and adjusts the route straight away, to the circular
    // defaults here.
    parameters.SetGridType(CBWGrid::GRID_TYPE_CIRCULAR);
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(parameters.GetPrimaryMove(), 8);
    EXPECT_EQ(parameters.GetSecondaryMove(), 11);
    parameters.SetPrimaryMove(Route(13));
    modified.Reset();
    // The same grid type again is neither announced nor adjusted.
    parameters.SetGridType(CBWGrid::GRID_TYPE_CIRCULAR);
    EXPECT_EQ(modified(), 0);
    EXPECT_EQ(parameters.GetSecondaryMove(), 11); // not adjusted again
    parameters.SetGridType(CBWGrid::GRID_TYPE_SINGLE_LINE);
    EXPECT_EQ(parameters.GetPrimaryMove(), 0);
    EXPECT_EQ(parameters.GetSecondaryMove(), 14);
}

TEST_F(MeasurementParametersTest, ReadingsPerPointWithinTheLimit)
{
    CBWMeasurementParameters parameters;
    ModifiedCount modified(parameters);
    // 21 is over the limit of 20: the call fails, the old value of 1 stays, and the error is
    // recorded with the fixture rather than as the object's last error.
    EXPECT_FALSE(parameters.SetMeasurementsPerPoint(21));
    EXPECT_EQ(parameters.GetMeasurementsPerPoint(), 1);
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10006 20"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("SetMeasurementsPerPoint()"));
    EXPECT_EQ(NewestError().GetClassName(), QString("CBWMeasurementParameters"));
    EXPECT_EQ(NewestError().GetSubNumber(), 0);
    EXPECT_EQ(parameters.GetLastError(false), 0);

    // Zero and negative counts are rejected as well, and no change is announced for any of the
    // three.
    EXPECT_FALSE(parameters.SetMeasurementsPerPoint(0));
    EXPECT_FALSE(parameters.SetMeasurementsPerPoint(-3));
    EXPECT_EQ(ErrorsWithInfo("text 10006 20"), 1); // nothing more recorded
    EXPECT_EQ(modified(), 0);

    EXPECT_TRUE(parameters.SetMeasurementsPerPoint(20));
    EXPECT_EQ(parameters.GetMeasurementsPerPoint(), 20);
    EXPECT_EQ(modified(), 1);
    // Setting the stored value again is not announced.
    EXPECT_TRUE(parameters.SetMeasurementsPerPoint(20));
    EXPECT_EQ(modified(), 1);

    // Without an answer from the settings the limit is 20 as well.
    settings->unansweredLongs.insert(11);
    EXPECT_EQ(CBWMeasurementParameters::GetMeasurementsPerPointLimit(), 20);
    EXPECT_FALSE(parameters.SetMeasurementsPerPoint(25));
}

TEST_F(MeasurementParametersTest, SettersAnnounceChangesOnly)
{
    CBWMeasurementParameters parameters;
    ModifiedCount modified(parameters);
    // Each setter maps false to the default value and true to another one, so the loop can check
    // no change, one change, then no change for each field.
    const std::vector<std::function<void(bool)>> setters = {
        [&](bool on) { parameters.SetAutoRoutingEnabled(on); },
        [&](bool on) { parameters.SetPrimaryMove(Route(on ? 3 : 14)); },
        [&](bool on) { parameters.SetMeasurementSample(on ? 64 : 128); },
        [&](bool on) { parameters.SetAutoOffsetEnabled(on); },
        [&](bool on) { parameters.SetExtendByTubeEnabled(on); },
        [&](bool on) { parameters.EnableManualExtend(on); },
        [&](bool on) { parameters.SetMultipleZeroEnabled(on); },
        [&](bool on) {
            parameters.SetMeasurementType(
                on ? CBWMeasurement::MEASUREMENT_TYPE_MOVE : CBWMeasurement::MEASUREMENT_TYPE_SENSOR);
        },
        [&](bool on) { parameters.SetAveragingTime(on ? 2.0 : 0.5); },
        [&](bool on) { parameters.SetAutoOffset(ParametersLength(on ? 0.3 : 0.0)); },
    };
    for (size_t i = 0; i < setters.size(); ++i) {
        SCOPED_TRACE(i);
        modified.Reset();
        setters[i](false); // the default: no change
        EXPECT_EQ(modified(), 0);
        setters[i](true);
        EXPECT_EQ(modified(), 1);
        setters[i](true);
        EXPECT_EQ(modified(), 1);
    }

    // The tube list's changes are the parameters'.
    modified.Reset();
    CBWExtend tubes;
    tubes.AddOffsetTube(ParametersLength(100.0));
    // Replacing the tube list counts as one modification of the parameters.
    parameters.SetExtendByTubeList(tubes);
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(TubeLengths(parameters.GetExtendByTubeList()), std::vector<double> { 100.0 });
}

TEST_F(MeasurementParametersTest, AssignmentAndRestoringDefaults)
{
    CBWMeasurementParameters source;
    source.SetAutoRoutingEnabled(true);
    source.SetGridType(CBWGrid::GRID_TYPE_RECTANGULAR);
    source.SetPrimaryMove(Route(3));
    source.SetSecondaryMove(Route(1));
    source.SetMeasurementsPerPoint(5);
    source.SetAutoOffset(ParametersLength(0.3));
    source.SetAutoOffsetEnabled(true);
    CBWExtend tubes;
    tubes.AddOffsetTube(ParametersLength(100.0));
    source.SetExtendByTubeList(tubes);
    source.SetAveragingTime(2.0);
    source.SetTemplate(true);

    CBWMeasurementParameters target;
    target.SetGridType(CBWGrid::GRID_TYPE_CIRCULAR);
    ModifiedCount modified(target);
    // Assignment copies the values exactly as stored, with no route adjustment, even though the
    // target is circular and (3, 1) would be adjusted there.
    target = source;
    EXPECT_GE(modified(), 1);
    // The target keeps its own grid type and template flag.
    EXPECT_EQ(target.GetGridType(), CBWGrid::GRID_TYPE_CIRCULAR);
    EXPECT_FALSE(target.IsTemplate());
    EXPECT_TRUE(target.IsAutoRoutingEnabled());
    EXPECT_EQ(target.GetPrimaryMove(), 3); // copied as they are
    EXPECT_EQ(target.GetSecondaryMove(), 1);
    EXPECT_EQ(target.GetMeasurementsPerPoint(), 5);
    EXPECT_EQ(target.GetAutoOffset().GetValue(), 0.3);
    EXPECT_EQ(TubeLengths(target.GetExtendByTubeList()), std::vector<double> { 100.0 });
    EXPECT_EQ(target.GetAveragingTime(), 2.0);

    // Copying from a pointer carries values but not the grid type.
    CBWMeasurementParameters copy(&source);
    EXPECT_EQ(copy.GetGridType(), CBWGrid::GRID_TYPE_NONE);
    EXPECT_EQ(copy.GetMeasurementsPerPoint(), 5);
    EXPECT_EQ(copy.GetExtendByTubeList().GetTubeCount(), 1);

    // Defaults again, except grid type, template flag and secondary move.
    source.SetSecondaryMove(Route(0));
    // After this the primary move 3 and the secondary 0 set just above are both kept, together
    // with grid type and template flag, while the other fields return to their defaults.
    source.RestoreDefaults();
    EXPECT_FALSE(source.IsAutoRoutingEnabled());
    EXPECT_EQ(source.GetGridType(), CBWGrid::GRID_TYPE_RECTANGULAR);
    EXPECT_TRUE(source.IsTemplate());
    EXPECT_EQ(source.GetPrimaryMove(), 3);
    EXPECT_EQ(source.GetSecondaryMove(), 0);
    EXPECT_EQ(source.GetMeasurementsPerPoint(), 1);
    EXPECT_EQ(source.GetAutoOffset().GetValue(), 0.0);
    EXPECT_EQ(source.GetExtendByTubeList().GetTubeCount(), 0);
    EXPECT_EQ(source.GetAveragingTime(), 0.5);
}

TEST_F(MeasurementParametersTest, DefaultTubeListLivesWithTheParameters)
{
    {
        CBWMeasurementParameters first;
        // Every instance sees the same static default list, which differs from each object's own
        // list.
        const CBWExtend* shared = &CBWMeasurementParameters::GetDefaultExtendByTubeList();
        CBWMeasurementParameters second;
        EXPECT_EQ(&CBWMeasurementParameters::GetDefaultExtendByTubeList(), shared);
        EXPECT_EQ(shared->GetTubeCount(), 0);
        EXPECT_NE(&first.GetExtendByTubeList(), shared);
    }
    // Made again, empty, after the last parameters went.
    CBWMeasurementParameters again;
    EXPECT_EQ(CBWMeasurementParameters::GetDefaultExtendByTubeList().GetTubeCount(), 0);
}

TEST_F(MeasurementParametersTest, RecordRoundTripAndTemplate)
{
    CBWMeasurementParameters out;
    out.SetGridType(CBWGrid::GRID_TYPE_RECTANGULAR);
    out.SetAutoRoutingEnabled(true);
    out.SetPrimaryMove(Route(2));
    out.SetSecondaryMove(Route(1));
    out.SetMeasurementSample(64);
    out.SetMeasurementsPerPoint(3);
    CBWExtend tubes;
    tubes.AddOffsetTube(ParametersLength(100.0));
    tubes.AddOffsetTube(ParametersLength(50.0));
    tubes.SetManualLength(5.0);
    out.SetExtendByTubeList(tubes);
    out.SetExtendByTubeEnabled(true);
    out.SetAutoOffset(ParametersLength(0.25));
    out.EnableManualExtend(true);
    out.SetAveragingTime(1.5);
    out.SetAutoOffsetEnabled(true);
    out.SetMultipleZeroEnabled(true);
    out.SetMeasurementType(CBWMeasurement::MEASUREMENT_TYPE_SPINDLE);

    CBWMeasurementParameters in;
    // The reader is given the same rectangular grid, so the stored route (2, 1) passes adjustment
    // unchanged.
    in.SetGridType(CBWGrid::GRID_TYPE_RECTANGULAR);
    ExpectSameRecord(out, in);
    EXPECT_TRUE(in.IsAutoRoutingEnabled());
    EXPECT_EQ(in.GetPrimaryMove(), 2);
    EXPECT_EQ(in.GetSecondaryMove(), 1);
    EXPECT_EQ(in.GetMeasurementSample(), 64);
    EXPECT_EQ(in.GetMeasurementsPerPoint(), 3);
    EXPECT_EQ(TubeLengths(in.GetExtendByTubeList()), (std::vector<double> { 100.0, 50.0 }));
    // The Y result is the tube sum plus the manual length: 100 + 50 + 5 = 155.
    EXPECT_EQ(in.GetExtendByTubeList().GetResult().GetY(), 155.0);
    EXPECT_TRUE(in.IsExtendByTubeEnabled());
    EXPECT_EQ(in.GetAutoOffset().GetValue(), 0.25);
    EXPECT_TRUE(in.IsManualExtendEnabled());
    EXPECT_EQ(in.GetAveragingTime(), 1.5);
    EXPECT_TRUE(in.IsAutoOffsetEnabled());
    EXPECT_TRUE(in.IsMultipleZeroEnabled());
    EXPECT_EQ(in.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_SPINDLE);
    const QByteArray bytes = file.Bytes();
    // Checks the fixed header words at byte offsets 4 and 12 of the written record.
    EXPECT_EQ(bytes.mid(4, 4).toHex(), QByteArray("000dc758"));
    EXPECT_EQ(bytes.mid(12, 4).toHex(), QByteArray("00000000")); // the reserved field

    // Stored as a template: no tubes and no automatic offset.
    out.SetTemplate(true);
    CBWMeasurementParameters fromTemplate;
    // Written as a template, the record leaves out tubes, manual length, both extend flags and the
    // offset value; the offset flag and readings per point survive.
    RoundTrip(out, fromTemplate);
    EXPECT_EQ(fromTemplate.GetExtendByTubeList().GetTubeCount(), 0);
    EXPECT_EQ(fromTemplate.GetExtendByTubeList().GetManual().GetValue(), 0.0);
    EXPECT_FALSE(fromTemplate.IsExtendByTubeEnabled());
    EXPECT_FALSE(fromTemplate.IsManualExtendEnabled());
    EXPECT_EQ(fromTemplate.GetAutoOffset().GetValue(), 0.0);
    EXPECT_TRUE(fromTemplate.IsAutoOffsetEnabled()); // the flag itself is kept
    EXPECT_EQ(fromTemplate.GetMeasurementsPerPoint(), 3);
    EXPECT_EQ(out.GetExtendByTubeList().GetTubeCount(), 2); // the object keeps its own
}

namespace {

// The fields of a parameters record in their stored order.
const std::vector<std::function<void(CBArchive&)>>& ParametersRecordFields()
{
    // Position i in this list is the field that has(i) tests below: 1 auto routing, 2 and 3
    // primary 5 and secondary 3, 4 sample, 5 readings per point, 6 tube list, 7 extend flag, 8
    // offset, 9 manual extend, 10 averaging time, 11 offset flag, 12 multiple zero, 13 measurement
    // type.
    static const std::vector<std::function<void(CBArchive&)>> fields = {
        [](CBArchive& a) { a << int(77); },
        [](CBArchive& a) { a << true; },
        [](CBArchive& a) { a << int(5); },
        [](CBArchive& a) { a << int(3); },
        [](CBArchive& a) { a << int(64); },
        [](CBArchive& a) { a << int(4); },
        [](CBArchive& a) {
            CBWExtend tubes;
            tubes.AddOffsetTube(ParametersLength(100.0));
            tubes.Serialize(a);
        },
        [](CBArchive& a) { a << true; },
        [](CBArchive& a) { a << ParametersLength(0.25); },
        [](CBArchive& a) { a << true; },
        [](CBArchive& a) { a << 1.5; },
        [](CBArchive& a) { a << true; },
        [](CBArchive& a) { a << true; },
        [](CBArchive& a) { a << int(2); },
    };
    return fields;
}

} // namespace

TEST_F(MeasurementParametersTest, RecordCutAfterAnyField)
{
    const auto& fields = ParametersRecordFields();
    // Every cut from no fields up to all fourteen is stored under the parameters' class ID and
    // read back; Serialize must succeed for each one.
    for (size_t kept = 0; kept <= fields.size(); ++kept) {
        SCOPED_TRACE(testing::Message() << kept << " fields");
        ASSERT_EQ(StoreRecord(903000,
                      [&](CBArchive& archive) {
                          for (size_t i = 0; i < kept; ++i)
                              fields[i](archive);
                      }),
            0);
        CBWMeasurementParameters in;
        // A rectangular grid lets route adjustment act on whatever route was read, so stored (5,
        // 3) arrives as (5, 0).
        in.SetGridType(CBWGrid::GRID_TYPE_RECTANGULAR);
        ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
        // Field i was written when more than i fields were kept.
        const auto has = [&](size_t field) { return kept > field; };
        EXPECT_EQ(in.IsAutoRoutingEnabled(), has(1));
        // Primary 5 goes with secondary 0 or 1; a missing primary 0 with 2 or 3.
        EXPECT_EQ(in.GetPrimaryMove(), has(2) ? 5 : 0);
        EXPECT_EQ(in.GetSecondaryMove(), has(2) ? 0 : 2);
        // Missing fields leave 0 for sample and readings per point, 0.5 for averaging time, and
        // SENSOR as the type.
        EXPECT_EQ(in.GetMeasurementSample(), has(4) ? 64 : 0);
        EXPECT_EQ(in.GetMeasurementsPerPoint(), has(5) ? 4 : 0);
        EXPECT_EQ(in.GetExtendByTubeList().GetTubeCount(), has(6) ? 1 : 0);
        EXPECT_EQ(in.IsExtendByTubeEnabled(), has(7));
        EXPECT_EQ(in.GetAutoOffset().GetValue(), has(8) ? 0.25 : 0.0);
        EXPECT_EQ(in.IsManualExtendEnabled(), has(9));
        EXPECT_EQ(in.GetAveragingTime(), has(10) ? 1.5 : 0.5);
        EXPECT_EQ(in.IsAutoOffsetEnabled(), has(11));
        EXPECT_EQ(in.IsMultipleZeroEnabled(), has(12));
        EXPECT_EQ(in.GetMeasurementType(),
            has(13) ? CBWMeasurement::MEASUREMENT_TYPE_MOVE : CBWMeasurement::MEASUREMENT_TYPE_SENSOR);
    }
}

TEST_F(MeasurementParametersTest, LoadingRepairsAveragingTimeAndMeasurementType)
{
    const auto& fields = ParametersRecordFields();
    ASSERT_EQ(StoreRecord(903000,
                  [&](CBArchive& archive) {
                      for (size_t i = 0; i < 10; ++i)
                          fields[i](archive);
                      // Averaging time 0.0 and measurement type 7 are out of range, and the loader
                      // replaces them with 0.5 and SENSOR.
                      archive << 0.0 << false << false << int(7);
                  }),
        0);
    CBWMeasurementParameters in;
    // 3.0 is set beforehand so that the later 0.5 can only come from the repair.
    in.SetAveragingTime(3.0);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
    EXPECT_EQ(in.GetAveragingTime(), 0.5);
    EXPECT_EQ(in.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_SENSOR);
    // Without a grid type the stored route stays as it is.
    EXPECT_EQ(in.GetPrimaryMove(), 5);
    EXPECT_EQ(in.GetSecondaryMove(), 3);
}

class ExtendTest : public leveltest::ModelTest { };

TEST_F(ExtendTest, AtMostTwelveTubes)
{
    CBWExtend tubes;
    EXPECT_EQ(tubes.GetClassID(), 904000);
    EXPECT_EQ(tubes.GetManual().GetValue(), 0.0);
    EXPECT_TRUE(tubes.GetResult() == CBWResultXy(0.0, 0.0));
    ModifiedCount modified(tubes);
    // All twelve tubes are accepted, and each one is announced.
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(tubes.AddOffsetTube(ParametersLength(i)));
    EXPECT_EQ(modified(), 12);
    // The thirteenth is refused, nothing is announced, and the error goes to the fixture with the
    // object's last error left at 0.
    EXPECT_FALSE(tubes.AddOffsetTube(ParametersLength(13.0)));
    EXPECT_EQ(tubes.GetTubeCount(), 12);
    EXPECT_EQ(modified(), 12);
    EXPECT_EQ(NewestError().GetInfo(), QString("text 10020 12"));
    EXPECT_EQ(NewestError().GetMethodName(), QString("AddOffsetTube( CBValue& a_rTubeLength )"));
    EXPECT_EQ(NewestError().GetClassName(), QString("CBWExtend"));
    EXPECT_EQ(tubes.GetLastError(false), 0);

    // Changing a tube beyond the list does nothing.
    tubes.SetTubeAt(12, ParametersLength(99.0));
    tubes.SetTubeAt(-1, ParametersLength(99.0));
    EXPECT_EQ(tubes.GetTubeAt(11)->GetValue(), 12.0);
    EXPECT_EQ(tubes.GetTubeAt(12), nullptr);
    modified.Reset();
    // Changing a tube in place is not announced.
    tubes.SetTubeAt(0, ParametersLength(0.5));
    EXPECT_EQ(tubes.GetTubeAt(0)->GetValue(), 0.5);
    EXPECT_EQ(modified(), 0);
}

TEST_F(ExtendTest, ResultAndRemoval)
{
    CBWExtend tubes;
    tubes.AddOffsetTube(ParametersLength(100.0));
    tubes.AddOffsetTube(ParametersLength(50.0));
    tubes.SetManualLength(5.0);
    // X stays 0 and Y sums every tube plus the manual length: 100 + 50 + 5 = 155.
    EXPECT_EQ(tubes.GetResult().GetX(), 0.0);
    EXPECT_EQ(tubes.GetResult().GetY(), 155.0);

    tubes.AddOffsetTube(ParametersLength(50.0));
    ModifiedCount modified(tubes);
    // A length not in the list returns false yet still counts one modification.
    EXPECT_FALSE(tubes.RemoveTube(ParametersLength(70.0)));
    EXPECT_EQ(modified(), 1);
    // Only one of the two 50 mm tubes is removed.
    EXPECT_TRUE(tubes.RemoveTube(ParametersLength(50.0)));
    EXPECT_EQ(TubeLengths(tubes), (std::vector<double> { 100.0, 50.0 }));
    // Index 2 is past the end of the two-tube list.
    EXPECT_FALSE(tubes.RemoveTubeAt(2));
    EXPECT_TRUE(tubes.RemoveTubeAt(0));
    EXPECT_EQ(TubeLengths(tubes), std::vector<double> { 50.0 });
    tubes.RemoveAll();
    EXPECT_EQ(tubes.GetTubeCount(), 0);

    // A length that is not known makes the extension unknown, not -999.666 mm.
    CBValue unknown;
    tubes.AddOffsetTube(unknown);
    EXPECT_EQ(tubes.GetResult().GetY(), U);
    EXPECT_EQ(tubes.GetResult().GetX(), 0.0);

    CBValue manual;
    manual = 2.0;
    CBWExtend manualOnly;
    ModifiedCount manualModified(manualOnly);
    // The manual length alone gives the result and is announced once.
    manualOnly.SetManual(manual);
    EXPECT_EQ(manualOnly.GetResult().GetY(), 2.0);
    EXPECT_EQ(manualModified(), 1);
}

TEST_F(ExtendTest, AssignmentCopiesValuesAndAnnouncesOnce)
{
    CBWExtend source;
    CBValue length;
    length.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    length.SetValueAndString(100.0, "100");
    source.AddOffsetTube(length);
    source.SetManualLength(5.0);

    CBWExtend target;
    target.AddOffsetTube(ParametersLength(1.0));
    target.AddOffsetTube(ParametersLength(2.0));
    ModifiedCount modified(target);
    // Both old tubes are replaced in a single announcement, and the copied values are new objects
    // that keep the entered text and representation.
    target = source;
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(TubeLengths(target), std::vector<double> { 100.0 });
    EXPECT_NE(target.GetTubeAt(0), source.GetTubeAt(0));
    EXPECT_EQ(target.GetTubeAt(0)->GetEnteredString(), QString("100"));
    EXPECT_EQ(target.GetTubeAt(0)->GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_EQ(target.GetManual().GetValue(), 5.0);

    // The copy's tube values are its own, so clearing the source does not shrink it.
    CBWExtend copy(&source);
    EXPECT_EQ(TubeLengths(copy), std::vector<double> { 100.0 });
    source.RemoveAll();
    EXPECT_EQ(copy.GetTubeCount(), 1); // separate lengths
}

TEST_F(ExtendTest, RecordRoundTrip)
{
    CBWExtend out;
    out.AddOffsetTube(ParametersLength(100.0));
    out.AddOffsetTube(ParametersLength(50.0));
    out.SetManualLength(5.0);
    CBWExtend in;
    // The single tube already in the reader must be replaced by the record's two.
    in.AddOffsetTube(ParametersLength(1.0));
    ExpectSameRecord(out, in);
    EXPECT_EQ(TubeLengths(in), (std::vector<double> { 100.0, 50.0 }));
    EXPECT_EQ(in.GetManual().GetValue(), 5.0);
    const QByteArray bytes = file.Bytes();
    // Checks the header word at offset 4, then the tube count and the start of the first length's
    // own record.
    EXPECT_EQ(bytes.mid(4, 4).toHex(), QByteArray("000dcb40"));
    EXPECT_EQ(bytes.mid(12, 4).toHex(), QByteArray("00000002")); // the tube count
    EXPECT_EQ(bytes.mid(20, 4).toHex(), QByteArray("00050528")); // the first length's record
}
