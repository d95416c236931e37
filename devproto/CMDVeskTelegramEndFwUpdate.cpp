/*
 * Builds the end-of-flashing request from a single guard word. It waits for the answer with the
 * flash timeout rather than the default one. Success is judged by the basic acknowledgement only,
 * since no data comes back.
 */
#include "devproto/CMDVeskTelegramEndFwUpdate.h"

#include "devproto/CMDVeskGuardWords.h"

CMDVeskTelegramEndFwUpdate::CMDVeskTelegramEndFwUpdate(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramEndFwUpdate");
}

CMDVeskTelegramEndFwUpdate::~CMDVeskTelegramEndFwUpdate() = default;

int CMDVeskTelegramEndFwUpdate::GetAnswerTimeout() const
{
    return FLASH_ANSWER_TIMEOUT_MS;
}

CMDBuffer* CMDVeskTelegramEndFwUpdate::CreateReqMDB()
{
    // The guard word is the only payload word.
    return CreateWordsReq(REQUEST_ID, { CMDVeskGuardWords::END_FW_UPDATE });
}

int CMDVeskTelegramEndFwUpdate::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
