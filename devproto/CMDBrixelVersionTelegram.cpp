/*
 * Sends the Brixel "ver" request and parses the answer into text fields. Serial number,
 * identification and the major and minor version sit at fixed columns; date and time sit after
 * their "DATE:" and "TIME:" labels. ParseAnswer reads these from m_AnswerData only after
 * CheckApplicationTelegram returns no error.
 */
#include "devproto/CMDBrixelVersionTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelVersionTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_VERSION << JXCommonValues::MD_VALUE_SERIAL_NUMBER
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelVersionTelegram::CMDBrixelVersionTelegram()
{
    Init();
}

CMDBrixelVersionTelegram::~CMDBrixelVersionTelegram() = default;

void CMDBrixelVersionTelegram::Init()
{
    m_CommandText = "ver";
}

CJXValueSet CMDBrixelVersionTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelVersionTelegram::GetAnswerTimeout() const
{
    return 65;
}

QByteArray* CMDBrixelVersionTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelVersionTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int date = FindString(m_AnswerData, 25, "DATE:");
    const int time = FindString(m_AnswerData, 25, "TIME:");
    // Both labels must be present, with TIME after DATE, or the answer is refused before any field
    // changes.
    if (date < 0 || time < 0 || time < date)
        return ANSWER_UNKNOWN;
    // Texts whose columns are not there keep their previous values.
    SetString(m_SerialNumber, m_AnswerData, 0, 8);
    SetString(m_Identification, m_AnswerData, 8, 12);
    SetString(m_MajorVersion, m_AnswerData, 21, 1);
    SetString(m_MinorVersion, m_AnswerData, 23, 2);
    // The date starts 6 past its label and ends 8 before the time label: DATE: at 30 and TIME: at
    // 48 give the text at 36, 10 characters long, stopping two bytes short of TIME:.
    SetString(m_Date, m_AnswerData, date + 6, time - date - 8);
    SetString(m_Time, m_AnswerData, time + 6, length - time - 7);
    // A non-negative result, start + length + 14, marks success, kept apart from the negative
    // status codes.
    return start + length + 14;
}
