/*
 * Tests CMDBrixelMeasurementData, the single-axis store for one Brixel measurement. A local table
 * lists each identifier the data keeps and how: as a single value, an indexed list, an ellipse
 * member, or the angle distribution sequence. The helpers store and read any identifier through
 * the setter and getter of its own type, chosen from the base class's double, int and string
 * masks, with a status set as the fallback. The tests walk identifiers 0 to 197 against the table,
 * then cover the ellipse group, the sequence, lists and resets, and copying. They also check that
 * every id the device takes or sets is accepted.
 */
#include "common/CJXValueSet.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelMeasurementData.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using namespace JXCommonValues;

namespace {

// ONE values ignore the index, LIST and SEQUENCE values are indexed, and KEYED marks the ellipse
// members, which also ignore the index.
enum class BrxDataKind { ONE, LIST, KEYED, SEQUENCE };

struct BrxDataRow {
    EMDValue id;
    BrxDataKind kind;
};

// What the data keeps on its single axis.
const BrxDataRow BRX_DATA_TABLE[] = {
    { MD_VALUE_POINT_X, BrxDataKind::LIST },
    { MD_VALUE_POINT_Y, BrxDataKind::LIST },
    { MD_VALUE_ELLIPSE_A_RE, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_A_IM, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_B_RE, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_B_IM, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_K_RE, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_K_IM, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_CONST, BrxDataKind::KEYED },
    { MD_VALUE_ELLIPSE_POINTS, BrxDataKind::ONE },
    { MD_VALUE_ELLIPSE_STD_DEVIATION, BrxDataKind::KEYED },
    { MD_VALUE_GAP_VERTICAL, BrxDataKind::ONE },
    { MD_VALUE_GAP_HORIZONTAL, BrxDataKind::ONE },
    { MD_VALUE_OFFSET_VERTICAL, BrxDataKind::ONE },
    { MD_VALUE_OFFSET_HORIZONTAL, BrxDataKind::ONE },
    { MD_VALUE_LASER_POSITION_STATUS, BrxDataKind::ONE },
    { MD_VALUE_LASER_STATUS, BrxDataKind::ONE },
    { MD_VALUE_DEVICE_STATUS, BrxDataKind::ONE },
    { MD_VALUE_MEASUREMENT_STATUS, BrxDataKind::ONE },
    { MD_VALUE_VECTOR_EXTEND_X, BrxDataKind::ONE },
    { MD_VALUE_VECTOR_EXTEND_Y, BrxDataKind::ONE },
    { MD_VALUE_ANGLE, BrxDataKind::LIST },
    { MD_VALUE_ANGLE_DISTRIBUTION, BrxDataKind::SEQUENCE },
    { MD_VALUE_AVERAGING, BrxDataKind::ONE },
    { MD_VALUE_VERSION, BrxDataKind::ONE },
    { MD_VALUE_SOFTWARE_TYPE, BrxDataKind::ONE },
    { MD_VALUE_SERIAL_NUMBER, BrxDataKind::ONE },
    { MD_VALUE_ADDRESS, BrxDataKind::ONE },
    { MD_VALUE_MODE, BrxDataKind::ONE },
    { MD_VALUE_LASER_PRISM_DISTANCE, BrxDataKind::ONE },
    { MD_VALUE_COUPLING_PRISM_DISTANCE, BrxDataKind::ONE },
    { MD_VALUE_COUPLING_DIAMETER, BrxDataKind::ONE },
    { MD_VALUE_DEVICE_MODE, BrxDataKind::ONE },
    { MD_VALUE_LINEARIZATION_DATE, BrxDataKind::ONE },
    { MD_VALUE_AVERAGED_POINT_X, BrxDataKind::LIST },
    { MD_VALUE_AVERAGED_POINT_Y, BrxDataKind::LIST },
};

// Linear search; a null result means the data must refuse the identifier with -2.
const BrxDataRow* BrxDataRowOf(EMDValue id)
{
    for (const BrxDataRow& row : BRX_DATA_TABLE) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Stores a value of the identifier's own type; the answer of the setter.
int BrxDataStore(CMDDeviceMeasurementData& data, EMDValue id, int axis, int index, int seed)
{
    // The masks are tried in the order double, int, string. An id in none of them is stored as a
    // 44-bit status set with bit seed % 8 set; seed 19 sets bit 3.
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
        return data.SetValue(seed + 0.25, id, axis, index);
    if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
        return data.SetValue(seed, id, axis, index);
    if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
        return data.SetValue(QString::number(seed), id, axis, index);
    CMDStatusSet status(44);
    status << static_cast<unsigned int>(seed % 8);
    return data.SetValue(status, id, axis, index);
}

// Reads a value with the identifier's own type; the answer of the getter
// and the value as text.
int BrxDataRead(const CMDDeviceMeasurementData& data, EMDValue id, int axis, int index, QString& text)
{
    int result = 0;
    if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id)) {
        double value = 0.0;
        result = data.GetValue(value, id, axis, index);
        text = QString::number(value);
    } else if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id)) {
        int value = 0;
        result = data.GetValue(value, id, axis, index);
        text = QString::number(value);
    } else if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id)) {
        result = data.GetValue(text, id, axis, index);
    } else {
        // Created empty and filled by the getter; the text then holds 44 digits, one per bit from
        // bit 0 upward.
        CMDStatusSet value(0);
        result = data.GetValue(value, id, axis, index);
        text.clear();
        for (unsigned int bit = 0; bit < 44; ++bit)
            text += value.IsSet(bit) ? '1' : '0';
    }
    return result;
}

// Reads axis 1's distribution element by element up to its count, and flags any element that fails
// to read.
std::vector<double> BrxDataDistribution(const CMDBrixelMeasurementData& data)
{
    std::vector<double> values;
    const int count = data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1);
    for (int index = 0; index < count; ++index) {
        double value = -1.0;
        EXPECT_EQ(data.GetValue(value, MD_VALUE_ANGLE_DISTRIBUTION, 1, index), 0) << index;
        values.push_back(value);
    }
    return values;
}

} // namespace

TEST(BrixelMeasurementDataTest, EveryValueOfTheTableOnItsOneAxis)
{
    // Constructed with measurement id 12; the data has a single axis.
    CMDBrixelMeasurementData data(12);
    EXPECT_EQ(data.GetAxisCount(), 1);
    EXPECT_EQ(data.m_iMeasurementId, 12);
    for (int number = 0; number < 198; ++number) {
        const auto id = static_cast<EMDValue>(number);
        const BrxDataRow* row = BrxDataRowOf(id);
        QString text;
        // Nothing reads before it is stored; what is not kept is refused.
        EXPECT_EQ(BrxDataRead(data, id, 1, 0, text), row ? -1 : -2) << number;
        // Axis 2 and axis 0 are refused with -2 for every id, whether it is kept or not.
        EXPECT_EQ(BrxDataStore(data, id, 2, 0, number), -2) << number;
        EXPECT_EQ(BrxDataRead(data, id, 2, 0, text), -2) << number;
        EXPECT_EQ(BrxDataRead(data, id, 0, 0, text), -2) << number;
        EXPECT_EQ(data.GetValueCount(id, 2), -2) << number;
        EXPECT_EQ(data.GetValueCount(id, 0), -2) << number;
        // Ids outside the table are refused on axis 1 as well and leave no presence bit.
        if (!row) {
            EXPECT_EQ(BrxDataStore(data, id, 1, 0, number), -2) << number;
            EXPECT_EQ(data.GetValueCount(id, 1), -2) << number;
            EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(id)) << number;
            continue;
        }
        ASSERT_EQ(BrxDataStore(data, id, 1, 0, number), 0) << number;
        QString expected;
        // A fresh reference object, stored and read the same way, gives the expected text, so each
        // type's formatting is compared with itself.
        CMDBrixelMeasurementData reference;
        BrxDataStore(reference, id, 1, 0, number);
        BrxDataRead(reference, id, 1, 0, expected);
        ASSERT_EQ(BrxDataRead(data, id, 1, 0, text), 0) << number;
        EXPECT_EQ(text, expected) << number;
        // Storing on axis 1 sets the bit in masks 0 and 1 but not in mask 2.
        EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(id)) << number;
        EXPECT_TRUE(data.m_aValueSetMask[1].IsSet(id)) << number;
        EXPECT_FALSE(data.m_aValueSetMask[2].IsSet(id)) << number;
        const int count = data.GetValueCount(id, 1);
        // Measurement status can be stored and read, but it has no count and answers -2.
        EXPECT_EQ(count, id == MD_VALUE_MEASUREMENT_STATUS ? -2 : 1) << number;
        // Single and ellipse values ignore the index; lists do not.
        const bool byIndex = row->kind == BrxDataKind::LIST || row->kind == BrxDataKind::SEQUENCE;
        EXPECT_EQ(BrxDataRead(data, id, 1, 5, text), byIndex ? -1 : 0) << number;
    }
    // A getter of another type answers -8 before looking at the axis.
    int number = 0;
    double value = 0.0;
    EXPECT_EQ(data.GetValue(number, MD_VALUE_ANGLE, 2, 0), -8);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_SOFTWARE_TYPE, 1, 0), -8);
    EXPECT_EQ(data.SetValue(1, MD_VALUE_AVERAGING, 1, 0), -8);
    // Id 198 lies outside the double mask, so the double getter rejects it with -8.
    EXPECT_EQ(data.GetValue(value, static_cast<EMDValue>(198), 1, 0), -8);
}

TEST(BrixelMeasurementDataTest, EllipseIsOneGroup)
{
    CMDBrixelMeasurementData data;
    double value = 0.0;
    // Index 3 on store and 0 on read reach the same value. A_IM stays unreadable, so each member
    // has its own presence.
    EXPECT_EQ(data.SetValue(0.5, MD_VALUE_ELLIPSE_A_RE, 1, 3), 0);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ELLIPSE_A_RE, 1, 0), 0);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ELLIPSE_A_IM, 1, 0), -1);

    EXPECT_EQ(data.SetValue(-0.75, MD_VALUE_ELLIPSE_B_RE, 1, 0), 0);
    EXPECT_EQ(data.SetValue(0.125, MD_VALUE_ELLIPSE_STD_DEVIATION, 1, 0), 0);
    EXPECT_EQ(data.SetValue(17, MD_VALUE_ELLIPSE_POINTS, 1, 0), 0);
    // Resetting one member empties the stored values of the whole group, apart from the points
    // count.
    data.Reset(MD_VALUE_ELLIPSE_A_RE, 1);
    // The loop relies on the ellipse ids from A_RE to STD_DEVIATION being consecutive in EMDValue.
    for (int id = MD_VALUE_ELLIPSE_A_RE; id <= MD_VALUE_ELLIPSE_STD_DEVIATION; ++id) {
        if (id == MD_VALUE_ELLIPSE_POINTS)
            continue;
        EXPECT_EQ(data.GetValue(value, static_cast<EMDValue>(id), 1, 0), -1) << id;
    }
    // Only the reset identifier's bits are cleared.
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_ELLIPSE_A_RE));
    // B_RE's bit is still set after the reset, yet its read fails, so a presence bit alone does
    // not make a value readable.
    EXPECT_TRUE(data.m_aValueSetMask[1].IsSet(MD_VALUE_ELLIPSE_B_RE));
    int points = 0;
    EXPECT_EQ(data.GetValue(points, MD_VALUE_ELLIPSE_POINTS, 1, 0), 0);
    EXPECT_EQ(points, 17);
    // The points are a value of their own.
    data.Reset(MD_VALUE_ELLIPSE_POINTS, 1);
    EXPECT_EQ(data.GetValue(points, MD_VALUE_ELLIPSE_POINTS, 1, 0), -1);
}

TEST(BrixelMeasurementDataTest, AngleDistributionIsASequence)
{
    CMDBrixelMeasurementData data;
    double value = 0.0;
    // An untouched sequence counts 0, not -2.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 0);

    // Element by element on an empty sequence: the gap is filled with 0.0.
    EXPECT_EQ(data.SetValue(2.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, 4), 0);
    // A store at index 4 on an empty sequence gives a length of 5.
    EXPECT_EQ(BrxDataDistribution(data), (std::vector<double> { 0.0, 0.0, 0.0, 0.0, 2.0 }));
    EXPECT_EQ(data.SetValue(7.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, 1), 0);
    EXPECT_EQ(BrxDataDistribution(data), (std::vector<double> { 0.0, 7.0, 0.0, 0.0, 2.0 }));

    // A list replaces the longer sequence; its index is not used.
    EXPECT_EQ(data.SetValue(Q3ValueList<double>({ 10.0, 20.0, 30.0 }), MD_VALUE_ANGLE_DISTRIBUTION, 1, 9), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 3);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ANGLE_DISTRIBUTION, 1, 2), 0);
    EXPECT_EQ(value, 30.0);
    // Index 3 is past the new length of 3.
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ANGLE_DISTRIBUTION, 1, 3), -1);
    // A longer one lengthens it.
    EXPECT_EQ(
        data.SetValue(Q3ValueList<double>({ 1.0, 2.0, 3.0, 4.0 }), MD_VALUE_ANGLE_DISTRIBUTION, 1, 0), 0);
    EXPECT_EQ(BrxDataDistribution(data), (std::vector<double> { 1.0, 2.0, 3.0, 4.0 }));

    // A negative index neither reads nor writes.
    value = 99.0;
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ANGLE_DISTRIBUTION, 1, -1), -1);
    EXPECT_EQ(value, 99.0);
    EXPECT_EQ(data.SetValue(5.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, -1), -2);
    EXPECT_EQ(BrxDataDistribution(data), (std::vector<double> { 1.0, 2.0, 3.0, 4.0 }));
    // An index no sensor reports is refused before anything is allocated.
    EXPECT_EQ(data.SetValue(5.0, MD_VALUE_ANGLE_DISTRIBUTION, 1, 2147483647), -3);
    // The length of 4 is unchanged after the refusal.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 4);

    // An empty list leaves an empty sequence that counts as set.
    EXPECT_EQ(data.SetValue(Q3ValueList<double>(), MD_VALUE_ANGLE_DISTRIBUTION, 1, 0), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 0);
    EXPECT_TRUE(data.m_aValueSetMask[1].IsSet(MD_VALUE_ANGLE_DISTRIBUTION));

    // The list setter takes only the angle distribution, on axis 1.
    const Q3ValueList<double> list({ 1.0 });
    EXPECT_EQ(data.SetValue(list, MD_VALUE_ANGLE, 1, 0), -2);
    EXPECT_EQ(data.SetValue(list, MD_VALUE_POINT_X, 1, 0), -2);
    EXPECT_EQ(data.SetValue(list, MD_VALUE_SOFTWARE_TYPE, 1, 0), -8);
    EXPECT_EQ(data.SetValue(list, MD_VALUE_ANGLE_DISTRIBUTION, 2, 0), -2);
    // None of the refused list stores changed the empty sequence.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 0);

    // Reading needs the presence bit as well as the element.
    EXPECT_EQ(data.SetValue(list, MD_VALUE_ANGLE_DISTRIBUTION, 1, 0), 0);
    data.Reset(MD_VALUE_ANGLE_DISTRIBUTION, 1);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_ANGLE_DISTRIBUTION, 1, 0), -1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 0);
}

TEST(BrixelMeasurementDataTest, ListsByIndexAndResets)
{
    CMDBrixelMeasurementData data(5);
    double value = 0.0;
    EXPECT_EQ(data.SetValue(1.5, MD_VALUE_AVERAGED_POINT_X, 1, 0), 0);
    EXPECT_EQ(data.SetValue(2.5, MD_VALUE_AVERAGED_POINT_Y, 1, 0), 0);
    // Unlike the sequence, a list store at index 6 on a one-element list appends: the count
    // becomes 2 and index 3 is absent.
    EXPECT_EQ(data.SetValue(3.5, MD_VALUE_AVERAGED_POINT_Y, 1, 6), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_AVERAGED_POINT_Y, 1), 2);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_AVERAGED_POINT_Y, 1, 3), -1);
    // Resetting Y leaves X untouched.
    data.Reset(MD_VALUE_AVERAGED_POINT_Y, 1);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_AVERAGED_POINT_Y, 1), 0);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_AVERAGED_POINT_X, 1, 0), 0);
    EXPECT_EQ(value, 1.5);

    EXPECT_EQ(data.SetValue(16, MD_VALUE_DEVICE_MODE, 1, 0), 0);
    // A reset on axis 0 removes the value and its bit from all four masks.
    data.Reset(MD_VALUE_DEVICE_MODE, 0);
    int mode = 0;
    EXPECT_EQ(data.GetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0), -1);
    for (int set = 0; set < 4; ++set)
        EXPECT_FALSE(data.m_aValueSetMask[set].IsSet(MD_VALUE_DEVICE_MODE)) << set;
    // Outside the table nothing changes.
    data.Reset(static_cast<EMDValue>(250), 1);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_AVERAGED_POINT_X));

    EXPECT_EQ(data.SetValue(QStringLiteral("2.4"), MD_VALUE_VERSION, 1, 0), 0);
    // The full Reset also sets the measurement id back to 0.
    data.Reset();
    EXPECT_EQ(data.m_iMeasurementId, 0);
    EXPECT_EQ(data.GetValue(value, MD_VALUE_AVERAGED_POINT_X, 1, 0), -1);
    QString text;
    EXPECT_EQ(data.GetValue(text, MD_VALUE_VERSION, 1, 0), -1);
    for (int set = 0; set < 4; ++set)
        EXPECT_TRUE(data.m_aValueSetMask[set].IsClear()) << set;
}

TEST(BrixelMeasurementDataTest, CopyCarriesTheSequenceButNotTheMeasurementStatus)
{
    CMDBrixelMeasurementData source;
    source.SetValue(Q3ValueList<double>({ 4.0, 5.0, 6.0 }), MD_VALUE_ANGLE_DISTRIBUTION, 1, 0);
    source.SetValue(0.25, MD_VALUE_ELLIPSE_K_IM, 1, 0);
    source.SetValue(3.0, MD_VALUE_ANGLE, 1, 0);
    source.SetValue(4.0, MD_VALUE_ANGLE, 1, 1);
    CMDStatusSet measurement(8);
    measurement << 3u;
    // A status set of width 8 with bit 3 set is stored as the measurement status.
    ASSERT_EQ(source.SetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0), 0);

    CMDBrixelMeasurementData target(44);
    // The target's longer five-element sequence must be replaced by the source's three elements,
    // not merged with them.
    target.SetValue(Q3ValueList<double>({ 9.0, 9.0, 9.0, 9.0, 9.0 }), MD_VALUE_ANGLE_DISTRIBUTION, 1, 0);
    // Assigning through the base class reference still carries the Brixel-only sequence and
    // ellipse values.
    static_cast<CMDDeviceMeasurementData&>(target) = source;
    EXPECT_EQ(BrxDataDistribution(target), (std::vector<double> { 4.0, 5.0, 6.0 }));
    double value = 0.0;
    EXPECT_EQ(target.GetValue(value, MD_VALUE_ELLIPSE_K_IM, 1, 0), 0);
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(target.GetValue(value, MD_VALUE_ANGLE, 1, 1), 0);
    EXPECT_EQ(value, 4.0);
    // The measurement status is not carried over: it has no count and no readable value.
    EXPECT_EQ(target.GetValueCount(MD_VALUE_MEASUREMENT_STATUS, 1), -2);
    CMDStatusSet copied(8);
    EXPECT_EQ(target.GetValue(copied, MD_VALUE_MEASUREMENT_STATUS, 1, 0), -1);
    // The target stays the measurement it was listed as.
    EXPECT_EQ(target.m_iMeasurementId, 44);
}

TEST(BrixelMeasurementDataTest, EveryValueTheDeviceTakesOrSetsIsStored)
{
    // A store the data refuses ends the program in the controller, so every
    // identifier of the device's take and set masks must be accepted.
    CMDBrixelDevice device;
    CMDDeviceMeasurementData* actual = device.GetActualMeasurement();
    // Both modes are checked because the take and set masks differ between mode 8 and mode 16.
    for (int deviceMode : { 8, 16 }) {
        ASSERT_EQ(actual->SetValue(deviceMode, MD_VALUE_DEVICE_MODE, 1, 0), 0);
        // The masks are fetched after the mode is stored, since the device reads the mode from its
        // actual measurement.
        const CJXValueSet masks[] = { device.GetValuesSetMaskTake(1), device.GetValuesSetMaskSet(1) };
        for (const CJXValueSet& mask : masks) {
            EXPECT_FALSE(mask.IsClear()) << deviceMode;
            for (int number = 0; number < 198; ++number) {
                const auto id = static_cast<EMDValue>(number);
                if (!mask.IsSet(id))
                    continue;
                // A fresh data object for each id keeps one store from affecting the next.
                CMDBrixelMeasurementData data;
                EXPECT_EQ(BrxDataStore(data, id, 1, 0, number), 0) << deviceMode << ' ' << number;
            }
        }
    }
}
