/*
 * Asks for the last sweep packet again with "?RESEND". It shares the timeout, the header type, the
 * request builder and the packet parser with the packet telegram and differs from it only in the
 * request text. Its check type is not overridden here, so the inherited one applies.
 */
#include "devproto/CMDGyrentaSweepResendTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSweepResendTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_SWEEP_POINT_X << JXCommonValues::MD_VALUE_SWEEP_POINT_Y
    << JXCommonValues::MD_VALUE_SWEEP_ANGLE << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X
    << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_Y << JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS << JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS;

CMDGyrentaSweepResendTelegram::CMDGyrentaSweepResendTelegram()
    : m_bAnswer(false)
{
    Init();
}

CMDGyrentaSweepResendTelegram::~CMDGyrentaSweepResendTelegram() = default;

void CMDGyrentaSweepResendTelegram::Init()
{
    SetRequestData("?RESEND");
}

CJXValueSet CMDGyrentaSweepResendTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSweepResendTelegram::GetAnswerTimeout() const
{
    return 500;
}

int CMDGyrentaSweepResendTelegram::GetAnswerHeaderType() const
{
    return 2;
}

QByteArray* CMDGyrentaSweepResendTelegram::CreateRequest()
{
    return BuildSweepRequest();
}

int CMDGyrentaSweepResendTelegram::ParseAnswer(const QByteArray& answer)
{
    // The base class parses the resent packet exactly like a new one, with the same true argument
    // and m_bAnswer.
    return ParsePacketAnswer(answer, true, m_bAnswer);
}
