/*
 * Exercises CMDBrixelDevice through the device-layer fixture. It covers the value masks and the
 * event and selector masks reported for each stored device mode, the area geometry per laser
 * position, the serial line settings and averaging tables, and the state of a fresh device and of
 * newly created measurement data. It also covers parameter validation, the ordering of measurement
 * data ids, and an abort on a port shared with a scripted test device. Most tests build a device
 * directly; the last goes through the device manager singleton so that the port has a worker. The
 * mode is read back from the actual measurement, so it must be stored before the masks are
 * queried.
 */
#include "DeviceTestFamily.h"

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelMeasurementData.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDParameters.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

using JXCommonValues::EMDValue;

namespace {

// Empty fixture; all set-up comes from devtest::DeviceLayerTest.
class BrixelDeviceTest : public devtest::DeviceLayerTest { };

// Builds a value set by streaming each id in with operator<<; an empty list gives a clear set.
CJXValueSet BrxDevSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set << id;
    return set;
}

// Equality as mutual inclusion, built only from IsIncluded, so two sets match exactly when neither
// has an id the other lacks.
bool BrxDevSameSet(const CJXValueSet& a, const CJXValueSet& b)
{
    return a.IsIncluded(b) && b.IsIncluded(a);
}

// Counts members by probing ids 0 to 197 one at a time, so an id of 198 or above would not be
// counted.
int BrxDevCount(const CJXValueSet& set)
{
    int count = 0;
    for (int value = 0; value < 198; ++value)
        count += set.IsSet(static_cast<EMDValue>(value)) ? 1 : 0;
    return count;
}

// Lists the set bits of a status set, scanning eight bits past the given size so that a bit beyond
// the expected width shows up in the comparison instead of passing unnoticed.
std::vector<unsigned int> BrxDevBits(const CMDStatusSet& set, unsigned int size)
{
    std::vector<unsigned int> bits;
    for (unsigned int bit = 0; bit < size + 8; ++bit) {
        if (set.IsSet(bit))
            bits.push_back(bit);
    }
    return bits;
}

// Writes the mode into the device's actual measurement on axis 1, index 0, which is where
// GetDeviceMode takes it from in these tests; an ASSERT inside a void helper only returns from the
// helper, so the calling test keeps running after a failure.
void BrxDevStoreMode(CMDBrixelDevice& device, int deviceMode)
{
    ASSERT_EQ(
        device.GetActualMeasurement()->SetValue(deviceMode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), 0);
}

} // namespace

TEST_F(BrixelDeviceTest, NormalAndFlatnessSetsByStoredDeviceMode)
{
    using namespace JXCommonValues;
    // The ellipse results: part of the normal take and get masks, and, with the angle distribution
    // added, the set for selector 1.
    const CJXValueSet ellipse = BrxDevSet({ MD_VALUE_ELLIPSE_A_RE, MD_VALUE_ELLIPSE_A_IM,
        MD_VALUE_ELLIPSE_B_RE, MD_VALUE_ELLIPSE_B_IM, MD_VALUE_ELLIPSE_K_RE, MD_VALUE_ELLIPSE_K_IM,
        MD_VALUE_ELLIPSE_CONST, MD_VALUE_ELLIPSE_POINTS, MD_VALUE_ELLIPSE_STD_DEVIATION });
    CJXValueSet take = BrxDevSet({ MD_VALUE_POINT_X, MD_VALUE_AVERAGED_POINT_X, MD_VALUE_POINT_Y,
        MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS,
        MD_VALUE_DEVICE_STATUS, MD_VALUE_GAP_VERTICAL, MD_VALUE_GAP_HORIZONTAL, MD_VALUE_OFFSET_VERTICAL,
        MD_VALUE_OFFSET_HORIZONTAL, MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_VECTOR_EXTEND_Y,
        MD_VALUE_ANGLE_DISTRIBUTION, MD_VALUE_AVERAGING, MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE,
        MD_VALUE_LINEARIZATION_DATE, MD_VALUE_SERIAL_NUMBER });
    take << ellipse;
    // The normal get mask is the take mask without the serial number, plus measurement status and
    // mode. Take has 20 listed ids plus 9 ellipse ids, which is 29; get has 29 - 1 + 2 = 30, as
    // the two count checks below confirm.
    CJXValueSet get = take;
    get.Clear(MD_VALUE_SERIAL_NUMBER);
    get << BrxDevSet({ MD_VALUE_MEASUREMENT_STATUS, MD_VALUE_MODE });
    const CJXValueSet set = BrxDevSet({ MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_VECTOR_EXTEND_Y,
        MD_VALUE_AVERAGING, MD_VALUE_MODE, MD_VALUE_LASER_PRISM_DISTANCE, MD_VALUE_COUPLING_PRISM_DISTANCE,
        MD_VALUE_COUPLING_DIAMETER, MD_VALUE_DEVICE_MODE });
    EXPECT_EQ(BrxDevCount(get), 30);
    EXPECT_EQ(BrxDevCount(take), 29);
    // The flat-mode masks: averaged points only, with no ellipse or raw points. Take adds the
    // serial number, and set holds nothing but the device mode.
    const CJXValueSet flatGet = BrxDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS,
        MD_VALUE_AVERAGING, MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE });
    const CJXValueSet flatTake = CJXValueSet(flatGet) << MD_VALUE_SERIAL_NUMBER;
    const CJXValueSet flatSet = BrxDevSet({ MD_VALUE_DEVICE_MODE });
    const CJXValueSet normalEvents = BrxDevSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_ANGLE,
        MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    const CJXValueSet flatEvents = BrxDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    const CJXValueSet coordinates
        = BrxDevSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
    const CJXValueSet sweep = CJXValueSet(ellipse) << MD_VALUE_ANGLE_DISTRIBUTION;
    const CJXValueSet xyView = BrxDevSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_ANGLE });

    CMDBrixelDevice device;
    // A new device with nothing stored reports mode 8.
    EXPECT_EQ(device.GetDeviceMode(), 8);
    // -1 stands for no stored device mode.
    for (int stored : { -1, 8, 1, 16, 8, 2 }) {
        // Modes are stored one after another on the same device, so each pass also checks that a
        // later store replaces an earlier one; 16 followed by 8 must return to the normal sets.
        if (stored >= 0)
            BrxDevStoreMode(device, stored);
        // Only an absent mode or mode 8 selects the normal sets. Every other stored value,
        // including 2, which ValidateParameters rejects, is reported back as stored and selects
        // the flat sets.
        const bool normal = stored == -1 || stored == 8;
        EXPECT_EQ(device.GetDeviceMode(), normal ? 8 : stored);
        // Axes 0 and 1 give identical masks, while -1, 2 and 3 lie outside and give clear masks.
        for (int axis : { 0, 1 }) {
            EXPECT_TRUE(BrxDevSameSet(device.GetValuesSetMaskGet(axis), normal ? get : flatGet)) << stored;
            EXPECT_TRUE(BrxDevSameSet(device.GetValuesSetMaskTake(axis), normal ? take : flatTake)) << stored;
            EXPECT_TRUE(BrxDevSameSet(device.GetValuesSetMaskSet(axis), normal ? set : flatSet)) << stored;
        }
        for (int axis : { -1, 2, 3 }) {
            EXPECT_TRUE(device.GetValuesSetMaskGet(axis).IsClear()) << axis;
            EXPECT_TRUE(device.GetValuesSetMaskTake(axis).IsClear()) << axis;
            EXPECT_TRUE(device.GetValuesSetMaskSet(axis).IsClear()) << axis;
        }
        EXPECT_TRUE(BrxDevSameSet(device.GetDefaultEventMask(), normal ? normalEvents : flatEvents))
            << stored;
        const CJXValueSet none;
        // In flat mode, selectors 0 and 2 both give the flat event set and selector 1 gives
        // nothing; selectors 3 and 4 are empty in both modes.
        const std::pair<int, CJXValueSet> selectors[] = {
            { 0, normal ? coordinates : flatEvents },
            { 1, normal ? sweep : none },
            { 2, normal ? xyView : flatEvents },
            { 3, none },
            { 4, none },
        };
        for (const auto& selector : selectors) {
            EXPECT_TRUE(BrxDevSameSet(
                device.GetSpecificParametersMask(static_cast<CMDCommon::ESpecificMask>(selector.first)),
                selector.second))
                << stored << ' ' << selector.first;
        }
        // The status masks do not depend on the mode.
        EXPECT_EQ(BrxDevBits(device.GetLaserStatusMask(), 16), (std::vector<unsigned int> { 0, 1, 2, 3, 5 }));
        EXPECT_EQ(BrxDevBits(device.GetDeviceStatusMask(), 44),
            (std::vector<unsigned int> { 0, 1, 2, 3, 4, 5, 8, 9, 11, 12, 14, 31, 32, 36, 37, 38, 40 }));
        EXPECT_EQ(BrxDevBits(device.GetMeasurementModeMask(), 8), (std::vector<unsigned int> { 0, 1, 2, 3 }));
    }
    // The sizes of the status sets, seen through the bits they can hold.
    CMDStatusSet laser = device.GetLaserStatusMask();
    // Streaming 15 and 16 into a copy of the laser mask shows its width is 16: the highest bit is
    // kept and the next one is dropped.
    laser << 15u << 16u;
    EXPECT_TRUE(laser.IsSet(15));
    EXPECT_FALSE(laser.IsSet(16));
    CMDStatusSet status = device.GetDeviceStatusMask();
    // The same probe for the device status width of 44.
    status << 43u << 44u;
    EXPECT_TRUE(status.IsSet(43));
    EXPECT_FALSE(status.IsSet(44));
}

TEST_F(BrixelDeviceTest, AreaGeometryByLaserPosition)
{
    CMDBrixelDevice device;
    struct {
        int position;
        double width;
        double height;
        CMDCommon::EAreaShape shape;
    } const cases[] = {
        { 0, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { 1, 21.0, 21.0, CMDCommon::AREA_SHAPE_RECTANGLE },
        { 2, 21.0, 21.0, CMDCommon::AREA_SHAPE_CIRCLE },
        { 3, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { 4, 12.0, 12.0, CMDCommon::AREA_SHAPE_RECTANGLE },
        { 5, 4.0, 4.0, CMDCommon::AREA_SHAPE_RECTANGLE },
        { 6, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
        { -1, 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE },
    };
    // Positions 0, 3, 6 and -1 give 0 x 0 and no shape. Positions 1 and 2 give 21 x 21, 4 gives 12
    // x 12 and 5 gives 4 x 4. GetAreaShape must agree with the shape out-parameter.
    for (const auto& c : cases) {
        const auto position = static_cast<CMDCommon::ELaserPosition>(c.position);
        // The out-parameters are pre-filled with values no case expects, so a call that leaves
        // them untouched fails.
        double width = -1.0;
        double height = -1.0;
        CMDCommon::EAreaShape shape = CMDCommon::AREA_SHAPE_CIRCLE;
        device.GetAreaGeometry(position, width, height, shape);
        EXPECT_EQ(width, c.width) << c.position;
        EXPECT_EQ(height, c.height) << c.position;
        EXPECT_EQ(shape, c.shape) << c.position;
        EXPECT_EQ(device.GetAreaShape(position), c.shape) << c.position;
    }
    // Pins the raw integers returned for the two named positions, so renumbering either
    // enumeration shows up here.
    EXPECT_EQ(static_cast<int>(device.GetAreaShape(CMDCommon::LASER_POSITION_END)), 2);
    EXPECT_EQ(static_cast<int>(device.GetAreaShape(CMDCommon::LASER_POSITION_OK)), 1);
}

TEST_F(BrixelDeviceTest, LineAddressesAndAveragings)
{
    // GetParams is static, so the line settings are checked without an instance.
    const CMDCommunicationParameters& line = CMDBrixelDevice::GetParams();
    EXPECT_EQ(line.GetBaudRate(), 9600);
    EXPECT_EQ(line.GetParity(), CMDCommunicationParameters::PARITY_NONE);
    EXPECT_EQ(line.GetStopBits(), 1);
    EXPECT_EQ(line.GetDataSize(), 8);
    EXPECT_FALSE(line.GetXonXoff() || line.GetControlDtr() || line.GetControlDsr() || line.GetControlRts()
        || line.GetControlCts() || line.GetFlushAfterWrite());
    EXPECT_EQ(line.GetOpenTimeout(), 0);

    CMDBrixelDevice device;
    EXPECT_EQ(device.GetDeviceType(), CMDCommon::DEVICE_TYPE_BRIXEL);
    // Exactly one address pair, (0, 0), is offered.
    EXPECT_EQ(device.GetAvailableAddresses(), (Q3ValueList<QPair<int, int>>({ qMakePair(0, 0) })));
    // Six averaging times are offered, although the level and time tables below also reach levels
    // 6 and 7 (3.12 and 6.25).
    EXPECT_EQ(device.GetAvailableAveragings(), Q3ValueList<double>({ 0.05, 0.1, 0.2, 0.39, 0.78, 1.56 }));
    // Each pair probes a boundary: 0.05 maps to level 0 but 0.06 to level 1, and 1.56 maps to 5
    // but 1.57 to 6. 6.25 is the top level 7, and 6.26 beyond it gives -2.
    const std::pair<double, int> levels[] = { { 0.0, 0 }, { 0.05, 0 }, { 0.06, 1 }, { -0.5, 1 }, { 0.39, 3 },
        { 1.56, 5 }, { 1.57, 6 }, { 3.12, 6 }, { 6.25, 7 }, { 6.26, -2 } };
    for (const auto& level : levels)
        EXPECT_EQ(device.GetAveragingLevel(level.first), level.second) << level.first;
    // The inverse table: levels 0 to 7 give their time, and any other level gives -999.666.
    const std::pair<int, double> times[]
        = { { 0, 0.05 }, { 3, 0.39 }, { 6, 3.12 }, { 7, 6.25 }, { 8, -999.666 }, { -1, -999.666 } };
    for (const auto& time : times)
        EXPECT_EQ(device.GetAveragingTime(time.first), time.second) << time.first;
    // The nearest pick is limited to the six offered times, so 5.0 yields 1.56 rather than level
    // 7's 6.25.
    EXPECT_EQ(device.FindNearestAvailableAveraging(5.0), 1.56);
}

TEST_F(BrixelDeviceTest, NewDeviceIsOffInSensorModeZero)
{
    CMDBrixelDevice device;
    const CMDDeviceMeasurementData* actual = device.GetActualMeasurement();
    ASSERT_NE(dynamic_cast<const CMDBrixelMeasurementData*>(actual), nullptr);
    CMDStatusSet status;
    // A fresh device holds a device status with only bit 36 set, and mode 0.
    ASSERT_EQ(actual->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_EQ(BrxDevBits(status, 44), (std::vector<unsigned int> { 36 }));
    int mode = -1;
    ASSERT_EQ(actual->GetValue(mode, JXCommonValues::MD_VALUE_MODE, 1, 0), 0);
    EXPECT_EQ(mode, 0);
    // Nothing else is stored; no device mode, so the normal mode.
    CJXValueSet stored = actual->m_aValueSetMask[0];
    // Clearing the two known ids from a copy of set 0 must leave it empty, which shows that no
    // other value, including a device mode, is stored.
    stored.Clear(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    stored.Clear(JXCommonValues::MD_VALUE_MODE);
    EXPECT_TRUE(stored.IsClear());

    // The created data is held by unique_ptr here; it must carry the given id and have no stored
    // values.
    std::unique_ptr<CMDDeviceMeasurementData> made(device.CreateMeasurementData(23));
    ASSERT_NE(dynamic_cast<CMDBrixelMeasurementData*>(made.get()), nullptr);
    EXPECT_EQ(made->m_iMeasurementId, 23);
    EXPECT_TRUE(made->m_aValueSetMask[0].IsClear());
}

TEST_F(BrixelDeviceTest, ValidationOfParameterLists)
{
    using namespace JXCommonValues;
    CMDBrixelDevice device;
    // One parameter entry; non-double values are truncated to int and stored with SetInt.
    struct BrxDevItem {
        EMDValue id;
        bool isDouble;
        double value;
    };
    // Accepted ranges as exercised: averaging 0.0 to 1.56, device mode 1, 8 or 16, and mode 0 to
    // 7. The address is not checked, an empty list passes, and one bad entry fails the whole list.
    struct {
        std::vector<BrxDevItem> items;
        bool valid;
    } const cases[] = {
        { { { MD_VALUE_AVERAGING, true, 1.56 } }, true },
        { { { MD_VALUE_AVERAGING, true, 0.0 } }, true },
        { { { MD_VALUE_AVERAGING, true, 1.57 } }, false },
        { { { MD_VALUE_AVERAGING, true, -0.01 } }, false },
        { { { MD_VALUE_DEVICE_MODE, false, 1 } }, true },
        { { { MD_VALUE_DEVICE_MODE, false, 8 } }, true },
        { { { MD_VALUE_DEVICE_MODE, false, 16 } }, true },
        { { { MD_VALUE_DEVICE_MODE, false, 2 } }, false },
        { { { MD_VALUE_DEVICE_MODE, false, 0 } }, false },
        { { { MD_VALUE_MODE, false, 0 } }, true },
        { { { MD_VALUE_MODE, false, 7 } }, true },
        { { { MD_VALUE_MODE, false, 8 } }, false },
        { { { MD_VALUE_MODE, false, -1 } }, false },
        // The address is not examined.
        { { { MD_VALUE_ADDRESS, false, 99 } }, true },
        { { { MD_VALUE_ADDRESS, false, -7 } }, true },
        { {}, true },
        { { { MD_VALUE_MODE, false, 3 }, { MD_VALUE_DEVICE_MODE, false, 16 },
              { MD_VALUE_AVERAGING, true, 0.2 } },
            true },
        { { { MD_VALUE_MODE, false, 3 }, { MD_VALUE_DEVICE_MODE, false, 4 } }, false },
    };
    for (const auto& c : cases) {
        CMDParameters parameters;
        for (const BrxDevItem& item : c.items) {
            if (item.isDouble)
                parameters.SetDouble(item.id, item.value);
            else
                parameters.SetInt(item.id, int(item.value));
        }
        // The text dump taken before validation is compared afterwards, so ValidateParameters must
        // leave the list unchanged.
        const QString before = parameters.DebugGetParameters();
        EXPECT_EQ(device.ValidateParameters(parameters), c.valid) << qPrintable(before);
        EXPECT_EQ(parameters.DebugGetParameters(), before);
    }
}

TEST_F(BrixelDeviceTest, MeasurementDataIdsByList)
{
    CMDBrixelDevice device;
    // The data are added between Obtain and Release and read only after Release.
    device.Obtain();
    for (int id : { 4, 2, 8 })
        ASSERT_NE(device.AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
    ASSERT_NE(device.AddMeasurementData(6, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
    device.Release();
    // Ids come back in insertion order 4, 2, 8, not sorted, and the user and system lists are kept
    // apart.
    EXPECT_EQ(device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_USER), Q3ValueList<int>({ 4, 2, 8 }));
    EXPECT_EQ(device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_SYSTEM), Q3ValueList<int>({ 6 }));
    // Types 2 and -1 name no list and give an empty one.
    for (int type : { 2, -1 })
        EXPECT_TRUE(device.GetMeasurementDataIds(static_cast<CMDCommon::EMeaurementType>(type)).isEmpty());
    // The listed data are Brixel data under their ids.
    CMDDeviceMeasurementData* listed = device.GetMeasurementData(2, CMDCommon::MEASUREMENT_TYPE_USER);
    ASSERT_NE(dynamic_cast<CMDBrixelMeasurementData*>(listed), nullptr);
    EXPECT_EQ(listed->m_iMeasurementId, 2);
}

TEST_F(BrixelDeviceTest, AbortReachesOnlyItsOwnTasksOnItsPort)
{
    // A test device shares the cable port, so that the port has a worker.
    devtest::TestDeviceScript script;
    script.reportedType = CMDCommon::DEVICE_TYPE_GYRENTA;
    families.Install(CMDCommon::DEVICE_TYPE_GYRENTA, script);
    devtest::TestDeviceController* neighbour
        = devtest::AddCableDevice(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    ASSERT_NE(neighbour, nullptr);
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    // The Brixel is added on the same RS232_1 port as the scripted neighbour.
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDeviceController* controller = registry->GetDevice(id);
    ASSERT_NE(controller, nullptr);
    CMDDevice* brixel = controller->GetDevice();
    ASSERT_NE(dynamic_cast<CMDBrixelDevice*>(brixel), nullptr);

    // The first abort happens while the neighbour is idle.
    EXPECT_TRUE(brixel->Abort());
    // The neighbour is put to sleep, and the test waits until it has exactly one task, so the
    // second abort happens while another device's task is pending on the port.
    ASSERT_GT(neighbour->Device().SensorSleep(), 0);
    ASSERT_TRUE(neighbour->WaitFor([&] { return neighbour->TaskCount() == 1; }));
    EXPECT_TRUE(brixel->Abort());
    // Abort reported success both times, yet the Brixel controller's abort flag is still clear and
    // the neighbour saw no abort call.
    EXPECT_FALSE(controller->GetAbort());
    EXPECT_TRUE(neighbour->AbortCalls().isEmpty());
}
