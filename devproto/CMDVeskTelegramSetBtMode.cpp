/*
 * Sends the stored mode as one word under request 0x031B through CreateWordsReq and reads the
 * basic answer; the mode is 0 until SetBluetoothMode runs.
 */
#include "devproto/CMDVeskTelegramSetBtMode.h"

CMDVeskTelegramSetBtMode::CMDVeskTelegramSetBtMode(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiBluetoothMode(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSetBtMode");
}

CMDVeskTelegramSetBtMode::~CMDVeskTelegramSetBtMode() = default;

CMDBuffer* CMDVeskTelegramSetBtMode::CreateReqMDB()
{
    return CreateWordsReq(REQUEST_ID, { m_uiBluetoothMode });
}

int CMDVeskTelegramSetBtMode::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
