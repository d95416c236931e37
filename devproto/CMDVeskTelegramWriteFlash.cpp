/*
 * Builds a flash write request from a guard word, the start address and the byte count of the
 * stored block, passing the block along with them, and parses the answer as a basic
 * acknowledgement under the flash answer timeout.
 */
#include "devproto/CMDVeskTelegramWriteFlash.h"

#include "devproto/CMDVeskGuardWords.h"

CMDVeskTelegramWriteFlash::CMDVeskTelegramWriteFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiStartAddress(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramWriteFlash");
}

CMDVeskTelegramWriteFlash::~CMDVeskTelegramWriteFlash() = default;

int CMDVeskTelegramWriteFlash::GetAnswerTimeout() const
{
    return FLASH_ANSWER_TIMEOUT_MS;
}

void CMDVeskTelegramWriteFlash::SetData(const CMDBuffer& data)
{
    m_Data = data;
}

CMDBuffer* CMDVeskTelegramWriteFlash::CreateReqMDB()
{
    // A block without data is announced as 0 bytes.
    const unsigned int size = m_Data.GetData() ? static_cast<unsigned int>(m_Data.Size()) : 0u;
    return CreateWordsReq(REQUEST_ID, { CMDVeskGuardWords::WRITE_FLASH, m_uiStartAddress, size }, &m_Data);
}

int CMDVeskTelegramWriteFlash::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
