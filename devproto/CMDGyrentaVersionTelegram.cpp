/*
 * Builds the sensor's 'v' request and splits its answer into up to five text fields and a firmware
 * kind. CreateRequest goes through the base's BuildRequest with the checksum type that
 * GetAnswerCrcChecksumType also reports, so the request and the answer use one check. ParseAnswer
 * first clears every field, then lets the base's CheckTelegram find the frame, and only then reads
 * the checked bytes from m_AnswerData.
 */
#include "devproto/CMDGyrentaVersionTelegram.h"

#include "common/JXCommonValues.h"

const QString CMDGyrentaVersionTelegram::GYRE_4_VERSION_STRING = QStringLiteral("+GYRE_4");
const QString CMDGyrentaVersionTelegram::GYRE_BOOT_VERSION_STRING = QStringLiteral("+GYRE_BOOT");
const QString CMDGyrentaVersionTelegram::TOLVAK_VERSION_STRING = QStringLiteral("+Tolvak");
const CJXValueSet CMDGyrentaVersionTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_VERSION;

CMDGyrentaVersionTelegram::CMDGyrentaVersionTelegram()
    : m_iFirmwareKind(0)
{
    Init();
}

CMDGyrentaVersionTelegram::~CMDGyrentaVersionTelegram() = default;

void CMDGyrentaVersionTelegram::Init()
{
    m_RequestData = "v";
}

CJXValueSet CMDGyrentaVersionTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

QString CMDGyrentaVersionTelegram::GetVersionString()
{
    return GYRE_4_VERSION_STRING;
}

int CMDGyrentaVersionTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaVersionTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaVersionTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDGyrentaVersionTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaVersionTelegram::ParseAnswer(const QByteArray& answer)
{
    // Cleared before any check, so a refused answer never leaves fields from an earlier one.
    m_TextA.clear();
    m_TextB.clear();
    m_TextC.clear();
    m_TextD.clear();
    m_TextE.clear();
    m_iFirmwareKind = 0;
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // The kind is read from the first ten bytes; "+GYRE_BOOT" is exactly ten. It is set even when
    // the length below then turns out unknown.
    if (length > 10) {
        const QString head = QString::fromLatin1(m_AnswerData.left(10));
        if (head.startsWith(GYRE_4_VERSION_STRING) || head.startsWith(GYRE_BOOT_VERSION_STRING))
            m_iFirmwareKind = 1;
        else if (head.startsWith(TOLVAK_VERSION_STRING))
            m_iFirmwareKind = 2;
    }
    // There are two layouts: 26 bytes split 15 + 11, and 49 bytes split 14 + 19 + 16. Any other
    // length is refused.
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
