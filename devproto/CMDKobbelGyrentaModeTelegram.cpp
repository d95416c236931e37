/*
 * Switches the adapter box to its Gyrenta mode. The body "GYR_MOD" goes out as its seven bytes,
 * and the base's acknowledgement helpers accept only "ACK".
 */
#include "devproto/CMDKobbelGyrentaModeTelegram.h"

CMDKobbelGyrentaModeTelegram::CMDKobbelGyrentaModeTelegram()
{
    m_RequestBody = "GYR_MOD";
}

CMDKobbelGyrentaModeTelegram::~CMDKobbelGyrentaModeTelegram() = default;

QByteArray* CMDKobbelGyrentaModeTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(7);
}

int CMDKobbelGyrentaModeTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelGyrentaModeTelegram::GetResult() const
{
    return IsAcknowledged();
}
