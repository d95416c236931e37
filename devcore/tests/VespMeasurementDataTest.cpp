/*
 * Checks CMDVespMeasurementData, which keeps a fixed set of value ids only on axis 1. The tests
 * cover what GetValue and SetValue return for unset, mistyped, unkept and out-of-range requests,
 * which of the four value-set masks record a stored value, and what the two Reset overloads clear.
 * Failing calls are expected to leave both the output argument and every mask unchanged. The
 * log-counting blocks use devtest::MessageLog to show that out-of-table ids are reported by
 * CJXValueSet rather than stored.
 */
#include "devcore/vesk/CMDVespMeasurementData.h"

#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"

#include <gtest/gtest.h>

using namespace JXCommonValues;

// Battery level lives only on axis 1. Axes 0 and 2 give -2 on both read and write, and an unset
// read gives -1. A store made with a last argument of 9 is read back with 0.
TEST(VespMeasurementDataTest, LaserBatteryLevel)
{
    // The constructor argument becomes m_iMeasurementId.
    CMDVespMeasurementData data(4);
    EXPECT_EQ(data.m_iMeasurementId, 4);
    EXPECT_EQ(data.GetAxisCount(), 1);
    int level = -3;
    EXPECT_EQ(data.GetValue(level, MD_VALUE_LASER_BATTERY_LEVEL, 1, 0), -1);
    // A failed read leaves the output at its old value of -3.
    EXPECT_EQ(level, -3);
    EXPECT_EQ(data.SetValue(3, MD_VALUE_LASER_BATTERY_LEVEL, 1, 9), 0);
    EXPECT_EQ(data.GetValue(level, MD_VALUE_LASER_BATTERY_LEVEL, 1, 0), 0);
    EXPECT_EQ(level, 3);
    for (int axis : { 0, 2 }) {
        level = -3;
        EXPECT_EQ(data.GetValue(level, MD_VALUE_LASER_BATTERY_LEVEL, axis, 0), -2) << axis;
        EXPECT_EQ(data.SetValue(5, MD_VALUE_LASER_BATTERY_LEVEL, axis, 0), -2) << axis;
        EXPECT_EQ(level, -3);
    }
    // After one store, mask sets 0 and 1 both hold the id and set 2 does not; the failed axis 0
    // and 2 writes added nothing.
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_LASER_BATTERY_LEVEL));
    EXPECT_TRUE(data.m_aValueSetMask[1].IsSet(MD_VALUE_LASER_BATTERY_LEVEL));
    EXPECT_FALSE(data.m_aValueSetMask[2].IsSet(MD_VALUE_LASER_BATTERY_LEVEL));
}

// Each failing call returns its code without touching a mask: -1 for a kept but unset value, -8
// when the value's type does not match the id, and -2 for an id, axis or value type that is not
// kept. The type check runs before the axis check, since axis 3 with a mistyped value still yields
// -8. The firmware file path reads -2 while unset, unlike the serial number's -1.
TEST(VespMeasurementDataTest, TheOrderOfChecks)
{
    CMDVespMeasurementData data;
    QString text = "x";
    int i = 0;
    double d = 0;
    CMDStatusSet status(44);
    // The elements of a braced initializer are evaluated in order, so each call sees the data left
    // by the calls before it.
    struct Case {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        { "unset file path", data.GetValue(text, MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, 1, 0), -2 },
        { "unset serial number", data.GetValue(text, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), -1 },
        { "unset status", data.GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), -1 },
        { "int under a text id", data.SetValue(1, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), -8 },
        { "text under an int id", data.SetValue(QString("1"), MD_VALUE_LASER_BATTERY_LEVEL, 1, 0), -8 },
        { "int not kept", data.SetValue(1, MD_VALUE_BATTERY_LEVEL, 1, 0), -2 },
        { "text not kept", data.SetValue(QString("1"), MD_VALUE_SERIAL_NUMBER, 1, 0), -2 },
        { "status not kept", data.SetValue(status, MD_VALUE_LASER_STATUS, 1, 0), -2 },
        { "status on axis 2", data.SetValue(status, MD_VALUE_DEVICE_STATUS, 2, 0), -2 },
        { "type before axis", data.SetValue(1, MD_VALUE_LASER_SERIAL_NUMBER, 3, 0), -8 },
        { "no doubles", data.SetValue(1.0, MD_VALUE_POINT_X, 1, 0), -2 },
        { "no doubles read", data.GetValue(d, MD_VALUE_POINT_X, 1, 0), -2 },
        { "no lists", data.SetValue(Q3ValueList<double>(), MD_VALUE_POINT_X, 1, 0), -2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // None of the failing text reads wrote its output.
    EXPECT_EQ(text, "x");
    for (int set = 0; set < 4; ++set)
        EXPECT_TRUE(data.m_aValueSetMask[set].IsClear()) << set;

    // Text, a status set and an int each round-trip under the ids that keep those types.
    EXPECT_EQ(data.SetValue(QString("/media/fw.upd"), MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, 1, 0), 0);
    EXPECT_EQ(data.GetValue(text, MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, 1, 0), 0);
    EXPECT_EQ(text, "/media/fw.upd");
    CMDStatusSet stored(44);
    stored << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    EXPECT_EQ(data.SetValue(stored, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_EQ(data.GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_TRUE(status == stored);
    EXPECT_EQ(data.SetValue(1, MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, 1, 0), 0);
    EXPECT_EQ(data.GetValue(i, MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, 1, 0), 0);
    EXPECT_EQ(i, 1);
}

// Eleven ids report one value on axis 1 and none on axes 0 and 2; unkept ids report none.
TEST(VespMeasurementDataTest, CountsAndResets)
{
    CMDVespMeasurementData data;
    const EMDValue kept[]
        = { MD_VALUE_LASER_VERSION, MD_VALUE_LASER_VERSION_HW, MD_VALUE_LASER_VERSION_FW_APP,
              MD_VALUE_LASER_VERSION_FW_BOOT, MD_VALUE_LASER_SERIAL_NUMBER, MD_VALUE_LASER_CALIBRATION_DATE,
              MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT,
              MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, MD_VALUE_LASER_BATTERY_LEVEL, MD_VALUE_DEVICE_STATUS };
    for (EMDValue id : kept) {
        EXPECT_EQ(data.GetValueCount(id, 1), 1) << id;
        EXPECT_EQ(data.GetValueCount(id, 2), 0) << id;
        EXPECT_EQ(data.GetValueCount(id, 0), 0) << id;
    }
    EXPECT_EQ(data.GetValueCount(MD_VALUE_BATTERY_LEVEL, 1), 0);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_POINT_X, 1), 0);

    ASSERT_EQ(data.SetValue(QString("1.02"), MD_VALUE_LASER_VERSION, 1, 0), 0);
    ASSERT_EQ(data.SetValue(QString("777"), MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), 0);
    QString text;
    // Any axis removes the value from axis 1 as well.
    data.Reset(MD_VALUE_LASER_VERSION, 3);
    EXPECT_EQ(data.GetValue(text, MD_VALUE_LASER_VERSION, 1, 0), -1);
    EXPECT_FALSE(data.m_aValueSetMask[0].IsSet(MD_VALUE_LASER_VERSION));
    EXPECT_EQ(data.GetValue(text, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), 0);

    const QString namesBefore = data.m_aValueSetMask[0].DebugGetNames();
    {
        devtest::MessageLog log;
        // An id outside the table logs once per mask set, giving four lines, and leaves stored
        // values and mask names as they were.
        data.Reset(static_cast<EMDValue>(200), 1);
        EXPECT_EQ(log.Count("CJXValueSet::Clear() VALUE OUTSIDE OF TABLE a_eValue 200"), 4);
        EXPECT_EQ(log.Messages().size(), 4);
    }
    EXPECT_EQ(data.m_aValueSetMask[0].DebugGetNames(), namesBefore);
    EXPECT_EQ(data.GetValue(text, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(text, "777");
    {
        devtest::MessageLog log;
        int i = 0;
        // A negative id is rejected with -8 and logs one IsSet line.
        EXPECT_EQ(data.GetValue(i, static_cast<EMDValue>(-1), 1, 0), -8);
        EXPECT_EQ(log.Count("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue -1"), 1);
    }

    // Reset with no arguments empties all four mask sets.
    data.Reset();
    for (int set = 0; set < 4; ++set)
        EXPECT_TRUE(data.m_aValueSetMask[set].IsClear()) << set;
    EXPECT_EQ(data.GetValue(text, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), -1);
    // Stored again, the new content is read.
    ASSERT_EQ(data.SetValue(QString("778"), MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(data.GetValue(text, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(text, "778");
}
