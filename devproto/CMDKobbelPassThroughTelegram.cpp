/*
 * Switches the adapter box to its pass-through mode. The body "PASS" goes out as its four bytes,
 * and the base's acknowledgement helpers accept only "ACK".
 */
#include "devproto/CMDKobbelPassThroughTelegram.h"

CMDKobbelPassThroughTelegram::CMDKobbelPassThroughTelegram()
{
    m_RequestBody = "PASS";
}

CMDKobbelPassThroughTelegram::~CMDKobbelPassThroughTelegram() = default;

QByteArray* CMDKobbelPassThroughTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(4);
}

int CMDKobbelPassThroughTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelPassThroughTelegram::GetResult() const
{
    return IsAcknowledged();
}
