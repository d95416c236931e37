/*
 * Reads the software type with the fixed "command #" text, which CreateRequest frames unchanged.
 * ParseAnswer converts the answer data, less its last character, into m_iSoftwareType. It fails
 * with ANSWER_UNKNOWN when the data is empty or is not an integer.
 */
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelCommandSoftwareTypeTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_SOFTWARE_TYPE << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelCommandSoftwareTypeTelegram::CMDBrixelCommandSoftwareTypeTelegram()
    : m_iSoftwareType(0)
{
    Init();
}

CMDBrixelCommandSoftwareTypeTelegram::~CMDBrixelCommandSoftwareTypeTelegram() = default;

void CMDBrixelCommandSoftwareTypeTelegram::Init()
{
    m_CommandText = "command #";
}

CJXValueSet CMDBrixelCommandSoftwareTypeTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelCommandSoftwareTypeTelegram::GetAnswerTimeout() const
{
    return 60;
}

QByteArray* CMDBrixelCommandSoftwareTypeTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelCommandSoftwareTypeTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    // A negative check result is a frame or completeness error and is passed on unchanged.
    if (result < 0)
        return result;
    // Everything but the last character, which ends the line.
    if (length < 1 || !SetInteger(m_iSoftwareType, m_AnswerData, 0, length - 1))
        return ANSWER_UNKNOWN;
    return start + length + 14;
}
