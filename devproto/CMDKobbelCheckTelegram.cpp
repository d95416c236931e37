/*
 * Asks the adapter box to acknowledge with the body "CHECK", sent as its five bytes. The shared
 * acknowledgement helpers accept only an "ACK" answer.
 */
#include "devproto/CMDKobbelCheckTelegram.h"

CMDKobbelCheckTelegram::CMDKobbelCheckTelegram()
{
    m_RequestBody = "CHECK";
}

CMDKobbelCheckTelegram::~CMDKobbelCheckTelegram() = default;

QByteArray* CMDKobbelCheckTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(5);
}

int CMDKobbelCheckTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelCheckTelegram::GetResult() const
{
    return IsAcknowledged();
}
