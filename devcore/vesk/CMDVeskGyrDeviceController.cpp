#include "devcore/vesk/CMDVeskGyrDeviceController.h"

namespace {

const int VESKGYR_INIT_TIME_MS = 1500;

} // namespace

CMDVeskGyrDeviceController::CMDVeskGyrDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_LatestData()
{
}

CMDVeskGyrDeviceController::~CMDVeskGyrDeviceController() = default;

CMDDevice* CMDVeskGyrDeviceController::GetDevice()
{
    return &m_Device;
}

void CMDVeskGyrDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

int CMDVeskGyrDeviceController::GetDeviceInitTime() const
{
    return VESKGYR_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDVeskGyrDeviceController::GetLatestData()
{
    return &m_LatestData;
}
