/*
 * Builds the reset request from REQUEST_ID plus the RESET guard word, and checks its answer with
 * the shared basic answer parser.
 */
#include "devproto/CMDVeskTelegramReset.h"

#include "devproto/CMDVeskGuardWords.h"

CMDVeskTelegramReset::CMDVeskTelegramReset(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramReset");
}

CMDVeskTelegramReset::~CMDVeskTelegramReset() = default;

CMDBuffer* CMDVeskTelegramReset::CreateReqMDB()
{
    // The guard word is the request's only data word, handed to CreateWordsReq in a list.
    return CreateWordsReq(REQUEST_ID, { CMDVeskGuardWords::RESET });
}

int CMDVeskTelegramReset::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
