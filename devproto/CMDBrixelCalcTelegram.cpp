/*
 * Sends three distances as the "calc" command and reads back the sensor's vertical and horizontal
 * gap and offset. CreateRequest scales each input to thousandths and formats them into the command
 * text; an out-of-range input or a failed format leaves an empty request. ParseAnswer checks the
 * frame, decodes four integers after "calc" into the result fields divided by 1000, and then reads
 * the joined status words.
 */
#include "devproto/CMDBrixelCalcTelegram.h"

#include "common/JXCommonValues.h"

#include <climits>
#include <cmath>

const CJXValueSet CMDBrixelCalcTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_GAP_VERTICAL << JXCommonValues::MD_VALUE_GAP_HORIZONTAL
    << JXCommonValues::MD_VALUE_OFFSET_VERTICAL << JXCommonValues::MD_VALUE_OFFSET_HORIZONTAL
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelCalcTelegram::CMDBrixelCalcTelegram()
    : m_dLaserPrismDistance(0.0)
    , m_dCouplingPrismDistance(0.0)
    , m_dCouplingDiameter(0.0)
    , m_dVerticalGap(0)
    , m_dVerticalOffset(0)
    , m_dHorizontalGap(0)
    , m_dHorizontalOffset(0)
{
    Init();
}

CMDBrixelCalcTelegram::~CMDBrixelCalcTelegram() = default;

void CMDBrixelCalcTelegram::Init()
{
    m_CommandText = "calc 0 0 0 ";
}

CJXValueSet CMDBrixelCalcTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelCalcTelegram::GetAnswerTimeout() const
{
    return 70;
}

QByteArray* CMDBrixelCalcTelegram::CreateRequest()
{
    // Thousandths, truncated. A text longer than the sensor takes (or a
    // number beyond an int) is refused: no request is built.
    const double inputs[3] = { m_dLaserPrismDistance, m_dCouplingPrismDistance, m_dCouplingDiameter };
    long long values[3];
    for (int i = 0; i < 3; ++i) {
        const double thousandths = std::trunc(inputs[i] * 1000.0);
        // The test is written as a negation so that NaN, which fails both comparisons, is refused
        // as well. Truncation goes toward zero, e.g. -0.0017 gives trunc(-1.7) = -1.
        if (!(thousandths >= INT_MIN && thousandths <= INT_MAX)) {
            m_CommandText.clear();
            m_Request.clear();
            return &m_Request;
        }
        values[i] = static_cast<long long>(thousandths);
    }
    if (!FormatCommand(m_CommandText, "calc %lld %lld %lld ", values, 3)) {
        m_Request.clear();
        return &m_Request;
    }
    return BuildRequest();
}

int CMDBrixelCalcTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("calc "))
        return ANSWER_UNKNOWN;
    int values[4] = {};
    int position = 4;
    // Decoding starts at index 4, the blank after "calc". The position moves past the numbers, so
    // the status words are read from where the numbers end.
    if (DecodeNumbers(position, values, 4) < 0)
        return ANSWER_UNKNOWN;
    // e.g. a decoded 1250 becomes 1.25.
    m_dVerticalGap = values[0] / 1000.0;
    m_dVerticalOffset = values[1] / 1000.0;
    m_dHorizontalGap = values[2] / 1000.0;
    m_dHorizontalOffset = values[3] / 1000.0;
    // A negative status result is passed on as the answer's error.
    const int words = DecodeJoinedStatusWords(position);
    if (words < 0)
        return words;
    return start + length + 14;
}
