#include "devcore/families/CMDGyrentaDeviceController.h"

namespace {

const int GYRENTA_INIT_TIME_MS = 3000;

} // namespace

CMDGyrentaDeviceController::CMDGyrentaDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_LatestData()
{
}

CMDGyrentaDeviceController::~CMDGyrentaDeviceController() = default;

CMDDevice* CMDGyrentaDeviceController::GetDevice()
{
    return &m_Device;
}

void CMDGyrentaDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

int CMDGyrentaDeviceController::GetDeviceInitTime() const
{
    return GYRENTA_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDGyrentaDeviceController::GetLatestData()
{
    return &m_LatestData;
}
