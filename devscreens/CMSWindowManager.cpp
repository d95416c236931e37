#include "devscreens/CMSWindowManager.h"

#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSDORVSensorFirmwareUpgrade.h"
#include "devscreens/CMSSensorCheck.h"
#include "devscreens/CMSSensorFirmwareUpgrade.h"
#include "devscreens/CMSXYView.h"
#include "devscreens/CMSXYViewGyrenta.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"

CMSWindowManager::CMSWindowManager() = default;

CMSWindowManager::~CMSWindowManager() = default;

CJXWindowManager* CMSWindowManager::GetInstance()
{
    if (!s_pWindowManagerInstance)
        s_pWindowManagerInstance = new CMSWindowManager();
    return s_pWindowManagerInstance;
}

CJXWindow* CMSWindowManager::CreateWindow(int id)
{
    switch (id) {
    case WINDOW_XY_VIEW:
        return new CMSXYView(nullptr, Qt::WindowFlags());
    case WINDOW_XY_VIEW_GYRENTA:
        return new CMSXYViewGyrenta(nullptr, Qt::WindowFlags());
    case WINDOW_SENSOR_FIRMWARE_UPGRADE:
        return new CMSSensorFirmwareUpgrade(nullptr);
    case WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE:
        return new CMSDORVSensorFirmwareUpgrade(nullptr);
    case WINDOW_SENSOR_CHECK:
        return new CMSSensorCheck(nullptr);
    default:
        return nullptr;
    }
}

bool CMSWindowManager::SwitchToMethod(int id, QVariant parameter, int fromId)
{
    int target = id;
    if (id == WINDOW_FIRMWARE_UPGRADE) {
        target = WINDOW_SENSOR_FIRMWARE_UPGRADE;
        CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(
            CJXSensorApplication::GetCurrentMeasurementChannel());
        if (device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR)
            target = WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE;
    }
    return CJXWindowManager::SwitchToMethod(target, parameter, fromId);
}

bool CMSWindowManager::WindowNeedsDevices(int id)
{
    return id >= WINDOW_XY_VIEW && id <= WINDOW_SENSOR_CHECK;
}
