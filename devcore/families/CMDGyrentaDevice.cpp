/*
 * Describes the Gyrenta sensor family to the framework: which values can be set, read and taken,
 * which status bits and measurement modes exist, which addresses, averaging times and laser areas
 * apply, and which serial settings to use. The value and status masks are static sets built once
 * by the helpers at the top and handed out by the Get...Mask methods, with axes 0 to 2 sharing one
 * mask of each kind. Averaging uses a sixteen-level table: GetAveragingLevel rounds a time up to a
 * level and GetAveragingTime turns a level back into a time. Only the first nine levels are
 * offered and accepted by ValidateParameters. The device's actual measurement starts with only the
 * device-off status set.
 */
#include "devcore/families/CMDGyrentaDevice.h"

#include "devcore/framework/CMDTaskThread.h"
#include "devproto/CMDValueSetPool.h"
#include "hardware/CJXHardwareUnit.h"

#include <initializer_list>

namespace {

using namespace JXCommonValues;

// Averaging time of each level in seconds, indexed by level 0 to 15 and strictly rising, which the
// upward search in GetAveragingLevel depends on.
const double GYRENTA_AVERAGING_TIMES[] = { 0.05, 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.4, 12.81, 25.62, 51.23,
    102.47, 204.93, 409.86, 819.72, 1639.45 };
// Must equal the entry count of the table above, since both loops over levels are bounded by it
// and read the table directly.
const int GYRENTA_LEVEL_COUNT = 16;
// The choices offered are the first nine levels.
const int GYRENTA_OFFERED_AVERAGINGS = 9;
// Inclusive range reported by GetAvailableAddresses and checked by ValidateParameters; -1 is
// accepted besides it.
const int GYRENTA_MIN_ADDRESS = 0;
const int GYRENTA_MAX_ADDRESS = 15;

// Builds a value set by marking each listed id; an empty list gives an empty set.
CJXValueSet GyrentaSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

// Builds a status set sized by bits, with each listed bit set through operator<<.
CMDStatusSet GyrentaStatusSet(unsigned int bits, std::initializer_list<unsigned int> set)
{
    CMDStatusSet status(bits);
    for (unsigned int bit : set)
        status << bit;
    return status;
}

// Size and outline of the area that a laser position stands for, read field by field through
// GetAreaWidth, GetAreaHeight and GetAreaShape.
struct GyrentaArea {
    double width;
    double height;
    CMDCommon::EAreaShape shape;
};

// Off and end share a 16 by 16 rectangle, ok gives a 10 by 10 circle and centered a 5 by 5 circle;
// any other position gets zero size and no shape.
GyrentaArea GyrentaAreaOf(CMDCommon::ELaserPosition position)
{
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_END:
        return { 16.0, 16.0, CMDCommon::AREA_SHAPE_RECTANGLE };
    case CMDCommon::LASER_POSITION_OK:
        return { 10.0, 10.0, CMDCommon::AREA_SHAPE_CIRCLE };
    case CMDCommon::LASER_POSITION_CENTERED:
        return { 5.0, 5.0, CMDCommon::AREA_SHAPE_CIRCLE };
    default:
        return { 0.0, 0.0, CMDCommon::AREA_SHAPE_NONE };
    }
}

} // namespace

// Built at load, in this order, and read-only afterwards.
const CJXValueSet CMDGyrentaDevice::m_ValueTypeMaskSet = GyrentaSet({ MD_VALUE_SLEEP_TIME, MD_VALUE_ADDRESS,
    MD_VALUE_DEVICE_MODE, MD_VALUE_AVERAGING, MD_VALUE_COORDINATE_MODE });
// Everything a get may ask for; sleep time, address, device mode, averaging and coordinate mode
// also appear in the set mask, so they are both readable and writable.
const CJXValueSet CMDGyrentaDevice::m_ValueTypeMaskGet
    = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_MAXIMUM_DEVIATION_X,
        MD_VALUE_MAXIMUM_DEVIATION_Y, MD_VALUE_INCLINOMETER_X, MD_VALUE_INCLINOMETER_Y,
        MD_VALUE_LASER_TRANSMISSION_MV, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS,
        MD_VALUE_DEVICE_STATUS, MD_VALUE_ANGLE, MD_VALUE_TEMPERATURE, MD_VALUE_AVERAGING, MD_VALUE_VERSION,
        MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER, MD_VALUE_ADDRESS, MD_VALUE_SLEEP_TIME,
        MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y, MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X,
        MD_VALUE_SWEEP_INCLINOMETER_Y, MD_VALUE_SWEEP_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_STATUS,
        MD_VALUE_SWEEP_DEVICE_STATUS, MD_VALUE_DEVICE_MODE, MD_VALUE_COORDINATE_MODE });
// Values a take can serve; the controller's m_aValuesCheckOrder lists these same fifteen.
const CJXValueSet CMDGyrentaDevice::m_ValueTypeMaskTake = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X,
    MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_MAXIMUM_DEVIATION_X, MD_VALUE_MAXIMUM_DEVIATION_Y,
    MD_VALUE_INCLINOMETER_X, MD_VALUE_INCLINOMETER_Y, MD_VALUE_LASER_TRANSMISSION_MV,
    MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_ANGLE,
    MD_VALUE_TEMPERATURE, MD_VALUE_VERSION, MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER });
// Laser status bits this family can report, in a set of width 16.
const CMDStatusSet CMDGyrentaDevice::s_LaserStatusMask = GyrentaStatusSet(16,
    { CMDCommon::LASER_STATUS_LIGHT_ERROR, CMDCommon::LASER_STATUS_ABMIENT_ERROR,
        CMDCommon::LASER_STATUS_FLASH_ERROR, CMDCommon::LASER_STATUS_WARN_ERROR });
// Device status bits offered to clients, in the same width 44 that the controller uses for every
// device status it builds.
const CMDStatusSet CMDGyrentaDevice::s_DeviceStatusMask = GyrentaStatusSet(44,
    { CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, CMDCommon::DEVICE_STATUS_BATTERY_LOW,
        CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING, CMDCommon::DEVICE_STATUS_INCLINOMETER_WARNING,
        CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR,
        CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
        CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
        CMDCommon::DEVICE_STATUS_DEVICE_READY });
// Holds the same three values as the XY view mask below.
const CJXValueSet CMDGyrentaDevice::s_ParametersCoordinatesMask
    = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
const CJXValueSet CMDGyrentaDevice::s_ParametersSweepMask
    = GyrentaSet({ MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y, MD_VALUE_SWEEP_ANGLE,
        MD_VALUE_SWEEP_INCLINOMETER_X, MD_VALUE_SWEEP_INCLINOMETER_Y, MD_VALUE_SWEEP_LASER_POSITION_STATUS,
        MD_VALUE_SWEEP_LASER_STATUS, MD_VALUE_SWEEP_DEVICE_STATUS });
const CJXValueSet CMDGyrentaDevice::s_ParametersXYViewMask
    = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
// Only bits 0, 1, 2 and 4 of a width-8 set are marked; bit 3 and bits 5 to 7 stay clear.
const CMDStatusSet CMDGyrentaDevice::s_aSupportedMeasurementMask = GyrentaStatusSet(8, { 0, 1, 2, 4 });
const CJXValueSet CMDGyrentaDevice::s_DefaultEventMask
    = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE,
        MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
// The hello mask asks for the version alone.
const CJXValueSet CMDGyrentaDevice::s_ParametersHelloMask = GyrentaSet({ MD_VALUE_VERSION });
// Serial settings for every Gyrenta exchange; the controller passes GetParams() to each
// TransmitTelegram call.
const CMDCommunicationParameters CMDGyrentaDevice::s_CommunicationParameters(
    9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);

CMDGyrentaDevice::CMDGyrentaDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_GYRENTA)
    , m_ActualMeasurement()
{
    // Must run after m_ActualMeasurement is constructed, since it writes the starting status into
    // it.
    Init();
}

CMDGyrentaDevice::~CMDGyrentaDevice() = default;

// Marks the device as off, so the controller's NeedsInitialization returns true before the first
// take and StartEvents shows the sensor as initializing.
void CMDGyrentaDevice::Init()
{
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

const CMDCommunicationParameters& CMDGyrentaDevice::GetParams()
{
    return s_CommunicationParameters;
}

// Returns false when there is no task thread instance; otherwise hands this device's id and port
// to the thread's Abort and returns its answer.
bool CMDGyrentaDevice::Abort()
{
    CMDTaskThread* registry = CMDTaskThread::GetInstance();
    if (!registry)
        return false;
    return registry->Abort(GetId(), GetCommunicationPort());
}

// Keeps only the ports present both in the hardware list and in the list CJXPort returns for these
// two flags.
Q3ValueList<CJXPort::EPort> CMDGyrentaDevice::GetCablePorts(const Q3ValueList<CJXPort::EPort>& hardwarePorts)
{
    return CJXPort::Intersection(hardwarePorts, CJXPort::GetPortList(true, true));
}

// Copies the hardware unit's ports into a Q3ValueList before intersecting them with the cable
// ports.
Q3ValueList<CJXPort::EPort> CMDGyrentaDevice::GetAvailablePorts()
{
    Q3ValueList<CJXPort::EPort> hardware;
    for (CJXPort::EPort port : CJXHardwareUnit::GetAvailablePorts())
        hardware.append(port);
    return GetCablePorts(hardware);
}

// Two ranges: the single value -1, and 0 to 15.
Q3ValueList<QPair<int, int>> CMDGyrentaDevice::GetAvailableAddresses()
{
    Q3ValueList<QPair<int, int>> ranges;
    ranges.append(qMakePair(-1, -1));
    ranges.append(qMakePair(GYRENTA_MIN_ADDRESS, GYRENTA_MAX_ADDRESS));
    return ranges;
}

// Offers levels 0 to 8 only, that is 0.05 to 12.81 s, although the level table reaches 1639.45 s.
Q3ValueList<double> CMDGyrentaDevice::GetAvailableAveragings()
{
    Q3ValueList<double> averagings;
    for (int i = 0; i < GYRENTA_OFFERED_AVERAGINGS; ++i)
        averagings.append(GYRENTA_AVERAGING_TIMES[i]);
    return averagings;
}

// Axes 0, 1 and 2 share one mask, here and in the set and take variants; any other axis gets the
// pool's empty set.
CJXValueSet CMDGyrentaDevice::GetValuesSetMaskGet(int axis) const
{
    return axis >= 0 && axis <= 2 ? m_ValueTypeMaskGet : CMDValueSetPool::Empty();
}

CJXValueSet CMDGyrentaDevice::GetValuesSetMaskSet(int axis) const
{
    return axis >= 0 && axis <= 2 ? m_ValueTypeMaskSet : CMDValueSetPool::Empty();
}

CJXValueSet CMDGyrentaDevice::GetValuesSetMaskTake(int axis) const
{
    return axis >= 0 && axis <= 2 ? m_ValueTypeMaskTake : CMDValueSetPool::Empty();
}

CMDStatusSet CMDGyrentaDevice::GetLaserStatusMask() const
{
    return s_LaserStatusMask;
}

CMDStatusSet CMDGyrentaDevice::GetDeviceStatusMask() const
{
    return s_DeviceStatusMask;
}

CMDStatusSet CMDGyrentaDevice::GetMeasurementModeMask() const
{
    return s_aSupportedMeasurementMask;
}

CJXValueSet CMDGyrentaDevice::GetDefaultEventMask() const
{
    return s_DefaultEventMask;
}

// Coordinates and XY view return equal sets; unknown kinds return the empty set.
CJXValueSet CMDGyrentaDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    switch (kind) {
    case CMDCommon::SPECIFIC_MASK_COORDINATES:
        return s_ParametersCoordinatesMask;
    case CMDCommon::SPECIFIC_MASK_SWEEP:
        return s_ParametersSweepMask;
    case CMDCommon::SPECIFIC_MASK_XY_VIEW:
        return s_ParametersXYViewMask;
    case CMDCommon::SPECIFIC_MASK_HELLO:
        return s_ParametersHelloMask;
    default:
        return CMDValueSetPool::Empty();
    }
}

double CMDGyrentaDevice::GetAreaWidth(CMDCommon::ELaserPosition position) const
{
    return GyrentaAreaOf(position).width;
}

double CMDGyrentaDevice::GetAreaHeight(CMDCommon::ELaserPosition position) const
{
    return GyrentaAreaOf(position).height;
}

CMDCommon::EAreaShape CMDGyrentaDevice::GetAreaShape(CMDCommon::ELaserPosition position) const
{
    return GyrentaAreaOf(position).shape;
}

// Rounds a time up to the first level whose time is not smaller: 0.3 s passes 0.1 and 0.2 and
// stops at 0.4, level 3. 0.05 s or less gives level 0, and anything above 1639.45 s falls through
// to the base class.
int CMDGyrentaDevice::GetAveragingLevel(double averaging) const
{
    if (averaging >= 0.0 && averaging <= GYRENTA_AVERAGING_TIMES[0])
        return 0;
    for (int level = 1; level < GYRENTA_LEVEL_COUNT; ++level) {
        if (averaging <= GYRENTA_AVERAGING_TIMES[level])
            return level;
    }
    return CMDDevice::GetAveragingLevel(averaging);
}

// Levels outside 0 to 15 are left to the base class.
double CMDGyrentaDevice::GetAveragingTime(int level) const
{
    if (level >= 0 && level < GYRENTA_LEVEL_COUNT)
        return GYRENTA_AVERAGING_TIMES[level];
    return CMDDevice::GetAveragingTime(level);
}

// Returns the member itself, so a caller's writes change the device's stored measurement; the
// controller brackets such access with Obtain and Release.
CMDDeviceMeasurementData* CMDGyrentaDevice::GetActualMeasurement()
{
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDGyrentaDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

// Checks each item by value type and rejects the whole set at the first bad one; types not listed
// pass unchecked. Averaging must lie in 0 to 12.81 s, the longest offered level, so 25.62 is
// refused. Device mode must be 1 to 16 and coordinate mode 0 or 1.
bool CMDGyrentaDevice::ValidateParameters(CMDParameters& parameters)
{
    const double longest = GYRENTA_AVERAGING_TIMES[GYRENTA_OFFERED_AVERAGINGS - 1];
    for (int i = 0; i < parameters.GetCount(); ++i) {
        const CMDParameterItem item = parameters.GetAt(i);
        switch (item.GetValueType()) {
        case MD_VALUE_ADDRESS: {
            // -1 addresses any sensor; a set-address request takes 0 to 15.
            const int address = item.GetInt();
            if (address != -1 && (address < GYRENTA_MIN_ADDRESS || address > GYRENTA_MAX_ADDRESS))
                return false;
            break;
        }
        case MD_VALUE_DEVICE_MODE:
            if (item.GetInt() < 1 || item.GetInt() > 16)
                return false;
            break;
        case MD_VALUE_AVERAGING:
            // The range test is negated as a whole, so a NaN averaging fails both comparisons and
            // is refused too.
            if (!(item.GetDouble() >= 0.0 && item.GetDouble() <= longest))
                return false;
            break;
        case MD_VALUE_COORDINATE_MODE:
            if (item.GetInt() != 0 && item.GetInt() != 1)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Creates this family's own measurement data type for the given id.
CMDDeviceMeasurementData* CMDGyrentaDevice::CreateMeasurementData(int measurementId)
{
    return new CMDGyrentaMeasurementData(measurementId);
}

Q3ValueList<int> CMDGyrentaDevice::GetMeasurementDataIds(CMDCommon::EMeaurementType type)
{
    return ListedMeasurementIds(type);
}
