#include "devcore/framework/CMDDeviceController.h"

#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceInterfaceLocker.h"
#include "devcore/framework/CMDKobbelDeviceController.h"

CMDDeviceController::CMDDeviceController()
{
    Init();
}

CMDDeviceController::~CMDDeviceController() = default;

void CMDDeviceController::Init() { }

void CMDDeviceController::SetAbort(bool abort)
{
    CMDBaseDeviceController::SetAbort(abort);
    CMDDevice* device = GetDevice();
    if (!device)
        return;
    if (CMDKobbelDeviceController* kobbel = device->GetKobbelController())
        kobbel->SetAbort(abort);
}

int CMDDeviceController::GetDeviceId()
{
    CMDDevice* device = GetDevice();
    return device ? device->GetId() : -1;
}

CMDCommon::EDeviceType CMDDeviceController::GetDeviceType()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CMDCommon::DEVICE_TYPE_NONE;
    CMDDeviceInterfaceLocker locker(device);
    return device->GetDeviceType();
}

CJXPort::EPort CMDDeviceController::GetCommunicationPort()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CJXPort::PORT_NONE;
    CMDDeviceInterfaceLocker locker(device);
    return device->GetCommunicationPort();
}

QString CMDDeviceController::GetCommunicationPortName(bool shortName)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return QString();
    CMDDeviceInterfaceLocker locker(device);
    return device->GetCommunicationPortName(shortName);
}

bool CMDDeviceController::GetDeleteDeviceFlag()
{
    CMDDevice* device = GetDevice();
    return device && device->GetDeleteDeviceFlag();
}

void CMDDeviceController::SetDeleteDeviceFlag()
{
    if (CMDDevice* device = GetDevice())
        device->SetDeleteDeviceFlag(true);
}

void CMDDeviceController::DecreaseOrderedSetTask()
{
    if (CMDDevice* device = GetDevice())
        device->DecreaseOrderedSetTask();
}

int CMDDeviceController::GetTurnOffTimeout()
{
    CMDDevice* device = GetDevice();
    return device ? device->GetTurnOffTimeout() : DEFAULT_TURN_OFF_TIMEOUT;
}
