#include "devcore/vesk/CMDVeskDeviceController.h"

namespace {

const int VESK_INIT_TIME_MS = 0;

} // namespace

CMDVeskDeviceController::CMDVeskDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_LatestData()
{
}

CMDVeskDeviceController::~CMDVeskDeviceController() = default;

CMDDevice* CMDVeskDeviceController::GetDevice()
{
    return &m_Device;
}

void CMDVeskDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

int CMDVeskDeviceController::GetDeviceInitTime() const
{
    return VESK_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDVeskDeviceController::GetLatestData()
{
    return &m_LatestData;
}
