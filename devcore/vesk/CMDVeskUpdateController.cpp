/*
 * Supplies the Vesk sensor's parts to the shared family update controller: the device, a
 * measurement data member, the communication parameters for each port, and one factory per update
 * request telegram. Every telegram is built over this controller's m_AnswerBuffer and
 * m_SecondBuffer.
 */
#include "devcore/vesk/CMDVeskUpdateController.h"

#include "devcore/vesk/CMDVeskDevice.h"
#include "devproto/CMDVeskTelegramCrc.h"
#include "devproto/CMDVeskTelegramDevInfoBoot.h"
#include "devproto/CMDVeskTelegramEndFwUpdate.h"
#include "devproto/CMDVeskTelegramEraseFlash.h"
#include "devproto/CMDVeskTelegramGetUpdInfo.h"
#include "devproto/CMDVeskTelegramStartFwUpdate.h"
#include "devproto/CMDVeskTelegramWriteFlash.h"

#include <new>

CMDVeskUpdateController::CMDVeskUpdateController(CMDVeskDevice* device)
    : CMDVeskFamilyUpdateController(SFamily { "CMDVeskUpdateController", true, false, false })
    , m_pDevice(device)
{
}

CMDVeskUpdateController::~CMDVeskUpdateController() = default;

CMDDevice* CMDVeskUpdateController::GetDevice()
{
    return m_pDevice;
}

// Returns the address of the member, so every caller sees the same object. The pointer stays valid
// only as long as this controller exists.
CMDDeviceMeasurementData* CMDVeskUpdateController::GetLatestData()
{
    return &m_LatestData;
}

// The parameters come from the static CMDVeskDevice::GetParams, not from m_pDevice.
CMDCommunicationParameters CMDVeskUpdateController::GetUpdateParams(CJXPort::EPort port)
{
    return CMDVeskDevice::GetParams(port);
}

// With nothrow new, a failed allocation yields null instead of throwing. The same holds for every
// factory below.
CMDVeskTelegramDevInfoBoot* CMDVeskUpdateController::NewDevInfoBoot(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramDevInfoBoot(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramGetUpdInfo* CMDVeskUpdateController::NewGetUpdInfo(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramGetUpdInfo(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramStartFwUpdate* CMDVeskUpdateController::NewStartFwUpdate(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramStartFwUpdate(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramEraseFlash* CMDVeskUpdateController::NewEraseFlash(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramEraseFlash(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramWriteFlash* CMDVeskUpdateController::NewWriteFlash(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramWriteFlash(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramEndFwUpdate* CMDVeskUpdateController::NewEndFwUpdate(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramEndFwUpdate(tcn, m_AnswerBuffer, m_SecondBuffer);
}

CMDVeskTelegramCrc* CMDVeskUpdateController::NewCrc(unsigned char tcn)
{
    return new (std::nothrow) CMDVeskTelegramCrc(tcn, m_AnswerBuffer, m_SecondBuffer);
}
