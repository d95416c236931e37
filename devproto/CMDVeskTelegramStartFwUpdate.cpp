/*
 * Sends three words under request 0x020B, the START_FW_UPDATE guard word first and then the start
 * and end addresses (both 0 until set), and waits for the answer for FLASH_ANSWER_TIMEOUT_MS
 * instead of the base timeout.
 */
#include "devproto/CMDVeskTelegramStartFwUpdate.h"

#include "devproto/CMDVeskGuardWords.h"

CMDVeskTelegramStartFwUpdate::CMDVeskTelegramStartFwUpdate(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiStartAddress(0)
    , m_uiEndAddress(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramStartFwUpdate");
}

CMDVeskTelegramStartFwUpdate::~CMDVeskTelegramStartFwUpdate() = default;

int CMDVeskTelegramStartFwUpdate::GetAnswerTimeout() const
{
    return FLASH_ANSWER_TIMEOUT_MS;
}

CMDBuffer* CMDVeskTelegramStartFwUpdate::CreateReqMDB()
{
    return CreateWordsReq(
        REQUEST_ID, { CMDVeskGuardWords::START_FW_UPDATE, m_uiStartAddress, m_uiEndAddress });
}

int CMDVeskTelegramStartFwUpdate::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
