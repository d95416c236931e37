/*
 * Sends the plain Bluetooth-mode request and keeps the 32-bit mode from an accepted answer. A
 * rejected answer leaves the previous mode.
 */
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
    const unsigned char* data = nullptr;
    // Allows an answer of at most 32 bytes with a 4-byte payload holding only the mode word.
    const int status = ParseDataAns(answer, ANSWER_ID, 32, 4, data);
    if (data)
        m_uiBluetoothMode = ReadU32(data);
    return status;
}
