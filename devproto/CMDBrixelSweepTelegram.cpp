/*
 * Starts a sweep with the text "sweep" and accepts the answer once its frame and CRC check out and
 * its data echoes the command; no measured values are read.
 */
#include "devproto/CMDBrixelSweepTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelSweepTelegram::s_ValueTypeMask = CJXValueSet() << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelSweepTelegram::CMDBrixelSweepTelegram()
{
    Init();
}

CMDBrixelSweepTelegram::~CMDBrixelSweepTelegram() = default;

void CMDBrixelSweepTelegram::Init()
{
    m_CommandText = "sweep";
}

CJXValueSet CMDBrixelSweepTelegram::GetSupportedValuesSet() const
{
    return s_ValueTypeMask;
}

int CMDBrixelSweepTelegram::GetAnswerTimeout() const
{
    return 70;
}

QByteArray* CMDBrixelSweepTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelSweepTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Any data beginning with "sweep" is accepted; the rest of the answer is not examined.
    if (!m_AnswerData.startsWith("sweep"))
        return ANSWER_UNKNOWN;
    return start + length + 14;
}
