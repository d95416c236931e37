/*
 * Checks CMDVeskMeasurementData through its setters, getters, counts, resets and base-class
 * assignment, using the return codes the tests expect: 0 on success, -1 for a value not present or
 * a sweep index out of order, -2 for an axis or plane that does not keep the identifier, and -8
 * for a wrong type or an identifier outside the table. The helpers choose each identifier's value
 * type from the base class's double, int and string masks and treat every other identifier as a
 * status set. Several tests read m_aValueSetMask directly. Entry 0 stays marked while any plane
 * holds the identifier, and entries 1 to 3 follow their own plane.
 */
#include "devcore/vesk/CMDVeskMeasurementData.h"

#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace JXCommonValues;

namespace {

// Casts a raw int so that loops can walk the identifier range and also probe 198 and -1, which lie
// outside the table.
EMDValue VeskDataId(int id)
{
    return static_cast<EMDValue>(id);
}

// Stores a value of the identifier's own type (from the framework's type
// sets) and returns the data's answer.
int VeskDataStoreTyped(CMDVeskMeasurementData& data, EMDValue id, int axis, int index = 0)
{
    // The masks are tried in the order double, int, string, and an identifier in none of them
    // falls through to the status branch. Each stored value is derived from axis and id so that
    // stores differ: id 5 on axis 2 gives 7.5 as a double or 25 as an int.
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return data.SetValue(1.25 * axis + id, id, axis, index);
    if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return data.SetValue(10 * axis + id, id, axis, index);
    if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return data.SetValue(QString("text %1").arg(id), id, axis, index);
    // A status set of size 12 with bit 3 set; the constructor argument is the size, as the size
    // test below relies on.
    CMDStatusSet status(12);
    status << 3;
    return data.SetValue(status, id, axis, index);
}

// Reads the identifier with its own type; 0 when it is there.
int VeskDataReadTyped(const CMDVeskMeasurementData& data, EMDValue id, int axis, int index = 0)
{
    // The outputs are locals and only the return code is used, so the value read back is not
    // compared.
    double d = 0;
    int i = 0;
    QString s;
    CMDStatusSet status(0);
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return data.GetValue(d, id, axis, index);
    if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return data.GetValue(i, id, axis, index);
    if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return data.GetValue(s, id, axis, index);
    return data.GetValue(status, id, axis, index);
}

// Whether the set is large enough to hold the bit.
bool VeskStatusHasBit(const CMDStatusSet& set, unsigned int bit)
{
    // Works on a copy so the caller's set keeps its bits. Setting a bit past the size leaves it
    // unset, so IsSet reports whether the bit fits. A set stored with size 12 holds bit 11 but not
    // 12.
    CMDStatusSet copy(set);
    copy.Set(bit);
    return copy.IsSet(bit);
}

} // namespace

TEST(VeskMeasurementDataTest, EverythingTheDeviceTakesOrSetsIsKept)
{
    // The controllers store what the device's masks name; a refused store
    // would stop the process.
    CMDVeskDevice device;
    CMDVeskMeasurementData data;
    int stored = 0;
    for (int axis = 1; axis <= 3; ++axis) {
        // Merges the set mask into a copy of the take mask, so an identifier the device both takes
        // and sets is tested once per axis.
        const CJXValueSet mask = CJXValueSet(device.GetValuesSetMaskTake(axis))
            << device.GetValuesSetMaskSet(axis);
        // 198 is the bound the other tests treat as the first identifier outside the table.
        for (int id = 0; id < 198; ++id) {
            if (!mask.IsSet(VeskDataId(id)))
                continue;
            // One object is shared by all three axes, so a value stored on an earlier axis must
            // still read as absent on the next one until it is stored there, and its count must be
            // exactly 1.
            EXPECT_EQ(VeskDataReadTyped(data, VeskDataId(id), axis), -1) << id << " axis " << axis;
            EXPECT_EQ(VeskDataStoreTyped(data, VeskDataId(id), axis), 0) << id << " axis " << axis;
            EXPECT_EQ(VeskDataReadTyped(data, VeskDataId(id), axis), 0) << id << " axis " << axis;
            EXPECT_EQ(data.GetValueCount(VeskDataId(id), axis), 1) << id << " axis " << axis;
            ++stored;
        }
    }
    // Keeps the sweep from passing vacuously if the device masks came back nearly empty.
    EXPECT_GT(stored, 100);
    // The sweep values the device hands out, on the axes it names.
    for (int axis = 1; axis <= 2; ++axis) {
        // Each sweep value still has only point 0 here, so storing index 0 again is accepted as a
        // rewrite of the newest point.
        for (int id = 170; id < 198; ++id) {
            if (device.GetValuesSetMaskGet(axis).IsSet(VeskDataId(id))) {
                EXPECT_EQ(VeskDataStoreTyped(data, VeskDataId(id), axis), 0) << id << " axis " << axis;
            }
        }
    }
}

TEST(VeskMeasurementDataTest, NewObjectAndTheOrderOfChecks)
{
    // The constructor argument becomes m_iMeasurementId.
    CMDVeskMeasurementData data(7);
    EXPECT_EQ(data.m_iMeasurementId, 7);
    EXPECT_EQ(data.GetAxisCount(), 3);
    // A fresh object reports 1 for a single value its plane keeps, even before anything is stored.
    // It reports 0 for a value the plane does not keep, for a sweep with no points yet, and for
    // axis 0.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_POINT_X, 1), 1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_POINT_X, 3), 1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE, 2), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_POINT_X, 0), 0);
    // The count follows what is kept.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_AVERAGED_LASER_ANGLE, 1), 1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ADDRESS, 1), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_INCLINOMETER_X, 1), 0);

    double d = 42.0;
    int i = 42;
    QString text = "unchanged";
    // All calls run in order while the array is initialised, before any check. A wrong type gives
    // -8 even though POINT_X was never stored, and axis 0 or 4 gives -2 rather than -1, so type
    // and axis are judged before presence. None of these setters succeeds, which is why set 0 is
    // still clear afterwards.
    struct Case {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        { "absent double", data.GetValue(d, MD_VALUE_POINT_X, 1, 0), -1 },
        { "absent text", data.GetValue(text, MD_VALUE_SERIAL_NUMBER, 1, 0), -1 },
        { "int of a double", data.GetValue(i, MD_VALUE_POINT_X, 1, 0), -8 },
        { "double of an int", data.SetValue(1.0, MD_VALUE_LASER_POWER, 1, 0), -8 },
        { "axis 0", data.GetValue(d, MD_VALUE_POINT_X, 0, 0), -2 },
        { "axis 4", data.GetValue(d, MD_VALUE_POINT_X, 4, 0), -2 },
        { "angle on plane 2", data.GetValue(d, MD_VALUE_ANGLE, 2, 0), -2 },
        { "text on plane 2", data.GetValue(text, MD_VALUE_VERSION, 2, 0), -2 },
        { "text on axis 3", data.SetValue(QString("x"), MD_VALUE_VERSION, 3, 0), -2 },
        { "not kept", data.GetValue(d, MD_VALUE_POINT_DEVIATION_X, 1, 0), -2 },
        { "address not kept", data.SetValue(3, MD_VALUE_ADDRESS, 1, 0), -2 },
        { "inclinometer sweep", data.SetValue(1.0, MD_VALUE_SWEEP_INCLINOMETER_X, 1, 0), -2 },
        { "sweep angle on plane 2", data.SetValue(1.0, MD_VALUE_SWEEP_ANGLE, 2, 0), -2 },
        { "sweep point on axis 3", data.SetValue(1.0, MD_VALUE_SWEEP_POINT_X, 3, 0), -2 },
        { "absent sweep", data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 0), -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // Failed getters leave their output arguments untouched.
    EXPECT_EQ(d, 42.0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(data.m_aValueSetMask[0].IsClear());

    // A single value ignores the index.
    EXPECT_EQ(data.SetValue(QString("4711"), MD_VALUE_SERIAL_NUMBER, 1, 7), 0);
    // Stored with index 7 and read with -3: both are ignored for a single value.
    EXPECT_EQ(data.GetValue(text, MD_VALUE_SERIAL_NUMBER, 1, -3), 0);
    EXPECT_EQ(text, "4711");
    // Storing a single value creates no sweep points.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 0);
    Q3ValueList<double> list;
    list << 1.0;
    // The list form is refused with -8 even with axis 0 and index -1, where the other getters
    // return -2 for axis 0.
    EXPECT_EQ(data.SetValue(list, MD_VALUE_POINT_X, 1, 0), -8);
    EXPECT_EQ(data.SetValue(list, MD_VALUE_DEVICE_STATUS, 0, -1), -8);
}

TEST(VeskMeasurementDataTest, PlanesKeepTheirOwnValues)
{
    CMDVeskMeasurementData data;
    EXPECT_EQ(data.SetValue(1.5, MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_EQ(data.SetValue(2.5, MD_VALUE_POINT_X, 2, 0), 0);
    EXPECT_EQ(data.SetValue(3.5, MD_VALUE_POINT_X, 3, 0), 0);
    EXPECT_EQ(data.SetValue(120, MD_VALUE_LASER_POWER, 2, 0), 0);
    double d = 0;
    int i = 0;
    for (int axis = 1; axis <= 3; ++axis) {
        EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_X, axis, 0), 0);
        // The stored values 1.5, 2.5 and 3.5 are 0.5 + axis, so each plane reads back its own
        // value.
        EXPECT_EQ(d, 0.5 + axis);
    }
    // Plane 1 answers -1 (absent) rather than -2, so it keeps laser power but has none stored.
    EXPECT_EQ(data.GetValue(i, MD_VALUE_LASER_POWER, 1, 0), -1);
    EXPECT_EQ(data.GetValue(i, MD_VALUE_LASER_POWER, 2, 0), 0);
    EXPECT_EQ(i, 120);
    // The store on plane 2 marks entry 0 and entry 2 only.
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_LASER_POWER));
    EXPECT_TRUE(data.m_aValueSetMask[2].IsSet(MD_VALUE_LASER_POWER));
    EXPECT_FALSE(data.m_aValueSetMask[1].IsSet(MD_VALUE_LASER_POWER));

    // What the setter is given is what the getter hands out.
    EXPECT_EQ(data.SetValue(CMDCommon::GetNan(), MD_VALUE_ANGLE, 1, 0), 0);
    d = 0;
    EXPECT_EQ(data.GetValue(d, MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(data.SetValue(QString(), MD_VALUE_VERSION, 1, 0), 0);
    QString text = "x";
    EXPECT_EQ(data.GetValue(text, MD_VALUE_VERSION, 1, 0), 0);
    EXPECT_TRUE(text.isEmpty());
    // A status set keeps the size it was stored with.
    CMDStatusSet stored(12);
    stored << 11;
    EXPECT_EQ(data.SetValue(stored, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    // The reader has size 44 but comes back with the stored size 12: bit 11 fits and bit 12 does
    // not.
    CMDStatusSet read(44);
    EXPECT_EQ(data.GetValue(read, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_TRUE(VeskStatusHasBit(read, 11));
    EXPECT_FALSE(VeskStatusHasBit(read, 12));
    EXPECT_TRUE(read.IsSet(11));
    // An empty size-44 set replaces the earlier one. The reader grows back to 44, and bit 11 is
    // gone.
    EXPECT_EQ(data.SetValue(CMDStatusSet(44), MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_EQ(data.GetValue(read, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_TRUE(VeskStatusHasBit(read, 43));
    EXPECT_TRUE(read.IsClear());
}

TEST(VeskMeasurementDataTest, IdentifiersOutsideTheTable)
{
    CMDVeskMeasurementData data;
    EXPECT_EQ(data.SetValue(1.0, MD_VALUE_POINT_X, 1, 0), 0);
    // One identifier past each end of the table.
    for (int id : { 198, -1 }) {
        const EMDValue value = VeskDataId(id);
        double d = 7;
        int i = 7;
        QString s = "7";
        // Size 3, so the check after the loop shows the failed getter did not resize it.
        CMDStatusSet status(3);
        CMDStatusSet stored(44);
        const QString warning = QString("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue %1").arg(id);
        const std::function<int()> calls[] = {
            [&] { return data.GetValue(d, value, 1, 0); },
            [&] { return data.GetValue(i, value, 1, 0); },
            [&] { return data.GetValue(s, value, 1, 0); },
            [&] { return data.GetValue(status, value, 1, 0); },
            [&] { return data.SetValue(2.0, value, 1, 0); },
            [&] { return data.SetValue(2, value, 2, 0); },
            [&] { return data.SetValue(QString("2"), value, 1, 0); },
            [&] { return data.SetValue(stored, value, 1, 0); },
        };
        for (const auto& call : calls) {
            // A fresh log for each call, so each call must emit exactly one IsSet warning and
            // nothing else.
            devtest::MessageLog log;
            EXPECT_EQ(call(), -8) << id;
            EXPECT_EQ(log.Count(warning), 1) << id;
            EXPECT_EQ(log.Messages().size(), 1) << id;
        }
        EXPECT_EQ(d, 7);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(s, "7");
        EXPECT_FALSE(VeskStatusHasBit(status, 3));
        EXPECT_EQ(data.GetValueCount(value, 1), 0);
    }
    // Both entries still name only POINT_X, so none of the refused setters marked anything.
    CJXValueSet only;
    only << MD_VALUE_POINT_X;
    for (int set = 0; set < 2; ++set)
        EXPECT_EQ(data.m_aValueSetMask[set].DebugGetNames(), only.DebugGetNames());
}

TEST(VeskMeasurementDataTest, SweepPointsAreWrittenInOrder)
{
    CMDVeskMeasurementData data;
    EXPECT_EQ(data.SetValue(10.0, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 1);
    // Index 2 would skip point 1 and index -1 is never valid; both fail and the count stays 1.
    EXPECT_EQ(data.SetValue(11.0, MD_VALUE_SWEEP_ANGLE, 1, 2), -1);
    EXPECT_EQ(data.SetValue(11.0, MD_VALUE_SWEEP_ANGLE, 1, -1), -1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 1);
    // Point 0 is the newest: it may still change.
    EXPECT_EQ(data.SetValue(0.25, MD_VALUE_SWEEP_POINT_X, 2, 0), 0);
    EXPECT_EQ(data.SetValue(12.0, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    // Index equal to the count appends point 1.
    EXPECT_EQ(data.SetValue(20.0, MD_VALUE_SWEEP_ANGLE, 1, 1), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 2);
    // Point 0 is finished now.
    EXPECT_EQ(data.SetValue(13.0, MD_VALUE_SWEEP_ANGLE, 1, 0), -1);
    // Once point 1 exists, every sweep value on point 0 is refused with -1, whatever its type or
    // plane. This includes POINT_X on axis 2, which was writable before.
    EXPECT_EQ(data.SetValue(7, MD_VALUE_SWEEP_TIMESTAMP, 1, 0), -1);
    EXPECT_EQ(data.SetValue(CMDStatusSet(44), MD_VALUE_SWEEP_DEVICE_STATUS, 1, 0), -1);
    EXPECT_EQ(data.SetValue(0.5, MD_VALUE_SWEEP_POINT_X, 2, 0), -1);

    double d = 0;
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    // The refused 13.0 did not overwrite point 0.
    EXPECT_EQ(d, 12.0);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 1), 0);
    EXPECT_EQ(d, 20.0);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 2, 0), 0);
    EXPECT_EQ(d, 0.25);
    d = -9;
    // The first two reads are absent values on existing points, and the last two are indices past
    // the count or negative. All fail without touching d.
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 1, 0), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 2, 1), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 2), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, -1), -1);
    EXPECT_EQ(d, -9);
    // Every sweep value counts every point on its axes.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 1), 2);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 2), 2);
    // ANGLE_STATUS was never written, yet it counts both points. Axis 2 reports 0 for the angle
    // and axis 3 reports 0 for POINT_X, so those planes do not keep them.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE_STATUS, 1), 2);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 2), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_POINT_X, 3), 0);
    for (int set : { 0, 1 })
        EXPECT_TRUE(data.m_aValueSetMask[set].IsSet(MD_VALUE_SWEEP_ANGLE)) << set;
    // The POINT_X stores on axis 2 mark entry 2 but not entry 1.
    EXPECT_TRUE(data.m_aValueSetMask[2].IsSet(MD_VALUE_SWEEP_POINT_X));
    EXPECT_FALSE(data.m_aValueSetMask[1].IsSet(MD_VALUE_SWEEP_POINT_X));

    // A status set of a new point carries what it was given.
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_CANCEL;
    // Index 2 equals the count, so this store appends a third point.
    EXPECT_EQ(data.SetValue(status, MD_VALUE_SWEEP_DEVICE_STATUS, 1, 2), 0);
    // The size-0 reader still gets the bit, so the getter hands out the stored size.
    CMDStatusSet read(0);
    EXPECT_EQ(data.GetValue(read, MD_VALUE_SWEEP_DEVICE_STATUS, 1, 2), 0);
    EXPECT_TRUE(read.IsSet(CMDCommon::DEVICE_STATUS_CANCEL));
    // Point 1 never received a device status.
    EXPECT_EQ(data.GetValue(read, MD_VALUE_SWEEP_DEVICE_STATUS, 1, 1), -1);
}

TEST(VeskMeasurementDataTest, ResetOneValue)
{
    CMDVeskMeasurementData data;
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_POINT_X, 1, 0), 0);
    ASSERT_EQ(data.SetValue(2.0, MD_VALUE_POINT_X, 2, 0), 0);
    double d = 0;
    // Only plane 1 loses the value. Entry 0 stays marked while plane 2 holds it and clears once
    // plane 2 is reset too.
    data.Reset(MD_VALUE_POINT_X, 1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_X, 1, 0), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_X, 2, 0), 0);
    EXPECT_EQ(d, 2.0);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_X));
    data.Reset(MD_VALUE_POINT_X, 2);
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_X));

    // The virtual plane holds set 0 for plane 1, and plane 1 for it.
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_POINT_Y, 1, 0), 0);
    ASSERT_EQ(data.SetValue(3.0, MD_VALUE_POINT_Y, 3, 0), 0);
    data.Reset(MD_VALUE_POINT_Y, 1);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_Y));
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_POINT_Y, 1, 0), 0);
    data.Reset(MD_VALUE_POINT_Y, 3);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_Y, 3, 0), -1);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_Y));
    data.Reset(MD_VALUE_POINT_Y, 1);
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_Y));

    // Axis 0 removes a value everywhere, 5 nowhere.
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_AVERAGED_POINT_X, 1, 0), 0);
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_AVERAGED_POINT_X, 3, 0), 0);
    // Axis 5 is past the three axes and removes nothing.
    data.Reset(MD_VALUE_AVERAGED_POINT_X, 5);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_AVERAGED_POINT_X, 3, 0), 0);
    // Axis 0 clears the identifier from all four entries.
    data.Reset(MD_VALUE_AVERAGED_POINT_X, 0);
    for (int set = 0; set < 4; ++set)
        EXPECT_FALSE(data.m_aValueSetMask[set].IsSet(MD_VALUE_AVERAGED_POINT_X)) << set;

    // Sweep points stay; their values on the plane go.
    for (int point = 0; point < 3; ++point) {
        ASSERT_EQ(data.SetValue(double(point), MD_VALUE_SWEEP_ANGLE, 1, point), 0);
        ASSERT_EQ(data.SetValue(double(point), MD_VALUE_SWEEP_POINT_X, 1, point), 0);
        ASSERT_EQ(data.SetValue(double(point), MD_VALUE_SWEEP_POINT_X, 2, point), 0);
    }
    // The angle is reset on every axis and POINT_X only on plane 2. The count stays 3, so the
    // points themselves remain.
    data.Reset(MD_VALUE_SWEEP_ANGLE, 0);
    data.Reset(MD_VALUE_SWEEP_POINT_X, 2);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 3);
    for (int point = 0; point < 3; ++point) {
        EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, point), -1) << point;
        EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 2, point), -1) << point;
        EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_POINT_X, 1, point), 0) << point;
        EXPECT_EQ(d, double(point));
    }
    // Entry 0 drops the angle but keeps POINT_X, which plane 1 still holds.
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_SWEEP_ANGLE));
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_SWEEP_POINT_X));

    // An identifier outside the table changes nothing.
    const CJXValueSet before = data.m_aValueSetMask[0];
    devtest::MessageLog log;
    // Out-of-range resets log a Clear warning, possibly more than once, and leave entry 0 as it
    // was.
    data.Reset(VeskDataId(198), 1);
    data.Reset(VeskDataId(-1), 0);
    EXPECT_GE(log.Count("CJXValueSet::Clear() VALUE OUTSIDE OF TABLE a_eValue 198"), 1);
    EXPECT_GE(log.Count("CJXValueSet::Clear() VALUE OUTSIDE OF TABLE a_eValue -1"), 1);
    EXPECT_EQ(data.m_aValueSetMask[0].DebugGetNames(), before.DebugGetNames());
}

TEST(VeskMeasurementDataTest, ResetAllThenStoreOne)
{
    CMDVeskMeasurementData data;
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_POINT_X, 1, 0), 0);
    ASSERT_EQ(data.SetValue(4, MD_VALUE_BATTERY_LEVEL, 1, 0), 0);
    ASSERT_EQ(data.SetValue(1.0, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    ASSERT_EQ(data.SetValue(2.0, MD_VALUE_SWEEP_ANGLE, 1, 1), 0);
    // Resetting everything clears all four entries and drops every sweep point.
    data.Reset();
    for (int set = 0; set < 4; ++set)
        EXPECT_TRUE(data.m_aValueSetMask[set].IsClear()) << set;
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 0);
    // The object accepts new values right after the full reset.
    EXPECT_EQ(data.SetValue(5.0, MD_VALUE_POINT_X, 1, 0), 0);
    double d = 0;
    int i = 0;
    EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(data.GetValue(i, MD_VALUE_BATTERY_LEVEL, 1, 0), -1);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 0), -1);
    // The sweep starts again at point 0.
    EXPECT_EQ(data.SetValue(3.0, MD_VALUE_SWEEP_ANGLE, 1, 1), -1);
    EXPECT_EQ(data.SetValue(3.0, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
}

TEST(VeskMeasurementDataTest, BaseAssignmentCopiesEverythingKept)
{
    CMDVeskMeasurementData source(3);
    ASSERT_EQ(source.SetValue(0.75, MD_VALUE_AVERAGED_LASER_ANGLE, 1, 0), 0);
    ASSERT_EQ(source.SetValue(-2.0, MD_VALUE_POINT_Y, 3, 0), 0);
    ASSERT_EQ(source.SetValue(QString("12345"), MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    ASSERT_EQ(source.SetValue(1.0, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    ASSERT_EQ(source.SetValue(2.0, MD_VALUE_SWEEP_ANGLE, 1, 1), 0);
    ASSERT_EQ(source.SetValue(30, MD_VALUE_SWEEP_LASER_POWER, 2, 1), 0);
    CMDVeskMeasurementData target(9);
    ASSERT_EQ(target.SetValue(1, MD_VALUE_BATTERY_LEVEL, 1, 0), 0);
    // Assignment through the base reference copies stored values, sweep points and entry 0, but
    // m_iMeasurementId keeps the target's 9.
    static_cast<CMDDeviceMeasurementData&>(target) = source;
    EXPECT_EQ(target.m_iMeasurementId, 9);
    double d = 0;
    int i = 0;
    QString text;
    EXPECT_EQ(target.GetValue(d, MD_VALUE_AVERAGED_LASER_ANGLE, 1, 0), 0);
    EXPECT_EQ(d, 0.75);
    EXPECT_EQ(target.GetValue(d, MD_VALUE_POINT_Y, 3, 0), 0);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(target.GetValue(text, MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(text, "12345");
    // The target's own battery level is gone, so assignment replaces the target's values rather
    // than merging them.
    EXPECT_EQ(target.GetValue(i, MD_VALUE_BATTERY_LEVEL, 1, 0), -1);
    EXPECT_EQ(target.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 2);
    EXPECT_EQ(target.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 1), 0);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(target.GetValue(i, MD_VALUE_SWEEP_LASER_POWER, 2, 1), 0);
    EXPECT_EQ(i, 30);
    // Laser power was set only on point 1 of plane 2, so point 0 is still absent.
    EXPECT_EQ(target.GetValue(i, MD_VALUE_SWEEP_LASER_POWER, 2, 0), -1);
    EXPECT_EQ(target.m_aValueSetMask[0].DebugGetNames(), source.m_aValueSetMask[0].DebugGetNames());
}
