#include "devcore/families/CMDBrixelDeviceController.h"

namespace {

const int BRIXEL_INIT_TIME_MS = 1500;

} // namespace

CMDBrixelDeviceController::CMDBrixelDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_LatestData()
{
}

CMDBrixelDeviceController::~CMDBrixelDeviceController() = default;

CMDDevice* CMDBrixelDeviceController::GetDevice()
{
    return &m_Device;
}

void CMDBrixelDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

int CMDBrixelDeviceController::GetDeviceInitTime() const
{
    return BRIXEL_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDBrixelDeviceController::GetLatestData()
{
    return &m_LatestData;
}
