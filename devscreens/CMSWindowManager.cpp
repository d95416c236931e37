/*
 * Builds the device-screen windows by id and sends the generic firmware upgrade id to a concrete
 * wizard. Constructing the manager registers the wizards' steps with the screen gallery, so each
 * gallery entry can open a wizard and jump straight to one step. GetInstance creates this manager
 * lazily when no instance is stored yet. SwitchToMethod rewrites the id first, then lets the base
 * manager do the switch.
 */
#include "devscreens/CMSWindowManager.h"

#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSDORVSensorFirmwareUpgrade.h"
#include "devscreens/CMSFirmwareWizard.h"
#include "devscreens/CMSSensorCheck.h"
#include "devscreens/CMSSensorFirmwareUpgrade.h"
#include "devscreens/CMSXYView.h"
#include "devscreens/CMSXYViewGyrenta.h"
#include "frame/app/CJXScreenGallery.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"

#include <QString>

namespace {

// The firmware wizards' later steps in the screen gallery, as the user meets
// them: each wizard's steps by name.
void DeviceScreensGalleryViews()
{
    struct SView {
        int window;
        const char* name;
        int step;
    };
    using Upgrade = CMSSensorFirmwareUpgrade;
    using DorvUpgrade = CMSDORVSensorFirmwareUpgrade;
    const int upgrade = CMSWindowManager::WINDOW_SENSOR_FIRMWARE_UPGRADE;
    const int dorvUpgrade = CMSWindowManager::WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE;
    const SView views[] = {
        { upgrade, "connect", Upgrade::STEP_CONNECT },
        { upgrade, "connection", Upgrade::STEP_CONNECTION },
        { upgrade, "download", Upgrade::STEP_DOWNLOAD },
        { upgrade, "finished", Upgrade::STEP_FINISHED },
        { upgrade, "failed", Upgrade::STEP_FAILED },
        { upgrade, "stopped", Upgrade::STEP_STOPPED },
        { dorvUpgrade, "preparation", DorvUpgrade::STEP_PREPARATION },
        { dorvUpgrade, "waiting", DorvUpgrade::STEP_WAITING },
        { dorvUpgrade, "update", DorvUpgrade::STEP_UPDATE },
        { dorvUpgrade, "finished", DorvUpgrade::STEP_FINISHED },
        { dorvUpgrade, "failed", DorvUpgrade::STEP_FAILED },
    };
    // Eleven entries are registered: six for the sensor wizard and five for the DORV wizard. The
    // step is copied into each callback, so the lambda does not depend on the local array after
    // this function returns.
    for (const SView& view : views) {
        const int step = view.step;
        CJXScreenGallery::AddWindowView(view.window, QString::fromLatin1(view.name), [step](CJXWindow* window) {
            // A window that is not a firmware wizard gets no step: the cast yields null and the
            // callback does nothing.
            if (auto* wizard = qobject_cast<CMSFirmwareWizard*>(window))
                wizard->ShowStep(step);
        });
    }
}

} // namespace

CMSWindowManager::CMSWindowManager()
{
    DeviceScreensGalleryViews();
}

CMSWindowManager::~CMSWindowManager() = default;

CJXWindowManager* CMSWindowManager::GetInstance()
{
    // A stored instance is returned as it is. A CMSWindowManager is created and kept only when
    // none exists.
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
    // Ids outside the five device screens make no window here, and that includes the generic
    // firmware upgrade id.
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
        // With no device on the current measurement channel, or any device type but VESKGYR, the
        // plain sensor wizard is chosen. For example, a VESKGYR sensor turns 40004 into 40003.
        if (device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR)
            target = WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE;
    }
    return CJXWindowManager::SwitchToMethod(target, parameter, fromId);
}

bool CMSWindowManager::WindowNeedsDevices(int id)
{
    // The range 40000 to 40005 is inclusive, so all six device-screen ids need devices, the
    // generic upgrade id among them.
    return id >= WINDOW_XY_VIEW && id <= WINDOW_SENSOR_CHECK;
}
