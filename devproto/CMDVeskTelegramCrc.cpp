#include "devproto/CMDVeskTelegramCrc.h"

CMDVeskTelegramCrc::CMDVeskTelegramCrc(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usBootPartCrc(0)
    , m_usAppPartCrc(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramCrc");
}

CMDVeskTelegramCrc::~CMDVeskTelegramCrc() = default;

CMDBuffer* CMDVeskTelegramCrc::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramCrc::ParseAnsMDB(const CMDBuffer& answer)
{
    const int status = ParseHeader(answer, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH);
    if (status < 0)
        return status;
    if (m_AnswerHeader.TelegramId != ANSWER_ID)
        return IsAnswerNack() ? status : int(ANSWER_INVALID_CHAR);
    const unsigned char* data = m_rWorkBuffer.GetData() + HEADER_SIZE;
    m_usBootPartCrc = ReadU16(data);
    m_usAppPartCrc = ReadU16(data + 2);
    return status;
}
