/*
 * Tests how the device controller stores a value into measurement data and mirrors it into its
 * latest data. Several cases are covered: which stores mark the value as changed, how a new first
 * value resets the latest entries, and how lists are replaced or updated. Further tests check how
 * the life cycle is read from the device-status bits and which statuses ClearNonErrorStatuses
 * drops. The last ones check that a telegram exchange on the given port fails, and that a store
 * the controller refuses ends the process. Before each store whose marking it checks, a test
 * empties the changed set by assigning an empty CJXValueSet.
 */
#include "devcore/framework/CMDDeviceController.h"

#include "common/CJXBTResetManager.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDTelegram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace devtest;
using JXCommonValues::MD_VALUE_ANGLE;
using JXCommonValues::MD_VALUE_ANGLE_DISTRIBUTION;
using JXCommonValues::MD_VALUE_DEVICE_STATUS;
using JXCommonValues::MD_VALUE_MODE;
using JXCommonValues::MD_VALUE_SERIAL_NUMBER;

namespace {

// A controller whose latest data and a data of a measurement are the test
// family's stores.
class ValuesFixture : public testing::Test {
protected:
    ValuesFixture()
        : data(7, 2)
    {
    }
    bool Changed(JXCommonValues::EMDValue id) { return controller.GetChangedValues().IsSet(id); }
    CMDDeviceMeasurementData& Latest() { return *controller.GetLatestData(); }

    TestDeviceController controller;
    TestMeasurementData data;
};

} // namespace

TEST_F(ValuesFixture, EqualValuesLeaveTheChangedSetAlone)
{
    // A first store returns -1 and marks the value changed. Storing the same value again returns 0
    // and leaves the emptied set empty, while the data still holds 5.
    EXPECT_EQ(controller.SetAndCompareValue(&data, 5, MD_VALUE_MODE, 1, 0), -1);
    EXPECT_TRUE(Changed(MD_VALUE_MODE));
    controller.GetChangedValues() = CJXValueSet();
    EXPECT_EQ(controller.SetAndCompareValue(&data, 5, MD_VALUE_MODE, 1, 0), 0);
    EXPECT_FALSE(Changed(MD_VALUE_MODE));
    int stored = 0;
    EXPECT_EQ(data.GetValue(stored, MD_VALUE_MODE, 1, 0), 0);
    EXPECT_EQ(stored, 5);

    // Strings follow the same rule.
    EXPECT_EQ(controller.SetAndCompareValue(&data, QString("A1"), MD_VALUE_SERIAL_NUMBER, 1, 0), -1);
    controller.GetChangedValues() = CJXValueSet();
    EXPECT_EQ(controller.SetAndCompareValue(&data, QString("A1"), MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_FALSE(Changed(MD_VALUE_SERIAL_NUMBER));

    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    status.Set(CMDCommon::DEVICE_STATUS_BATTERY_LOW);
    // Status sets compare by their bits, so the same battery-low set stored twice marks nothing
    // the second time.
    controller.SetAndCompareValue(&data, status, MD_VALUE_DEVICE_STATUS, 1, 0);
    controller.GetChangedValues() = CJXValueSet();
    EXPECT_EQ(controller.SetAndCompareValue(&data, status, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_FALSE(Changed(MD_VALUE_DEVICE_STATUS));
}

TEST_F(ValuesFixture, ANewFirstValueResetsTheLatestEntries)
{
    // The latest data starts with two entries on axis 1 and one entry on axis 2.
    ASSERT_EQ(Latest().SetValue(1.0, MD_VALUE_ANGLE, 1, 0), 0);
    ASSERT_EQ(Latest().SetValue(2.0, MD_VALUE_ANGLE, 1, 1), 0);
    ASSERT_EQ(Latest().SetValue(3.0, MD_VALUE_ANGLE, 2, 0), 0);
    // A differing value at index 0 returns 0 here, marks the value changed and cuts axis 1 of the
    // latest data back to that single entry: the count goes from 2 to 1 and the stored value is
    // 9.0.
    EXPECT_EQ(controller.SetAndCompareValue(&data, 9.0, MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_TRUE(Changed(MD_VALUE_ANGLE));
    EXPECT_EQ(Latest().GetValueCount(MD_VALUE_ANGLE, 1), 1);
    double value = 0;
    EXPECT_EQ(Latest().GetValue(value, MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_EQ(value, 9.0);
    // The other axis is not touched.
    EXPECT_EQ(Latest().GetValue(value, MD_VALUE_ANGLE, 2, 0), 0);
    EXPECT_EQ(value, 3.0);

    // A later index changes only its own entry.
    EXPECT_EQ(controller.SetAndCompareValue(&data, 4.0, MD_VALUE_ANGLE, 1, 1), -1);
    EXPECT_EQ(Latest().GetValueCount(MD_VALUE_ANGLE, 1), 2);

    // A NaN never equals the stored value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    controller.SetAndCompareValue(&data, nan, MD_VALUE_ANGLE, 2, 0);
    controller.GetChangedValues() = CJXValueSet();
    controller.SetAndCompareValue(&data, nan, MD_VALUE_ANGLE, 2, 0);
    EXPECT_TRUE(Changed(MD_VALUE_ANGLE));
}

TEST_F(ValuesFixture, ListsReplaceOrUpdateTheLatestList)
{
    const JXCommonValues::EMDValue id = MD_VALUE_ANGLE_DISTRIBUTION;
    // A list store returns 0 whether or not it changes anything; only the changed set tells the
    // two cases apart.
    EXPECT_EQ(controller.SetAndCompareValue(&data, Q3ValueList<double>() << 1.0 << 2.0 << 3.0, id, 1), 0);
    EXPECT_EQ(Latest().GetValueCount(id, 1), 3);
    controller.GetChangedValues() = CJXValueSet();
    EXPECT_EQ(controller.SetAndCompareValue(&data, Q3ValueList<double>() << 1.0 << 2.0 << 3.0, id, 1), 0);
    EXPECT_FALSE(Changed(id));
    // Another length replaces the list.
    EXPECT_EQ(controller.SetAndCompareValue(&data, Q3ValueList<double>() << 7.0, id, 1), 0);
    // The three-element list is replaced by the single element, so the count goes from 3 to 1.
    EXPECT_EQ(Latest().GetValueCount(id, 1), 1);
    EXPECT_TRUE(Changed(id));
    // Same length, a later element differs.
    controller.SetAndCompareValue(&data, Q3ValueList<double>() << 7.0 << 8.0, id, 1);
    controller.GetChangedValues() = CJXValueSet();
    EXPECT_EQ(controller.SetAndCompareValue(&data, Q3ValueList<double>() << 7.0 << 9.0, id, 1), 0);
    EXPECT_TRUE(Changed(id));
    double value = 0;
    EXPECT_EQ(Latest().GetValue(value, id, 1, 1), 0);
    EXPECT_EQ(value, 9.0);
}

TEST_F(ValuesFixture, LifeCycleFromTheDeviceStatus)
{
    // With no device status stored, the life cycle reads 40.
    EXPECT_EQ(controller.GetDeviceLifeCyle(), 40);
    struct Case {
        QList<int> bits;
        int result;
    };
    // By this table, bit 40 wins over any other bit. Otherwise the lowest set bit among 36 to 39
    // is used, and bits outside 36 to 40, or no bits at all, give 40.
    const Case cases[] = {
        { {}, 40 },
        { { 4 }, 40 },
        { { 36 }, 36 },
        { { 37, 39 }, 37 },
        { { 38, 39 }, 38 },
        { { 39, 4 }, 39 },
        { { 40, 36 }, 40 },
    };
    for (const Case& c : cases) {
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        for (int bit : c.bits)
            status.Set(unsigned(bit));
        // Each case overwrites the whole status at index 0, so bits from earlier cases do not
        // carry over.
        ASSERT_EQ(Latest().SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
        EXPECT_EQ(controller.GetDeviceLifeCyle(), c.result);
    }

    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    for (unsigned bit = 0; bit < CMDCommon::DEVICE_STATUS_COUNT; ++bit)
        status.Set(bit);
    // Starting from every bit set, only bits 0 to 3 and 36 to 40 are cleared, and all others stay
    // set.
    controller.ClearNonErrorStatuses(status);
    for (unsigned bit = 0; bit < CMDCommon::DEVICE_STATUS_COUNT; ++bit)
        EXPECT_EQ(status.IsSet(bit), !(bit <= 3 || (bit >= 36 && bit <= 40))) << bit;
}

TEST_F(ValuesFixture, TheControllersExchangeNeedsItsPort)
{
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_2, resetManager);
    CMDTelegram telegram;
    MessageLog log;
    // The exchange returns -6, and the access-port error is logged exactly once.
    EXPECT_EQ(controller.TransmitTelegram(telegram, connection, CMDCommunicationParameters(), 100, true), -6);
    EXPECT_EQ(log.Count("CMDDeviceController::TransmitTelegram 1 CMDCommon::MDERROR_ACCESS_PORT"), 1);
}

using ValuesDeathTest = ValuesFixture;

TEST_F(ValuesDeathTest, ARefusedStoreStopsTheProcess)
{
    // The threadsafe style re-runs the test binary for each death check instead of forking the
    // current process, which may already hold threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // An integer identifier given a double.
    EXPECT_DEATH(controller.SetAndCompareValue(&data, 1.5, MD_VALUE_MODE, 1, 0), "Set value not suported.");
    // A null data pointer ends the process with the same message.
    EXPECT_DEATH(controller.SetAndCompareValue(nullptr, 1, MD_VALUE_MODE, 1, 0), "Set value not suported.");
}
