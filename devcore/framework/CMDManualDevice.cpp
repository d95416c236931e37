/*
 * Describes a device the instrument never talks to. It offers no ports, two address ranges, a
 * single averaging of 0 and no measuring area. Its get and set value masks are the stored sets of
 * CMDManualMeasurementData plus the sweep laser position status, while the take, event and
 * specific masks are empty. It keeps one actual measurement as a member, which Init marks as
 * switched off. Measurement lists are given only for the user type.
 */
#include "devcore/framework/CMDManualDevice.h"

#include "devproto/CMDValueSetPool.h"

namespace {

// What the data keeps, and the sweep laser position status it does not.
CJXValueSet ManualDeviceValueMask()
{
    // The four stored sets of the data class are merged into one mask.
    CJXValueSet set;
    set << CMDManualMeasurementData::GetStoredDoubles() << CMDManualMeasurementData::GetStoredInts()
        << CMDManualMeasurementData::GetStoredStrings() << CMDManualMeasurementData::GetStoredStatusSets();
    // Added on top of the stored sets, so the device masks list this id as well.
    set.Set(JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS);
    return set;
}

CMDStatusSet ManualDeviceMeasurementModes()
{
    // Modes 0, 1, 2 and 4 are supported; mode 3 is not in the set.
    CMDStatusSet set(8);
    set << CMDCommon::MEASUREMENT_MODE_0 << CMDCommon::MEASUREMENT_MODE_1 << CMDCommon::MEASUREMENT_MODE_2
        << CMDCommon::MEASUREMENT_MODE_4;
    return set;
}

} // namespace

CMDManualDevice::CMDManualDevice()
    : CMDDevice(CMDCommon::DEVICE_TYPE_MANUAL)
    , m_ActualMeasurement(0)
{
    Init();
}

CMDManualDevice::~CMDManualDevice() = default;

void CMDManualDevice::Init()
{
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    // Axis 1 lands in slot 1 of the data, the same slot that axes 0 and 2 use.
    m_ActualMeasurement.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
}

const CMDCommunicationParameters& CMDManualDevice::GetParams()
{
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // thread-safe.
    static const CMDCommunicationParameters s_CommunicationParameters(
        9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 0, false);
    return s_CommunicationParameters;
}

Q3ValueList<CJXPort::EPort> CMDManualDevice::GetAvailablePorts()
{
    return Q3ValueList<CJXPort::EPort>();
}

Q3ValueList<QPair<int, int>> CMDManualDevice::GetAvailableAddresses()
{
    Q3ValueList<QPair<int, int>> ranges;
    // Two ranges are offered: the single pair (-1, -1) and 0 to 255.
    ranges.append(qMakePair(-1, -1));
    ranges.append(qMakePair(0, 255));
    return ranges;
}

Q3ValueList<double> CMDManualDevice::GetAvailableAveragings()
{
    Q3ValueList<double> averagings;
    averagings.append(0.0);
    return averagings;
}

CJXValueSet CMDManualDevice::GetValuesSetMaskGet(int) const
{
    // Built once on the first call and returned by value, so callers get their own copy; the set
    // mask below holds the same content.
    static const CJXValueSet m_ValueTypeMaskGet = ManualDeviceValueMask();
    return m_ValueTypeMaskGet;
}

CJXValueSet CMDManualDevice::GetValuesSetMaskSet(int) const
{
    static const CJXValueSet m_ValueTypeMaskSet = ManualDeviceValueMask();
    return m_ValueTypeMaskSet;
}

CJXValueSet CMDManualDevice::GetValuesSetMaskTake(int) const
{
    // The device takes nothing itself, so no value is offered for a take.
    return CMDValueSetPool::Empty();
}

CMDStatusSet CMDManualDevice::GetLaserStatusMask() const
{
    return CMDStatusSet(16);
}

CMDStatusSet CMDManualDevice::GetDeviceStatusMask() const
{
    return CMDStatusSet(44);
}

CMDStatusSet CMDManualDevice::GetMeasurementModeMask() const
{
    static const CMDStatusSet s_aSupportedMeasurementMask = ManualDeviceMeasurementModes();
    return s_aSupportedMeasurementMask;
}

CJXValueSet CMDManualDevice::GetDefaultEventMask() const
{
    return CMDValueSetPool::Empty();
}

CJXValueSet CMDManualDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask) const
{
    return CMDValueSetPool::Empty();
}

double CMDManualDevice::GetAreaWidth(CMDCommon::ELaserPosition) const
{
    return 0.0;
}

double CMDManualDevice::GetAreaHeight(CMDCommon::ELaserPosition) const
{
    return 0.0;
}

CMDCommon::EAreaShape CMDManualDevice::GetAreaShape(CMDCommon::ELaserPosition) const
{
    return CMDCommon::AREA_SHAPE_NONE;
}

CMDDeviceMeasurementData* CMDManualDevice::GetActualMeasurement()
{
    // Points into this object, so it is valid only as long as the device lives.
    return &m_ActualMeasurement;
}

const CMDDeviceMeasurementData* CMDManualDevice::GetActualMeasurement() const
{
    return &m_ActualMeasurement;
}

CMDDeviceMeasurementData* CMDManualDevice::CreateMeasurementData(int measurementId)
{
    // The controller hands this to AddMeasurementData right after creating it.
    return new CMDManualMeasurementData(measurementId);
}

Q3ValueList<int> CMDManualDevice::GetMeasurementDataIds(CMDCommon::EMeaurementType type)
{
    // Any type other than user yields an empty list without looking at stored data.
    if (type != CMDCommon::MEASUREMENT_TYPE_USER)
        return Q3ValueList<int>();
    return ListedMeasurementIds(type);
}
