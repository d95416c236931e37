/*
 * Describes the Brixel device family to the device framework: fixed tables of averaging times and
 * laser areas, and value and status masks built once at load. Most mask queries first read the
 * device mode from the actual measurement under the device lock. They then return the full sets in
 * the normal mode and the flatness sets in any other mode. Init seeds that measurement with a
 * device-off status and mode 0 at construction, and the task thread updates it later. The
 * remaining methods answer port, address, averaging and parameter-validation queries from the
 * constants here.
 */
#include "devcore/families/CMDBrixelDevice.h"

#include "devcore/framework/CMDTaskThread.h"
#include "devproto/CMDValueSetPool.h"
#include "hardware/CJXHardwareUnit.h"

#include <initializer_list>

namespace {

using namespace JXCommonValues;

// Averaging times indexed by level: GetAveragingLevel returns the index and GetAveragingTime takes
// it. The level search relies on the list being ascending.
const double BRIXEL_AVERAGING_TIMES[] = { 0.05, 0.1, 0.2, 0.39, 0.78, 1.56, 3.12, 6.25 };
// Must equal the length of the table above, since both level methods bound their index with it.
const int BRIXEL_LEVEL_COUNT = 8;
// Only the first six times, up to 1.56, are offered and accepted by ValidateParameters. Levels 6
// and 7 stay reachable through GetAveragingTime.
const int BRIXEL_OFFERED_AVERAGINGS = 6;
// Compared with the stored MD_VALUE_DEVICE_MODE, and also used as the answer when no device mode
// is stored.
const int BRIXEL_NORMAL_DEVICE_MODE = 8;

// Marks each listed value id in a fresh set; every static value mask below is built this way.
CJXValueSet BrixelSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

// Builds a status set with bits as its constructor argument, then adds each listed bit with <<.
// Init uses the same 44 as s_DeviceStatusMask.
CMDStatusSet BrixelStatusSet(unsigned int bits, std::initializer_list<unsigned int> set)
{
    CMDStatusSet status(bits);
    for (unsigned int bit : set)
        status << bit;
    return status;
}

struct BrixelArea {
    double width;
    double height;
    CMDCommon::EAreaShape shape;
};

// Maps a laser position to its detection area. Any position not listed gets a zero width and
// height with AREA_SHAPE_NONE.
BrixelArea BrixelAreaOf(CMDCommon::ELaserPosition position)
{
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
        return { 21.0, 21.0, CMDCommon::AREA_SHAPE_RECTANGLE };
    case CMDCommon::LASER_POSITION_END:
        return { 21.0, 21.0, CMDCommon::AREA_SHAPE_CIRCLE };
    case CMDCommon::LASER_POSITION_OK:
        return { 12.0, 12.0, CMDCommon::AREA_SHAPE_RECTANGLE };
    case CMDCommon::LASER_POSITION_CENTERED:
        return { 4.0, 4.0, CMDCommon::AREA_SHAPE_RECTANGLE };
    default:
        return { 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE };
    }
}

} // namespace

// Built at load, in this order, and read-only afterwards.
const CJXValueSet CMDBrixelDevice::s_ValueTypeMaskGet
    = BrixelSet({ MD_VALUE_POINT_X, MD_VALUE_AVERAGED_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS,
        MD_VALUE_MEASUREMENT_STATUS, MD_VALUE_ELLIPSE_A_RE, MD_VALUE_ELLIPSE_A_IM, MD_VALUE_ELLIPSE_B_RE,
        MD_VALUE_ELLIPSE_B_IM, MD_VALUE_ELLIPSE_K_RE, MD_VALUE_ELLIPSE_K_IM, MD_VALUE_ELLIPSE_CONST,
        MD_VALUE_ELLIPSE_POINTS, MD_VALUE_ELLIPSE_STD_DEVIATION, MD_VALUE_GAP_VERTICAL,
        MD_VALUE_GAP_HORIZONTAL, MD_VALUE_OFFSET_VERTICAL, MD_VALUE_OFFSET_HORIZONTAL,
        MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_ANGLE_DISTRIBUTION, MD_VALUE_AVERAGING,
        MD_VALUE_MODE, MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE });
// Prism distances, coupling diameter and device mode are settable but absent from the get mask.
const CJXValueSet CMDBrixelDevice::s_ValueTypeMaskSet = BrixelSet({ MD_VALUE_VECTOR_EXTEND_X,
    MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_AVERAGING, MD_VALUE_MODE, MD_VALUE_LASER_PRISM_DISTANCE,
    MD_VALUE_COUPLING_PRISM_DISTANCE, MD_VALUE_COUPLING_DIAMETER, MD_VALUE_DEVICE_MODE });
// Unlike the get mask, it has the serial number and lacks the measurement status and the mode.
const CJXValueSet CMDBrixelDevice::s_ValueTypeMaskTake = BrixelSet({ MD_VALUE_POINT_X,
    MD_VALUE_AVERAGED_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
    MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_ELLIPSE_A_RE,
    MD_VALUE_ELLIPSE_A_IM, MD_VALUE_ELLIPSE_B_RE, MD_VALUE_ELLIPSE_B_IM, MD_VALUE_ELLIPSE_K_RE,
    MD_VALUE_ELLIPSE_K_IM, MD_VALUE_ELLIPSE_CONST, MD_VALUE_ELLIPSE_POINTS, MD_VALUE_ELLIPSE_STD_DEVIATION,
    MD_VALUE_GAP_VERTICAL, MD_VALUE_GAP_HORIZONTAL, MD_VALUE_OFFSET_VERTICAL, MD_VALUE_OFFSET_HORIZONTAL,
    MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_ANGLE_DISTRIBUTION, MD_VALUE_AVERAGING,
    MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE, MD_VALUE_SERIAL_NUMBER });
const CJXValueSet CMDBrixelDevice::s_DefaultEventMask = BrixelSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y,
    MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
const CJXValueSet CMDBrixelDevice::s_ParametersCoordinatesMask
    = BrixelSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
const CJXValueSet CMDBrixelDevice::s_ParametersSweepMask
    = BrixelSet({ MD_VALUE_ELLIPSE_A_RE, MD_VALUE_ELLIPSE_A_IM, MD_VALUE_ELLIPSE_B_RE, MD_VALUE_ELLIPSE_B_IM,
        MD_VALUE_ELLIPSE_K_RE, MD_VALUE_ELLIPSE_K_IM, MD_VALUE_ELLIPSE_CONST, MD_VALUE_ELLIPSE_POINTS,
        MD_VALUE_ELLIPSE_STD_DEVIATION, MD_VALUE_ANGLE_DISTRIBUTION });
const CJXValueSet CMDBrixelDevice::s_ParametersXYViewMask
    = BrixelSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_ANGLE });
// An eight-bit measurement mode set in which bits 0 to 3 are supported.
const CMDStatusSet CMDBrixelDevice::s_aSupportedMeasurementMask = BrixelStatusSet(8, { 0, 1, 2, 3 });
const CJXValueSet CMDBrixelDevice::s_FlatnessValueTypeMaskGet
    = BrixelSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
        MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_AVERAGING,
        MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE });
// Outside the normal mode, the device mode is the only settable value.
const CJXValueSet CMDBrixelDevice::s_FlatnessValueTypeMaskSet = BrixelSet({ MD_VALUE_DEVICE_MODE });
const CJXValueSet CMDBrixelDevice::s_FlatnessValueTypeMaskTake
    = BrixelSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
        MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_AVERAGING,
        MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE, MD_VALUE_SERIAL_NUMBER });
const CJXValueSet CMDBrixelDevice::s_FlatnessDefaultEventMask
    = BrixelSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
        MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
const CMDStatusSet CMDBrixelDevice::s_LaserStatusMask = BrixelStatusSet(16,
    { CMDCommon::LASER_STATUS_LIGHT_ERROR, CMDCommon::LASER_STATUS_ABMIENT_ERROR,
        CMDCommon::LASER_STATUS_FLASH_ERROR, CMDCommon::LASER_STATUS_TRANSMISSION_ERROR,
        CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR });
const CMDStatusSet CMDBrixelDevice::s_DeviceStatusMask = BrixelStatusSet(44,
    { CMDCommon::DEVICE_STATUS_AVERAGE_ACTIVE, CMDCommon::DEVICE_STATUS_AVERAGE_IN_PROGRESS,
        CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY,
        CMDCommon::DEVICE_STATUS_BATTERY_LOW, CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING,
        CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR,
        CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR, CMDCommon::DEVICE_STATUS_COORDINATE_ERROR,
        CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR,
        CMDCommon::DEVICE_STATUS_BAD_APPLICATION, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
        CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
        CMDCommon::DEVICE_STATUS_DEVICE_READY });
// As the Gyrenta line, but the port opens without waiting.
const CMDCommunicationParameters CMDBrixelDevice::s_CommunicationParameters(
    9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 0, false);

// Init runs after the measurement member is default-constructed, so the seeded values are the
// first ones readers see.
CMDBrixelDevice::CMDBrixelDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_BRIXEL)
    , m_ActualMeasurement()
{
    Init();
}

CMDBrixelDevice::~CMDBrixelDevice() = default;

void CMDBrixelDevice::Init()
{
    // Width 44 matches s_DeviceStatusMask.
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    // Mode 0 lies within the 0 to 7 that ValidateParameters accepts. No device mode is seeded, so
    // GetDeviceMode reports the normal mode until the task thread stores one.
    m_ActualMeasurement.SetValue(0, MD_VALUE_MODE, 1, 0);
}

int CMDBrixelDevice::GetDeviceMode() const
{
    // The task thread publishes the actual data under the device lock.
    auto* device = const_cast<CMDBrixelDevice*>(this);
    // Also the answer when nothing is stored; for example, a fresh device returns 8 and gets the
    // full masks.
    int mode = BRIXEL_NORMAL_DEVICE_MODE;
    // Obtain and Release bracket only the read, and no return lies between them, so the lock is
    // released on every path.
    device->Obtain();
    // A nonzero return means no device mode is stored, and the normal mode is returned instead.
    const bool known = m_ActualMeasurement.GetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0) == 0;
    device->Release();
    return known ? mode : BRIXEL_NORMAL_DEVICE_MODE;
}

const CMDCommunicationParameters& CMDBrixelDevice::GetParams()
{
    return s_CommunicationParameters;
}

bool CMDBrixelDevice::Abort()
{
    // Without a task thread instance there is nothing to abort, and false is returned.
    CMDTaskThread* registry = CMDTaskThread::GetInstance();
    if (!registry)
        return false;
    return registry->Abort(GetId(), GetCommunicationPort());
}

Q3ValueList<CJXPort::EPort> CMDBrixelDevice::GetAvailablePorts()
{
    Q3ValueList<CJXPort::EPort> hardware;
    for (CJXPort::EPort port : CJXHardwareUnit::GetAvailablePorts())
        hardware.append(port);
    // Only ports that both the hardware unit and CJXPort::GetPortList(true, true) list are
    // returned.
    return CJXPort::Intersection(hardware, CJXPort::GetPortList(true, true));
}

Q3ValueList<QPair<int, int>> CMDBrixelDevice::GetAvailableAddresses()
{
    Q3ValueList<QPair<int, int>> ranges;
    // A single range from 0 to 0, so address 0 is the only one offered.
    ranges.append(qMakePair(0, 0));
    return ranges;
}

Q3ValueList<double> CMDBrixelDevice::GetAvailableAveragings()
{
    Q3ValueList<double> averagings;
    // Yields 0.05, 0.1, 0.2, 0.39, 0.78 and 1.56.
    for (int i = 0; i < BRIXEL_OFFERED_AVERAGINGS; ++i)
        averagings.append(BRIXEL_AVERAGING_TIMES[i]);
    return averagings;
}

CJXValueSet CMDBrixelDevice::GetValuesSetMaskGet(int axis) const
{
    // Axes 0 and 1 share the same masks; any other axis gets the empty pool set.
    if (axis != 0 && axis != 1)
        return CMDValueSetPool::Empty();
    return GetDeviceMode() == BRIXEL_NORMAL_DEVICE_MODE ? s_ValueTypeMaskGet : s_FlatnessValueTypeMaskGet;
}

CJXValueSet CMDBrixelDevice::GetValuesSetMaskSet(int axis) const
{
    if (axis != 0 && axis != 1)
        return CMDValueSetPool::Empty();
    return GetDeviceMode() == BRIXEL_NORMAL_DEVICE_MODE ? s_ValueTypeMaskSet : s_FlatnessValueTypeMaskSet;
}

CJXValueSet CMDBrixelDevice::GetValuesSetMaskTake(int axis) const
{
    if (axis != 0 && axis != 1)
        return CMDValueSetPool::Empty();
    return GetDeviceMode() == BRIXEL_NORMAL_DEVICE_MODE ? s_ValueTypeMaskTake : s_FlatnessValueTypeMaskTake;
}

CMDStatusSet CMDBrixelDevice::GetLaserStatusMask() const
{
    return s_LaserStatusMask;
}

CMDStatusSet CMDBrixelDevice::GetDeviceStatusMask() const
{
    return s_DeviceStatusMask;
}

CMDStatusSet CMDBrixelDevice::GetMeasurementModeMask() const
{
    return s_aSupportedMeasurementMask;
}

CJXValueSet CMDBrixelDevice::GetDefaultEventMask() const
{
    return GetDeviceMode() == BRIXEL_NORMAL_DEVICE_MODE ? s_DefaultEventMask : s_FlatnessDefaultEventMask;
}

CJXValueSet CMDBrixelDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    // Outside the normal mode, the coordinates and XY-view requests both get the flatness event
    // mask, and every other kind gets the empty set.
    if (GetDeviceMode() != BRIXEL_NORMAL_DEVICE_MODE) {
        if (kind == CMDCommon::SPECIFIC_MASK_COORDINATES || kind == CMDCommon::SPECIFIC_MASK_XY_VIEW)
            return s_FlatnessDefaultEventMask;
        return CMDValueSetPool::Empty();
    }
    switch (kind) {
    case CMDCommon::SPECIFIC_MASK_COORDINATES:
        return s_ParametersCoordinatesMask;
    case CMDCommon::SPECIFIC_MASK_SWEEP:
        return s_ParametersSweepMask;
    case CMDCommon::SPECIFIC_MASK_XY_VIEW:
        return s_ParametersXYViewMask;
    default:
        return CMDValueSetPool::Empty();
    }
}

double CMDBrixelDevice::GetAreaWidth(CMDCommon::ELaserPosition position) const
{
    return BrixelAreaOf(position).width;
}

double CMDBrixelDevice::GetAreaHeight(CMDCommon::ELaserPosition position) const
{
    return BrixelAreaOf(position).height;
}

CMDCommon::EAreaShape CMDBrixelDevice::GetAreaShape(CMDCommon::ELaserPosition position) const
{
    return BrixelAreaOf(position).shape;
}

int CMDBrixelDevice::GetAveragingLevel(double averaging) const
{
    // Returns the first level whose time is not below the request. For example, 0.3 is above 0.05,
    // 0.1 and 0.2, so the search stops at 0.39 and returns level 3.
    if (averaging >= 0.0 && averaging <= BRIXEL_AVERAGING_TIMES[0])
        return 0;
    for (int level = 1; level < BRIXEL_LEVEL_COUNT; ++level) {
        if (averaging <= BRIXEL_AVERAGING_TIMES[level])
            return level;
    }
    // Times above 6.25 fail every comparison and are passed to the base class. NaN fails them too
    // and follows the same path.
    return CMDDevice::GetAveragingLevel(averaging);
}

double CMDBrixelDevice::GetAveragingTime(int level) const
{
    // Levels 0 to 7 come from the table, and any other level is passed to the base class.
    if (level >= 0 && level < BRIXEL_LEVEL_COUNT)
        return BRIXEL_AVERAGING_TIMES[level];
    return CMDDevice::GetAveragingTime(level);
}

CMDDeviceMeasurementData* CMDBrixelDevice::GetActualMeasurement()
{
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDBrixelDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

bool CMDBrixelDevice::ValidateParameters(CMDParameters& parameters)
{
    // This is 1.56, the sixth time, so 3.12 and 6.25 are rejected here.
    const double longest = BRIXEL_AVERAGING_TIMES[BRIXEL_OFFERED_AVERAGINGS - 1];
    for (int i = 0; i < parameters.GetCount(); ++i) {
        const CMDParameterItem item = parameters.GetAt(i);
        switch (item.GetValueType()) {
        case MD_VALUE_AVERAGING:
            // The negated form also rejects NaN, which fails both comparisons.
            if (!(item.GetDouble() >= 0.0 && item.GetDouble() <= longest))
                return false;
            break;
        case MD_VALUE_MODE:
            if (item.GetInt() < 0 || item.GetInt() > 7)
                return false;
            break;
        case MD_VALUE_DEVICE_MODE:
            // Device modes 1, 8 (the normal mode) and 16 are accepted.
            if (item.GetInt() != 1 && item.GetInt() != 8 && item.GetInt() != 16)
                return false;
            break;
        default:
            break;
        }
    }
    // Reached only when no item failed. Value types without a case are not checked here.
    return true;
}

CMDDeviceMeasurementData* CMDBrixelDevice::CreateMeasurementData(int measurementId)
{
    // Allocates a new object on each call, and the device keeps no pointer to it.
    return new CMDBrixelMeasurementData(measurementId);
}

Q3ValueList<int> CMDBrixelDevice::GetMeasurementDataIds(CMDCommon::EMeaurementType type)
{
    return ListedMeasurementIds(type);
}
