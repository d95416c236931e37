/*
 * Sends the power-status reset request and checks its ACK or NACK answer with the shared basic
 * helpers.
 */
#include "devproto/CMDVeskTelegramResetPowerStatus.h"

CMDVeskTelegramResetPowerStatus::CMDVeskTelegramResetPowerStatus(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramResetPowerStatus");
}

CMDVeskTelegramResetPowerStatus::~CMDVeskTelegramResetPowerStatus() = default;

CMDBuffer* CMDVeskTelegramResetPowerStatus::CreateReqMDB()
{
    // The request carries only its ID and no data, unlike the reset telegram's guard word.
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramResetPowerStatus::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
