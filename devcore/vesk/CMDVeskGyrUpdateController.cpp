/*
 * Gives the shared family update controller what is specific to VeskGyr: the family flags set at
 * construction, the device and its communication parameters, a measurement object to report as
 * latest data, and a factory for each update telegram. Every factory builds the VeskGyr telegram
 * on the controller's two buffers, so all telegrams of one update share them. Each uses nothrow
 * new, so a failed allocation returns null instead of throwing.
 */
#include "devcore/vesk/CMDVeskGyrUpdateController.h"

#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devproto/CMDVeskGyrTelegramCrc.h"
#include "devproto/CMDVeskGyrTelegramDevInfoBoot.h"
#include "devproto/CMDVeskGyrTelegramEndFwUpdate.h"
#include "devproto/CMDVeskGyrTelegramEraseFlash.h"
#include "devproto/CMDVeskGyrTelegramGetUpdInfo.h"
#include "devproto/CMDVeskGyrTelegramStartFwUpdate.h"
#include "devproto/CMDVeskGyrTelegramWriteFlash.h"

#include <new>

// The device pointer is not owned and may be null; GetUpdateParams handles the null case.
CMDVeskGyrUpdateController::CMDVeskGyrUpdateController(CMDVeskGyrDevice* device)
    : CMDVeskFamilyUpdateController(SFamily { "CMDVeskGyrUpdateController", false, true, true })
    , m_pDevice(device)
{
}

CMDVeskGyrUpdateController::~CMDVeskGyrUpdateController() = default;

CMDDevice* CMDVeskGyrUpdateController::GetDevice()
{
    return m_pDevice;
}

CMDDeviceMeasurementData* CMDVeskGyrUpdateController::GetLatestData()
{
    // Points at a member, so the pointer is valid only as long as the controller lives.
    return &m_LatestData;
}

CMDCommunicationParameters CMDVeskGyrUpdateController::GetUpdateParams(CJXPort::EPort port)
{
    // Without a device, the RS232 parameters of the Vesk device are used for every port.
    if (!m_pDevice)
        return CMDVeskDevice::GetParamsRS232();
    return m_pDevice->GetParams(port);
}

CMDVeskTelegramDevInfoBoot* CMDVeskGyrUpdateController::NewDevInfoBoot(unsigned char tcn)
{
    // The transaction number tcn is passed on unchanged, as in every factory below.
    return new (std::nothrow) CMDVeskGyrTelegramDevInfoBoot(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramGetUpdInfo* CMDVeskGyrUpdateController::NewGetUpdInfo(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramGetUpdInfo(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramStartFwUpdate* CMDVeskGyrUpdateController::NewStartFwUpdate(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramStartFwUpdate(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramEraseFlash* CMDVeskGyrUpdateController::NewEraseFlash(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramEraseFlash(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramWriteFlash* CMDVeskGyrUpdateController::NewWriteFlash(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramWriteFlash(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramEndFwUpdate* CMDVeskGyrUpdateController::NewEndFwUpdate(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramEndFwUpdate(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramCrc* CMDVeskGyrUpdateController::NewCrc(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskGyrTelegramCrc(tcn, m_AnswerBuffer, m_SecondBuffer);
}
