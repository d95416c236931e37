/*
 * Sets the extend vector. CreateRequest formats the two input integers into an "extend" command
 * and frames it. ParseAnswer only checks the frame and the echoed "extend" prefix, so no value is
 * read back.
 */
#include "devproto/CMDBrixelExtendSetTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelExtendSetTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_VECTOR_EXTEND_X << JXCommonValues::MD_VALUE_VECTOR_EXTEND_Y
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelExtendSetTelegram::CMDBrixelExtendSetTelegram()
    : m_iExtendX(0)
    , m_iExtendY(0)
{
    Init();
}

CMDBrixelExtendSetTelegram::~CMDBrixelExtendSetTelegram() = default;

void CMDBrixelExtendSetTelegram::Init()
{
    m_CommandText = "extend 0 0 ";
}

CJXValueSet CMDBrixelExtendSetTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelExtendSetTelegram::GetAnswerTimeout() const
{
    return 65;
}

QByteArray* CMDBrixelExtendSetTelegram::CreateRequest()
{
    // The integers go into the text unscaled, e.g. 120 and 35 give "extend 120 35 ".
    const long long values[2] = { m_iExtendX, m_iExtendY };
    FormatCommand(m_CommandText, "extend %lld %lld ", values, 2);
    return BuildRequest();
}

int CMDBrixelExtendSetTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("extend"))
        return ANSWER_UNKNOWN;
    return start + length + 14;
}
