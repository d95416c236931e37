/*
 * Implements the VeskGyr device by reusing the Vesk device's shared masks and request helpers. Its
 * own value masks are the Vesk masks with the vertical-angle, velocity and Z-acceleration values
 * removed and the box battery level added. Area and laser-angle queries and setters all pass
 * through to m_Geometry. Data logging, abort and sweep state go through m_SweepMarker. The
 * averaging list is class-wide and stays empty until SetAvailableAveragings fills it.
 */
#include "devcore/vesk/CMDVeskGyrDevice.h"

#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devproto/CMDValueSetPool.h"

#include <initializer_list>

namespace {

using namespace JXCommonValues;

// 300000 ms is five minutes; the constructor passes it to SetTurnOffTimeout.
const int VESK_GYR_TURN_OFF_TIMEOUT_MS = 300000;
const char* const VESK_GYR_DEVICE_CLASS = "CMDVeskGyrDevice";

// Setting 2 leaves the Y-direction ranges as setting 1 has them.
const CMDVeskGeometry::SDefaults VESK_GYR_DEVICE_GEOMETRY = { 5.0, 13.0, 18.0, 1.5, 4.0, 1.5, 4.0 };

// Builds a value set from a braced list of ids; a repeated id is simply set twice.
CJXValueSet VeskGyrSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

// Built once, on the first call, from the Vesk take mask. Later calls return the same object, so
// callers that need to change it must copy it first.
const CJXValueSet& VeskGyrTakeMask()
{
    // The lambda works on a copy of the Vesk take mask, so the Vesk device's own mask is left
    // unchanged.
    static const CJXValueSet s_ValueTypeMaskTake1 = [] {
        CJXValueSet set = CMDVeskDevice::GetVeskTakeMask();
        set -= VeskGyrSet(
            { MD_VALUE_LED_STATUS, MD_VALUE_MEASUREMENT_STATUS, MD_VALUE_ANGLE_V, MD_VALUE_VELOCITY,
                MD_VALUE_VELOCITY_ZERO_PEAK, MD_VALUE_ACCELERATION_Z, MD_VALUE_DISTRUST_ANGLE_V,
                MD_VALUE_POINT_MEASUREMENT_STATUS, MD_VALUE_POINT_VELOCITY, MD_VALUE_POINT_VELOCITY_ZERO_PEAK,
                MD_VALUE_AVERAGED_ANGLE_V, MD_VALUE_AVERAGED_LED_STATUS, MD_VALUE_AVERAGED_ACCELERATION_Z,
                MD_VALUE_AVERAGED_DISTRUST_ANGLE_V, MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS,
                MD_VALUE_AVERAGED_POINT_VELOCITY, MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK });
        set.Set(MD_VALUE_KOBBEL_BATTERY_LEVEL);
        return set;
    }();
    return s_ValueTypeMaskTake1;
}

// The get mask is the take mask plus the Vesk get extras, minus the three sweep values for the
// vertical angle, Z-acceleration and its distrust value.
const CJXValueSet& VeskGyrGetMask()
{
    static const CJXValueSet s_ValueTypeMaskGet1 = [] {
        CJXValueSet extras = CMDVeskDevice::GetVeskGetExtras();
        extras -= VeskGyrSet(
            { MD_VALUE_SWEEP_ANGLE_V, MD_VALUE_SWEEP_ACCELERATION_Z, MD_VALUE_SWEEP_DISTRUST_ANGLE_V });
        // Copies the take mask before adding the extras, so the static take mask is not changed.
        return CJXValueSet(VeskGyrTakeMask()) << extras;
    }();
    return s_ValueTypeMaskGet1;
}

// The point coordinates and angle; used both for the default event mask and for the coordinate and
// XY-view parameter masks.
const CJXValueSet& VeskGyrPointMask()
{
    static const CJXValueSet s_Set = VeskGyrSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_ANGLE });
    return s_Set;
}

} // namespace

Q3ValueList<double> CMDVeskGyrDevice::s_AvailableAveragings;

void CMDVeskGyrDevice::SetAvailableAveragings(const Q3ValueList<double>& averagings)
{
    s_AvailableAveragings = averagings;
}

// Geometry starts from the class defaults above, with VESK_GYR_DEVICE_CLASS as its class name.
CMDVeskGyrDevice::CMDVeskGyrDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_VESKGYR)
    , m_ActualMeasurement()
    , m_Geometry(VESK_GYR_DEVICE_CLASS, VESK_GYR_DEVICE_GEOMETRY)
{
    SetTurnOffTimeout(VESK_GYR_TURN_OFF_TIMEOUT_MS);
    // A new device reports only DEVICE_STATUS_DEVICE_OFF in its device status until a real status
    // arrives.
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

CMDVeskGyrDevice::~CMDVeskGyrDevice() = default;

CMDCommunicationParameters CMDVeskGyrDevice::GetParams(CJXPort::EPort port)
{
    // Checked in order: data-interface port, then radio port, then anything else.
    if (CJXPort::IsIdataPort(port))
        return CMDVeskDevice::GetParamsIData();
    // A radio port without an adapter-box controller is not treated specially and falls through to
    // the RS232 parameters.
    if (CJXPort::IsRadioPort(port)) {
        CMDKobbelDeviceController* box = GetKobbelController();
        if (box)
            return box->GetSensorCommunicationParams();
    }
    return CMDVeskDevice::GetParamsRS232();
}

bool CMDVeskGyrDevice::Abort()
{
    // Clears the sweep marker before the common abort, so IsSweepInProgress is false even if that
    // abort fails.
    m_SweepMarker.Clear();
    return VeskDeviceRequests::Abort(*this);
}

Q3ValueList<CJXPort::EPort> CMDVeskGyrDevice::GetAvailablePorts()
{
    return VeskDeviceRequests::GetAvailableCablePorts();
}

Q3ValueList<QPair<int, int>> CMDVeskGyrDevice::GetAvailableAddresses()
{
    return Q3ValueList<QPair<int, int>>();
}

Q3ValueList<double> CMDVeskGyrDevice::GetAvailableAveragings()
{
    return s_AvailableAveragings;
}

// Assumes an ascending list. Example with list {1, 2, 4}: 2.5 gives index 1 (0.5 < 1.5), 3 gives
// index 2 (the tie 1 = 1 goes to the later entry), 0.5 gives 0 and 9 gives 2.
int CMDVeskGyrDevice::GetAveragingLevel(double averaging) const
{
    const Q3ValueList<double> list = s_AvailableAveragings;
    const int count = list.size();
    // An empty list means the application never set averagings.
    if (count == 0)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    // Values at or below the first entry, and any value when the list has one entry, map to level
    // 0.
    if (count == 1 || averaging <= list[0])
        return 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (averaging <= list[i + 1])
            return averaging - list[i] < list[i + 1] - averaging ? i : i + 1;
    }
    // Only reached when averaging is above the last entry.
    return count - 1;
}

CJXValueSet CMDVeskGyrDevice::GetValuesSetMaskGet(int axis) const
{
    // Axes 0 and 1 share the VeskGyr mask; plane 2 and the virtual plane use the Vesk masks
    // unchanged; any other axis gets the empty set.
    switch (axis) {
    case 0:
    case 1:
        return VeskGyrGetMask();
    case 2:
        return CMDVeskDevice::GetVeskGetMaskPlane2();
    case 3:
        return CMDVeskDevice::GetVeskMaskVirtualPlane();
    default:
        return CMDValueSetPool::Empty();
    }
}

CJXValueSet CMDVeskGyrDevice::GetValuesSetMaskSet(int axis) const
{
    // Only axes 0 and 1 accept settable values, and they use the Vesk set mask unchanged.
    return axis == 0 || axis == 1 ? CMDVeskDevice::GetVeskSetMask() : CMDValueSetPool::Empty();
}

CJXValueSet CMDVeskGyrDevice::GetValuesSetMaskTake(int axis) const
{
    switch (axis) {
    case 0:
    case 1:
        return VeskGyrTakeMask();
    case 2:
        return CMDVeskDevice::GetVeskTakeMaskPlane2();
    case 3:
        return CMDVeskDevice::GetVeskMaskVirtualPlane();
    default:
        return CMDValueSetPool::Empty();
    }
}

CMDStatusSet CMDVeskGyrDevice::GetLaserStatusMask() const
{
    return CMDVeskDevice::GetVeskLaserStatusMask();
}

CMDStatusSet CMDVeskGyrDevice::GetDeviceStatusMask() const
{
    return CMDVeskDevice::GetVeskDeviceStatusMask();
}

CMDStatusSet CMDVeskGyrDevice::GetMeasurementModeMask() const
{
    return CMDStatusSet(8);
}

CJXValueSet CMDVeskGyrDevice::GetDefaultEventMask() const
{
    // Built once: the point mask plus the laser position, laser and device status values.
    static const CJXValueSet s_DefaultEventMask = CJXValueSet(VeskGyrPointMask())
        << VeskGyrSet({ MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    return s_DefaultEventMask;
}

CJXValueSet CMDVeskGyrDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    // The hello mask asks only for the version.
    static const CJXValueSet s_ParametersHelloMask = VeskGyrSet({ MD_VALUE_VERSION });
    switch (kind) {
    case CMDCommon::SPECIFIC_MASK_COORDINATES:
    case CMDCommon::SPECIFIC_MASK_XY_VIEW:
        return VeskGyrPointMask();
    case CMDCommon::SPECIFIC_MASK_HELLO:
        return s_ParametersHelloMask;
    default:
        return CMDValueSetPool::Empty();
    }
}

CMDDeviceMeasurementData* CMDVeskGyrDevice::GetActualMeasurement()
{
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDVeskGyrDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

bool CMDVeskGyrDevice::ValidateParameters(CMDParameters& parameters)
{
    // "VeskGyr" is passed next to the class name for the shared validation.
    return VeskDeviceRequests::ValidateParameters(*this, parameters, VESK_GYR_DEVICE_CLASS, "VeskGyr");
}

int CMDVeskGyrDevice::SetValue(CMDParameters& parameters, int axis)
{
    return VeskDeviceRequests::SetValue(*this, m_Geometry, parameters, axis);
}

int CMDVeskGyrDevice::SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters)
{
    // Logging is a sweep run by m_SweepMarker; its return value is passed through unchanged.
    return m_SweepMarker.Start(*this, values, parameters);
}

int CMDVeskGyrDevice::SensorStopDataLogging()
{
    return m_SweepMarker.Stop();
}

int CMDVeskGyrDevice::SensorSleep()
{
    // This sensor has no sleep request.
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

bool CMDVeskGyrDevice::IsSweepInProgress() const
{
    return m_SweepMarker.IsSweepInProgress();
}

void CMDVeskGyrDevice::RemoveSweepHandlingFlag()
{
    // Drops the sweep state without the abort request that Abort sends.
    m_SweepMarker.Clear();
}

int CMDVeskGyrDevice::UpdateFirmware(QString& path, bool forceBoot, bool forceApp)
{
    return VeskDeviceRequests::UpdateFirmware(*this, path, forceBoot, forceApp);
}

int CMDVeskGyrDevice::ResetDevice()
{
    return VeskDeviceRequests::ResetDevice(*this);
}

Q3ValueList<int> CMDVeskGyrDevice::GetMeasurementDataIds(CMDCommon::EMeaurementType type)
{
    return ListedMeasurementIds(type);
}

// Without a plane argument, width and height are those of plane 2.
double CMDVeskGyrDevice::GetAreaWidth(CMDCommon::ELaserPosition position) const
{
    return GetAreaWidth(position, CMDCommon::AXIS_PLANE_2);
}

double CMDVeskGyrDevice::GetAreaHeight(CMDCommon::ELaserPosition position) const
{
    return GetAreaHeight(position, CMDCommon::AXIS_PLANE_2);
}

// The shape is a rectangle for every laser position.
CMDCommon::EAreaShape CMDVeskGyrDevice::GetAreaShape(CMDCommon::ELaserPosition) const
{
    return CMDCommon::AREA_SHAPE_RECTANGLE;
}

double CMDVeskGyrDevice::GetAreaWidth(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return m_Geometry.GetAreaWidth(position, plane);
}

double CMDVeskGyrDevice::GetAreaHeight(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return m_Geometry.GetAreaHeight(position, plane);
}

double CMDVeskGyrDevice::GetLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetLaserAngleRange(position);
}

double CMDVeskGyrDevice::GetXDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetXDirLaserAngleRange(position);
}

double CMDVeskGyrDevice::GetYDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return m_Geometry.GetYDirLaserAngleRange(position);
}

void CMDVeskGyrDevice::SetCenteredWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetCenteredWidth(value, plane);
}

void CMDVeskGyrDevice::SetCenteredHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetCenteredHeight(value, plane);
}

void CMDVeskGyrDevice::SetOkWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetOkWidth(value, plane);
}

void CMDVeskGyrDevice::SetOkHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetOkHeight(value, plane);
}

void CMDVeskGyrDevice::SetEndWidth(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetEndWidth(value, plane);
}

void CMDVeskGyrDevice::SetEndHeight(double value, CMDCommon::EAxis plane)
{
    m_Geometry.SetEndHeight(value, plane);
}

void CMDVeskGyrDevice::SetCenteredLaserAngleRange(double value)
{
    m_Geometry.SetCenteredLaserAngleRange(value);
}

void CMDVeskGyrDevice::SetCenteredXDirLaserAngleRange(double value)
{
    m_Geometry.SetCenteredXDirLaserAngleRange(value);
}

void CMDVeskGyrDevice::SetCenteredYDirLaserAngleRange(double value)
{
    m_Geometry.SetCenteredYDirLaserAngleRange(value);
}

void CMDVeskGyrDevice::SetOkLaserAngleRange(double value)
{
    m_Geometry.SetOkLaserAngleRange(value);
}

void CMDVeskGyrDevice::SetOkXDirLaserAngleRange(double value)
{
    m_Geometry.SetOkXDirLaserAngleRange(value);
}

void CMDVeskGyrDevice::SetOkYDirLaserAngleRange(double value)
{
    m_Geometry.SetOkYDirLaserAngleRange(value);
}

int CMDVeskGyrDevice::GetGeometrySetting() const
{
    return m_Geometry.GetGeometrySetting();
}

void CMDVeskGyrDevice::SetGeometrySettings(CMDCommon::EAreaSetting setting)
{
    m_Geometry.SetGeometrySettings(setting);
}

// Each call allocates a new VeskGyr data object for the given id.
CMDDeviceMeasurementData* CMDVeskGyrDevice::CreateMeasurementData(int measurementId)
{
    return new CMDVeskGyrMeasurementData(measurementId);
}
