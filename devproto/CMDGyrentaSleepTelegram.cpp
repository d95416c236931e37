/*
 * Sends the sleep time as "t=" followed by four digits with a plain checksum. It reads the echoed
 * value back into the same member, m_iSleepTime, which therefore serves as both input and result.
 */
#include "devproto/CMDGyrentaSleepTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSleepTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_SLEEP_TIME;

CMDGyrentaSleepTelegram::CMDGyrentaSleepTelegram()
    : m_iSleepTime(0)
{
    Init();
}

CMDGyrentaSleepTelegram::~CMDGyrentaSleepTelegram() = default;

void CMDGyrentaSleepTelegram::Init()
{
    m_RequestData = "t=0000";
}

CJXValueSet CMDGyrentaSleepTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSleepTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaSleepTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaSleepTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDGyrentaSleepTelegram::CreateRequest()
{
    // The low 16 bits in four digits; a fifth digit is cut off.
    const QByteArray digits = QByteArray::number(static_cast<unsigned int>(m_iSleepTime) & 0xFFFFu)
                                  .rightJustified(4, '0')
                                  .left(4);
    // 70000 masks to 4464 and gives "t=4464". 100000 masks to 34464, which is cut to "t=3446".
    m_RequestData = "t=" + digits;
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaSleepTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // The answer must have at least six characters and begin with "t=".
    if (length < 6 || !m_AnswerData.startsWith("t="))
        return ANSWER_UNKNOWN;
    // Takes the four digits after "t=", so an echoed "t=0300" sets 300.
    SetInteger(m_iSleepTime, m_AnswerData, 2, 4);
    return start + length + 8;
}
