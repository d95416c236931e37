/*
 * Asks a Gyrenta sensor for its error state with the one-letter request "e", framed with the plain
 * checksum and header type 0. ParseAnswer reads two status words and a decimal error number from
 * the checked answer. A failed frame check returns its negative status, and any unreadable field
 * returns ANSWER_UNKNOWN.
 */
#include "devproto/CMDGyrentaErrorTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaErrorTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS;

CMDGyrentaErrorTelegram::CMDGyrentaErrorTelegram()
    : m_iErrorNumber(0)
{
    Init();
}

CMDGyrentaErrorTelegram::~CMDGyrentaErrorTelegram() = default;

void CMDGyrentaErrorTelegram::Init()
{
    m_RequestData = "e";
}

CJXValueSet CMDGyrentaErrorTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaErrorTelegram::GetAnswerTimeout() const
{
    return 100;
}

int CMDGyrentaErrorTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaErrorTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDGyrentaErrorTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaErrorTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // The status words are read at data offsets 1 and 6, and the error number at offset 10.
    if (!ReadStatusWord(m_usFirstStatusWord, 1) || !ReadStatusWord(m_usSecondStatusWord, 6))
        return ANSWER_UNKNOWN;
    if (!ReadDecimalField(m_iErrorNumber, 10))
        return ANSWER_UNKNOWN;
    // Success returns start + length + 8, a non-negative value apart from the negative status
    // codes.
    return start + length + 8;
}
