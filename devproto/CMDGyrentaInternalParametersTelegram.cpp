/*
 * Reads the "?VIEW_PARA" answer as a stream of tokens run through a small state machine.
 * ParseAnswer checks the frame, empties the three tables and walks the answer data from separator
 * to separator. It hands each token, its running index and the character in front of it to
 * SetInternalValue, which stores the token and returns the next state. Header tokens 0 to 4 fill
 * the scalar members. Token 5 opens the first table, "Det2" opens the second, and "Inkl" leads to
 * the inclinometer header and then to its table.
 */
#include "devproto/CMDGyrentaInternalParametersTelegram.h"

#include "common/JXCommonValues.h"

namespace {

// A number token; 0 when it does not convert.
int GyrentaParamsInteger(const QByteArray& token)
{
    bool ok = false;
    const int value = token.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

const CJXValueSet CMDGyrentaInternalParametersTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_PLAIN_DISTANCE << JXCommonValues::MD_VALUE_SERIAL_NUMBER
    << JXCommonValues::MD_VALUE_LINEARIZATION_DATE;

CMDGyrentaInternalParametersTelegram::CMDGyrentaInternalParametersTelegram()
    : m_dPlainDistance(0)
    , m_iField3(0)
    , m_iField4(0)
    , m_iInclinometerHeader(0)
{
    Init();
}

CMDGyrentaInternalParametersTelegram::~CMDGyrentaInternalParametersTelegram() = default;

void CMDGyrentaInternalParametersTelegram::Init()
{
    SetRequestData("?VIEW_PARA");
}

CJXValueSet CMDGyrentaInternalParametersTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaInternalParametersTelegram::GetAnswerTimeout() const
{
    return 500;
}

int CMDGyrentaInternalParametersTelegram::GetAnswerHeaderType() const
{
    return 1;
}

int CMDGyrentaInternalParametersTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CRC;
}

QByteArray* CMDGyrentaInternalParametersTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CRC, 0);
}

CMDGyrentaInternalParametersTelegram::EMode CMDGyrentaInternalParametersTelegram::SetInternalValue(
    int begin, int end, int index, EMode mode, unsigned char sign)
{
    // A span outside the answer data stores nothing and drops the parser back to header mode.
    if (begin < 0 || end < begin || end > m_AnswerData.size())
        return MODE_HEADER;
    const QByteArray token = m_AnswerData.mid(begin, end - begin);
    const int signFactor = sign == '-' ? -1 : 1;
    switch (mode) {
    case MODE_HEADER:
        switch (index) {
        case 0:
            m_SerialNumber = QString::fromLatin1(token);
            break;
        case 1:
            m_SecondText = QString::fromLatin1(token);
            break;
        case 2:
            // Tenths: the token "123" with '-' in front of it gives -12.3.
            m_dPlainDistance = signFactor * GyrentaParamsInteger(token) / 10.0;
            break;
        case 3:
            m_iField3 = signFactor * GyrentaParamsInteger(token);
            break;
        case 4:
            m_iField4 = signFactor * GyrentaParamsInteger(token);
            break;
        case 5:
            // Token 5 is not stored; it only switches to the first table.
            return MODE_TABLE1;
        default:
            break;
        }
        return MODE_HEADER;
    case MODE_TABLE1:
        // The marker "Det2" ends the first table and is not added to it; "Inkl" does the same for
        // the second table below.
        if (token == "Det2")
            return MODE_TABLE2;
        m_Table1.append(signFactor * GyrentaParamsInteger(token));
        return MODE_TABLE1;
    case MODE_TABLE2:
        if (token == "Inkl")
            return MODE_INCLINOMETER_HEADER;
        m_Table2.append(signFactor * GyrentaParamsInteger(token));
        return MODE_TABLE2;
    case MODE_INCLINOMETER_HEADER:
        // Its sign is not applied.
        m_iInclinometerHeader = GyrentaParamsInteger(token);
        return MODE_INCLINOMETER_TABLE;
    case MODE_INCLINOMETER_TABLE: {
        bool ok = false;
        const float value = token.toFloat(&ok);
        // A token that does not convert to a float is stored as 0 rather than skipped, so the
        // table keeps one entry per token.
        m_InclinometerTable.append(ok ? signFactor * value : 0.0f);
        return MODE_INCLINOMETER_TABLE;
    }
    }
    return MODE_HEADER;
}

int CMDGyrentaInternalParametersTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Only the tables are emptied; the header scalars keep earlier values when a shorter answer
    // leaves them out.
    m_Table1.clear();
    m_Table2.clear();
    m_InclinometerTable.clear();
    const int size = m_AnswerData.size();
    if (size > 0) {
        // A leading blank is skipped. When the data starts at 0, the token's own first character
        // is read as its sign.
        int begin = m_AnswerData.at(0) == ' ' ? 1 : 0;
        int end = FindSeparator(&m_AnswerData, begin);
        if (end < 0)
            end = size;
        int index = 0;
        EMode mode = MODE_HEADER;
        while (begin < size) {
            // The sign is the separator that ended the previous token, so in "12-345" the 345 is
            // stored as -345.
            const unsigned char sign = static_cast<unsigned char>(m_AnswerData.at(begin > 0 ? begin - 1 : 0));
            mode = SetInternalValue(begin, end, index, mode, sign);
            // When no further separator is found, end is set to size: the last token runs to the
            // end of the data and the loop stops.
            begin = end + 1;
            end = FindSeparator(&m_AnswerData, begin);
            if (end < 0)
                end = size;
            ++index;
        }
    }
    return start + length + 8;
}
