/*
 * Builds its request through CreateBasicReq with only its REQUEST_ID and reads the basic answer;
 * it holds no settable state.
 */
#include "devproto/CMDVeskTelegramStopSweep.h"

CMDVeskTelegramStopSweep::CMDVeskTelegramStopSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramStopSweep");
}

CMDVeskTelegramStopSweep::~CMDVeskTelegramStopSweep() = default;

CMDBuffer* CMDVeskTelegramStopSweep::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramStopSweep::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
