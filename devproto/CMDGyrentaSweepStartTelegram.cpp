/*
 * Builds the start request and reads its short answer. The answer is a run of three identical
 * control bytes rather than a framed packet, and m_bAcknowledge tells the caller whether the run
 * was the acknowledge one.
 */
#include "devproto/CMDGyrentaSweepStartTelegram.h"

#include "devproto/CMDValueSetPool.h"

CMDGyrentaSweepStartTelegram::CMDGyrentaSweepStartTelegram()
    : m_bAcknowledge(false)
{
    Init();
}

CMDGyrentaSweepStartTelegram::~CMDGyrentaSweepStartTelegram() = default;

void CMDGyrentaSweepStartTelegram::Init()
{
    SetRequestData("?START ");
}

CJXValueSet CMDGyrentaSweepStartTelegram::GetSupportedValuesSet()
{
    return CMDValueSetPool::Empty();
}

int CMDGyrentaSweepStartTelegram::GetAnswerTimeout() const
{
    return 500;
}

int CMDGyrentaSweepStartTelegram::GetAnswerHeaderType() const
{
    return 2;
}

QByteArray* CMDGyrentaSweepStartTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CRC, 1);
}

int CMDGyrentaSweepStartTelegram::ParseAnswer(const QByteArray& answer)
{
    m_bAcknowledge = false;
    // The refusal run is searched first, so a buffer holding both runs counts as refused; the
    // value returned is the index just past the run that was found.
    const int refused = FindString(answer, 0, "\x15\x15\x15");
    if (refused >= 0)
        return refused + 3;
    const int acknowledged = FindString(answer, 0, "\x06\x06\x06");
    if (acknowledged >= 0) {
        m_bAcknowledge = true;
        return acknowledged + 3;
    }
    // The start of a run: read on.
    if (FindString(answer, 0, "\x15") >= 0 || FindString(answer, 0, "\x06") >= 0)
        return ANSWER_INCOMPLETE;
    return ANSWER_UNKNOWN;
}
