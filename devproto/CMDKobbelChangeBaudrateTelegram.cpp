/*
 * Asks the adapter box to change its baud rate. The body "BRATE" plus one code digit goes out as
 * six bytes, and the answer counts only when it is "ACK".
 */
#include "devproto/CMDKobbelChangeBaudrateTelegram.h"

CMDKobbelChangeBaudrateTelegram::CMDKobbelChangeBaudrateTelegram(int baudRate)
    : m_iBaudRate(baudRate)
{
    m_RequestBody = "BRATE";
    // The body is built once, here. 57600 gives "BRATE3", and an unlisted rate sends '0'.
    m_RequestBody.append(GetBaudrateCode(baudRate));
}

CMDKobbelChangeBaudrateTelegram::~CMDKobbelChangeBaudrateTelegram() = default;

char CMDKobbelChangeBaudrateTelegram::GetBaudrateCode(int baudRate)
{
    switch (baudRate) {
    case 19200:
        return '1';
    case 38400:
        return '2';
    case 57600:
        return '3';
    case 115200:
        return '4';
    default:
        return '0';
    }
}

QByteArray* CMDKobbelChangeBaudrateTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(6);
}

int CMDKobbelChangeBaudrateTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelChangeBaudrateTelegram::GetResult() const
{
    return IsAcknowledged();
}
