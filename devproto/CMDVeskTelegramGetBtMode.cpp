#include "devproto/CMDVeskTelegramGetBtMode.h"

CMDVeskTelegramGetBtMode::CMDVeskTelegramGetBtMode(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiBluetoothMode(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramGetBtMode");
}

CMDVeskTelegramGetBtMode::~CMDVeskTelegramGetBtMode() = default;

CMDBuffer* CMDVeskTelegramGetBtMode::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramGetBtMode::ParseAnsMDB(const CMDBuffer& answer)
{
    const int status = ParseHeader(answer, 32, 4);
    if (status < 0)
        return status;
    if (IsAnswerNack())
        return status;
    if (m_AnswerHeader.TelegramId != ANSWER_ID || m_rWorkBuffer.Size() < HEADER_SIZE + 4)
        return ANSWER_INVALID_CHAR;
    m_uiBluetoothMode = ReadU32(m_rWorkBuffer.GetData() + HEADER_SIZE);
    return status;
}
