/*
 * Frames Brixel application requests and unpacks their answers. BuildRequest wraps m_CommandText
 * and m_usRequestAddress into m_Request. CheckApplicationTelegram finds the 0x19 marker, checks
 * and stores the header, waits for the whole frame, splits data and tail into members and compares
 * the CRC. The decode helpers read m_AnswerData by column or by blank-separated token, so they
 * belong after a successful check of the same answer.
 */
#include "devproto/CMDBrixelTelegram.h"

#include "devproto/CMDCrcChecksum.h"

#include <cstdio>
#include <cstring>

namespace {

bool BrixelIsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

constexpr double CMDBrixelTelegram::UNDEFINED_VALUE;
constexpr int CMDBrixelTelegram::NO_VALUE_MARK;

CMDBrixelTelegram::CMDBrixelTelegram()
    : m_usFirstStatusWord(0)
    , m_usSecondStatusWord(0)
    , m_usRequestAddress(0)
{
    m_iBufferForm = 0;
    Init();
}

CMDBrixelTelegram::~CMDBrixelTelegram() = default;

void CMDBrixelTelegram::Init()
{
    m_RequestHeader.fill('\0', 9);
    m_RequestTail.fill('\0', 5);
    m_CommandText.fill('\0', 1);
    m_usRequestAddress = 0;
    m_usFirstStatusWord = 0;
    m_usSecondStatusWord = 0;
}

QByteArray* CMDBrixelTelegram::CreateRequest()
{
    return CMDTelegram::CreateRequest();
}

int CMDBrixelTelegram::ParseAnswer(const QByteArray&)
{
    return ANSWER_INCOMPLETE;
}

void CMDBrixelTelegram::SetApplicationRequestHeader(unsigned short length, unsigned short address)
{
    // Needs nine bytes: the 0x18 marker, four length digits at 1..4 and four address digits at
    // 5..8.
    if (m_RequestHeader.size() <= 8)
        return;
    m_RequestHeader[0] = 0x18;
    Short2Ascii(length, m_RequestHeader.data() + 1);
    Short2Ascii(address, m_RequestHeader.data() + 5);
}

void CMDBrixelTelegram::SetApplicationRequestTail(unsigned short crc)
{
    if (m_RequestTail.size() <= 4)
        return;
    Short2Ascii(crc, m_RequestTail.data());
    m_RequestTail[4] = 0x0A;
}

QByteArray* CMDBrixelTelegram::BuildRequest()
{
    const int length = m_CommandText.size();
    // Fourteen framing bytes, 9 of header and 5 of tail; "point" (5 characters) gives a 19-byte
    // request with the text at 9..13 and the tail at 14..18.
    m_Request.resize(14 + length);
    SetApplicationRequestHeader(static_cast<unsigned short>(length), m_usRequestAddress);
    std::memcpy(m_Request.data(), m_RequestHeader.constData(), 9);
    if (length > 0)
        std::memcpy(m_Request.data() + 9, m_CommandText.constData(), static_cast<size_t>(length));
    // The CRC starts after the 0x18 marker and covers the header digits and the text, so the text
    // must already be copied in; the tail is written last.
    SetApplicationRequestTail(CMDCrcChecksum::ComputeCrcBrixel(m_Request, 1, 8 + length));
    std::memcpy(m_Request.data() + 9 + length, m_RequestTail.constData(), 5);
    return &m_Request;
}

int CMDBrixelTelegram::FindApplicationAnswerBegin(const QByteArray* buffer) const
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    // Returns the last 0x19 of the first run of markers once a different byte follows it: for 41
    // 19 19 30 the result is 2. A buffer ending in markers, or holding none, is still incomplete.
    int marker = -1;
    for (int i = 0; i < buffer->size(); ++i) {
        if (buffer->at(i) == 0x19)
            marker = i;
        else if (marker >= 0)
            return marker;
    }
    return ANSWER_INCOMPLETE;
}

int CMDBrixelTelegram::CheckHeader(const QByteArray* buffer, int start)
{
    if (!buffer || start < 0)
        return ANSWER_NO_BUFFER;
    if (start > buffer->size() - 9)
        return ANSWER_INCOMPLETE;
    for (int i = start + 1; i <= start + 8; ++i) {
        if (!BrixelIsHexDigit(buffer->at(i)))
            return ANSWER_INVALID_HEADER;
    }
    return ANSWER_OK;
}

bool CMDBrixelTelegram::IsApplicationComplete(const QByteArray* buffer, int start)
{
    if (!buffer)
        return false;
    if (start < 0)
        start = FindApplicationAnswerBegin(buffer);
    if (start < 0)
        return false;
    // Stores the header in m_AnswerHeader as a side effect, which the length reading below and the
    // later steps of the check depend on.
    if (SetApplicationAnswerHeader(buffer, start) < 0)
        return false;
    const int length = GetApplicationAnswerDataLength();
    if (length < 0)
        return false;
    // Complete when the buffer holds header, data and tail: start 2 with 35 data bytes needs 51
    // bytes; the 64-bit sum cannot overflow.
    return qint64(buffer->size()) >= qint64(start) + length + 14;
}

int CMDBrixelTelegram::CheckApplicationTelegram(const QByteArray* buffer, int& start, int& length)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    start = FindApplicationAnswerBegin(buffer);
    if (start < 0)
        return start;
    int result = CheckHeader(buffer, start);
    if (result < 0)
        return result;
    if (!IsApplicationComplete(buffer, start))
        return ANSWER_INCOMPLETE;
    // length is written only once the frame is complete; on earlier failures the caller's variable
    // keeps its value, while start is always overwritten.
    length = GetApplicationAnswerDataLength();
    result = SetApplicationAnswerDataBuffer(buffer, start + 9, length);
    if (result < 0)
        return result;
    result = SetApplicationAnswerTail(buffer, start + 9 + length);
    if (result < 0)
        return result;
    // Same span as the request CRC: from after the marker, the eight header digits plus the data.
    const unsigned short computed = CMDCrcChecksum::ComputeCrcBrixel(*buffer, start + 1, length + 8);
    bool valid = false;
    const unsigned short received = GetApplicationAnswerCrc(&valid);
    if (!valid || received != computed)
        return ANSWER_CRC_ERROR;
    return ValidateApplicationAnswerData(length);
}

int CMDBrixelTelegram::SetApplicationAnswerHeader(const QByteArray* buffer, int start)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    if (start < 0 || start > buffer->size() - 9)
        return ANSWER_INCOMPLETE;
    m_AnswerHeader = buffer->mid(start, 9);
    return ANSWER_OK;
}

int CMDBrixelTelegram::SetApplicationAnswerDataBuffer(const QByteArray* buffer, int position, int length)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    if (position < 0 || length < 0 || position > buffer->size() || length > buffer->size() - position)
        return ANSWER_INCOMPLETE;
    m_AnswerData = buffer->mid(position, length);
    return ANSWER_OK;
}

int CMDBrixelTelegram::SetApplicationAnswerTail(const QByteArray* buffer, int position)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    if (position < 0 || position > buffer->size() - 5)
        return ANSWER_INCOMPLETE;
    m_AnswerTail = buffer->mid(position, 5);
    return ANSWER_OK;
}

int CMDBrixelTelegram::GetApplicationAnswerDataLength() const
{
    if (m_AnswerHeader.size() < 9)
        return ANSWER_WRONG_SIZE;
    return Ascii2Short(m_AnswerHeader.constData() + 1);
}

unsigned short CMDBrixelTelegram::GetApplicationAnswerCrc(bool* valid) const
{
    if (m_AnswerTail.size() < 5) {
        if (valid)
            *valid = false;
        return 0xFFFF;
    }
    if (valid)
        *valid = true;
    return Ascii2Short(m_AnswerTail.constData());
}

int CMDBrixelTelegram::ValidateApplicationAnswerData(int length)
{
    if (m_AnswerData.size() < length)
        return ANSWER_WRONG_SIZE;
    return ANSWER_OK;
}

int CMDBrixelTelegram::ValidateApplicationAnswerHeader(unsigned short address)
{
    if (m_AnswerHeader.size() < 9)
        return ANSWER_WRONG_SIZE;
    char expected[4];
    Short2Ascii(address, expected);
    if (m_AnswerHeader.at(0) != 0x19 || std::memcmp(m_AnswerHeader.constData() + 5, expected, 4) != 0)
        return ANSWER_INVALID_HEADER;
    return ANSWER_OK;
}

int CMDBrixelTelegram::GetAnswerAddress() const
{
    if (m_AnswerHeader.size() < 9)
        return -1;
    int address = 0;
    if (!SetInteger(address, m_AnswerHeader, 5, 4))
        return -1;
    return static_cast<short>(static_cast<unsigned short>(address & 0xFFFF));
}

double CMDBrixelTelegram::GetCoordinateValue(int raw, int divisor)
{
    // For example raw 1234 with divisor 1000 gives 1.234; the mark -8192 gives -999.666 whatever
    // the divisor.
    if (raw == NO_VALUE_MARK)
        return UNDEFINED_VALUE;
    return double(raw) / double(divisor);
}

bool CMDBrixelTelegram::ReadStatusWord(unsigned short& target, int position) const
{
    if (position < 0 || position > m_AnswerData.size() - 4)
        return false;
    target = Ascii2Short(m_AnswerData.constData() + position);
    return true;
}

bool CMDBrixelTelegram::ReadBlankEndedInteger(int& target, int& position) const
{
    if (position < 0 || position >= m_AnswerData.size())
        return false;
    // Searching from position + 1 skips a blank at the position itself, so each read can start on
    // the blank the last one stopped at: in "x 12 -5 " from 1 it reads 12 and stops at 4, then -5
    // and stops at 7.
    const int blank = m_AnswerData.indexOf(' ', position + 1);
    if (blank < 0)
        return false;
    bool ok = false;
    const int value = m_AnswerData.mid(position, blank - position).trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    target = value;
    position = blank;
    return true;
}

int CMDBrixelTelegram::DecodeColumnPoint(const char* echo, double& x, double& y, double& angle)
{
    // The echo includes its blank, so for "mpoint " the columns are x at 7..11, y at 13..17, angle
    // at 19..23 and the status words at 25..28 and 30..33.
    if (!m_AnswerData.startsWith(echo))
        return ANSWER_UNKNOWN;
    int value = 0;
    if (!SetInteger(value, m_AnswerData, 7, 5))
        return ANSWER_UNKNOWN;
    x = GetCoordinateValue(value, 1000);
    if (!SetInteger(value, m_AnswerData, 13, 5))
        return ANSWER_UNKNOWN;
    y = GetCoordinateValue(value, 1000);
    if (!SetInteger(value, m_AnswerData, 19, 5))
        return ANSWER_UNKNOWN;
    angle = GetCoordinateValue(value, 10);
    if (!ReadStatusWord(m_usFirstStatusWord, 25) || !ReadStatusWord(m_usSecondStatusWord, 30))
        return ANSWER_UNKNOWN;
    return ANSWER_OK;
}

int CMDBrixelTelegram::DecodeNumbers(int& position, int* values, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!ReadBlankEndedInteger(values[i], position))
            return ANSWER_UNKNOWN;
    }
    return ANSWER_OK;
}

int CMDBrixelTelegram::DecodeJoinedStatusWords(int position)
{
    // With the blank at 20, the first word is read from 21..24 and the second from 25..28.
    if (!ReadStatusWord(m_usFirstStatusWord, position + 1)
        || !ReadStatusWord(m_usSecondStatusWord, position + 5))
        return ANSWER_UNKNOWN;
    return ANSWER_OK;
}

bool CMDBrixelTelegram::FormatCommand(
    QByteArray& text, const char* format, const long long* values, int count)
{
    // Every number fits an int, the text 32 characters.
    char buffer[64];
    int written = -1;
    // Only two or three values are supported; any other count leaves written at -1 and is refused.
    if (count == 2)
        written = std::snprintf(buffer, sizeof buffer, format, values[0], values[1]);
    else if (count == 3)
        written = std::snprintf(buffer, sizeof buffer, format, values[0], values[1], values[2]);
    // snprintf reports the untruncated length, so a result over 32 characters is refused whether
    // or not it fit the buffer.
    if (written < 0 || written > 32) {
        text.clear();
        return false;
    }
    text = QByteArray(buffer, written);
    return true;
}
