/*
 * Decodes sweep packets into one list per field. A packet answer is first checked for a refusal
 * run and, when the caller allows it, an acknowledge run; otherwise the framing layer locates and
 * verifies a packet. Its data bytes are split into records whose fields follow the set bits of
 * m_ulFieldMask, from bit 17 down to bit 0. Each parse empties the lists and the record count
 * first, so they describe only the last packet.
 */
#include "devproto/CMDGyrentaSweepTelegram.h"

#include <QVector>

namespace {

const char SWEEP_ACKNOWLEDGE_RUN[] = "\x06\x06\x06";
const char SWEEP_REFUSAL_RUN[] = "\x15\x15\x15";

// The sensor scales in single precision; keep its rounding.
double SweepScaled(int value)
{
    // For example, 1234 becomes 1.234f, which widens to about 1.2339999676 rather than exactly
    // 1.234.
    return static_cast<double>(static_cast<float>(value) * 0.001f);
}

} // namespace

CMDGyrentaSweepTelegram::CMDGyrentaSweepTelegram()
    : m_ulFieldMask(DEFAULT_FIELD_MASK)
    , m_iRecordCount(0)
{
}

CMDGyrentaSweepTelegram::~CMDGyrentaSweepTelegram() = default;

QByteArray* CMDGyrentaSweepTelegram::BuildSweepRequest()
{
    return BuildRequest(CRC_TYPE_CRC, 1);
}

void CMDGyrentaSweepTelegram::AppendValue(int bit, int value)
{
    // Most values are scaled by 0.001; bits 7 and 6 keep the low 16 bits as status words, bit 4
    // keeps the raw integer, and bit 5 and bits above 17 are dropped.
    switch (bit) {
    case 17:
        m_List17.append(SweepScaled(value));
        break;
    case 16:
        m_List16.append(SweepScaled(value));
        break;
    case 15:
        m_X1.append(SweepScaled(value));
        break;
    case 14:
        m_Y1.append(SweepScaled(value));
        break;
    case 13:
        m_List13.append(SweepScaled(value));
        break;
    case 12:
        m_InclinometerX.append(SweepScaled(value));
        break;
    case 11:
        m_InclinometerY.append(SweepScaled(value));
        break;
    case 10:
        m_List10.append(SweepScaled(value));
        break;
    case 9:
        m_X2.append(SweepScaled(value));
        break;
    case 8:
        m_Y2.append(SweepScaled(value));
        break;
    case 7:
        m_FirstStatusWords.append(static_cast<unsigned short>(value & 0xFFFF));
        break;
    case 6:
        m_SecondStatusWords.append(static_cast<unsigned short>(value & 0xFFFF));
        break;
    case 5:
        break;
    case 4:
        m_List4.append(value);
        break;
    case 3:
        m_List3.append(SweepScaled(value));
        break;
    case 2:
        m_List2.append(SweepScaled(value));
        break;
    case 1:
        m_List1.append(SweepScaled(value));
        break;
    case 0:
        m_List0.append(SweepScaled(value));
        break;
    default:
        break;
    }
}

int CMDGyrentaSweepTelegram::ParseDataBuffer(const char* data, int count, unsigned long mask)
{
    m_List17.clear();
    m_X1.clear();
    m_Y1.clear();
    m_X2.clear();
    m_Y2.clear();
    m_InclinometerX.clear();
    m_InclinometerY.clear();
    m_List16.clear();
    m_List10.clear();
    m_List13.clear();
    m_FirstStatusWords.clear();
    m_SecondStatusWords.clear();
    m_List4.clear();
    m_List3.clear();
    m_List2.clear();
    m_List1.clear();
    m_List0.clear();
    m_iRecordCount = 0;
    if (!data || count <= 0)
        return 0;
    int position = 0;
    for (;;) {
        const int before = position;
        // Fields are read highest bit first, two big-endian bytes each; with mask 0xC000 a record
        // is four bytes, so ten bytes give two records, and the last two bytes fill bit 15 only
        // before the loop returns 2.
        for (int bit = 17; bit >= 0; --bit) {
            if (!(mask & (1ul << bit)))
                continue;
            if (count - position < 2)
                return m_iRecordCount;
            const unsigned short word
                = static_cast<unsigned short>((static_cast<unsigned char>(data[position]) << 8)
                    | static_cast<unsigned char>(data[position + 1]));
            position += 2;
            // A word lacking bit 7 in either byte decodes as 0 here, because the validity flag is
            // not requested.
            AppendValue(bit, Convert2x7FormatToInt(word, nullptr));
        }
        // A mask with no bit in 0..17 consumes nothing; returning 0 here stops the loop from
        // running forever.
        if (position == before)
            return 0;
        ++m_iRecordCount;
        if (position >= count)
            return m_iRecordCount;
    }
}

int CMDGyrentaSweepTelegram::ParsePacketAnswer(
    const QByteArray& answer, bool acceptAcknowledge, bool& accepted)
{
    m_iRecordCount = 0;
    accepted = false;
    const int refused = FindString(answer, 0, SWEEP_REFUSAL_RUN);
    if (refused >= 0)
        return refused + 3;
    if (acceptAcknowledge) {
        const int acknowledged = FindString(answer, 0, SWEEP_ACKNOWLEDGE_RUN);
        if (acknowledged >= 0) {
            m_iRecordCount = 0;
            accepted = true;
            return acknowledged + 3;
        }
    }
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    accepted = true;
    const QVector<char> records(m_AnswerData.constBegin(), m_AnswerData.constBegin() + length);
    m_iRecordCount = ParseDataBuffer(records.constData(), records.size(), m_ulFieldMask);
    // Bytes consumed from the buffer: up to the answer start, then five header bytes, the data and
    // three tail bytes.
    return start + length + 8;
}
