/*
 * Sets the sensor's averaging level. CreateRequest writes the level's digit into a fixed "mean 0 "
 * text before BuildRequest frames it. ParseAnswer accepts either an echoed "mean" answer or a NAK
 * byte and records in m_bAccepted which one came. Call SetAverageLevel before CreateRequest; a
 * level above 7 keeps the previous value.
 */
#include "devproto/CMDBrixelAverageSetTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelAverageSetTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGING << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelAverageSetTelegram::CMDBrixelAverageSetTelegram()
    : m_iAverageLevel(0)
    , m_bAccepted(false)
{
    Init();
}

CMDBrixelAverageSetTelegram::~CMDBrixelAverageSetTelegram() = default;

void CMDBrixelAverageSetTelegram::Init()
{
    m_CommandText = "mean 0 ";
}

CJXValueSet CMDBrixelAverageSetTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelAverageSetTelegram::GetAnswerTimeout() const
{
    return 170;
}

QByteArray* CMDBrixelAverageSetTelegram::CreateRequest()
{
    m_CommandText = "mean 0 ";
    // Index 5 is the digit after "mean ". The double modulo keeps the digit in 0-9 even for a
    // negative level, e.g. -3 gives (-3 + 10) % 10 = 7.
    m_CommandText[5] = static_cast<char>('0' + (m_iAverageLevel % 10 + 10) % 10);
    return BuildRequest();
}

int CMDBrixelAverageSetTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0) {
        // The sensor refuses a setting with a NAK instead of an answer.
        const int refused = answer.indexOf('\x15');
        if (refused >= 0) {
            m_bAccepted = false;
            // The returned count consumes the buffer up to and including the NAK byte.
            return refused + 1;
        }
        return result;
    }
    if (!m_AnswerData.startsWith("mean"))
        return ANSWER_UNKNOWN;
    m_bAccepted = true;
    // The bytes consumed are the data's start and length plus a fixed 14.
    return start + length + 14;
}

void CMDBrixelAverageSetTelegram::SetAverageLevel(unsigned int level)
{
    if (level <= 7)
        m_iAverageLevel = static_cast<int>(level);
}
