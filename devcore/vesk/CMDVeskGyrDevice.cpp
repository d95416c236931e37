#include "devcore/vesk/CMDVeskGyrDevice.h"

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devproto/CMDValueSetPool.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"

#include <QtDebug>

#include <initializer_list>

namespace {

using namespace JXCommonValues;

const int VESK_GYR_TURN_OFF_TIMEOUT_MS = 300000;

CJXValueSet VeskGyrSet(std::initializer_list<EMDValue> ids)
{
    CJXValueSet set;
    for (EMDValue id : ids)
        set.Set(id);
    return set;
}

const CJXValueSet& VeskGyrTakeMask()
{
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

const CJXValueSet& VeskGyrGetMask()
{
    static const CJXValueSet s_ValueTypeMaskGet1 = [] {
        CJXValueSet extras = CMDVeskDevice::GetVeskGetExtras();
        extras -= VeskGyrSet(
            { MD_VALUE_SWEEP_ANGLE_V, MD_VALUE_SWEEP_ACCELERATION_Z, MD_VALUE_SWEEP_DISTRUST_ANGLE_V });
        return CJXValueSet(VeskGyrTakeMask()) << extras;
    }();
    return s_ValueTypeMaskGet1;
}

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

CMDVeskGyrDevice::CMDVeskGyrDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_VESKGYR)
    , m_ActualMeasurement()
{
    SetTurnOffTimeout(VESK_GYR_TURN_OFF_TIMEOUT_MS);
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_ActualMeasurement.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

CMDVeskGyrDevice::~CMDVeskGyrDevice() = default;

CMDCommunicationParameters CMDVeskGyrDevice::GetParams(CJXPort::EPort port)
{
    if (CJXPort::IsIdataPort(port))
        return CMDVeskDevice::GetParamsIData();
    if (CJXPort::IsRadioPort(port)) {
        CMDKobbelDeviceController* box = GetKobbelController();
        if (box)
            return box->GetSensorCommunicationParams();
    }
    return CMDVeskDevice::GetParamsRS232();
}

Q3ValueList<CJXPort::EPort> CMDVeskGyrDevice::GetAvailablePorts()
{
    Q3ValueList<CJXPort::EPort> hardware;
    if (CJXSingleton<CJXHardware>::GetInstance() && CJXHardware::GetHardwareUnit()) {
        for (CJXPort::EPort port : CJXHardware::GetHardwareUnit()->GetAvailablePorts())
            hardware.append(port);
    }
    return CJXPort::Intersection(hardware, CJXPort::GetPortList(true, true));
}

Q3ValueList<QPair<int, int>> CMDVeskGyrDevice::GetAvailableAddresses()
{
    return Q3ValueList<QPair<int, int>>();
}

Q3ValueList<double> CMDVeskGyrDevice::GetAvailableAveragings()
{
    return s_AvailableAveragings;
}

int CMDVeskGyrDevice::GetAveragingLevel(double averaging) const
{
    const Q3ValueList<double> list = s_AvailableAveragings;
    const int count = list.size();
    if (count == 0)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (count == 1 || averaging <= list[0])
        return 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (averaging <= list[i + 1])
            return averaging - list[i] < list[i + 1] - averaging ? i : i + 1;
    }
    return count - 1;
}

CJXValueSet CMDVeskGyrDevice::GetValuesSetMaskGet(int axis) const
{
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
    static const CJXValueSet s_DefaultEventMask = CJXValueSet(VeskGyrPointMask())
        << VeskGyrSet({ MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_DEVICE_STATUS });
    return s_DefaultEventMask;
}

CJXValueSet CMDVeskGyrDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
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
    CJXValueSet requested = parameters.GetValueSet();
    const CJXValueSet allowed = GetValuesSetMaskSet(0);
    if (!allowed.IsIncluded(requested)) {
        requested -= allowed;
        qWarning().noquote() << QString::fromLatin1("CMDVeskGyrDevice::ValidateParameters - Not all of "
                                                    "MD_VALUESs supported by VeskGyr: \nvalueSet %1")
                                    .arg(requested.DebugGetNames());
        return false;
    }
    if (parameters.GetCount() == 0) {
        qWarning("CMDVeskGyrDevice::ValidateParameters - empty parameters.");
        return false;
    }
    if (parameters.IsValueSet(MD_VALUE_AVERAGING) && parameters.GetDouble(MD_VALUE_AVERAGING) < 0.0) {
        qWarning("CMDVeskGyrDevice::ValidateParameters - invalid parameter MD_VALUE_AVERAGING.");
        return false;
    }
    return true;
}

CMDDeviceMeasurementData* CMDVeskGyrDevice::CreateMeasurementData(int measurementId)
{
    return new CMDVeskGyrMeasurementData(measurementId);
}
