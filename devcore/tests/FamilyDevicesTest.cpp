/*
 * Checks the four device families (CMDBrixelDevice, CMDGyrentaDevice, CMDVeskDevice and
 * CMDVeskGyrDevice) and their controllers with no sensor attached. It covers their averaging
 * tables and how a time maps to a level, per-address value masks, parameter validation, line
 * parameters per port, the storage rules of each family's measurement data, how switching off is
 * recorded and which types the device manager builds. The helpers in the anonymous namespace turn
 * id lists into value sets and single values into parameter sets. That lets most tests be tables
 * looped over, with the failing input streamed into the message. State shared across tests is
 * limited to three things: the CMDDeviceManager singleton, the CJXHardware singleton that the last
 * test destroys and recreates, and the class-wide averaging list of CMDVeskGyrDevice, which its
 * test empties again before it ends.
 */
#include "DeviceTestFamily.h"

#include "common/CJXBTResetManager.h"
#include "common/CJXSingleton.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelDeviceController.h"
#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/families/CMDGyrentaDeviceController.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "hardware/CJXHardware.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

using JXCommonValues::EMDValue;

namespace {

// Adds nothing to DeviceLayerTest; these tests only need its setup and teardown.
class FamilyDevicesTest : public devtest::DeviceLayerTest { };

// Sets one bit per listed id, so a repeated id leaves the same single bit set and an empty list
// gives a clear set.
CJXValueSet FamilySet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

// Equality as inclusion both ways, so the order of the ids does not matter and two clear sets
// count as equal.
bool FamilySameSet(const CJXValueSet& a, const CJXValueSet& b)
{
    return a.IsIncluded(b) && b.IsIncluded(a);
}

// A parameter set holding only this double, so each validation case judges one value on its own.
CMDParameters FamilyDouble(EMDValue id, double value)
{
    CMDParameters parameters;
    parameters.SetDouble(id, value);
    return parameters;
}

// Integer counterpart of FamilyDouble, used for modes and addresses.
CMDParameters FamilyInt(EMDValue id, int value)
{
    CMDParameters parameters;
    parameters.SetInt(id, value);
    return parameters;
}

// One time in seconds and the level each older family should give for it; -2 is what the lookup
// yields for a time above the family's longest level.
struct FamilyLevelCase {
    double seconds;
    int gyrentaLevel;
    int brixelLevel;
};

} // namespace

TEST_F(FamilyDevicesTest, AveragingTablesOfTheOlderFamilies)
{
    CMDGyrentaDevice gyrenta;
    CMDBrixelDevice brixel;
    // The offered averagings are only part of the level table: Gyrenta offers up to 12.81 s (level
    // 8) though GetAveragingTime answers up to level 15, and Brixel offers up to 1.56 s though its
    // level 7 is 6.25 s.
    EXPECT_EQ(gyrenta.GetAvailableAveragings(),
        Q3ValueList<double>({ 0.05, 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.4, 12.81 }));
    EXPECT_EQ(brixel.GetAvailableAveragings(), Q3ValueList<double>({ 0.05, 0.1, 0.2, 0.39, 0.78, 1.56 }));

    // A time gets the smallest level whose time is not shorter than it: 0.05 is level 0, while
    // 0.051 is already level 1. 1.57 stays Gyrenta level 5 (1.6 s) but is Brixel level 6, since
    // Brixel's level 5 is 1.56 s. A negative time gets level 1, and anything past the last level
    // (6.26 for Brixel, 1640 for Gyrenta) gives -2.
    const FamilyLevelCase cases[] = {
        { 0.0, 0, 0 },
        { 0.05, 0, 0 },
        { 0.051, 1, 1 },
        { -1.0, 1, 1 },
        { 1.56, 5, 5 },
        { 1.57, 5, 6 },
        { 6.25, 7, 7 },
        { 6.26, 7, -2 },
        { 12.8, 8, -2 },
        { 12.81, 8, -2 },
        { 1639.45, 15, -2 },
        { 1640.0, -2, -2 },
    };
    // Both families are checked in one pass, so the streamed seconds name the failing row.
    for (const FamilyLevelCase& c : cases) {
        EXPECT_EQ(gyrenta.GetAveragingLevel(c.seconds), c.gyrentaLevel) << c.seconds;
        EXPECT_EQ(brixel.GetAveragingLevel(c.seconds), c.brixelLevel) << c.seconds;
    }
    // Levels beyond the offered list still have times: Gyrenta level 9 gives 25.62 s and level 15
    // gives 1639.45 s.
    EXPECT_EQ(gyrenta.GetAveragingTime(0), 0.05);
    EXPECT_EQ(gyrenta.GetAveragingTime(9), 25.62);
    EXPECT_EQ(gyrenta.GetAveragingTime(15), 1639.45);
    EXPECT_EQ(brixel.GetAveragingTime(7), 6.25);
    // Outside 0 to 15 for Gyrenta and 0 to 7 for Brixel, the answer is the sentinel -999.666
    // rather than an error code.
    for (int level : { -1, 16 }) {
        EXPECT_EQ(gyrenta.GetAveragingTime(level), -999.666);
    }
    for (int level : { -1, 8 }) {
        EXPECT_EQ(brixel.GetAveragingTime(level), -999.666);
    }
}

// Gyrenta accepts the same five values at addresses 0 to 2 and none elsewhere, and its validation
// follows the offered averagings and the address ranges it reports.
TEST_F(FamilyDevicesTest, GyrentaMasksAndValidation)
{
    CMDGyrentaDevice device;
    // These five ids are what addresses 0, 1 and 2 accept; addresses -1 and 3 give a clear mask,
    // which is how an unsupported address shows.
    const CJXValueSet settable = FamilySet({ JXCommonValues::MD_VALUE_AVERAGING,
        JXCommonValues::MD_VALUE_ADDRESS, JXCommonValues::MD_VALUE_SLEEP_TIME,
        JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_COORDINATE_MODE });
    for (int address : { 0, 1, 2 })
        EXPECT_TRUE(FamilySameSet(device.GetValuesSetMaskSet(address), settable)) << address;
    for (int address : { -1, 3 })
        EXPECT_TRUE(device.GetValuesSetMaskSet(address).IsClear()) << address;
    // The take mask at address 2 includes the serial number, while address 3 is clear here too.
    EXPECT_TRUE(device.GetValuesSetMaskTake(2).IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));
    EXPECT_TRUE(device.GetValuesSetMaskTake(3).IsClear());
    // SPECIFIC_MASK_HELLO asks only for the version; an unknown mask value, 4 here, gives a clear
    // set.
    EXPECT_TRUE(FamilySameSet(device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_HELLO),
        FamilySet({ JXCommonValues::MD_VALUE_VERSION })));
    EXPECT_TRUE(device.GetSpecificParametersMask(static_cast<CMDCommon::ESpecificMask>(4)).IsClear());
    EXPECT_EQ(device.GetAreaWidth(CMDCommon::LASER_POSITION_END_LINEAR), 0.0);
    EXPECT_EQ(device.GetAreaShape(CMDCommon::LASER_POSITION_OK), CMDCommon::AREA_SHAPE_CIRCLE);
    // Two address ranges: the single address -1 and the span 0 to 15. ValidateParameters accepts
    // exactly these, as the cases with -1, 15 and 16 show.
    const Q3ValueList<QPair<int, int>> ranges({ qMakePair(-1, -1), qMakePair(0, 15) });
    EXPECT_EQ(device.GetAvailableAddresses(), ranges);

    // Averaging is limited to the offered list, so 12.82 fails although level 9 exists. Of 0, 16
    // and 17, only device mode 16 passes. The sleep time is accepted even when negative, and an
    // empty parameter set is valid for Gyrenta.
    struct {
        CMDParameters parameters;
        bool valid;
    } cases[] = {
        { FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, 12.81), true },
        { FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, 12.82), false },
        { FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, -0.01), false },
        { FamilyInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 16), true },
        { FamilyInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 0), false },
        { FamilyInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 17), false },
        { FamilyInt(JXCommonValues::MD_VALUE_COORDINATE_MODE, 2), false },
        { FamilyInt(JXCommonValues::MD_VALUE_ADDRESS, -1), true },
        { FamilyInt(JXCommonValues::MD_VALUE_ADDRESS, 15), true },
        { FamilyInt(JXCommonValues::MD_VALUE_ADDRESS, 16), false },
        { FamilyDouble(JXCommonValues::MD_VALUE_SLEEP_TIME, -5.0), true },
        { CMDParameters(), true },
    };
    for (auto& c : cases)
        EXPECT_EQ(device.ValidateParameters(c.parameters), c.valid)
            << qPrintable(c.parameters.DebugGetParameters());
    // One bad value fails the whole set: coordinate mode 5 makes it invalid even though the
    // averaging 0.1 is allowed.
    CMDParameters firstFails = FamilyInt(JXCommonValues::MD_VALUE_COORDINATE_MODE, 5);
    firstFails.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.1);
    EXPECT_FALSE(device.ValidateParameters(firstFails));
}

// Brixel's masks depend on the device mode stored in its actual measurement, 8 by default; modes 1
// and 16 shrink them.
TEST_F(FamilyDevicesTest, BrixelMasksFollowTheStoredDeviceMode)
{
    CMDBrixelDevice device;
    // With nothing written, GetDeviceMode answers 8, the mode the normal masks belong to.
    EXPECT_EQ(device.GetDeviceMode(), 8);
    const CJXValueSet normal
        = FamilySet({ JXCommonValues::MD_VALUE_VECTOR_EXTEND_X, JXCommonValues::MD_VALUE_VECTOR_EXTEND_Y,
            JXCommonValues::MD_VALUE_AVERAGING, JXCommonValues::MD_VALUE_MODE,
            JXCommonValues::MD_VALUE_LASER_PRISM_DISTANCE, JXCommonValues::MD_VALUE_COUPLING_PRISM_DISTANCE,
            JXCommonValues::MD_VALUE_COUPLING_DIAMETER, JXCommonValues::MD_VALUE_DEVICE_MODE });
    const CJXValueSet flatness = FamilySet({ JXCommonValues::MD_VALUE_DEVICE_MODE });
    // In mode 8, address 1 accepts the eight ids above, and address 2 gives clear set and get
    // masks.
    EXPECT_TRUE(FamilySameSet(device.GetValuesSetMaskSet(1), normal));
    EXPECT_TRUE(device.GetValuesSetMaskSet(2).IsClear());
    EXPECT_TRUE(device.GetValuesSetMaskGet(2).IsClear());
    EXPECT_FALSE(device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP).IsClear());
    // The -1 is overwritten only on success: a fresh device already holds sensor mode 0 in its
    // actual measurement.
    int mode = -1;
    EXPECT_EQ(device.GetActualMeasurement()->GetValue(mode, JXCommonValues::MD_VALUE_MODE, 1, 0), 0);
    EXPECT_EQ(mode, 0);

    // Writing the device mode into the actual measurement is enough to switch the masks, and
    // GetDeviceMode reads it back from there.
    for (int stored : { 1, 16 }) {
        device.GetActualMeasurement()->SetValue(stored, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
        EXPECT_EQ(device.GetDeviceMode(), stored);
        EXPECT_TRUE(FamilySameSet(device.GetValuesSetMaskSet(0), flatness)) << stored;
        EXPECT_TRUE(device.GetValuesSetMaskTake(1).IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));
        EXPECT_FALSE(device.GetValuesSetMaskTake(1).IsSet(JXCommonValues::MD_VALUE_POINT_X));
        EXPECT_TRUE(device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP).IsClear());
        EXPECT_TRUE(FamilySameSet(device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_XY_VIEW),
            device.GetDefaultEventMask()));
    }
    // Storing 8 again restores the full settable set, so the switch works both ways.
    device.GetActualMeasurement()->SetValue(8, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
    EXPECT_TRUE(FamilySameSet(device.GetValuesSetMaskSet(1), normal));

    // The averaging limit is the longest offered time, 1.56 s, not Brixel's level table, which
    // goes on to 6.25 s.
    CMDParameters longest = FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, 1.56);
    EXPECT_TRUE(device.ValidateParameters(longest));
    CMDParameters tooLong = FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, 1.57);
    EXPECT_FALSE(device.ValidateParameters(tooLong));
    for (int deviceMode : { 2, 0 }) {
        CMDParameters parameters = FamilyInt(JXCommonValues::MD_VALUE_DEVICE_MODE, deviceMode);
        EXPECT_FALSE(device.ValidateParameters(parameters));
    }
    // Sensor modes -1 and 8 fail; Brixel does not check the address, so 99 passes.
    for (int sensorMode : { -1, 8 }) {
        CMDParameters parameters = FamilyInt(JXCommonValues::MD_VALUE_MODE, sensorMode);
        EXPECT_FALSE(device.ValidateParameters(parameters));
    }
    CMDParameters address = FamilyInt(JXCommonValues::MD_VALUE_ADDRESS, 99);
    EXPECT_TRUE(device.ValidateParameters(address));
}

// Vesk and VeskGyr share the mask and validation rules checked through the CMDDevice base, and
// differ in what can be read and in the default event mask.
TEST_F(FamilyDevicesTest, VeskFamiliesMasksAndAveragings)
{
    CMDVeskDevice vesk;
    CMDVeskGyrDevice gyr;
    EXPECT_EQ(vesk.GetDeviceType(), CMDCommon::DEVICE_TYPE_VESK);
    EXPECT_EQ(gyr.GetDeviceType(), CMDCommon::DEVICE_TYPE_VESKGYR);
    // The Vesk turn-off timeout is 300000.
    EXPECT_EQ(vesk.GetTurnOffTimeout(), 300000);
    // Both families accept averaging and the area settings at addresses 0 and 1 only, offer no
    // address list and reject a point x, which is not settable.
    for (CMDDevice* device : std::initializer_list<CMDDevice*> { &vesk, &gyr }) {
        for (int address : { 0, 1 }) {
            const CJXValueSet set = device->GetValuesSetMaskSet(address);
            EXPECT_EQ(set.IsSet(JXCommonValues::MD_VALUE_AVERAGING), true);
            EXPECT_EQ(set.IsSet(JXCommonValues::MD_VALUE_AREA_SETTING), true);
            EXPECT_EQ(set.IsSet(JXCommonValues::MD_VALUE_CENTERED_AREA_WIDTH), true);
            EXPECT_FALSE(set.IsSet(JXCommonValues::MD_VALUE_POINT_X));
        }
        for (int address : { 2, 3, 4 })
            EXPECT_TRUE(device->GetValuesSetMaskSet(address).IsClear()) << address;
        EXPECT_TRUE(device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP).IsClear());
        EXPECT_TRUE(device->GetAvailableAddresses().isEmpty());
        CMDParameters point = FamilyDouble(JXCommonValues::MD_VALUE_POINT_X, 1.0);
        EXPECT_FALSE(device->ValidateParameters(point));
        // Averaging must not be negative, while zero passes; unlike Gyrenta, an empty parameter
        // set fails here.
        CMDParameters negative = FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, -0.1);
        EXPECT_FALSE(device->ValidateParameters(negative));
        CMDParameters zero = FamilyDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.0);
        EXPECT_TRUE(device->ValidateParameters(zero));
        CMDParameters empty;
        EXPECT_FALSE(device->ValidateParameters(empty));
    }
    // The Vesk LED status can be read only at address 1 but can be taken at address 0.
    EXPECT_FALSE(vesk.GetValuesSetMaskGet(0).IsSet(JXCommonValues::MD_VALUE_LED_STATUS));
    EXPECT_TRUE(vesk.GetValuesSetMaskGet(1).IsSet(JXCommonValues::MD_VALUE_LED_STATUS));
    EXPECT_TRUE(vesk.GetValuesSetMaskTake(0).IsSet(JXCommonValues::MD_VALUE_LED_STATUS));
    // VeskGyr reads the same set at both addresses, including the KOBBEL battery level but not
    // ANGLE_V, which is also missing from its default event mask.
    EXPECT_TRUE(FamilySameSet(gyr.GetValuesSetMaskGet(0), gyr.GetValuesSetMaskGet(1)));
    EXPECT_TRUE(gyr.GetValuesSetMaskGet(0).IsSet(JXCommonValues::MD_VALUE_KOBBEL_BATTERY_LEVEL));
    EXPECT_FALSE(gyr.GetValuesSetMaskGet(1).IsSet(JXCommonValues::MD_VALUE_ANGLE_V));
    EXPECT_TRUE(vesk.GetDefaultEventMask().IsSet(JXCommonValues::MD_VALUE_ANGLE_V));
    EXPECT_FALSE(gyr.GetDefaultEventMask().IsSet(JXCommonValues::MD_VALUE_ANGLE_V));

    // Vesk offers no averagings. CMDVeskGyrDevice keeps its list in the class through the static
    // SetAvailableAveragings, so it holds for every instance; while the list is empty every time
    // gives -2.
    EXPECT_TRUE(vesk.GetAvailableAveragings().isEmpty());
    EXPECT_EQ(gyr.GetAveragingLevel(1.0), -2);
    CMDVeskGyrDevice::SetAvailableAveragings(Q3ValueList<double>({ 2.0 }));
    // A time past the end clamps to the last level: with only 2.0 listed, 100 s gives level 0.
    EXPECT_EQ(gyr.GetAveragingLevel(100.0), 0);
    const Q3ValueList<double> startUp({ 0.1, 0.2, 0.5, 0.7, 1.0, 1.5, 3.0, 5.0, 10.0, 30.0 });
    CMDVeskGyrDevice::SetAvailableAveragings(startUp);
    EXPECT_EQ(gyr.GetAvailableAveragings(), startUp);
    // Each time gets the nearest listed time, with a tie going to the longer one. 0.55 is 0.05
    // from 0.5 and 0.15 from 0.7, so it gets level 2. 1.25, midway between 1.0 and 1.5, gets level
    // 5. 0.6 gets 3, and 20 gets 9, as does 100 past the end. 0.05, below the first entry, gets 0.
    const std::pair<double, int> levels[]
        = { { 0.05, 0 }, { 0.55, 2 }, { 1.25, 5 }, { 20.0, 9 }, { 100.0, 9 }, { 0.6, 3 } };
    for (const auto& level : levels)
        EXPECT_EQ(gyr.GetAveragingLevel(level.first), level.second) << level.first;
    // Emptying the class-wide list again keeps this test from changing what other tests see.
    CMDVeskGyrDevice::SetAvailableAveragings(Q3ValueList<double>());
}

// The three line settings differ only in the baud rate: 57600 on IDATA, 115200 on RS232 and 9600
// through the adapter box.
TEST_F(FamilyDevicesTest, VeskGyrLineParametersByPort)
{
    CMDVeskGyrDevice device;
    const CMDCommunicationParameters idata(
        57600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    const CMDCommunicationParameters rs232(
        115200, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    const CMDCommunicationParameters box(
        9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    EXPECT_TRUE(device.GetParams(CJXPort::PORT_IDATA_1) == idata);
    EXPECT_TRUE(device.GetParams(CJXPort::PORT_RS232_1) == rs232);
    // Every device has an adapter-box controller, so a radio port gets the
    // box's line towards the sensor.
    ASSERT_NE(device.GetKobbelController(), nullptr);
    EXPECT_TRUE(device.GetParams(static_cast<CJXPort::EPort>(256)) == box);
    // The static CMDVeskDevice::GetParams gives the same cast port the RS232 line instead of the
    // box's.
    EXPECT_TRUE(CMDVeskDevice::GetParams(CJXPort::PORT_IDATA_1) == idata);
    EXPECT_TRUE(CMDVeskDevice::GetParams(static_cast<CJXPort::EPort>(256)) == rs232);
}

// Each family makes data for measurement id 17 with its own axis count. The return codes show the
// rules: -1 for a value not set, -2 for an axis or id the family does not keep, and -8 for a value
// of the wrong type.
TEST_F(FamilyDevicesTest, FamilyDataKeepTheirValuesOnTheirAxes)
{
    CMDGyrentaDevice gyrenta;
    CMDBrixelDevice brixel;
    CMDVeskDevice vesk;
    CMDVeskGyrDevice gyr;
    struct {
        CMDDevice* device;
        int axes;
        bool keepsDeviceMode;
    } families[] = { { &brixel, 1, true }, { &gyrenta, 2, true }, { &vesk, 3, false }, { &gyr, 2, false } };
    for (auto& family : families) {
        std::unique_ptr<CMDDeviceMeasurementData> data(family.device->CreateMeasurementData(17));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->m_iMeasurementId, 17);
        EXPECT_EQ(data->GetAxisCount(), family.axes);
        QString text;
        EXPECT_EQ(data->GetValue(text, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0), -1);
        // The serial number was written at index 3 and reads back at index 0, so the index plays
        // no part for it.
        EXPECT_EQ(data->SetValue(QStringLiteral("S-1"), JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 3), 0);
        EXPECT_EQ(data->SetValue(QStringLiteral("2.1"), JXCommonValues::MD_VALUE_VERSION, 1, 0), 0);
        EXPECT_EQ(data->GetValue(text, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
        EXPECT_EQ(text, QStringLiteral("S-1"));
        // Axis 2 for the version gives -2 in every family, even those with two or three axes.
        EXPECT_EQ(data->GetValue(text, JXCommonValues::MD_VALUE_VERSION, 2, 0), -2);
        EXPECT_EQ(data->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
        double averaging = 0.0;
        EXPECT_EQ(data->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
        EXPECT_EQ(averaging, 0.4);
        // An int written to the averaging, which holds a double, is refused with -8.
        EXPECT_EQ(data->SetValue(1, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), -8);
        EXPECT_EQ(
            data->SetValue(3, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), family.keepsDeviceMode ? 0 : -2);
        // Axes count from 1, so axis 0 gives -2.
        EXPECT_EQ(data->SetValue(0.5, JXCommonValues::MD_VALUE_AVERAGING, 0, 0), -2);
        // A list is refused for the angle either way: single-axis Brixel has no angle (-2), and
        // the others reject the list as the wrong type (-8).
        EXPECT_EQ(data->SetValue(Q3ValueList<double>({ 1.0 }), JXCommonValues::MD_VALUE_ANGLE, 1, 0),
            family.axes == 1 ? -2 : -8);
        // m_aValueSetMask[0] records what axis 1 holds. Reset with an id removes both the value
        // and its mask bit, while Reset() without arguments clears everything written above.
        EXPECT_TRUE(data->m_aValueSetMask[0].IsSet(JXCommonValues::MD_VALUE_AVERAGING));
        data->Reset(JXCommonValues::MD_VALUE_AVERAGING, 0);
        EXPECT_EQ(data->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), -1);
        EXPECT_FALSE(data->m_aValueSetMask[0].IsSet(JXCommonValues::MD_VALUE_AVERAGING));
        data->Reset();
        EXPECT_EQ(data->GetValue(text, JXCommonValues::MD_VALUE_VERSION, 1, 0), -1);
    }
}

// The older families also copy the status into their latest data; the Vesk
// families keep it in the device, where their tasks read it.
TEST_F(FamilyDevicesTest, PowerOffIsRecordedInTheDeviceAndTheLatestData)
{
    // Each controller creates its own device; the expected init times for the devices are 1500,
    // 3000, 0 and 1500, in the same order.
    std::unique_ptr<CMDDeviceController> controllers[]
        = { std::make_unique<CMDBrixelDeviceController>(), std::make_unique<CMDGyrentaDeviceController>(),
              std::make_unique<CMDVeskDeviceController>(), std::make_unique<CMDVeskGyrDeviceController>() };
    const std::pair<CMDCommon::EDeviceType, int> expected[]
        = { { CMDCommon::DEVICE_TYPE_BRIXEL, 1500 }, { CMDCommon::DEVICE_TYPE_GYRENTA, 3000 },
              { CMDCommon::DEVICE_TYPE_VESK, 0 }, { CMDCommon::DEVICE_TYPE_VESKGYR, 1500 } };
    // A status holding only READY, so the check after SetPowerOff shows READY removed as well as
    // OFF added.
    CMDStatusSet ready(44);
    ready << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    // Indexes 0 and 1 are Brixel and Gyrenta; from 2 on come the Vesk families, whose latest data
    // is not checked and which get no task.
    for (int i = 0; i < 4; ++i) {
        CMDDeviceController& controller = *controllers[i];
        ASSERT_NE(controller.GetDevice(), nullptr);
        EXPECT_EQ(controller.GetDevice()->GetDeviceType(), expected[i].first);
        EXPECT_EQ(controller.GetDeviceInitTime(), expected[i].second);
        CMDDevice* device = controller.GetDevice();
        device->GetActualMeasurement()->SetValue(ready, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        controller.SetPowerOff();
        for (CMDDeviceMeasurementData* data :
            { device->GetActualMeasurement(), controller.GetLatestData() }) {
            if (i >= 2 && data == controller.GetLatestData())
                continue;
            CMDStatusSet status;
            ASSERT_EQ(data->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0) << i;
            EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)) << i;
            EXPECT_FALSE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) << i;
        }
        if (i >= 2)
            continue; // an empty task is a programming-error stop for them
        // A connection on RS232 with its own reset manager, built only to be passed to
        // ExecuteTask.
        CJXBTResetManager resets;
        CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resets);
        // An empty task: the Gyrenta and Brixel controllers run it as nothing to do.
        EXPECT_EQ(controller.ExecuteTask(CMDTask(), connection), i <= 1 ? 0 : -2) << i;
    }
}

// The registry is the CMDDeviceManager singleton: CreateDevice returns a new controller that the
// caller owns, and AddDevice keeps one under an id.
TEST_F(FamilyDevicesTest, TheRegistryMakesTheFamiliesOfTheTable)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry, nullptr);
    // Type numbers and the family each one builds: four numbers give Vesk and two give VeskGyr, so
    // the type read back can differ from the number asked for.
    const std::pair<int, CMDCommon::EDeviceType> rows[]
        = { { 1, CMDCommon::DEVICE_TYPE_BRIXEL }, { 2, CMDCommon::DEVICE_TYPE_GYRENTA },
              { 3, CMDCommon::DEVICE_TYPE_VESK }, { 6, CMDCommon::DEVICE_TYPE_VESK },
              { 8, CMDCommon::DEVICE_TYPE_VESK }, { 12, CMDCommon::DEVICE_TYPE_VESK },
              { 13, CMDCommon::DEVICE_TYPE_VESKGYR }, { 14, CMDCommon::DEVICE_TYPE_VESKGYR } };
    for (const auto& row : rows) {
        std::unique_ptr<CMDDeviceController> made(
            registry->CreateDevice(static_cast<CMDCommon::EDeviceType>(row.first)));
        ASSERT_TRUE(made) << row.first;
        EXPECT_EQ(made->GetDevice()->GetDeviceType(), row.second) << row.first;
    }
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(registry->GetDevice(id)->GetDevice()->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESK);
    // Numbers without a family give nullptr.
    for (int type : { 0, 7, 15, 16 })
        EXPECT_EQ(registry->CreateDevice(static_cast<CMDCommon::EDeviceType>(type)), nullptr) << type;
    // The families offer the cable port of the board, whether or not this
    // process has started the hardware object.
    Q3ValueList<CJXPort::EPort> ports;
    // The three states of the hardware singleton the port query is tried under: not created,
    // created but not initialized, and initialized.
    struct HardwareState {
        const char* what;
        bool object;
        bool unit;
    };
    const HardwareState states[]
        = { { "no hardware object", false, false }, { "no unit", true, false }, { "unit", true, true } };
    for (const HardwareState& state : states) {
        SCOPED_TRACE(state.what);
        // Each pass starts from no hardware object, so no state carries over from the pass before.
        CJXSingleton<CJXHardware>::DestroyInstance();
        if (state.object) {
            CJXHardware* hardware = CJXSingleton<CJXHardware>::GetInstance();
            if (state.unit)
                hardware->Initialize();
        }
        // Every family in every state answers 0 and offers only RS232.
        for (int type : { 1, 2, 12, 14 }) {
            SCOPED_TRACE(type);
            ports.clear();
            EXPECT_EQ(registry->GetAvailableDevicePorts(static_cast<CMDCommon::EDeviceType>(type), ports), 0);
            EXPECT_EQ(ports, Q3ValueList<CJXPort::EPort>({ CJXPort::PORT_RS232_1 }));
        }
        // Asking for ports never starts the hardware object.
        EXPECT_EQ(CJXSingleton<CJXHardware>::CheckInstance(), state.object);
    }
}
