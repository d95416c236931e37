/*
 * Implements the base sensor telegram. Its default hooks hand out the telegram's own request
 * members and accept every answer as complete. The helpers read sensor answers through bounded
 * operations: hexadecimal encoding and decoding, searches, fixed-width field reads, copies and
 * separator-delimited token parsing. Two file-local functions serve them: TelegramHexNibble gives
 * digit values, and TelegramRangeInside checks a range without adding position and count, so no
 * int sum can overflow. Token parsing is layered: FindSeparator finds where a token ends,
 * ParseStringValue cuts the token out and moves the caller's position, and the integer and double
 * parsers convert what it returns.
 */
#include "devproto/CMDTelegram.h"

#include "devproto/CMDValueSetPool.h"

#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Indexed by a nibble; Short2Ascii and Byte2Ascii mask each index with 0xF, so it stays within
// 0..15.
const char TELEGRAM_HEX_DIGITS[] = "0123456789ABCDEF";

// One hexadecimal character as its nibble: digits by value, everything else
// by its upper-case code minus 55, unchecked.
unsigned int TelegramHexNibble(char character)
{
    // Taken as unsigned so bytes above 127 compare as 128..255. For example, 'f' is raised to 'F'
    // (70), and 70 - 55 gives 15.
    unsigned char c = static_cast<unsigned char>(character);
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9')
        return c - '0';
    // For example, 'B' (66) gives 11. Ascii2Short and Ascii2Byte mask after every step, so their
    // result stays within 16 or 8 bits whatever this returns.
    return static_cast<unsigned int>(c) - 55u;
}

// Whether [position, position + count) lies inside a size, computed without
// forming the sum.
bool TelegramRangeInside(int size, int position, int count)
{
    // Example: size 10, position 8, count 3 gives false, because 3 > 10 - 8. Comparing with size -
    // position keeps every operand within int.
    return position >= 0 && count >= 0 && position <= size && count <= size - position;
}

} // namespace

// 1 selects the buffer form; the byte-array families set it to 0 themselves.
CMDTelegram::CMDTelegram()
    : m_iBufferForm(1)
{
    Init();
}

CMDTelegram::~CMDTelegram() = default;

void CMDTelegram::Init() { }

// The array belongs to the telegram and lives as long as it does; callers must not free it.
QByteArray* CMDTelegram::CreateRequest()
{
    return &m_RequestArray;
}

// The base treats any bytes as a complete, valid answer; request classes override this.
int CMDTelegram::ParseAnswer(const QByteArray&)
{
    return ANSWER_OK;
}

CMDBuffer* CMDTelegram::CreateReqMDB()
{
    return &m_RequestBuffer;
}

int CMDTelegram::ParseAnsMDB(const CMDBuffer&)
{
    return ANSWER_OK;
}

// 100 ms unless a request class overrides it.
int CMDTelegram::GetAnswerTimeout() const
{
    return 100;
}

CJXValueSet CMDTelegram::GetSupportedValuesSet()
{
    return CMDValueSetPool::Empty();
}

QString CMDTelegram::GetAnswerStatusDescription(EAnswerStatus status) const
{
    static const char* const texts[] = {
        "Answer ok.",
        "Checksum or CRC error.",
        "Telegram is incomplete.",
        "Wrong size.",
        "Data header is invalid.",
        "Data contains invalid char.",
        "No input/output buffer.",
        "Unknown answer.",
        "Unknown data header.",
    };
    // count is 9. Statuses 0..-8 index the table by negation; for example, ANSWER_WRONG_SIZE (-3)
    // reads texts[3], "Wrong size.". Positive codes and codes of -9 or below take the fallback
    // text.
    const int count = int(sizeof texts / sizeof texts[0]);
    const int code = int(status);
    if (code > 0 || code <= -count)
        return QString::fromLatin1("Unknown EAnswerStatus");
    return QString::fromLatin1(texts[-code]);
}

void CMDTelegram::Short2Ascii(unsigned short value, char* destination) const
{
    if (!destination)
        return;
    // i = 0 shifts by 12, so the most significant nibble comes first: 0x1A2F becomes "1A2F".
    for (int i = 0; i < 4; ++i)
        destination[i] = TELEGRAM_HEX_DIGITS[(value >> (12 - 4 * i)) & 0xF];
}

void CMDTelegram::Byte2Ascii(unsigned char value, char* destination) const
{
    if (!destination)
        return;
    destination[0] = TELEGRAM_HEX_DIGITS[(value >> 4) & 0xF];
    destination[1] = TELEGRAM_HEX_DIGITS[value & 0xF];
}

unsigned short CMDTelegram::Ascii2Short(const char* text) const
{
    if (!text)
        return 0;
    unsigned int value = 0;
    // Each step shifts the value left by one nibble and adds the next digit: "12AB" builds 0x1,
    // 0x12, 0x12A, 0x12AB.
    for (int i = 0; i < 4; ++i)
        value = ((value << 4) + TelegramHexNibble(text[i])) & 0xFFFFu;
    return static_cast<unsigned short>(value);
}

unsigned char CMDTelegram::Ascii2Byte(const char* text) const
{
    if (!text)
        return 0;
    unsigned int value = 0;
    for (int i = 0; i < 2; ++i)
        value = ((value << 4) + TelegramHexNibble(text[i])) & 0xFFu;
    return static_cast<unsigned char>(value);
}

int CMDTelegram::FindString(const QByteArray& array, int start, const char* text) const
{
    if (!text || start < 0)
        return -1;
    const int length = int(qstrlen(text));
    if (!TelegramRangeInside(array.size(), start, length))
        return -1;
    // The searchable text ends at the first zero byte behind the start.
    const char* begin = array.constData() + start;
    // memchr only scans the bytes behind the start, so an earlier zero byte does not shorten the
    // search.
    const void* zero = std::memchr(begin, 0, static_cast<size_t>(array.size() - start));
    const int end = zero ? int(static_cast<const char*>(zero) - array.constData()) : array.size();
    if (end - start < length)
        return -1;
    // fromRawData wraps the bytes without copying them; both views are used only within this
    // statement. Example: "AB\0CD" with start 0 and text "CD" gives end 2, so the search fails.
    const int found
        = QByteArray::fromRawData(begin, end - start).indexOf(QByteArray::fromRawData(text, length));
    return found < 0 ? -1 : start + found;
}

int CMDTelegram::FindChar(const QByteArray* array, int start, char character) const
{
    if (!array || start < 0 || start >= array->size())
        return -1;
    return array->indexOf(character, start);
}

int CMDTelegram::FindSeparator(const QByteArray* array, int start) const
{
    if (!array || start < 0 || start >= array->size())
        return -1;
    // A sign counts as a separator, so a signed number that follows ends the current token.
    for (int i = start; i < array->size(); ++i) {
        const char c = array->at(i);
        if (c == '+' || c == '-' || c == ' ')
            return i;
    }
    return -1;
}

bool CMDTelegram::SetInteger(int& target, const QByteArray& array, int position, int width) const
{
    if (!TelegramRangeInside(array.size(), position, width))
        return false;
    bool ok = false;
    // For example, " 42 " reads 42. "4x" fails the base-10 conversion, which gives 0 and false.
    const int value = array.mid(position, width).trimmed().toInt(&ok, 10);
    target = ok ? value : 0;
    return ok;
}

bool CMDTelegram::SetString(QString& target, const QByteArray& array, int position, int width) const
{
    if (!TelegramRangeInside(array.size(), position, width))
        return false;
    target = QString::fromLatin1(array.constData() + position, width);
    return true;
}

bool CMDTelegram::CopyToByteArray(QByteArray* array, int position, const unsigned char* source, int count)
{
    // The sum is formed in qint64 so it cannot overflow. A zero or negative count passes the next
    // test and copies nothing.
    if (!array || qint64(position) + count > array->size())
        return false;
    if (count <= 0)
        return true;
    // Tested after the count, so an empty copy succeeds even with a null source.
    if (!source || position < 0)
        return false;
    std::memcpy(array->data() + position, source, static_cast<size_t>(count));
    return true;
}

bool CMDTelegram::CopyFromByteArray(
    const QByteArray* array, int position, unsigned char* destination, int count) const
{
    if (!array || qint64(position) + count > array->size())
        return false;
    if (count <= 0)
        return true;
    if (!destination || position < 0)
        return false;
    std::memcpy(destination, array->constData() + position, static_cast<size_t>(count));
    return true;
}

bool CMDTelegram::ParseStringValue(QString& target, const QByteArray* array, int& position)
{
    if (!array || position < 0 || position >= array->size())
        return false;
    // The search starts one byte after the position, so a leading sign stays in the token: in
    // "+12-3" at 0 the '-' at 3 ends "+12".
    const int separator = FindSeparator(array, position + 1);
    if (separator < 0)
        return true;
    target = QString::fromLatin1(array->constData() + position, separator - position);
    // Example: in "+12 -3 ", the blank at 3 moves the position to 4. The next call finds the blank
    // at 6, returns "-3" and moves to 7.
    position = array->at(separator) == ' ' ? separator + 1 : separator;
    return true;
}

bool CMDTelegram::ParseIntegerValue(int& target, const QByteArray* array, int& position)
{
    QString token;
    // Returns false only for a null array or a position outside it. When no token is taken, the
    // token stays empty, the conversion fails, and the target becomes 0 with false.
    if (!ParseStringValue(token, array, position))
        return false;
    bool ok = false;
    const int value = token.toInt(&ok, 10);
    target = ok ? value : 0;
    return ok;
}

bool CMDTelegram::ParseDoubleValue(double& target, const QByteArray* array, int& position)
{
    QString token;
    if (!ParseStringValue(token, array, position))
        return false;
    bool ok = false;
    const double value = token.toDouble(&ok);
    target = ok ? value : 0.0;
    return ok;
}

int CMDTelegram::SNPrintf(char* buffer, int size, const char* format, ...) const
{
    // A negative size would become a huge one; nothing is written then.
    const size_t room = (buffer && size > 0) ? static_cast<size_t>(size) : 0;
    // With room, the buffer is left as an empty string.
    if (!format) {
        if (room)
            buffer[0] = '\0';
        return -1;
    }
    va_list arguments;
    va_start(arguments, format);
    // With no room, a null buffer is passed, so vsnprintf only counts. Its result is the full
    // output length, so a result of size or more means the text was cut.
    const int result = std::vsnprintf(room ? buffer : nullptr, room, format, arguments);
    va_end(arguments);
    return result;
}
