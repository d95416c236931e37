/*
 * Frames requests and unpacks answers for the Gyrenta family. Subclasses set the request text with
 * SetRequestData and call BuildRequest, which writes header, data and check tail into m_Request
 * and returns a pointer to that member. On the answer side, CheckTelegram finds the ';' start and
 * reads the five-byte header. It decodes the data length in the subclass's header encoding, waits
 * until all bytes are there, copies data and tail into the answer members and compares the
 * received check with one computed over the buffer. Subclasses then read their fields out of
 * m_AnswerData.
 */
#include "devproto/CMDGyrentaTelegram.h"

#include "common/CJXHexDigit.h"
#include "devproto/CMDCrcChecksum.h"

#include <cstring>

namespace {

const char GYRENTA_HEX_DIGITS[] = "0123456789ABCDEF";

} // namespace

CMDGyrentaTelegram::CMDGyrentaTelegram()
    : m_usFirstStatusWord(0)
    , m_usSecondStatusWord(0)
    , m_ucAddress('X')
{
    m_iBufferForm = 0;
    Init();
}

CMDGyrentaTelegram::~CMDGyrentaTelegram() = default;

void CMDGyrentaTelegram::Init()
{
    // The header and tail are fixed at six and three bytes; SetRequestHeader and SetRequestTail
    // write only into buffers of at least those sizes.
    m_RequestHeader.fill('\0', 6);
    m_RequestData.fill('\0', 127);
    m_RequestTail.fill('\0', 3);
    m_ucAddress = 'X';
    m_usFirstStatusWord = 0;
    m_usSecondStatusWord = 0;
}

QByteArray* CMDGyrentaTelegram::CreateRequest()
{
    return CMDTelegram::CreateRequest();
}

int CMDGyrentaTelegram::ParseAnswer(const QByteArray&)
{
    return ANSWER_INCOMPLETE;
}

int CMDGyrentaTelegram::GetAnswerTimeout() const
{
    return 100;
}

int CMDGyrentaTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CRC;
}

void CMDGyrentaTelegram::SetAddress(int address)
{
    // For example, 10 becomes 'A', while 16 or -2 leave the previous address unchanged.
    if (address == -1)
        m_ucAddress = 'X';
    else if (address >= 0 && address <= 15)
        m_ucAddress = static_cast<unsigned char>(GYRENTA_HEX_DIGITS[address]);
}

void CMDGyrentaTelegram::SetRequestHeader(unsigned char length, unsigned char address)
{
    if (m_RequestHeader.size() <= 5)
        return;
    char* header = m_RequestHeader.data();
    header[0] = header[1] = header[2] = 0;
    header[3] = static_cast<char>(length);
    header[4] = 0x02;
    header[5] = static_cast<char>(address);
}

void CMDGyrentaTelegram::SetRequestTail(ECrcChecksumType type, unsigned short value)
{
    if (m_RequestTail.size() <= 2)
        return;
    char* tail = m_RequestTail.data();
    if (type == CRC_TYPE_CRC) {
        // The 16-bit CRC is split into 6, 5 and 5 bits, each ORed with 0x40; 0xFFFF gives 0x7F,
        // 0x5F, 0x5F.
        tail[0] = static_cast<char>(0x40 | ((value >> 10) & 0x3F));
        tail[1] = static_cast<char>(0x40 | ((value >> 5) & 0x1F));
        tail[2] = static_cast<char>(0x40 | (value & 0x1F));
    } else if (type == CRC_TYPE_CHECKSUM) {
        // Only the low byte of a checksum is sent, as '+' and two hex digits, so 0x13C gives
        // "+3C".
        tail[0] = '+';
        tail[1] = GYRENTA_HEX_DIGITS[(value >> 4) & 0xF];
        tail[2] = GYRENTA_HEX_DIGITS[value & 0xF];
    }
}

void CMDGyrentaTelegram::SetRequestData(const char* text)
{
    m_RequestData = QByteArray(text);
    if (!m_RequestData.isEmpty())
        m_RequestData[0] = 0x02;
}

QByteArray* CMDGyrentaTelegram::BuildRequest(ECrcChecksumType type, int checkFrom)
{
    // The length travels in one byte.
    if (m_RequestData.size() > 255)
        m_RequestData.truncate(255);
    const int n = m_RequestData.size();
    // The request is 6 header bytes, n data bytes and 3 tail bytes; seven data bytes make 16
    // bytes.
    m_Request.resize(6 + n + 3);
    SetRequestHeader(static_cast<unsigned char>(n), m_ucAddress);
    std::memcpy(m_Request.data(), m_RequestHeader.constData(), 6);
    if (n > 0)
        std::memcpy(m_Request.data() + 6, m_RequestData.constData(), static_cast<size_t>(n));
    // The checksum covers header and data from byte 0; the CRC starts at checkFrom, so with
    // checkFrom 1 and seven data bytes it covers bytes 1 to 12.
    const unsigned short check = type == CRC_TYPE_CHECKSUM
        ? CMDCrcChecksum::ComputeChecksum(m_Request, 0, 6 + n)
        : CMDCrcChecksum::ComputeCrc(m_Request, checkFrom, 6 + n - checkFrom);
    SetRequestTail(type, check);
    std::memcpy(m_Request.data() + 6 + n, m_RequestTail.constData(), 3);
    // The pointer refers to a member owned by this object, overwritten by the next call.
    return &m_Request;
}

int CMDGyrentaTelegram::FindBegin(const QByteArray* buffer) const
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    // Returns the last ';' of the first run of ';' that has a byte after it, so "ab;;;X" gives 4;
    // a buffer ending in ';' or holding none stays incomplete.
    int marker = -1;
    for (int i = 0; i < buffer->size(); ++i) {
        if (buffer->at(i) == ';')
            marker = i;
        else if (marker >= 0)
            return marker;
    }
    return ANSWER_INCOMPLETE;
}

bool CMDGyrentaTelegram::IsComplete(const QByteArray* buffer, int& start, int& length)
{
    if (!buffer || start < 0)
        return false;
    if (SetAnswerHeader(buffer, start) < 0)
        return false;
    length = GetAnswerDataLength();
    if (length < 0)
        return false;
    // An answer is five header bytes, length data bytes and three tail bytes; the 64-bit sum keeps
    // a large length from wrapping.
    return qint64(buffer->size()) >= qint64(start) + length + 8;
}

int CMDGyrentaTelegram::CheckTelegram(const QByteArray* buffer, int& start, int& length)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    start = FindBegin(buffer);
    if (start < 0)
        return start;
    // IsComplete stores the header and decodes the length; only once all bytes are present are
    // data and tail copied, from start+5 and start+5+length.
    if (!IsComplete(buffer, start, length))
        return ANSWER_INCOMPLETE;
    int result = SetAnswerDataBuffer(buffer, start + 5, length);
    if (result < 0)
        return result;
    result = SetAnswerTail(buffer, start + 5 + length);
    if (result < 0)
        return result;
    // The check covers the ';', the rest of the header and the data (length+5 bytes from start),
    // whereas the request CRC skips its first byte.
    const unsigned short computed = GetAnswerCrcChecksumType() == CRC_TYPE_CHECKSUM
        ? CMDCrcChecksum::ComputeChecksum(*buffer, start, length + 5)
        : CMDCrcChecksum::ComputeCrc(*buffer, start, length + 5);
    bool valid = false;
    const unsigned short received = GetAnswerCrcCheckSum(&valid);
    if (!valid || received != computed)
        return ANSWER_CRC_ERROR;
    return ValidateAnswerData(static_cast<unsigned int>(length));
}

int CMDGyrentaTelegram::SetAnswerHeader(const QByteArray* buffer, int start)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    // A start within five bytes of the end yields incomplete rather than a shortened header.
    if (start < 0 || start > buffer->size() - 5)
        return ANSWER_INCOMPLETE;
    m_AnswerHeader = buffer->mid(start, 5);
    return ANSWER_OK;
}

int CMDGyrentaTelegram::SetAnswerDataBuffer(const QByteArray* buffer, int position, int length)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    if (position < 0 || length < 0 || position > buffer->size() || length > buffer->size() - position)
        return ANSWER_INCOMPLETE;
    m_AnswerData = buffer->mid(position, length);
    return ANSWER_OK;
}

int CMDGyrentaTelegram::SetAnswerTail(const QByteArray* buffer, int position)
{
    if (!buffer)
        return ANSWER_NO_BUFFER;
    if (position < 0 || position > buffer->size() - 3)
        return ANSWER_INCOMPLETE;
    m_AnswerTail = buffer->mid(position, 3);
    return ANSWER_OK;
}

int CMDGyrentaTelegram::GetAnswerDataLength() const
{
    // Header type 0 uses Type1, 1 uses Type2 and 2 uses Type3; any other type gives
    // ANSWER_UNKNOWN_HEADER.
    switch (GetAnswerHeaderType()) {
    case 0:
        return GetAnswerDataLengthType1();
    case 1:
        return GetAnswerDataLengthType2();
    case 2:
        return GetAnswerDataLengthType3();
    default:
        return ANSWER_UNKNOWN_HEADER;
    }
}

int CMDGyrentaTelegram::GetAnswerDataLengthType1() const
{
    if (m_AnswerHeader.size() < 5)
        return ANSWER_WRONG_SIZE;
    // Header bytes 1 and 2 read as hex digits, so "1F" gives 31.
    const int high = JXHexDigitValue(m_AnswerHeader.at(1));
    const int low = JXHexDigitValue(m_AnswerHeader.at(2));
    if (high < 0 || low < 0)
        return ANSWER_INVALID_HEADER;
    return high * 16 + low;
}

int CMDGyrentaTelegram::GetAnswerDataLengthType2() const
{
    if (m_AnswerHeader.size() < 5)
        return ANSWER_WRONG_SIZE;
    const int b1 = static_cast<unsigned char>(m_AnswerHeader.at(1));
    const int b2 = static_cast<unsigned char>(m_AnswerHeader.at(2));
    // Zero bytes are refused; 0x10 and 0x05 give 16+5-2 = 19.
    if (b1 == 0 || b2 == 0)
        return ANSWER_INVALID_HEADER;
    return b1 + b2 - 2;
}

int CMDGyrentaTelegram::GetAnswerDataLengthType3() const
{
    if (m_AnswerHeader.size() < 5)
        return ANSWER_WRONG_SIZE;
    const int b1 = static_cast<unsigned char>(m_AnswerHeader.at(1));
    const int b2 = static_cast<unsigned char>(m_AnswerHeader.at(2));
    // Bit 7 of each byte is ignored, so any byte pair decodes: 0x81 and 0x05 give 1*128+5 = 133.
    return (b1 & 0x7F) * 128 + (b2 & 0x7F);
}

unsigned short CMDGyrentaTelegram::GetAnswerCrcCheckSum(bool* valid) const
{
    if (m_AnswerTail.size() < 3
        || (GetAnswerCrcChecksumType() != CRC_TYPE_CRC && GetAnswerCrcChecksumType() != CRC_TYPE_CHECKSUM)) {
        if (valid)
            *valid = false;
        return 0xFFFF;
    }
    return GetAnswerCrcChecksumType() == CRC_TYPE_CRC ? GetAnswerCrc(valid) : GetAnswerChecksum(valid);
}

unsigned short CMDGyrentaTelegram::GetAnswerCrc(bool* valid) const
{
    if (m_AnswerTail.size() < 3) {
        if (valid)
            *valid = false;
        return 0xFFFF;
    }
    const unsigned int t0 = static_cast<unsigned char>(m_AnswerTail.at(0));
    const unsigned int t1 = static_cast<unsigned char>(m_AnswerTail.at(1));
    const unsigned int t2 = static_cast<unsigned char>(m_AnswerTail.at(2));
    if (valid)
        *valid = true;
    // This is the inverse of the request tail packing; only the low six bits of the first byte and
    // five of the others count, and any three bytes are reported valid.
    return static_cast<unsigned short>(((t0 & 0x3F) << 10) | ((t1 & 0x1F) << 5) | (t2 & 0x1F));
}

unsigned short CMDGyrentaTelegram::GetAnswerChecksum(bool* valid) const
{
    if (m_AnswerTail.size() < 3 || m_AnswerTail.at(0) != '+') {
        if (valid)
            *valid = false;
        return 0xFFFF;
    }
    const int high = JXHexDigitValue(m_AnswerTail.at(1));
    const int low = JXHexDigitValue(m_AnswerTail.at(2));
    if (high < 0 || low < 0) {
        if (valid)
            *valid = false;
        // Bad hex digits return 0, not 0xFFFF, still with the flag false.
        return 0;
    }
    if (valid)
        *valid = true;
    return static_cast<unsigned short>(high * 16 + low);
}

int CMDGyrentaTelegram::ValidateAnswerData(unsigned int length)
{
    if (static_cast<unsigned int>(m_AnswerData.size()) < length)
        return ANSWER_WRONG_SIZE;
    // A ';' inside the data is refused, since that byte is what FindBegin takes as an answer
    // start.
    if (std::memchr(m_AnswerData.constData(), ';', length))
        return ANSWER_INVALID_CHAR;
    return ANSWER_OK;
}

int CMDGyrentaTelegram::ValidateAnswerHeader(unsigned char address)
{
    if (m_AnswerHeader.size() < 5)
        return ANSWER_WRONG_SIZE;
    if (m_AnswerHeader.at(0) != ';' || m_AnswerHeader.at(3) != 0x02)
        return ANSWER_INVALID_HEADER;
    if (static_cast<unsigned char>(m_AnswerHeader.at(4)) == address || address == 'X')
        return ANSWER_OK;
    return ANSWER_INVALID_HEADER;
}

int CMDGyrentaTelegram::Convert2x7FormatToInt(unsigned short raw, bool* valid)
{
    // Both bytes need bit 7 set; otherwise the result is 0 with the flag false.
    if ((raw & 0x8080) != 0x8080) {
        if (valid)
            *valid = false;
        return 0;
    }
    // The high byte's low seven bits become bits 7..13, so 0x8181 gives 129; bit 13 is the sign,
    // so 0xFFFF gives 0x3FFF - 0x4000 = -1.
    int value = (raw & 0x7F) | ((raw & 0x7F00) >> 1);
    if (value & 0x2000)
        value -= 0x4000;
    if (valid)
        *valid = true;
    return value;
}

unsigned short CMDGyrentaTelegram::ConvertIntTo2x7Format(short value, bool* valid)
{
    if (value < -8192 || value > 8191) {
        if (valid)
            *valid = false;
        return 0;
    }
    const unsigned int bits = static_cast<unsigned short>(value);
    if (valid)
        *valid = true;
    // The low seven bits go to the low byte and bits 7..13 to the high byte, both with bit 7 set;
    // -1 gives 0xFFFF, matching the decoder.
    return static_cast<unsigned short>((bits & 0x7F) | ((bits & 0x3F80) << 1) | 0x8080);
}

bool CMDGyrentaTelegram::ReadDecimalField(int& target, int position) const
{
    int value = 0;
    if (!SetInteger(value, m_AnswerData, position, 5))
        return false;
    target = value;
    return true;
}

bool CMDGyrentaTelegram::ReadStatusWord(unsigned short& target, int position) const
{
    // Four bytes are needed from position: with ten data bytes, positions 0 to 6 are accepted.
    if (position < 0 || position > m_AnswerData.size() - 4)
        return false;
    target = Ascii2Short(m_AnswerData.constData() + position);
    return true;
}
