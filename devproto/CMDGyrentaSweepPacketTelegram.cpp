/*
 * Fetches one sweep packet with the request "?PACKET". The request is built by the base
 * BuildSweepRequest, and the answer goes to the base ParsePacketAnswer together with m_bAnswer. It
 * waits 500 ms and uses header type 2. Its check type is not overridden here, so the inherited one
 * applies.
 */
#include "devproto/CMDGyrentaSweepPacketTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSweepPacketTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_SWEEP_POINT_X << JXCommonValues::MD_VALUE_SWEEP_POINT_Y
    << JXCommonValues::MD_VALUE_SWEEP_ANGLE << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X
    << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_Y << JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS << JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS;

CMDGyrentaSweepPacketTelegram::CMDGyrentaSweepPacketTelegram()
    : m_bAnswer(false)
{
    Init();
}

CMDGyrentaSweepPacketTelegram::~CMDGyrentaSweepPacketTelegram() = default;

void CMDGyrentaSweepPacketTelegram::Init()
{
    SetRequestData("?PACKET");
}

CJXValueSet CMDGyrentaSweepPacketTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSweepPacketTelegram::GetAnswerTimeout() const
{
    return 500;
}

int CMDGyrentaSweepPacketTelegram::GetAnswerHeaderType() const
{
    return 2;
}

QByteArray* CMDGyrentaSweepPacketTelegram::CreateRequest()
{
    return BuildSweepRequest();
}

int CMDGyrentaSweepPacketTelegram::ParseAnswer(const QByteArray& answer)
{
    // The whole parse is left to the base class, which is passed true and m_bAnswer.
    return ParsePacketAnswer(answer, true, m_bAnswer);
}
