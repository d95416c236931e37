/*
 * Switches the adapter box to its OEM sensor mode. The body "OEM_SEN" goes out as its seven bytes,
 * and the base's acknowledgement helpers accept only "ACK".
 */
#include "devproto/CMDKobbelOemSensorTelegram.h"

CMDKobbelOemSensorTelegram::CMDKobbelOemSensorTelegram()
{
    m_RequestBody = "OEM_SEN";
}

CMDKobbelOemSensorTelegram::~CMDKobbelOemSensorTelegram() = default;

QByteArray* CMDKobbelOemSensorTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(7);
}

int CMDKobbelOemSensorTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParseAcknowledgement(answer);
}

bool CMDKobbelOemSensorTelegram::GetResult() const
{
    return IsAcknowledged();
}
