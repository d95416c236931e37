/*
 * Sends "mean" and parses the single decimal digit after the "mean " prefix into m_iAverageLevel.
 */
#include "devproto/CMDBrixelAverageGetTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelAverageGetTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGING << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelAverageGetTelegram::CMDBrixelAverageGetTelegram()
    : m_iAverageLevel(0)
{
    Init();
}

CMDBrixelAverageGetTelegram::~CMDBrixelAverageGetTelegram() = default;

void CMDBrixelAverageGetTelegram::Init()
{
    m_CommandText = "mean";
}

CJXValueSet CMDBrixelAverageGetTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelAverageGetTelegram::GetAnswerTimeout() const
{
    return 55;
}

QByteArray* CMDBrixelAverageGetTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelAverageGetTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("mean "))
        return ANSWER_UNKNOWN;
    // An answer of length 5 or less has no character after the prefix.
    if (length <= 5)
        return ANSWER_INCOMPLETE;
    const char digit = m_AnswerData.at(5);
    // Example: "mean 7" gives 7. A letter in place of the digit returns an error and leaves the
    // previous level in place.
    if (digit < '0' || digit > '9')
        return ANSWER_INVALID_CHAR;
    m_iAverageLevel = digit - '0';
    return start + length + 14;
}
