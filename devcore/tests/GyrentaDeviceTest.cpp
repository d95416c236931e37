/*
 * Exercises CMDGyrentaDevice on its own and through the device manager. It checks the device's
 * value masks, status bit masks, area geometry, line settings, port filtering, address and
 * averaging limits, its first measurement, parameter validation, measurement id lists, and how
 * Abort acts on a shared port. The three helpers in the anonymous namespace build value sets,
 * compare them regardless of order, and list the set bits of a status set. The tests rely only on
 * setup from devtest::DeviceLayerTest. The last test also uses that fixture's families and its
 * cable-device helper.
 */
#include "DeviceTestFamily.h"

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/families/CMDGyrentaMeasurementData.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

using JXCommonValues::EMDValue;

namespace {

// Adds nothing to DeviceLayerTest, so each test runs with the base fixture's setup and teardown.
class GyrentaDeviceTest : public devtest::DeviceLayerTest { };

// Streams each id into the set with <<. An empty list gives an empty set.
CJXValueSet GyrDevSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set << id;
    return set;
}

// Checks inclusion both ways, which means equal contents whichever way IsIncluded reads. For
// example, {A,B} against {B,A} is true, but {A} against {A,B} is false.
bool GyrDevSameSet(const CJXValueSet& a, const CJXValueSet& b)
{
    return a.IsIncluded(b) && b.IsIncluded(a);
}

// Scans bits 0 to size+7, which is 0..23 for size 16, so it also reports bits set past the
// declared size. The result is ascending, so it can be compared with sorted literal vectors.
std::vector<unsigned int> GyrDevBits(const CMDStatusSet& set, unsigned int size)
{
    std::vector<unsigned int> bits;
    for (unsigned int bit = 0; bit < size + 8; ++bit) {
        if (set.IsSet(bit))
            bits.push_back(bit);
    }
    return bits;
}

} // namespace

TEST_F(GyrentaDeviceTest, MasksOfTheFamily)
{
    using namespace JXCommonValues;
    CMDGyrentaDevice device;
    const CJXValueSet set = GyrDevSet({ MD_VALUE_SLEEP_TIME, MD_VALUE_ADDRESS, MD_VALUE_DEVICE_MODE,
        MD_VALUE_AVERAGING, MD_VALUE_COORDINATE_MODE });
    const CJXValueSet take = GyrDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_MAXIMUM_DEVIATION_X, MD_VALUE_MAXIMUM_DEVIATION_Y, MD_VALUE_INCLINOMETER_X,
        MD_VALUE_INCLINOMETER_Y, MD_VALUE_LASER_TRANSMISSION_MV, MD_VALUE_LASER_POSITION_STATUS,
        MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_ANGLE, MD_VALUE_TEMPERATURE, MD_VALUE_VERSION,
        MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER });
    // get starts as a copy of take, and << then adds the extra ids to it as a union.
    CJXValueSet get = take;
    get << GyrDevSet({ MD_VALUE_AVERAGING, MD_VALUE_ADDRESS, MD_VALUE_SLEEP_TIME, MD_VALUE_SWEEP_POINT_X,
        MD_VALUE_SWEEP_POINT_Y, MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X,
        MD_VALUE_SWEEP_INCLINOMETER_Y, MD_VALUE_SWEEP_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_STATUS,
        MD_VALUE_SWEEP_DEVICE_STATUS, MD_VALUE_DEVICE_MODE, MD_VALUE_COORDINATE_MODE });
    // 15 take ids plus 13 added ids give 28 only if no added id is already in take and every id
    // lies below 198, so this count catches overlaps between the two lists.
    int getCount = 0;
    for (int value = 0; value < 198; ++value)
        getCount += get.IsSet(static_cast<EMDValue>(value)) ? 1 : 0;
    EXPECT_EQ(getCount, 28);

    // Axes 0, 1 and 2 must all report the same three masks.
    for (int axis : { 0, 1, 2 }) {
        EXPECT_TRUE(GyrDevSameSet(device.GetValuesSetMaskSet(axis), set)) << axis;
        EXPECT_TRUE(GyrDevSameSet(device.GetValuesSetMaskTake(axis), take)) << axis;
        EXPECT_TRUE(GyrDevSameSet(device.GetValuesSetMaskGet(axis), get)) << axis;
    }
    // Axes outside 0..2, including -1, must give empty masks rather than failing.
    for (int axis : { -1, 3, 4 }) {
        EXPECT_TRUE(device.GetValuesSetMaskSet(axis).IsClear()) << axis;
        EXPECT_TRUE(device.GetValuesSetMaskTake(axis).IsClear()) << axis;
        EXPECT_TRUE(device.GetValuesSetMaskGet(axis).IsClear()) << axis;
    }

    const CJXValueSet point
        = GyrDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
    const CJXValueSet sweep = GyrDevSet({ MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y,
        MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X, MD_VALUE_SWEEP_INCLINOMETER_Y,
        MD_VALUE_SWEEP_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_STATUS, MD_VALUE_SWEEP_DEVICE_STATUS });
    // Selectors 0 and 2 share the point set, 1 gives the sweep values, 3 gives only the version,
    // and 4 and -1 give an empty set.
    const std::pair<int, CJXValueSet> selectors[] = {
        { 0, point },
        { 1, sweep },
        { 2, point },
        { 3, GyrDevSet({ MD_VALUE_VERSION }) },
        { 4, CJXValueSet() },
        { -1, CJXValueSet() },
    };
    for (const auto& selector : selectors) {
        EXPECT_TRUE(GyrDevSameSet(
            device.GetSpecificParametersMask(static_cast<CMDCommon::ESpecificMask>(selector.first)),
            selector.second))
            << selector.first;
    }
    // The default event mask is the point set plus the three status values.
    EXPECT_TRUE(GyrDevSameSet(device.GetDefaultEventMask(),
        GyrDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
            MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS })));

    EXPECT_EQ(GyrDevBits(device.GetLaserStatusMask(), 16), (std::vector<unsigned int> { 0, 1, 2, 8 }));
    EXPECT_EQ(GyrDevBits(device.GetDeviceStatusMask(), 44),
        (std::vector<unsigned int> { 2, 4, 5, 6, 8, 11, 14, 36, 37, 38, 40 }));
    EXPECT_EQ(GyrDevBits(device.GetMeasurementModeMask(), 8), (std::vector<unsigned int> { 0, 1, 2, 4 }));
    // The sizes of the status sets, seen through the bits they can hold.
    CMDStatusSet laser = device.GetLaserStatusMask();
    // Bit 15 is kept and bit 16 is dropped, so the laser status set holds exactly 16 bits.
    laser << 15u << 16u;
    EXPECT_TRUE(laser.IsSet(15));
    EXPECT_FALSE(laser.IsSet(16));
    CMDStatusSet status = device.GetDeviceStatusMask();
    // In the same way, keeping 43 and dropping 44 shows the device status set holds 44 bits.
    status << 43u << 44u;
    EXPECT_TRUE(status.IsSet(43));
    EXPECT_FALSE(status.IsSet(44));
}

TEST_F(GyrentaDeviceTest, AreaGeometryByLaserPosition)
{
    CMDGyrentaDevice device;
    // Positions 1 and 2 map to a 16 by 16 rectangle, 4 and 5 map to circles of 10 and 5, and every
    // other position, including -1, maps to no area.
    struct {
        int position;
        double width;
        double height;
        CMDCommon::EAreaShape shape;
    } const cases[] = {
        { 0, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { 1, 16.0, 16.0, CMDCommon::AREA_SHAPE_RECTANGLE },
        { 2, 16.0, 16.0, CMDCommon::AREA_SHAPE_RECTANGLE },
        { 3, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { 4, 10.0, 10.0, CMDCommon::AREA_SHAPE_CIRCLE },
        { 5, 5.0, 5.0, CMDCommon::AREA_SHAPE_CIRCLE },
        { 6, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { -1, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
    };
    for (const auto& c : cases) {
        const auto position = static_cast<CMDCommon::ELaserPosition>(c.position);
        // The starting values of -1 and CIRCLE never match a "none" case, so the call must write
        // all three outputs even for positions with no area.
        double width = -1.0;
        double height = -1.0;
        CMDCommon::EAreaShape shape = CMDCommon::AREA_SHAPE_CIRCLE;
        device.GetAreaGeometry(position, width, height, shape);
        EXPECT_EQ(width, c.width) << c.position;
        EXPECT_EQ(height, c.height) << c.position;
        EXPECT_EQ(shape, c.shape) << c.position;
        // GetAreaWidth must agree with the width that GetAreaGeometry reports for the same
        // position.
        EXPECT_EQ(device.GetAreaWidth(position), c.width) << c.position;
    }
}

TEST_F(GyrentaDeviceTest, LineParametersPortsAndAddresses)
{
    // Static line settings: 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control and a
    // 200 open timeout.
    const CMDCommunicationParameters& line = CMDGyrentaDevice::GetParams();
    EXPECT_EQ(line.GetBaudRate(), 9600);
    EXPECT_EQ(line.GetParity(), CMDCommunicationParameters::PARITY_NONE);
    EXPECT_EQ(line.GetStopBits(), 1);
    EXPECT_EQ(line.GetDataSize(), 8);
    EXPECT_FALSE(line.GetXonXoff() || line.GetControlDtr() || line.GetControlDsr() || line.GetControlRts()
        || line.GetControlCts() || line.GetFlushAfterWrite());
    EXPECT_EQ(line.GetOpenTimeout(), 200);

    using Ports = Q3ValueList<CJXPort::EPort>;
    // Raw port values with no named enumerator. Each case below expects them to be filtered out.
    const auto radio = static_cast<CJXPort::EPort>(256);
    const auto extraRadio = static_cast<CJXPort::EPort>(1007);
    // Each pair is the ports offered and the ports kept. Order is preserved, and a list with
    // nothing usable gives an empty list.
    const std::pair<Ports, Ports> cases[] = {
        { Ports({ CJXPort::PORT_RS232_1 }), Ports({ CJXPort::PORT_RS232_1 }) },
        { Ports({ radio, extraRadio }), Ports() },
        { Ports(), Ports() },
        // In the hardware unit's order; the serial and IrDA ports are no
        // sensor ports.
        { Ports({ CJXPort::PORT_IDATA_2, radio, CJXPort::PORT_SERIAL, CJXPort::PORT_RS232_2,
              CJXPort::PORT_IDATA_1, CJXPort::PORT_IRDA, CJXPort::PORT_RS232_1 }),
            Ports({ CJXPort::PORT_IDATA_2, CJXPort::PORT_RS232_2, CJXPort::PORT_IDATA_1,
                CJXPort::PORT_RS232_1 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMDGyrentaDevice::GetCablePorts(c.first), c.second);

    CMDGyrentaDevice device;
    // The address ranges are the single value -1 and the span 0..15. The validation cases below
    // accept exactly these and reject -2 and 16.
    const Q3ValueList<QPair<int, int>> ranges({ qMakePair(-1, -1), qMakePair(0, 15) });
    EXPECT_EQ(device.GetAvailableAddresses(), ranges);
    // The comparison is exact. 10.0 rounds up to 12.81, and 0.0 gives 0.05, even though validation
    // accepts an averaging of 0.0.
    EXPECT_EQ(device.FindNearestAvailableAveraging(10.0), 12.81);
    EXPECT_EQ(device.FindNearestAvailableAveraging(0.0), 0.05);
}

TEST_F(GyrentaDeviceTest, NewDeviceReportsItselfOff)
{
    CMDGyrentaDevice device;
    EXPECT_EQ(device.GetDeviceType(), CMDCommon::DEVICE_TYPE_GYRENTA);
    const CMDDeviceMeasurementData* actual = device.GetActualMeasurement();
    // The device's current measurement must be of the Gyrenta type, or the reads below would not
    // apply.
    ASSERT_NE(dynamic_cast<const CMDGyrentaMeasurementData*>(actual), nullptr);
    CMDStatusSet status;
    // A zero return is asserted before the status is read. The only bit reported is 36.
    ASSERT_EQ(actual->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_EQ(GyrDevBits(status, 44), (std::vector<unsigned int> { 36 }));
    // Bit 43 sticks, so the status copied out keeps the 44-bit size.
    status << 43u;
    EXPECT_TRUE(status.IsSet(43));
    // Nothing else is stored.
    CJXValueSet stored = actual->m_aValueSetMask[0];
    stored.Clear(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    EXPECT_TRUE(stored.IsClear());

    // The caller owns the returned data, hence the unique_ptr. The given id is kept, and nothing
    // is stored yet.
    std::unique_ptr<CMDDeviceMeasurementData> made(device.CreateMeasurementData(31));
    ASSERT_NE(dynamic_cast<CMDGyrentaMeasurementData*>(made.get()), nullptr);
    EXPECT_EQ(made->m_iMeasurementId, 31);
    EXPECT_TRUE(made->m_aValueSetMask[0].IsClear());
}

TEST_F(GyrentaDeviceTest, ValidationOfParameterLists)
{
    using namespace JXCommonValues;
    CMDGyrentaDevice device;
    // isDouble chooses between SetDouble and SetInt. Integer items go through int(), and every
    // listed value is already whole.
    struct GyrDevItem {
        EMDValue id;
        bool isDouble;
        double value;
    };
    // The limits are: averaging 0.0..12.81, device mode 1..16, coordinate mode 0..1 and address
    // -1..15. Sleep time and point X pass even at -100 and 1e9, and an empty list passes.
    struct {
        std::vector<GyrDevItem> items;
        bool valid;
    } const cases[] = {
        { { { MD_VALUE_AVERAGING, true, 12.81 } }, true },
        { { { MD_VALUE_AVERAGING, true, 0.0 } }, true },
        { { { MD_VALUE_AVERAGING, true, 12.82 } }, false },
        { { { MD_VALUE_AVERAGING, true, -0.01 } }, false },
        { { { MD_VALUE_DEVICE_MODE, false, 1 } }, true },
        { { { MD_VALUE_DEVICE_MODE, false, 16 } }, true },
        { { { MD_VALUE_DEVICE_MODE, false, 0 } }, false },
        { { { MD_VALUE_DEVICE_MODE, false, 17 } }, false },
        { { { MD_VALUE_COORDINATE_MODE, false, 0 } }, true },
        { { { MD_VALUE_COORDINATE_MODE, false, 1 } }, true },
        { { { MD_VALUE_COORDINATE_MODE, false, 2 } }, false },
        { { { MD_VALUE_COORDINATE_MODE, false, -1 } }, false },
        { { { MD_VALUE_ADDRESS, false, -1 } }, true },
        { { { MD_VALUE_ADDRESS, false, 0 } }, true },
        { { { MD_VALUE_ADDRESS, false, 15 } }, true },
        { { { MD_VALUE_ADDRESS, false, 16 } }, false },
        { { { MD_VALUE_ADDRESS, false, -2 } }, false },
        { { { MD_VALUE_SLEEP_TIME, true, -100.0 } }, true },
        { { { MD_VALUE_POINT_X, true, 1e9 } }, true },
        { {}, true },
        { { { MD_VALUE_AVERAGING, true, 0.4 }, { MD_VALUE_DEVICE_MODE, false, 3 },
              { MD_VALUE_COORDINATE_MODE, false, 1 }, { MD_VALUE_ADDRESS, false, 7 } },
            true },
        // One failing item fails the list, first or last.
        { { { MD_VALUE_DEVICE_MODE, false, 0 }, { MD_VALUE_AVERAGING, true, 0.4 } }, false },
        { { { MD_VALUE_AVERAGING, true, 0.4 }, { MD_VALUE_ADDRESS, false, 16 } }, false },
    };
    for (const auto& c : cases) {
        CMDParameters parameters;
        for (const GyrDevItem& item : c.items) {
            if (item.isDouble)
                parameters.SetDouble(item.id, item.value);
            else
                parameters.SetInt(item.id, int(item.value));
        }
        // The parameters are captured before the call so that validation can be shown to leave the
        // list unchanged and so that a failure can print it.
        const QString before = parameters.DebugGetParameters();
        EXPECT_EQ(device.ValidateParameters(parameters), c.valid) << qPrintable(before);
        EXPECT_EQ(parameters.DebugGetParameters(), before);
    }
}

TEST_F(GyrentaDeviceTest, MeasurementDataIdsByList)
{
    CMDGyrentaDevice device;
    // Additions are bracketed by Obtain and Release, and the lists are read only after Release.
    device.Obtain();
    for (int id : { 5, 7, 3 })
        ASSERT_NE(device.AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
    ASSERT_NE(device.AddMeasurementData(9, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
    device.Release();
    // Ids come back in insertion order (5, 7, 3), not sorted, and each type keeps its own list.
    EXPECT_EQ(
        device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_SYSTEM), Q3ValueList<int>({ 5, 7, 3 }));
    EXPECT_EQ(device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_USER), Q3ValueList<int>({ 9 }));
    // Types 2 and -1 give empty lists.
    for (int type : { 2, -1 })
        EXPECT_TRUE(device.GetMeasurementDataIds(static_cast<CMDCommon::EMeaurementType>(type)).isEmpty());

    // A full list has dropped its oldest.
    Q3ValueList<int> expected;
    device.Obtain();
    // The user list already holds 9. Adding 100..115 makes 17 ids in all, and only the newest 15
    // (101..115) remain, so both 9 and 100 have been dropped.
    for (int id = 100; id < 116; ++id) {
        ASSERT_NE(device.AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
        if (id > 100)
            expected << id;
    }
    device.Release();
    EXPECT_EQ(device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_USER), expected);
}

TEST_F(GyrentaDeviceTest, AbortReachesOnlyItsOwnTasksOnItsPort)
{
    // A test device shares the cable port, so that the port has a worker.
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    // The neighbour is a test device on RS232_1, the same port the Gyrenta is added to next.
    devtest::TestDeviceController* neighbour
        = devtest::AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_NE(neighbour, nullptr);
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    // A negative id would mean the manager refused the device.
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDeviceController* controller = registry->GetDevice(id);
    ASSERT_NE(controller, nullptr);
    CMDDevice* gyrenta = controller->GetDevice();
    ASSERT_NE(dynamic_cast<CMDGyrentaDevice*>(gyrenta), nullptr);

    // No worker serves the port yet.
    EXPECT_TRUE(gyrenta->Abort());

    // A positive SensorSleep result starts a task on the neighbour. The wait lasts until it is
    // running, so the port then has work in progress.
    ASSERT_GT(neighbour->Device().SensorSleep(), 0);
    ASSERT_TRUE(neighbour->WaitFor([&] { return neighbour->TaskCount() == 1; }));
    // Abort still reports success, but it sets no abort flag on the Gyrenta's controller and makes
    // no abort call on the neighbour, so the other device's task on the same port is not touched.
    EXPECT_TRUE(gyrenta->Abort());
    EXPECT_FALSE(controller->GetAbort());
    EXPECT_TRUE(neighbour->AbortCalls().isEmpty());
}
