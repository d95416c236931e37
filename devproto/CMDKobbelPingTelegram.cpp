/*
 * Pings the adapter box with the body "PING", sent as its four bytes. The shared acknowledgement
 * helpers accept only an "ACK" answer.
 */
#include "devproto/CMDKobbelPingTelegram.h"

CMDKobbelPingTelegram::CMDKobbelPingTelegram()
{
    m_RequestBody = "PING";
}

CMDKobbelPingTelegram::~CMDKobbelPingTelegram() = default;

QByteArray* CMDKobbelPingTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(4);
}

int CMDKobbelPingTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelPingTelegram::GetResult() const
{
    return IsAcknowledged();
}
