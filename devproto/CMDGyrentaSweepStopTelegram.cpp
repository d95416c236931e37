/*
 * Ends the sweep recording and asks for the first packet. The request carries m_ulFieldMask as
 * eight hexadecimal digits, and the shared sweep packet parser decodes the answer into the value
 * lists.
 */
#include "devproto/CMDGyrentaSweepStopTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSweepStopTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_SWEEP_POINT_X << JXCommonValues::MD_VALUE_SWEEP_POINT_Y
    << JXCommonValues::MD_VALUE_SWEEP_ANGLE << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X
    << JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_Y << JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS << JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS;

CMDGyrentaSweepStopTelegram::CMDGyrentaSweepStopTelegram()
    : m_bAnswer(false)
{
    Init();
}

CMDGyrentaSweepStopTelegram::~CMDGyrentaSweepStopTelegram() = default;

void CMDGyrentaSweepStopTelegram::Init()
{
    SetRequestData("?STOP 00000000");
}

CJXValueSet CMDGyrentaSweepStopTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSweepStopTelegram::GetAnswerTimeout() const
{
    return 500;
}

int CMDGyrentaSweepStopTelegram::GetAnswerHeaderType() const
{
    return 2;
}

QByteArray* CMDGyrentaSweepStopTelegram::CreateRequest()
{
    // The data is rebuilt on every call, so a mask changed after construction takes effect; a mask
    // of 0x1A0 yields "?STOP 000001A0", whose leading '?' becomes 0x02.
    SetRequestData("?STOP ");
    m_RequestData
        += QByteArray::number(qulonglong(m_ulFieldMask & 0xFFFFFFFFul), 16).toUpper().rightJustified(8, '0');
    return BuildSweepRequest();
}

int CMDGyrentaSweepStopTelegram::ParseAnswer(const QByteArray& answer)
{
    return ParsePacketAnswer(answer, false, m_bAnswer);
}
