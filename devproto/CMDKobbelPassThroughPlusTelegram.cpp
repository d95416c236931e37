/*
 * Switches the adapter box to its pass-through-plus mode. The body "PPLUS" goes out as its five
 * bytes, and the base's acknowledgement helpers accept only an answer whose body is "ACK".
 */
#include "devproto/CMDKobbelPassThroughPlusTelegram.h"

CMDKobbelPassThroughPlusTelegram::CMDKobbelPassThroughPlusTelegram()
{
    m_RequestBody = "PPLUS";
}

CMDKobbelPassThroughPlusTelegram::~CMDKobbelPassThroughPlusTelegram() = default;

QByteArray* CMDKobbelPassThroughPlusTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(5);
}

int CMDKobbelPassThroughPlusTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelPassThroughPlusTelegram::GetResult() const
{
    return IsAcknowledged();
}
