/*
 * Tests which measurement values CMDGyrentaMeasurementData keeps and on which plane, and how its
 * stores, reads, counts, resets and base-class copy behave. GYR_DATA_TABLE lists every kept
 * identifier and says whether planes 1 and 2 hold a single value, a list or nothing. GyrDataStore
 * and GyrDataRead pick the double, int, string or status-set accessor from the framework's type
 * masks, so one loop covers all identifiers. Each stored value encodes its identifier, axis and
 * index, so a value landing in the wrong member reads back wrong. Return codes seen here: 0 done,
 * -1 kept but not stored, -2 not kept there, -8 wrong type or identifier outside the table.
 */
#include "DeviceTestFamily.h"

#include "common/CJXValueSet.h"
#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/families/CMDGyrentaMeasurementData.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <memory>

using namespace JXCommonValues;

namespace {

// NONE means the plane does not keep the identifier; ONE, a single value that ignores the index;
// LIST, elements addressed by index.
enum class GyrDataKind { NONE, ONE, LIST };

struct GyrDataRow {
    EMDValue id;
    GyrDataKind axis1;
    GyrDataKind axis2;
};

const GyrDataKind GD_NONE = GyrDataKind::NONE;
const GyrDataKind GD_ONE = GyrDataKind::ONE;
const GyrDataKind GD_LIST = GyrDataKind::LIST;

// What the data keeps, by identifier and plane.
const GyrDataRow GYR_DATA_TABLE[] = {
    { MD_VALUE_MAXIMUM_DEVIATION_X, GD_ONE, GD_ONE },
    { MD_VALUE_MAXIMUM_DEVIATION_Y, GD_ONE, GD_ONE },
    { MD_VALUE_INCLINOMETER_X, GD_ONE, GD_NONE },
    { MD_VALUE_INCLINOMETER_Y, GD_ONE, GD_NONE },
    { MD_VALUE_LASER_TRANSMISSION_MV, GD_ONE, GD_ONE },
    { MD_VALUE_LASER_POSITION_STATUS, GD_ONE, GD_NONE },
    { MD_VALUE_LASER_STATUS, GD_ONE, GD_NONE },
    { MD_VALUE_DEVICE_STATUS, GD_ONE, GD_NONE },
    { MD_VALUE_ANGLE, GD_ONE, GD_NONE },
    { MD_VALUE_TEMPERATURE, GD_ONE, GD_NONE },
    { MD_VALUE_AVERAGING, GD_ONE, GD_NONE },
    { MD_VALUE_VERSION, GD_ONE, GD_NONE },
    { MD_VALUE_PLAIN_DISTANCE, GD_ONE, GD_NONE },
    { MD_VALUE_SERIAL_NUMBER, GD_ONE, GD_NONE },
    { MD_VALUE_ADDRESS, GD_ONE, GD_NONE },
    { MD_VALUE_SLEEP_TIME, GD_ONE, GD_NONE },
    { MD_VALUE_DEVICE_MODE, GD_ONE, GD_NONE },
    { MD_VALUE_COORDINATE_MODE, GD_ONE, GD_NONE },
    { MD_VALUE_AVERAGED_POINT_X, GD_ONE, GD_ONE },
    { MD_VALUE_AVERAGED_POINT_Y, GD_ONE, GD_ONE },
    { MD_VALUE_SWEEP_POINT_X, GD_LIST, GD_LIST },
    { MD_VALUE_SWEEP_POINT_Y, GD_LIST, GD_LIST },
    { MD_VALUE_SWEEP_ANGLE, GD_LIST, GD_NONE },
    { MD_VALUE_SWEEP_INCLINOMETER_X, GD_LIST, GD_NONE },
    { MD_VALUE_SWEEP_INCLINOMETER_Y, GD_LIST, GD_NONE },
    { MD_VALUE_SWEEP_LASER_POSITION_STATUS, GD_LIST, GD_NONE },
    { MD_VALUE_SWEEP_LASER_STATUS, GD_LIST, GD_NONE },
    { MD_VALUE_SWEEP_DEVICE_STATUS, GD_LIST, GD_NONE },
};

// Axes 1 and 2 select the row's planes. Any other axis, and any identifier missing from the table,
// counts as not kept.
GyrDataKind GyrDataKindOf(EMDValue id, int axis)
{
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        if (row.id == id)
            return axis == 1 ? row.axis1 : axis == 2 ? row.axis2 : GD_NONE;
    }
    return GD_NONE;
}

// A value of the identifier's type that tells identifier, axis and index apart.
struct GyrDataValue {
    double d = 0.0;
    int i = 0;
    QString s;
    CMDStatusSet status { 44 };
};

GyrDataValue GyrDataValueFor(EMDValue id, int axis, int index)
{
    GyrDataValue v;
    // Identifier 7, axis 2, index 3 gives d 723.25, i 723, string v7-2-3 and status entry 12. The
    // 0.25 keeps d from equalling i, and the modulo keeps the status entry below the 44 the set is
    // built with.
    v.d = id * 100.0 + axis * 10.0 + index + 0.25;
    v.i = id * 100 + axis * 10 + index;
    v.s = QStringLiteral("v%1-%2-%3").arg(id).arg(axis).arg(index);
    v.status << static_cast<unsigned int>((id + axis + index) % 44);
    return v;
}

// Stores with the setter of the identifier's type in the framework's sets.
int GyrDataStore(CMDDeviceMeasurementData& data, EMDValue id, int axis, int index)
{
    const GyrDataValue v = GyrDataValueFor(id, axis, index);
    // The masks are tested in this order; an identifier in none of the three is handled as a
    // status set.
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return data.SetValue(v.d, id, axis, index);
    if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return data.SetValue(v.i, id, axis, index);
    if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return data.SetValue(v.s, id, axis, index);
    return data.SetValue(v.status, id, axis, index);
}

// Reads with the getter of the identifier's type; with 0, whether the value
// is the one GyrDataStore stored for (storedAxis, storedIndex).
int GyrDataRead(const CMDDeviceMeasurementData& data, EMDValue id, int axis, int index,
    bool* matches = nullptr, int storedAxis = 0, int storedIndex = 0)
{
    // expected matters only when matches is asked for. The readers start at -1, which no stored
    // value equals, so a failed read never counts as a match.
    const GyrDataValue expected = GyrDataValueFor(id, storedAxis, storedIndex);
    int result = 0;
    bool same = false;
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id)) {
        double d = -1.0;
        result = data.GetValue(d, id, axis, index);
        same = d == expected.d;
    } else if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id)) {
        int i = -1;
        result = data.GetValue(i, id, axis, index);
        same = i == expected.i;
    } else if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id)) {
        QString s;
        result = data.GetValue(s, id, axis, index);
        same = s == expected.s;
    } else {
        CMDStatusSet status(44);
        result = data.GetValue(status, id, axis, index);
        same = status == expected.status;
    }
    if (matches)
        *matches = same;
    return result;
}

} // namespace

TEST(GyrentaMeasurementData, NewDataHoldsNothingOfItsTable)
{
    const CMDGyrentaMeasurementData data;
    // Default construction gives measurement id 0 and two planes.
    EXPECT_EQ(data.m_iMeasurementId, 0);
    EXPECT_EQ(data.GetAxisCount(), 2);
    // Identifiers 0 to 197 are checked; 198 already lies outside the value-set table, as
    // WrongTypesAndUnknownIdentifiers shows.
    for (int value = 0; value < 198; ++value) {
        const EMDValue id = static_cast<EMDValue>(value);
        for (int axis : { -1, 0, 1, 2, 3 }) {
            const GyrDataKind kind = GyrDataKindOf(id, axis);
            // Pairs that are not kept read -2 and kept ones -1. This holds for single values read
            // at index 4 and for the out-of-range axes -1, 0 and 3.
            for (int index : { 0, 4 })
                EXPECT_EQ(GyrDataRead(data, id, axis, index), kind == GD_NONE ? -2 : -1)
                    << value << " axis " << axis << " index " << index;
            // A single value counts once, stored or not; a list its elements.
            // The plane-2 laser transmission counts like the other per-plane
            // values, so that a copy carries it.
            const int count = kind == GD_ONE ? 1 : kind == GD_LIST ? 0 : -2;
            EXPECT_EQ(data.GetValueCount(id, axis), count) << value << " axis " << axis;
        }
    }
    // No mask entry is set before anything is stored.
    for (const CJXValueSet& set : data.m_aValueSetMask)
        EXPECT_TRUE(set.IsClear());
}

TEST(GyrentaMeasurementData, EachValueIsKeptOnItsOwnPlane)
{
    CMDGyrentaMeasurementData data(5);
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        for (int axis : { 1, 2 }) {
            const GyrDataKind kind = axis == 1 ? row.axis1 : row.axis2;
            // Lists are stored at index 3, showing that a list need not be filled from 0; single
            // values are stored at 0.
            const int index = kind == GD_LIST ? 3 : 0;
            // A store returns 0 where the plane keeps the identifier and -2 where it does not.
            EXPECT_EQ(GyrDataStore(data, row.id, axis, index), kind == GD_NONE ? -2 : 0)
                << row.id << " " << axis;
        }
    }
    // Every value reads back as stored: no two share a member.
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        for (int axis : { 1, 2 }) {
            const GyrDataKind kind = axis == 1 ? row.axis1 : row.axis2;
            if (kind == GD_NONE) {
                EXPECT_FALSE(data.m_aValueSetMask[axis].IsSet(row.id)) << row.id << " " << axis;
                continue;
            }
            bool same = false;
            const int index = kind == GD_LIST ? 3 : 0;
            EXPECT_EQ(GyrDataRead(data, row.id, axis, index, &same, axis, index), 0) << row.id << " " << axis;
            EXPECT_TRUE(same) << row.id << " " << axis;
            // Mask 0 collects identifiers stored on any plane, alongside the per-plane masks 1 and
            // 2.
            EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(row.id));
            EXPECT_TRUE(data.m_aValueSetMask[axis].IsSet(row.id));
            if (kind == GD_LIST) {
                // Elements before the stored index are absent, and the count is the number of
                // stored elements, 1 here, not index + 1.
                EXPECT_EQ(GyrDataRead(data, row.id, axis, 2), -1) << row.id;
                EXPECT_EQ(data.GetValueCount(row.id, axis), 1) << row.id;
            }
        }
    }
    // Stores on planes 1 and 2 never set anything in mask 3.
    EXPECT_TRUE(data.m_aValueSetMask[3].IsClear());
}

TEST(GyrentaMeasurementData, IndexesOfSingleValuesAndLists)
{
    CMDGyrentaMeasurementData data;
    double d = 0.0;
    // A single value ignores the index: stored at 7, it reads at 0.
    EXPECT_EQ(data.SetValue(1.5, MD_VALUE_ANGLE, 1, 7), 0);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_EQ(d, 1.5);

    // A value stored only on plane 2 does not read on plane 1, and plane 1's mask bit stays clear.
    EXPECT_EQ(data.SetValue(2.5, MD_VALUE_AVERAGED_POINT_X, 2, 0), 0);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_AVERAGED_POINT_X, 1, 0), -1);
    EXPECT_FALSE(data.m_aValueSetMask[1].IsSet(MD_VALUE_AVERAGED_POINT_X));

    EXPECT_EQ(data.SetValue(0.75, MD_VALUE_SWEEP_POINT_X, 1, 5), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 1), 1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 2), 0);
    // Storing index 5 alone leaves indexes 0 to 4 absent.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 1, index), -1) << index;
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 1, 5), 0);
    EXPECT_EQ(d, 0.75);
    // Storing an index again replaces its element.
    EXPECT_EQ(data.SetValue(-0.5, MD_VALUE_SWEEP_POINT_X, 1, 5), 0);
    // Index 0 adds a second element, so the count becomes 2, while index 5 keeps its replaced
    // value.
    EXPECT_EQ(data.SetValue(0.125, MD_VALUE_SWEEP_POINT_X, 1, 0), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 1), 2);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 1, 5), 0);
    EXPECT_EQ(d, -0.5);

    // Sweep laser positions go through the int forms as their numbers.
    int position = 0;
    // The enum value is stored through SetValue(int) and reads back as its number, 5.
    EXPECT_EQ(
        data.SetValue(int(CMDCommon::LASER_POSITION_CENTERED), MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, 2),
        0);
    EXPECT_EQ(data.GetValue(position, MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, 2), 0);
    EXPECT_EQ(position, 5);
}

TEST(GyrentaMeasurementData, WrongTypesAndUnknownIdentifiers)
{
    CMDGyrentaMeasurementData data;
    ASSERT_EQ(data.SetValue(4.0, MD_VALUE_ANGLE, 1, 0), 0);
    int i = 77;
    // A failed type check returns -8 and leaves i at 77.
    EXPECT_EQ(data.GetValue(i, MD_VALUE_ANGLE, 1, 0), -8);
    EXPECT_EQ(i, 77);
    // The type test comes before the axis test.
    EXPECT_EQ(data.GetValue(i, MD_VALUE_ANGLE, 9, 0), -8);
    // Stores with the wrong type also return -8 and, as the mask checks below confirm, set
    // nothing.
    EXPECT_EQ(data.SetValue(3, MD_VALUE_ANGLE, 1, 0), -8);
    QString text = QStringLiteral("kept");
    EXPECT_EQ(data.SetValue(QStringLiteral("x"), MD_VALUE_DEVICE_MODE, 1, 0), -8);
    EXPECT_EQ(data.GetValue(text, MD_VALUE_DEVICE_MODE, 1, 0), -8);
    EXPECT_EQ(text, QStringLiteral("kept"));
    CMDStatusSet status(8);
    EXPECT_EQ(data.SetValue(status, MD_VALUE_TEMPERATURE, 1, 0), -8);
    double d = 0.0;
    EXPECT_EQ(data.GetValue(d, MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_EQ(d, 4.0);
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_DEVICE_MODE));
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_TEMPERATURE));

    // Kept identifiers of the right type on a plane that does not keep them.
    EXPECT_EQ(data.SetValue(1.0, MD_VALUE_ANGLE, 2, 0), -2);
    // MD_VALUE_ANGLE_V lies inside the table range but is not kept, so it gets -2 rather than the
    // -8 an out-of-range identifier gets.
    EXPECT_EQ(data.SetValue(1.0, MD_VALUE_ANGLE_V, 1, 0), -2);
    EXPECT_EQ(data.SetValue(1.0, MD_VALUE_SWEEP_ANGLE, 2, 0), -2);
    EXPECT_FALSE(data.m_aValueSetMask[2].IsSet(MD_VALUE_ANGLE));
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_ANGLE_V));

    devtest::MessageLog log;
    d = 3.0;
    // 198 lies past the value-set table. The read returns -8, leaves d at 3.0 and logs exactly one
    // CJXValueSet::IsSet warning.
    EXPECT_EQ(data.GetValue(d, static_cast<EMDValue>(198), 1, 0), -8);
    EXPECT_EQ(d, 3.0);
    EXPECT_EQ(log.Count(QStringLiteral("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue 198")), 1);
    // A negative identifier is refused with -8 as well.
    EXPECT_EQ(data.SetValue(1, static_cast<EMDValue>(-1), 1, 0), -8);
    // Counting an identifier outside the table returns -2, not -8.
    EXPECT_EQ(data.GetValueCount(static_cast<EMDValue>(198), 1), -2);

    // Lists of doubles are never stored, not even the sweep's.
    for (EMDValue id : { MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_POINT_X, MD_VALUE_ANGLE, MD_VALUE_POINT_X })
        EXPECT_EQ(data.SetValue(Q3ValueList<double>({ 1.0, 2.0 }), id, 1, 0), -8) << id;
    // The refused list store left the sweep angle list empty.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 0);
}

TEST(GyrentaMeasurementData, ResetOfOneValue)
{
    CMDGyrentaMeasurementData data;
    double d = 0.0;
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_MAXIMUM_DEVIATION_X, 1, 0), 0);
    ASSERT_EQ(data.SetValue(2.0, MD_VALUE_MAXIMUM_DEVIATION_X, 2, 0), 0);
    // Resetting plane 1 keeps plane 2's value, and mask 0 stays set while any plane still holds
    // it.
    data.Reset(MD_VALUE_MAXIMUM_DEVIATION_X, 1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_MAXIMUM_DEVIATION_X, 1, 0), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_MAXIMUM_DEVIATION_X, 2, 0), 0);
    EXPECT_EQ(d, 2.0);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_MAXIMUM_DEVIATION_X));
    data.Reset(MD_VALUE_MAXIMUM_DEVIATION_X, 2);
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_MAXIMUM_DEVIATION_X));
    EXPECT_EQ(data.GetValue(d, MD_VALUE_MAXIMUM_DEVIATION_X, 2, 0), -1);
    // Stored again, the value reads again.
    ASSERT_EQ(data.SetValue(3.0, MD_VALUE_MAXIMUM_DEVIATION_X, 1, 0), 0);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_MAXIMUM_DEVIATION_X, 1, 0), 0);
    EXPECT_EQ(d, 3.0);
    // Axis 0 clears the identifier from every mask.
    data.Reset(MD_VALUE_MAXIMUM_DEVIATION_X, 0);
    for (const CJXValueSet& set : data.m_aValueSetMask)
        EXPECT_FALSE(set.IsSet(MD_VALUE_MAXIMUM_DEVIATION_X));

    // Sweep point lists: cleared on the planes the axis names.
    struct {
        int axis;
        int countAxis1;
        int countAxis2;
        bool bit1;
        bool bit2;
    } const pointCases[] = {
        { 1, 0, 1, false, true },
        { 2, 1, 0, true, false },
        { 0, 0, 0, false, false },
        { 3, 1, 1, true, false },
        { -1, 1, 1, true, false },
    };
    // Axis 1 or 2 empties that plane's list and clears its mask bit, and axis 0 empties both. Axes
    // 3 and -1 leave the elements of both lists in place.
    for (const auto& c : pointCases) {
        CMDGyrentaMeasurementData lists;
        ASSERT_EQ(lists.SetValue(1.0, MD_VALUE_SWEEP_POINT_Y, 1, 0), 0);
        ASSERT_EQ(lists.SetValue(2.0, MD_VALUE_SWEEP_POINT_Y, 2, 4), 0);
        lists.Reset(MD_VALUE_SWEEP_POINT_Y, c.axis);
        EXPECT_EQ(lists.GetValueCount(MD_VALUE_SWEEP_POINT_Y, 1), c.countAxis1) << c.axis;
        EXPECT_EQ(lists.GetValueCount(MD_VALUE_SWEEP_POINT_Y, 2), c.countAxis2) << c.axis;
        EXPECT_EQ(lists.m_aValueSetMask[1].IsSet(MD_VALUE_SWEEP_POINT_Y), c.bit1) << c.axis;
        EXPECT_EQ(lists.m_aValueSetMask[2].IsSet(MD_VALUE_SWEEP_POINT_Y), c.bit2) << c.axis;
        EXPECT_EQ(lists.GetValue(d, MD_VALUE_SWEEP_POINT_Y, 2, 4), c.countAxis2 ? 0 : -1) << c.axis;
    }

    // The other lists are emptied whatever the axis.
    for (int axis : { 0, 1, 2, 3 }) {
        CMDGyrentaMeasurementData lists;
        CMDStatusSet status(16);
        for (EMDValue id :
            { MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X, MD_VALUE_SWEEP_INCLINOMETER_Y })
            ASSERT_EQ(lists.SetValue(1.0, id, 1, 2), 0);
        ASSERT_EQ(lists.SetValue(2, MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, 2), 0);
        ASSERT_EQ(lists.SetValue(status, MD_VALUE_SWEEP_LASER_STATUS, 1, 2), 0);
        ASSERT_EQ(lists.SetValue(status, MD_VALUE_SWEEP_DEVICE_STATUS, 1, 2), 0);
        for (EMDValue id : { MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X,
                 MD_VALUE_SWEEP_INCLINOMETER_Y, MD_VALUE_SWEEP_LASER_POSITION_STATUS,
                 MD_VALUE_SWEEP_LASER_STATUS, MD_VALUE_SWEEP_DEVICE_STATUS }) {
            // These lists are kept on plane 1 only, yet every axis given here, even 2 or 3,
            // empties them.
            lists.Reset(id, axis);
            EXPECT_EQ(lists.GetValueCount(id, 1), 0) << id << " axis " << axis;
            EXPECT_EQ(GyrDataRead(lists, id, 1, 2), -1) << id << " axis " << axis;
        }
    }

    // Identifiers outside the table change nothing and warn.
    devtest::MessageLog log;
    // EXPECT_GE accepts more than one warning from CJXValueSet::Clear for the identifier outside
    // the table.
    data.Reset(static_cast<EMDValue>(198), 1);
    EXPECT_GE(log.Count(QStringLiteral("CJXValueSet::Clear() VALUE OUTSIDE OF TABLE a_eValue 198")), 1);
}

TEST(GyrentaMeasurementData, FullResetKeepsTheMeasurementId)
{
    CMDGyrentaMeasurementData data(42);
    for (const GyrDataRow& row : GYR_DATA_TABLE)
        ASSERT_EQ(GyrDataStore(data, row.id, 1, 1), 0) << row.id;
    // Plane 2's sweep list is filled too, so the reset is seen to empty both planes.
    ASSERT_EQ(GyrDataStore(data, MD_VALUE_SWEEP_POINT_X, 2, 1), 0);
    // Reset without arguments clears every value and mask but keeps m_iMeasurementId.
    data.Reset();
    EXPECT_EQ(data.m_iMeasurementId, 42);
    for (const CJXValueSet& set : data.m_aValueSetMask)
        EXPECT_TRUE(set.IsClear());
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        EXPECT_EQ(GyrDataRead(data, row.id, 1, 1), -1) << row.id;
        if (row.axis1 == GD_LIST) {
            EXPECT_EQ(data.GetValueCount(row.id, 1), 0) << row.id;
        }
    }
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 2), 0);
}

TEST(GyrentaMeasurementData, BaseAssignmentCarriesEveryStoredValue)
{
    CMDGyrentaMeasurementData source(3);
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        for (int axis : { 1, 2 }) {
            const GyrDataKind kind = axis == 1 ? row.axis1 : row.axis2;
            if (kind == GD_ONE) {
                ASSERT_EQ(GyrDataStore(source, row.id, axis, 0), 0);
            }
            if (kind == GD_LIST) {
                for (int index : { 0, 1, 2 })
                    ASSERT_EQ(GyrDataStore(source, row.id, axis, index), 0);
            }
        }
    }
    CMDGyrentaMeasurementData target(9);
    // Assignment through the base-class reference copies the stored values but not the measurement
    // id, which stays 9.
    static_cast<CMDDeviceMeasurementData&>(target) = source;
    EXPECT_EQ(target.m_iMeasurementId, 9);
    for (const GyrDataRow& row : GYR_DATA_TABLE) {
        for (int axis : { 1, 2 }) {
            const GyrDataKind kind = axis == 1 ? row.axis1 : row.axis2;
            if (kind == GD_NONE)
                continue;
            // Lists were filled at indexes 0 to 2 and single values at 0.
            const int indexes = kind == GD_LIST ? 3 : 1;
            for (int index = 0; index < indexes; ++index) {
                bool same = false;
                EXPECT_EQ(GyrDataRead(target, row.id, axis, index, &same, axis, index), 0)
                    << row.id << " axis " << axis << " index " << index;
                EXPECT_TRUE(same) << row.id << " axis " << axis << " index " << index;
            }
        }
    }
    double transmission = 0.0;
    // Reads the plane-2 laser transmission by name once more; it is the per-plane value the copy
    // must carry.
    ASSERT_EQ(target.GetValue(transmission, MD_VALUE_LASER_TRANSMISSION_MV, 2, 0), 0);
    EXPECT_EQ(transmission, GyrDataValueFor(MD_VALUE_LASER_TRANSMISSION_MV, 2, 0).d);
}

// The framework stops the process when a data object refuses a store, so
// every value the device lets a task take, set or read must be stored.
TEST(GyrentaMeasurementData, EveryValueOfTheDeviceMasksIsStored)
{
    CMDGyrentaDevice device;
    // The take, set and get masks of each axis are joined. Each identifier in them must store at
    // indexes 0 and 6 on plane 1, and on plane 2 exactly where GYR_DATA_TABLE keeps it.
    for (int maskAxis : { 0, 1, 2 }) {
        CJXValueSet values = device.GetValuesSetMaskTake(maskAxis);
        values << device.GetValuesSetMaskSet(maskAxis) << device.GetValuesSetMaskGet(maskAxis);
        ASSERT_FALSE(values.IsClear());
        for (int value = 0; value < 198; ++value) {
            const EMDValue id = static_cast<EMDValue>(value);
            if (!values.IsSet(id))
                continue;
            // Values without a plane go to axis 1.
            std::unique_ptr<CMDDeviceMeasurementData> data(device.CreateMeasurementData(1));
            EXPECT_EQ(GyrDataStore(*data, id, 1, 0), 0) << value;
            // Index 6 must store too: single values ignore it, and lists accept it past their end.
            EXPECT_EQ(GyrDataStore(*data, id, 1, 6), 0) << value;
            const GyrDataKind plane2 = GyrDataKindOf(id, 2);
            EXPECT_EQ(GyrDataStore(*data, id, 2, 0), plane2 == GD_NONE ? -2 : 0) << value;
        }
    }
    // The per-plane values of a take are those the data keeps on plane 2.
    const CJXValueSet perPlane = CJXValueSet()
        << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y << MD_VALUE_MAXIMUM_DEVIATION_X
        << MD_VALUE_MAXIMUM_DEVIATION_Y << MD_VALUE_LASER_TRANSMISSION_MV;
    // Only the five per-plane identifiers may be taken on plane 2, and each of them must be kept
    // there as a single value.
    for (int value = 0; value < 198; ++value) {
        const EMDValue id = static_cast<EMDValue>(value);
        if (device.GetValuesSetMaskTake(2).IsSet(id)) {
            EXPECT_EQ(GyrDataKindOf(id, 2) == GD_ONE, perPlane.IsSet(id)) << value;
        }
    }
}
