/*
 * Requests a single spot point with the text "point" and decodes the token-form answer into x, y,
 * angle and the two status words. ParseAnswer runs the overridden CheckApplicationTelegram, which
 * calls the base check. The base check calls the overridden CheckHeader on the way, and that sets
 * m_bBlankHeader, which the CRC exception then reads. Values come from blank-separated tokens
 * rather than fixed columns, so fields of varying width are accepted.
 */
#include "devproto/CMDBrixelPointTelegram.h"

#include "common/JXCommonValues.h"

#include <QString>

const CJXValueSet CMDBrixelPointTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_POINT_X << JXCommonValues::MD_VALUE_POINT_Y << JXCommonValues::MD_VALUE_ANGLE
    << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS << JXCommonValues::MD_VALUE_LASER_STATUS
    << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelPointTelegram::CMDBrixelPointTelegram()
    : m_dX(0)
    , m_dY(0)
    , m_dAngle(0)
    , m_bBlankHeader(false)
{
    Init();
}

CMDBrixelPointTelegram::~CMDBrixelPointTelegram() = default;

void CMDBrixelPointTelegram::Init()
{
    m_CommandText = "point";
}

CJXValueSet CMDBrixelPointTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelPointTelegram::GetAnswerTimeout() const
{
    return 95;
}

QByteArray* CMDBrixelPointTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelPointTelegram::CheckHeader(const QByteArray* buffer, int start)
{
    // Cleared first so a flag from an earlier answer cannot excuse this answer's CRC, even when
    // the buffer check below fails.
    m_bBlankHeader = false;
    if (!buffer || start < 0)
        return ANSWER_NO_BUFFER;
    if (start > buffer->size() - 9)
        return ANSWER_INCOMPLETE;
    // The eight characters after the marker must be hex digits; blanks and NUL bytes are tolerated
    // but flagged, and any other byte rejects the header.
    for (int i = start + 1; i <= start + 8; ++i) {
        const char c = buffer->at(i);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            continue;
        if (c == ' ' || c == '\0')
            m_bBlankHeader = true;
        else
            return ANSWER_INVALID_HEADER;
    }
    return ANSWER_OK;
}

int CMDBrixelPointTelegram::CheckApplicationTelegram(const QByteArray* buffer, int& start, int& length)
{
    const int result = CMDBrixelTelegram::CheckApplicationTelegram(buffer, start, length);
    // Old firmware: with blanks in the header the CRC is not to be trusted.
    if (result == ANSWER_CRC_ERROR && m_bBlankHeader)
        return ValidateApplicationAnswerData(length);
    return result;
}

int CMDBrixelPointTelegram::DecodeAnswer()
{
    const QByteArray* data = &m_AnswerData;
    int position = 0;
    QString text;
    // The first token must be the echo "point"; x and y follow in thousandths and the angle in
    // tenths, e.g. 1234 gives 1.234 and 455 gives 45.5.
    if (!ParseStringValue(text, data, position) || text != QLatin1String("point"))
        return ANSWER_INVALID_CHAR;
    int value = 0;
    if (!ParseIntegerValue(value, data, position))
        return ANSWER_INVALID_CHAR;
    m_dX = GetCoordinateValue(value, 1000);
    if (!ParseIntegerValue(value, data, position))
        return ANSWER_INVALID_CHAR;
    m_dY = GetCoordinateValue(value, 1000);
    if (!ParseIntegerValue(value, data, position))
        return ANSWER_INVALID_CHAR;
    m_dAngle = GetCoordinateValue(value, 10);
    // A status word token without a separator behind it leaves the text as it
    // was: the second word then repeats the first.
    if (!ParseStringValue(text, data, position) || text.size() < 4)
        return ANSWER_INVALID_CHAR;
    // Only the first four characters of the token are taken as the status word; a longer token is
    // cut, a shorter one refused.
    m_usFirstStatusWord = Ascii2Short(text.left(4).toLatin1().constData());
    if (!ParseStringValue(text, data, position) || text.size() < 4)
        return ANSWER_INVALID_CHAR;
    m_usSecondStatusWord = Ascii2Short(text.left(4).toLatin1().constData());
    return ANSWER_OK;
}

int CMDBrixelPointTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int decoded = DecodeAnswer();
    if (decoded < 0)
        return decoded;
    return start + length + 14;
}
