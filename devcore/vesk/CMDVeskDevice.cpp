/*
 * Builds the Vesk device: the value masks that say, for each axis, which values can be read,
 * written or taken, the status masks, and the serial settings for each port kind. Each mask is a
 * function-local static, built on first call and reused after that. The device's actual status
 * starts as switched off. Requests go to VeskDeviceRequests, data logging to m_SweepMarker, and
 * area sizes and angle ranges to m_Geometry. The device keeps no state of its own beyond these
 * three members and the actual measurement.
 */
#include "devcore/vesk/CMDVeskDevice.h"

#include "devproto/CMDValueSetPool.h"

#include <initializer_list>

namespace {

using namespace JXCommonValues;

// 300000 ms is five minutes. The constructor hands this value to SetTurnOffTimeout.
const int VESK_TURN_OFF_TIMEOUT_MS = 300000;
// The same name keys the geometry defaults and is passed to parameter validation, so both see one
// class name.
const char* const VESK_DEVICE_CLASS = "CMDVeskDevice";

// Seven defaults go to m_Geometry together with the class name when the device is built. Their
// order must match CMDVeskGeometry::SDefaults.
const CMDVeskGeometry::SDefaults VESK_DEVICE_GEOMETRY = { 6.0, 20.0, 30.0, 1.5, 4.0, 50.0, 50.0 };

// Sets one bit per listed id in a fresh set. An empty list gives an empty set.
CJXValueSet VeskSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

// The take mask extended by the get-only extras, such as averaging, area setting, firmware update
// and the sweep values. Axis 1 of GetValuesSetMaskGet returns this set.
const CJXValueSet& VeskGetMask1()
{
    static const CJXValueSet s_ValueTypeMaskGet1 = CJXValueSet(CMDVeskDevice::GetVeskTakeMask())
        << CMDVeskDevice::GetVeskGetExtras();
    return s_ValueTypeMaskGet1;
}

// Axis 0 can read everything axis 1 can, except the current and averaged LED status.
const CJXValueSet& VeskGetMaskAll()
{
    static const CJXValueSet s_ValueTypeMaskGetAll = CJXValueSet(VeskGetMask1())
        -= VeskSet({ MD_VALUE_LED_STATUS, MD_VALUE_AVERAGED_LED_STATUS });
    return s_ValueTypeMaskGetAll;
}

// Point X/Y and both angles. The default event mask and the coordinate and XY-view masks all start
// from this set.
const CJXValueSet& VeskPointMask()
{
    static const CJXValueSet s_Set
        = VeskSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_ANGLE, MD_VALUE_ANGLE_V });
    return s_Set;
}

} // namespace

// Empty until SetAvailableAveragings fills it. Every device of this class shares the one list.
Q3ValueList<double> CMDVeskDevice::s_AvailableAveragings;

// Everything a take can deliver on axes 0 and 1: current values and their averaged counterparts,
// device and laser version data, and the area geometry. Removing an id here also drops it from
// both get masks, because those are built from this set.
const CJXValueSet& CMDVeskDevice::GetVeskTakeMask()
{
    static const CJXValueSet s_ValueTypeMaskTake1 = VeskSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y,
        MD_VALUE_ANGLE, MD_VALUE_ANGLE_V, MD_VALUE_TEMPERATURE, MD_VALUE_LASER_POSITION_STATUS,
        MD_VALUE_LASER_POSITION_STATUS_PLANE, MD_VALUE_LASER_TYPE, MD_VALUE_LASER_STATUS, MD_VALUE_LED_STATUS,
        MD_VALUE_DEVICE_STATUS, MD_VALUE_VERSION, MD_VALUE_VERSION_HW, MD_VALUE_VERSION_FW_APP,
        MD_VALUE_VERSION_FW_BOOT, MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER, MD_VALUE_BATTERY_LEVEL,
        MD_VALUE_VELOCITY, MD_VALUE_VELOCITY_ZERO_PEAK, MD_VALUE_MEASUREMENT_STATUS, MD_VALUE_LASER_ANGLE,
        MD_VALUE_LASER_TEMPEREATURE, MD_VALUE_LASER_SERIAL_NUMBER, MD_VALUE_LASER_VERSION,
        MD_VALUE_LASER_VERSION_HW, MD_VALUE_LASER_VERSION_FW_APP, MD_VALUE_LASER_VERSION_FW_BOOT,
        MD_VALUE_LASER_BATTERY_LEVEL, MD_VALUE_ACCELERATION_X, MD_VALUE_ACCELERATION_Y,
        MD_VALUE_ACCELERATION_Z, MD_VALUE_LASER_ACCELERATION_X, MD_VALUE_LASER_ACCELERATION_Y,
        MD_VALUE_LASER_POWER, MD_VALUE_VARIANCE_X, MD_VALUE_VARIANCE_Y, MD_VALUE_DISTRUST_ANGLE,
        MD_VALUE_DISTRUST_ANGLE_V, MD_VALUE_DISTRUST_LASER_ANGLE, MD_VALUE_POINT_VELOCITY,
        MD_VALUE_POINT_VELOCITY_ZERO_PEAK, MD_VALUE_POINT_MEASUREMENT_STATUS, MD_VALUE_CALIBRATION_DATE,
        MD_VALUE_LASER_CALIBRATION_DATE, MD_VALUE_CENTERED_AREA_WIDTH, MD_VALUE_CENTERED_AREA_HEIGHT,
        MD_VALUE_CENTERED_LASER_ANGLE_RANGE, MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE,
        MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, MD_VALUE_OK_AREA_WIDTH, MD_VALUE_OK_AREA_HEIGHT,
        MD_VALUE_OK_LASER_ANGLE_RANGE, MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE,
        MD_VALUE_ANGLE_STATUS, MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_AVERAGED_ANGLE,
        MD_VALUE_AVERAGED_ANGLE_V, MD_VALUE_AVERAGED_LASER_POSITION_STATUS,
        MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE, MD_VALUE_AVERAGED_LASER_TYPE,
        MD_VALUE_AVERAGED_LASER_STATUS, MD_VALUE_AVERAGED_LED_STATUS, MD_VALUE_AVERAGED_TEMPERATURE,
        MD_VALUE_AVERAGED_BATTERY_LEVEL, MD_VALUE_AVERAGED_LASER_ANGLE, MD_VALUE_AVERAGED_LASER_TEMPEREATURE,
        MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, MD_VALUE_AVERAGED_MEAS_DURATION,
        MD_VALUE_AVERAGED_ACCELERATION_X, MD_VALUE_AVERAGED_ACCELERATION_Y, MD_VALUE_AVERAGED_ACCELERATION_Z,
        MD_VALUE_AVERAGED_LASER_ACCELERATION_X, MD_VALUE_AVERAGED_LASER_ACCELERATION_Y,
        MD_VALUE_AVERAGED_LASER_POWER, MD_VALUE_AVERAGED_TIMESTAMP, MD_VALUE_AVERAGED_VARIANCE_X,
        MD_VALUE_AVERAGED_VARIANCE_Y, MD_VALUE_AVERAGED_DISTRUST_ANGLE, MD_VALUE_AVERAGED_DISTRUST_ANGLE_V,
        MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, MD_VALUE_AVERAGED_POINT_VELOCITY,
        MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK, MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS,
        MD_VALUE_AVERAGED_ANGLE_STATUS });
    return s_ValueTypeMaskTake1;
}

// Values that can be read but are never taken: virtual plane distance, averaging, area setting,
// firmware update inputs and the sweep values.
const CJXValueSet& CMDVeskDevice::GetVeskGetExtras()
{
    static const CJXValueSet s_Set = VeskSet({ MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, MD_VALUE_AVERAGING,
        MD_VALUE_AREA_SETTING, MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT,
        MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y,
        MD_VALUE_SWEEP_ANGLE, MD_VALUE_SWEEP_ANGLE_V, MD_VALUE_SWEEP_LASER_POSITION_STATUS,
        MD_VALUE_SWEEP_LASER_TYPE, MD_VALUE_SWEEP_LASER_STATUS, MD_VALUE_SWEEP_DEVICE_STATUS,
        MD_VALUE_SWEEP_TEMPERATURE, MD_VALUE_SWEEP_BATTERY_LEVEL, MD_VALUE_SWEEP_LASER_ANGLE,
        MD_VALUE_SWEEP_LASER_BATTERY_LEVEL, MD_VALUE_SWEEP_MEAS_DURATION, MD_VALUE_SWEEP_ACCELERATION_X,
        MD_VALUE_SWEEP_ACCELERATION_Y, MD_VALUE_SWEEP_ACCELERATION_Z, MD_VALUE_SWEEP_LASER_ACCELERATION_X,
        MD_VALUE_SWEEP_LASER_ACCELERATION_Y, MD_VALUE_SWEEP_LASER_POWER, MD_VALUE_SWEEP_TIMESTAMP,
        MD_VALUE_SWEEP_VARIANCE_X, MD_VALUE_SWEEP_VARIANCE_Y, MD_VALUE_SWEEP_DISTRUST_ANGLE,
        MD_VALUE_SWEEP_DISTRUST_ANGLE_V, MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE, MD_VALUE_SWEEP_ANGLE_STATUS });
    return s_Set;
}

// The only writable values: averaging, area setting, and the centred and ok area sizes and angle
// ranges. Only axes 0 and 1 accept them.
const CJXValueSet& CMDVeskDevice::GetVeskSetMask()
{
    static const CJXValueSet s_ValueTypeMaskSet1 = VeskSet({ MD_VALUE_AVERAGING, MD_VALUE_CENTERED_AREA_WIDTH,
        MD_VALUE_CENTERED_AREA_HEIGHT, MD_VALUE_CENTERED_LASER_ANGLE_RANGE,
        MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE, MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE,
        MD_VALUE_OK_AREA_WIDTH, MD_VALUE_OK_AREA_HEIGHT, MD_VALUE_OK_LASER_ANGLE_RANGE,
        MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE, MD_VALUE_AREA_SETTING });
    return s_ValueTypeMaskSet1;
}

// Plane 2 carries only point position, distance, laser power, variances and plane position status,
// each both current and averaged.
const CJXValueSet& CMDVeskDevice::GetVeskTakeMaskPlane2()
{
    static const CJXValueSet s_ValueTypeMaskTake2 = VeskSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y,
        MD_VALUE_PLAIN_DISTANCE, MD_VALUE_LASER_POWER, MD_VALUE_VARIANCE_X, MD_VALUE_VARIANCE_Y,
        MD_VALUE_LASER_POSITION_STATUS_PLANE, MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y,
        MD_VALUE_AVERAGED_LASER_POWER, MD_VALUE_AVERAGED_VARIANCE_X, MD_VALUE_AVERAGED_VARIANCE_Y,
        MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE });
    return s_ValueTypeMaskTake2;
}

// The plane 2 take values plus the area sizes and the sweep counterparts of the plane 2 values.
const CJXValueSet& CMDVeskDevice::GetVeskGetMaskPlane2()
{
    static const CJXValueSet s_ValueTypeMaskGet2 = CJXValueSet(GetVeskTakeMaskPlane2())
        << VeskSet({ MD_VALUE_CENTERED_AREA_WIDTH, MD_VALUE_CENTERED_AREA_HEIGHT, MD_VALUE_OK_AREA_WIDTH,
               MD_VALUE_OK_AREA_HEIGHT, MD_VALUE_SWEEP_POINT_X, MD_VALUE_SWEEP_POINT_Y,
               MD_VALUE_SWEEP_LASER_POWER, MD_VALUE_SWEEP_VARIANCE_X, MD_VALUE_SWEEP_VARIANCE_Y });
    return s_ValueTypeMaskGet2;
}

// The virtual plane offers the same six values for get and take: point X/Y and the plane position
// status, current and averaged.
const CJXValueSet& CMDVeskDevice::GetVeskMaskVirtualPlane()
{
    static const CJXValueSet s_ValueTypeMask3 = VeskSet(
        { MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_LASER_POSITION_STATUS_PLANE, MD_VALUE_AVERAGED_POINT_X,
            MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE });
    return s_ValueTypeMask3;
}

// A 16-bit laser status with the ambient, too strong and too weak bits set.
const CMDStatusSet& CMDVeskDevice::GetVeskLaserStatusMask()
{
    static const CMDStatusSet s_LaserStatusMask = [] {
        CMDStatusSet set(16);
        set << CMDCommon::LASER_STATUS_ABMIENT_ERROR << CMDCommon::LASER_STATUS_LASER_TOO_STRONG
            << CMDCommon::LASER_STATUS_LASER_TOO_WEAK;
        return set;
    }();
    return s_LaserStatusMask;
}

// A 44-bit set, the same width as the status the constructor writes. It marks the device status
// bits this device reports.
const CMDStatusSet& CMDVeskDevice::GetVeskDeviceStatusMask()
{
    static const CMDStatusSet s_DeviceStatusMask = [] {
        CMDStatusSet set(44);
        set << CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY << CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING
            << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR << CMDCommon::DEVICE_STATUS_SENSOR_ERROR
            << CMDCommon::DEVICE_STATUS_POWER_ERROR << CMDCommon::DEVICE_STATUS_DEVICE_OFF
            << CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION << CMDCommon::DEVICE_STATUS_DEVICE_READY
            << CMDCommon::DEVICE_STATUS_CANCEL;
        return set;
    }();
    return s_DeviceStatusMask;
}

// Used for iData ports: 57600 baud. The other settings match the RS232 parameters.
const CMDCommunicationParameters& CMDVeskDevice::GetParamsIData()
{
    static const CMDCommunicationParameters s_CommunicationParametersIData(
        57600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    return s_CommunicationParametersIData;
}

// Used for every port that is not an iData port: 115200 baud.
const CMDCommunicationParameters& CMDVeskDevice::GetParamsRS232()
{
    static const CMDCommunicationParameters s_CommunicationParametersRS232(
        115200, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
    return s_CommunicationParametersRS232;
}

// Only CJXPort::IsIdataPort decides between the two parameter sets.
const CMDCommunicationParameters& CMDVeskDevice::GetParams(CJXPort::EPort port)
{
    return CJXPort::IsIdataPort(port) ? GetParamsIData() : GetParamsRS232();
}

void CMDVeskDevice::SetAvailableAveragings(const Q3ValueList<double>& averagings)
{
    s_AvailableAveragings = averagings;
}

// The geometry is built from the class name and defaults before the body runs, so the area getters
// work straight after construction.
CMDVeskDevice::CMDVeskDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_VESK)
    , m_ActualMeasurement()
    , m_Geometry(VESK_DEVICE_CLASS, VESK_DEVICE_GEOMETRY)
{
    SetTurnOffTimeout(VESK_TURN_OFF_TIMEOUT_MS);
    // Until the first status answer, the actual measurement shows only DEVICE_OFF.
    // NeedsInitialization treats that bit as a reason to initialise.
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

CMDVeskDevice::~CMDVeskDevice() = default;

// The sweep marker is cleared before the request is delegated. A running sweep is therefore
// forgotten even when the delegated abort returns false.
bool CMDVeskDevice::Abort()
{
    m_SweepMarker.Clear();
    return VeskDeviceRequests::Abort(*this);
}

Q3ValueList<CJXPort::EPort> CMDVeskDevice::GetCablePorts(const Q3ValueList<CJXPort::EPort>& hardwarePorts)
{
    return VeskDeviceRequests::GetCablePorts(hardwarePorts);
}

Q3ValueList<CJXPort::EPort> CMDVeskDevice::GetAvailablePorts()
{
    return VeskDeviceRequests::GetAvailableCablePorts();
}

// The device offers no addresses, so the list is always empty.
Q3ValueList<QPair<int, int>> CMDVeskDevice::GetAvailableAddresses()
{
    return Q3ValueList<QPair<int, int>>();
}

Q3ValueList<double> CMDVeskDevice::GetAvailableAveragings()
{
    return s_AvailableAveragings;
}

// Axis 0 is the whole device, 1 the first plane, 2 the second plane and 3 the virtual plane. Any
// other axis gets the empty set from the pool.
CJXValueSet CMDVeskDevice::GetValuesSetMaskGet(int axis) const
{
    switch (axis) {
    case 0:
        return VeskGetMaskAll();
    case 1:
        return VeskGetMask1();
    case 2:
        return GetVeskGetMaskPlane2();
    case 3:
        return GetVeskMaskVirtualPlane();
    default:
        return CMDValueSetPool::Empty();
    }
}

// Plane 2 and the virtual plane accept no writes.
CJXValueSet CMDVeskDevice::GetValuesSetMaskSet(int axis) const
{
    return axis == 0 || axis == 1 ? GetVeskSetMask() : CMDValueSetPool::Empty();
}

// Unlike the get masks, axes 0 and 1 share one take mask, so the LED status can be taken on axis
// 0.
CJXValueSet CMDVeskDevice::GetValuesSetMaskTake(int axis) const
{
    switch (axis) {
    case 0:
    case 1:
        return GetVeskTakeMask();
    case 2:
        return GetVeskTakeMaskPlane2();
    case 3:
        return GetVeskMaskVirtualPlane();
    default:
        return CMDValueSetPool::Empty();
    }
}

CMDStatusSet CMDVeskDevice::GetLaserStatusMask() const
{
    return GetVeskLaserStatusMask();
}

CMDStatusSet CMDVeskDevice::GetDeviceStatusMask() const
{
    return GetVeskDeviceStatusMask();
}

// An 8-bit set with no bits set: the device reports no measurement modes.
CMDStatusSet CMDVeskDevice::GetMeasurementModeMask() const
{
    return CMDStatusSet(8);
}

// Point values plus laser position status, laser status and device status. The set is built once;
// each call returns it by value.
CJXValueSet CMDVeskDevice::GetDefaultEventMask() const
{
    static const CJXValueSet s_DefaultEventMask = CJXValueSet(VeskPointMask())
        << VeskSet({ MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    return s_DefaultEventMask;
}

// The hello mask asks only for the version. Coordinates and XY view share the point mask, and
// every other kind gets the empty set.
CJXValueSet CMDVeskDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    static const CJXValueSet s_ParametersHelloMask = VeskSet({ MD_VALUE_VERSION });
    switch (kind) {
    case CMDCommon::SPECIFIC_MASK_COORDINATES:
    case CMDCommon::SPECIFIC_MASK_XY_VIEW:
        return VeskPointMask();
    case CMDCommon::SPECIFIC_MASK_HELLO:
        return s_ParametersHelloMask;
    default:
        return CMDValueSetPool::Empty();
    }
}

CMDDeviceMeasurementData* CMDVeskDevice::GetActualMeasurement()
{
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDVeskDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

bool CMDVeskDevice::ValidateParameters(CMDParameters& parameters)
{
    return VeskDeviceRequests::ValidateParameters(*this, parameters, VESK_DEVICE_CLASS, "Vesk");
}

int CMDVeskDevice::SetValue(CMDParameters& parameters, int axis)
{
    return VeskDeviceRequests::SetValue(*this, m_Geometry, parameters, axis);
}

// Logging is a sweep kept by m_SweepMarker. IsSweepInProgress and RemoveSweepHandlingFlag read and
// clear that same marker.
int CMDVeskDevice::SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters)
{
    return m_SweepMarker.Start(*this, values, parameters);
}

int CMDVeskDevice::SensorStopDataLogging()
{
    return m_SweepMarker.Stop();
}

// The sensor has no sleep mode, so this always returns MDERROR_NOT_SUPPORTED.
int CMDVeskDevice::SensorSleep()
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

bool CMDVeskDevice::IsSweepInProgress() const
{
    return m_SweepMarker.IsSweepInProgress();
}

void CMDVeskDevice::RemoveSweepHandlingFlag()
{
    m_SweepMarker.Clear();
}

int CMDVeskDevice::UpdateFirmware(QString& path, bool forceBoot, bool forceApp)
{
    return VeskDeviceRequests::UpdateFirmware(*this, path, forceBoot, forceApp);
}

int CMDVeskDevice::ResetDevice()
{
    return VeskDeviceRequests::ResetDevice(*this);
}

Q3ValueList<int> CMDVeskDevice::GetMeasurementDataIds(CMDCommon::EMeaurementType type)
{
    return ListedMeasurementIds(type);
}

// Without a plane, the width and height getters answer for plane 2.
double CMDVeskDevice::GetAreaWidth(CMDCommon::ELaserPosition position) const
{
    return GetAreaWidth(position, CMDCommon::AXIS_PLANE_2);
}

double CMDVeskDevice::GetAreaHeight(CMDCommon::ELaserPosition position) const
{
    return GetAreaHeight(position, CMDCommon::AXIS_PLANE_2);
}

// Every laser position has a rectangular area.
CMDCommon::EAreaShape CMDVeskDevice::GetAreaShape(CMDCommon::ELaserPosition) const
{
    return CMDCommon::AREA_SHAPE_RECTANGLE;
}

double CMDVeskDevice::GetAreaWidth(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return m_Geometry.GetAreaWidth(position, plane);
}

double CMDVeskDevice::GetAreaHeight(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return m_Geometry.GetAreaHeight(position, plane);
}

double CMDVeskDevice::GetLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetLaserAngleRange(position);
}

double CMDVeskDevice::GetXDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetXDirLaserAngleRange(position);
}

double CMDVeskDevice::GetYDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetYDirLaserAngleRange(position);
}

// These setters have the signatures VeskAreaWriter takes as member pointers. It calls them with
// doubled half sizes from the sensor's area answers, and each forwards unchanged to m_Geometry.
void CMDVeskDevice::SetCenteredWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetCenteredWidth(value, plane);
}

void CMDVeskDevice::SetCenteredHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetCenteredHeight(value, plane);
}

void CMDVeskDevice::SetOkWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetOkWidth(value, plane);
}

void CMDVeskDevice::SetOkHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetOkHeight(value, plane);
}

void CMDVeskDevice::SetEndWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetEndWidth(value, plane);
}

void CMDVeskDevice::SetEndHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetEndHeight(value, plane);
}

void CMDVeskDevice::SetCenteredLaserAngleRange(double value)
{
    m_Geometry.SetCenteredLaserAngleRange(value);
}

void CMDVeskDevice::SetCenteredXDirLaserAngleRange(double value)
{
    m_Geometry.SetCenteredXDirLaserAngleRange(value);
}

void CMDVeskDevice::SetCenteredYDirLaserAngleRange(double value)
{
    m_Geometry.SetCenteredYDirLaserAngleRange(value);
}

void CMDVeskDevice::SetOkLaserAngleRange(double value)
{
    m_Geometry.SetOkLaserAngleRange(value);
}

void CMDVeskDevice::SetOkXDirLaserAngleRange(double value)
{
    m_Geometry.SetOkXDirLaserAngleRange(value);
}

void CMDVeskDevice::SetOkYDirLaserAngleRange(double value)
{
    m_Geometry.SetOkYDirLaserAngleRange(value);
}

int CMDVeskDevice::GetGeometrySetting() const
{
    return m_Geometry.GetGeometrySetting();
}

void CMDVeskDevice::SetGeometrySettings(CMDCommon::EAreaSetting setting)
{
    m_Geometry.SetGeometrySettings(setting);
}

// Each call returns a new heap object. The device keeps no pointer to it.
CMDDeviceMeasurementData* CMDVeskDevice::CreateMeasurementData(int measurementId)
{
    return new CMDVeskMeasurementData(measurementId);
}
