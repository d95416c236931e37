/*
 * Clears a measurement buffer with "clear", optionally followed by a mode letter. The mode comes
 * from SetRequestSensorMode, which ignores modes outside 0-3, and CreateRequest rebuilds the text
 * on every call. ParseAnswer only checks the frame and the echoed "clear" prefix.
 */
#include "devproto/CMDBrixelClearTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelClearTelegram::m_ValueTypeMask = CJXValueSet() << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelClearTelegram::CMDBrixelClearTelegram()
    : m_eMeasurementMode(CMDCommon::MEASUREMENT_MODE_0)
{
    Init();
}

CMDBrixelClearTelegram::~CMDBrixelClearTelegram() = default;

void CMDBrixelClearTelegram::Init()
{
    m_CommandText = "clear";
}

CJXValueSet CMDBrixelClearTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelClearTelegram::GetAnswerTimeout() const
{
    return 60;
}

QByteArray* CMDBrixelClearTelegram::CreateRequest()
{
    static const char modeLetters[] = " MSC";
    m_CommandText = "clear";
    // Only modes 1 to 3 add a blank and a letter from the table, indexed by the enum's value; mode
    // 0 sends bare "clear".
    if (m_eMeasurementMode >= CMDCommon::MEASUREMENT_MODE_1
        && m_eMeasurementMode <= CMDCommon::MEASUREMENT_MODE_3) {
        m_CommandText += ' ';
        m_CommandText += modeLetters[m_eMeasurementMode];
    }
    return BuildRequest();
}

int CMDBrixelClearTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("clear"))
        return ANSWER_UNKNOWN;
    // The bytes consumed are the data's start and length plus a fixed 14.
    return start + length + 14;
}

void CMDBrixelClearTelegram::SetRequestSensorMode(CMDCommon::EMeasurementMode mode)
{
    if (mode >= CMDCommon::MEASUREMENT_MODE_0 && mode <= CMDCommon::MEASUREMENT_MODE_3)
        m_eMeasurementMode = mode;
}
