#include "devcore/families/CMDGyrentaDevice.h"

#include "common/CJXSingleton.h"
#include "devproto/CMDValueSetPool.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"

#include <initializer_list>

namespace {

using namespace JXCommonValues;

const double GYRENTA_AVERAGING_TIMES[] = { 0.05, 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.4, 12.81, 25.62, 51.23,
    102.47, 204.93, 409.86, 819.72, 1639.45 };
const int GYRENTA_LEVEL_COUNT = 16;
// The choices offered are the first nine levels.
const int GYRENTA_OFFERED_AVERAGINGS = 9;
const int GYRENTA_MIN_ADDRESS = 0;
const int GYRENTA_MAX_ADDRESS = 15;

CJXValueSet GyrentaSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

const CJXValueSet& GyrentaSetMask()
{
    static const CJXValueSet s_Set = GyrentaSet({ MD_VALUE_SLEEP_TIME, MD_VALUE_ADDRESS, MD_VALUE_DEVICE_MODE,
        MD_VALUE_AVERAGING, MD_VALUE_COORDINATE_MODE });
    return s_Set;
}

const CJXValueSet& GyrentaTakeMask()
{
    static const CJXValueSet s_Set = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_MAXIMUM_DEVIATION_X, MD_VALUE_MAXIMUM_DEVIATION_Y, MD_VALUE_INCLINOMETER_X,
        MD_VALUE_INCLINOMETER_Y, MD_VALUE_LASER_TRANSMISSION_MV, MD_VALUE_LASER_POSITION_STATUS,
        MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS, MD_VALUE_ANGLE, MD_VALUE_TEMPERATURE, MD_VALUE_VERSION,
        MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER });
    return s_Set;
}

const CJXValueSet& GyrentaGetMask()
{
    static const CJXValueSet s_Set = [] {
        CJXValueSet set = GyrentaTakeMask();
        set << GyrentaSet({ MD_VALUE_AVERAGING, MD_VALUE_ADDRESS, MD_VALUE_SLEEP_TIME, MD_VALUE_SWEEP_POINT_X,
            MD_VALUE_SWEEP_POINT_Y, MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X,
            MD_VALUE_SWEEP_INCLINOMETER_Y, MD_VALUE_SWEEP_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_STATUS,
            MD_VALUE_SWEEP_DEVICE_STATUS, MD_VALUE_DEVICE_MODE, MD_VALUE_COORDINATE_MODE });
        return set;
    }();
    return s_Set;
}

const CJXValueSet& GyrentaPointMask()
{
    static const CJXValueSet s_Set
        = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_ANGLE });
    return s_Set;
}

const CJXValueSet& GyrentaSweepMask()
{
    static const CJXValueSet s_Set = GyrentaSet({ MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y,
        MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_INCLINOMETER_X, MD_VALUE_SWEEP_INCLINOMETER_Y,
        MD_VALUE_SWEEP_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_STATUS, MD_VALUE_SWEEP_DEVICE_STATUS });
    return s_Set;
}

const CJXValueSet& GyrentaDefaultEventMask()
{
    static const CJXValueSet s_Set = GyrentaSet({ MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_ANGLE, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    return s_Set;
}

CMDStatusSet GyrentaStatusSet(unsigned int bits, std::initializer_list<unsigned int> set)
{
    CMDStatusSet status(bits);
    for (unsigned int bit : set)
        status << bit;
    return status;
}

struct GyrentaArea {
    double width;
    double height;
    CMDCommon::EAreaShape shape;
};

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

CMDGyrentaDevice::CMDGyrentaDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_GYRENTA)
    , m_ActualMeasurement()
{
    Init();
}

CMDGyrentaDevice::~CMDGyrentaDevice() = default;

void CMDGyrentaDevice::Init()
{
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

const CMDCommunicationParameters& CMDGyrentaDevice::GetParams()
{
    static const CMDCommunicationParameters s_CommunicationParameters(
        9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    return s_CommunicationParameters;
}

Q3ValueList<CJXPort::EPort> CMDGyrentaDevice::GetAvailablePorts()
{
    Q3ValueList<CJXPort::EPort> hardware;
    if (CJXSingleton<CJXHardware>::GetInstance() && CJXHardware::GetHardwareUnit()) {
        for (CJXPort::EPort port : CJXHardware::GetHardwareUnit()->GetAvailablePorts())
            hardware.append(port);
    }
    return CJXPort::Intersection(hardware, CJXPort::GetPortList(true, true));
}

Q3ValueList<QPair<int, int>> CMDGyrentaDevice::GetAvailableAddresses()
{
    Q3ValueList<QPair<int, int>> ranges;
    ranges.append(qMakePair(-1, -1));
    ranges.append(qMakePair(GYRENTA_MIN_ADDRESS, GYRENTA_MAX_ADDRESS));
    return ranges;
}

Q3ValueList<double> CMDGyrentaDevice::GetAvailableAveragings()
{
    Q3ValueList<double> averagings;
    for (int i = 0; i < GYRENTA_OFFERED_AVERAGINGS; ++i)
        averagings.append(GYRENTA_AVERAGING_TIMES[i]);
    return averagings;
}

CJXValueSet CMDGyrentaDevice::GetValuesSetMaskGet(int axis) const
{
    return axis >= 0 && axis <= 2 ? GyrentaGetMask() : CMDValueSetPool::Empty();
}

CJXValueSet CMDGyrentaDevice::GetValuesSetMaskSet(int axis) const
{
    return axis >= 0 && axis <= 2 ? GyrentaSetMask() : CMDValueSetPool::Empty();
}

CJXValueSet CMDGyrentaDevice::GetValuesSetMaskTake(int axis) const
{
    return axis >= 0 && axis <= 2 ? GyrentaTakeMask() : CMDValueSetPool::Empty();
}

CMDStatusSet CMDGyrentaDevice::GetLaserStatusMask() const
{
    static const CMDStatusSet s_LaserStatusMask = GyrentaStatusSet(16,
        { CMDCommon::LASER_STATUS_LIGHT_ERROR, CMDCommon::LASER_STATUS_ABMIENT_ERROR,
            CMDCommon::LASER_STATUS_FLASH_ERROR, CMDCommon::LASER_STATUS_WARN_ERROR });
    return s_LaserStatusMask;
}

CMDStatusSet CMDGyrentaDevice::GetDeviceStatusMask() const
{
    static const CMDStatusSet s_DeviceStatusMask = GyrentaStatusSet(44,
        { CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, CMDCommon::DEVICE_STATUS_BATTERY_LOW,
            CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING, CMDCommon::DEVICE_STATUS_INCLINOMETER_WARNING,
            CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR,
            CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
            CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
            CMDCommon::DEVICE_STATUS_DEVICE_READY });
    return s_DeviceStatusMask;
}

CMDStatusSet CMDGyrentaDevice::GetMeasurementModeMask() const
{
    static const CMDStatusSet s_aSupportedMeasurementMask = GyrentaStatusSet(8, { 0, 1, 2, 4 });
    return s_aSupportedMeasurementMask;
}

CJXValueSet CMDGyrentaDevice::GetDefaultEventMask() const
{
    return GyrentaDefaultEventMask();
}

CJXValueSet CMDGyrentaDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    static const CJXValueSet s_ParametersHelloMask = GyrentaSet({ MD_VALUE_VERSION });
    switch (kind) {
    case CMDCommon::SPECIFIC_MASK_COORDINATES:
    case CMDCommon::SPECIFIC_MASK_XY_VIEW:
        return GyrentaPointMask();
    case CMDCommon::SPECIFIC_MASK_SWEEP:
        return GyrentaSweepMask();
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

double CMDGyrentaDevice::GetAveragingTime(int level) const
{
    if (level >= 0 && level < GYRENTA_LEVEL_COUNT)
        return GYRENTA_AVERAGING_TIMES[level];
    return CMDDevice::GetAveragingTime(level);
}

CMDDeviceMeasurementData* CMDGyrentaDevice::GetActualMeasurement()
{
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDGyrentaDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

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

CMDDeviceMeasurementData* CMDGyrentaDevice::CreateMeasurementData(int measurementId)
{
    return new CMDGyrentaMeasurementData(measurementId);
}
