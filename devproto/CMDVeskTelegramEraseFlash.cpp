/*
 * Builds the flash-erase request from a guard word and the start and end addresses set beforehand.
 * It waits with the flash timeout, because erasing can take longer than an ordinary answer, and
 * accepts a basic acknowledgement.
 */
#include "devproto/CMDVeskTelegramEraseFlash.h"

#include "devproto/CMDVeskGuardWords.h"

CMDVeskTelegramEraseFlash::CMDVeskTelegramEraseFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiStartAddress(0)
    , m_uiEndAddress(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramEraseFlash");
}

CMDVeskTelegramEraseFlash::~CMDVeskTelegramEraseFlash() = default;

int CMDVeskTelegramEraseFlash::GetAnswerTimeout() const
{
    return FLASH_ANSWER_TIMEOUT_MS;
}

CMDBuffer* CMDVeskTelegramEraseFlash::CreateReqMDB()
{
    // Word order on the wire: guard word, start address, end address. Both addresses are 0 unless
    // set before this call.
    return CreateWordsReq(REQUEST_ID, { CMDVeskGuardWords::ERASE_FLASH, m_uiStartAddress, m_uiEndAddress });
}

int CMDVeskTelegramEraseFlash::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
