/*
 * Builds the "n=" address request with a one-character body and a plain checksum. ParseAnswer
 * splits the answer text by its length: two fields for 26 characters, three for 49. Any other
 * length gives ANSWER_UNKNOWN.
 */
#include "devproto/CMDGyrentaSetAddressTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSetAddressTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDGyrentaSetAddressTelegram::CMDGyrentaSetAddressTelegram()
{
    Init();
}

CMDGyrentaSetAddressTelegram::~CMDGyrentaSetAddressTelegram() = default;

void CMDGyrentaSetAddressTelegram::Init()
{
    m_RequestData = "n=X";
}

CJXValueSet CMDGyrentaSetAddressTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSetAddressTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaSetAddressTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaSetAddressTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

void CMDGyrentaSetAddressTelegram::SetRequestAddress(int address)
{
    m_RequestData = "n=X";
    if (address >= GetMinAddress() && address <= GetMaxAddress())
        m_RequestData[2] = "0123456789ABCDEF"[address];
}

QByteArray* CMDGyrentaSetAddressTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaSetAddressTelegram::ParseAnswer(const QByteArray& answer)
{
    // The texts are cleared before the frame check, so a failed answer leaves all five empty.
    m_TextA.clear();
    m_TextB.clear();
    m_TextC.clear();
    m_TextD.clear();
    m_TextE.clear();
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // The first field boundaries are 15 for the 26-character form and 14 and 33 for the
    // 49-character form.
    if (length == 26) {
        SetString(m_TextA, m_AnswerData, 0, 15);
        SetString(m_TextB, m_AnswerData, 15, 11);
    } else if (length == 49) {
        SetString(m_TextC, m_AnswerData, 0, 14);
        SetString(m_TextD, m_AnswerData, 14, 19);
        SetString(m_TextE, m_AnswerData, 33, 16);
    } else {
        return ANSWER_UNKNOWN;
    }
    return start + length + 8;
}
