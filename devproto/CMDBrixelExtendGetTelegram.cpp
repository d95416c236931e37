/*
 * Reads the extend vector. After the frame check, ParseAnswer expects "extend " followed by two
 * blank-terminated integers. It stores them unscaled in m_iExtendX and m_iExtendY and fails with
 * ANSWER_UNKNOWN if either is missing or malformed.
 */
#include "devproto/CMDBrixelExtendGetTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelExtendGetTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_VECTOR_EXTEND_X << JXCommonValues::MD_VALUE_VECTOR_EXTEND_Y
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelExtendGetTelegram::CMDBrixelExtendGetTelegram()
    : m_iExtendX(0)
    , m_iExtendY(0)
{
    Init();
}

CMDBrixelExtendGetTelegram::~CMDBrixelExtendGetTelegram() = default;

void CMDBrixelExtendGetTelegram::Init()
{
    m_CommandText = "extend";
}

CJXValueSet CMDBrixelExtendGetTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelExtendGetTelegram::GetAnswerTimeout() const
{
    return 55;
}

QByteArray* CMDBrixelExtendGetTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelExtendGetTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("extend "))
        return ANSWER_UNKNOWN;
    // Index 7 is the first character after "extend ". Each number must end in a blank, e.g.
    // "extend 120 35 " gives 120 and 35; without the final blank the parse fails.
    const int blankX = m_AnswerData.indexOf(' ', 7);
    if (blankX < 0 || !SetInteger(m_iExtendX, m_AnswerData, 7, blankX - 7))
        return ANSWER_UNKNOWN;
    const int blankY = m_AnswerData.indexOf(' ', blankX + 1);
    if (blankY < 0 || !SetInteger(m_iExtendY, m_AnswerData, blankX + 1, blankY - blankX - 1))
        return ANSWER_UNKNOWN;
    return start + length + 14;
}
