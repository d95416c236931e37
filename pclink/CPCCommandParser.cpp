/*
 * Finds a complete frame in the receive buffer, checks it and decodes its data part, and provides
 * the inverse encoding and hex helpers used when framing answers. Parse waits for a terminator and
 * drops everything before the last start byte. ParseTelegram then finds the end-of-data byte,
 * reads the code and the CRC as four hex digits each, and passes the bytes between DATA_OFFSET and
 * end-of-data to DecodeData. The three m_ulNo* bounds record how far earlier searches got, so each
 * byte is scanned about once while the buffer only grows. Dropped must follow every removal from
 * the front; Parse itself calls ResetScan when the buffer has shrunk since its last call.
 */
#include "pclink/CPCCommandParser.h"

#include "common/CJXHexDigit.h"
#include "pclink/CPCCheckSum.h"

#include <algorithm>

namespace {

// Data bytes that would stand as a framing byte after the shift by 0x40.
bool NeedsEscape(unsigned char shifted)
{
    // The list includes the start, end-of-data, terminator and escape bytes declared in the
    // header. A data byte whose shifted form is one of these listed values travels as an escape
    // pair instead.
    switch (shifted) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x15:
    case 0x1A:
    case 0x20:
        return true;
    default:
        return false;
    }
}

} // namespace

CPCCommandParser::CPCCommandParser(CPCByteBuffer* receive)
    : m_pReceive(receive)
{
}

CPCCommandParser::~CPCCommandParser() = default;

void CPCCommandParser::ResetScan()
{
    // Index 0 is excluded from the terminator and start-byte ranges, so their floors are 1.
    // End-of-data is only looked for in the data part.
    m_ulNoTerminator = 1;
    m_ulNoStart = 1;
    m_ulNoEndOfData = DATA_OFFSET;
    m_ulLastLength = 0;
}

void CPCCommandParser::Dropped(unsigned long n)
{
    // Each bound moves back by n and is clamped at 1: m_ulNoStart 20 with n 5 gives 15, and with n
    // 25 gives 1. The end-of-data range is cleared because it holds only while the front byte is
    // the start byte.
    m_ulNoTerminator = std::max(1UL, m_ulNoTerminator > n ? m_ulNoTerminator - n : 1UL);
    m_ulNoStart = std::max(1UL, m_ulNoStart > n ? m_ulNoStart - n : 1UL);
    m_ulNoEndOfData = DATA_OFFSET;
    m_ulLastLength = m_ulLastLength > n ? m_ulLastLength - n : 0;
}

bool CPCCommandParser::HasTerminator()
{
    const unsigned long length = m_pReceive->GetLength();
    const char* data = m_pReceive->GetBuffer();
    // Resumes where the last miss ended. On a miss the whole buffer counts as searched.
    for (unsigned long i = std::max(1UL, m_ulNoTerminator); i < length; ++i) {
        ++m_ullExamined;
        if (data[i] == TERMINATOR)
            return true;
    }
    m_ulNoTerminator = length;
    return false;
}

long CPCCommandParser::LastStartByte()
{
    const unsigned long length = m_pReceive->GetLength();
    const char* data = m_pReceive->GetBuffer();
    // Walks back from the end and stops above m_ulNoStart, so only new bytes are read: length 30
    // with m_ulNoStart 20 checks indices 29 down to 20.
    for (unsigned long i = length; i > std::max(1UL, m_ulNoStart); --i) {
        ++m_ullExamined;
        if (data[i - 1] == START_BYTE)
            return long(i - 1);
    }
    m_ulNoStart = std::max(1UL, length);
    // Index 0 lies outside the recorded range and is checked on every call, so a frame already at
    // the front is still found.
    return length > 0 && data[0] == START_BYTE ? 0 : -1;
}

long CPCCommandParser::EndOfData()
{
    const unsigned long length = m_pReceive->GetLength();
    const char* data = m_pReceive->GetBuffer();
    // Starts at DATA_OFFSET (13) at the earliest, so the id and code digits are never taken for
    // end-of-data.
    for (unsigned long i = std::max(DATA_OFFSET, m_ulNoEndOfData); i < length; ++i) {
        ++m_ullExamined;
        if (data[i] == END_OF_DATA_BYTE)
            return long(i);
    }
    m_ulNoEndOfData = std::max(DATA_OFFSET, length);
    return -1;
}

CPCByteBuffer* CPCCommandParser::Parse(unsigned short* command)
{
    if (!m_pReceive)
        return nullptr;
    // A buffer shorter than last time was emptied or replaced elsewhere, so the recorded bounds no
    // longer describe it.
    if (m_pReceive->GetLength() < m_ulLastLength)
        ResetScan();
    m_ulLastLength = m_pReceive->GetLength();
    // Nothing is parsed until a terminator has arrived somewhere after index 0.
    if (m_pReceive->GetLength() < 2 || !HasTerminator())
        return nullptr;
    const long start = LastStartByte();
    if (start < 0)
        return nullptr;
    // Keeps only the last start byte, so a frame cut off by a newer one is abandoned. For example,
    // a start byte at 7 removes 7 bytes and shifts every bound back by 7.
    if (start > 0) {
        m_pReceive->Remove(static_cast<unsigned long>(start));
        Dropped(static_cast<unsigned long>(start));
        // It was the last start byte: none stands behind it.
        m_ulNoStart = std::max(1UL, m_pReceive->GetLength());
    }
    // Stored after the removal, so the next call's shrink test compares against the trimmed
    // length.
    m_ulLastLength = m_pReceive->GetLength();
    return ParseTelegram(command);
}

CPCByteBuffer* CPCCommandParser::ParseTelegram(unsigned short* command)
{
    // Needs at least the start byte, the id, the code and one more byte, which is 14 bytes.
    if (!m_pReceive || m_pReceive->GetLength() < DATA_OFFSET + 1)
        return nullptr;
    const char* data = m_pReceive->GetBuffer();
    if (data[0] != START_BYTE)
        return nullptr;
    const long end = EndOfData();
    if (end < 0)
        return nullptr;
    const unsigned long endOfData = static_cast<unsigned long>(end);
    // The checksum stands behind the end-of-data byte.
    if (m_pReceive->GetLength() < endOfData + 5)
        return nullptr;

    unsigned short code = 0;
    unsigned short received = 0;
    // The code follows the start byte and the 8 id characters at offset 9. The CRC follows
    // end-of-data: with end-of-data at 20 it is read from 21 to 24, which is why 25 bytes are
    // required.
    const bool codeRead = HexToShort(data + 9, code);
    const bool checksumRead = HexToShort(data + endOfData + 1, received);
    bool intact = codeRead && checksumRead;
    // A received checksum of 0 skips the CRC test. Otherwise the CRC covers every byte before
    // end-of-data, start byte included.
    if (intact && received != 0) {
        const CPCCheckSum* crc = CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2);
        intact = crc && crc->Generate(reinterpret_cast<const unsigned char*>(data), endOfData) == received;
    }
    // Only the start byte is dropped, so a start byte inside the rejected bytes can begin the next
    // attempt. The caller gets FAILED_COMMAND with the raw receive buffer.
    if (!intact) {
        m_pReceive->Remove(1);
        Dropped(1);
        if (command)
            *command = FAILED_COMMAND;
        return m_pReceive;
    }
    if (command)
        *command = code;
    return DecodeData(m_pReceive, DATA_OFFSET, endOfData);
}

CPCByteBuffer* CPCCommandParser::DecodeData(const CPCByteBuffer* source, unsigned long from, unsigned long to)
{
    // The result lives in m_Decoded, which is reused, so each call overwrites what the previous
    // one returned.
    m_Decoded.Clear();
    if (!source)
        return nullptr;
    to = std::min(to, source->GetLength());
    if (from >= to)
        return &m_Decoded;
    // Escape bytes produce no output, so the output never exceeds to - from bytes.
    char* out = m_Decoded.RequestBuffer(to - from);
    if (!out)
        return &m_Decoded;
    const auto* in = reinterpret_cast<const unsigned char*>(source->GetBuffer());
    unsigned long written = 0;
    bool escaped = false;
    for (unsigned long i = from; i < to; ++i) {
        const unsigned char c = in[i];
        // An escape byte always only marks the next byte, even after an
        // escape byte.
        if (c == static_cast<unsigned char>(ESCAPE_BYTE)) {
            escaped = true;
        } else if (escaped) {
            // Data byte 0xD0 shifts to 0x10, so it travels as 0x12 0x50, and 0x50 + 0x80 gives
            // back 0xD0.
            out[written++] = char((c + 0x80) & 0xFF);
            escaped = false;
        } else {
            // Undoes the sender's shift of +0x40 modulo 256: 0x41 gives 0x01.
            out[written++] = char((c - 0x40) & 0xFF);
        }
    }
    m_Decoded.RequestUsed(written);
    return &m_Decoded;
}

bool CPCCommandParser::EncodeData(const CPCByteBuffer* in, CPCByteBuffer* out)
{
    if (!in || !out)
        return false;
    // An empty out is sized for the worst case, in which every byte becomes a pair. A non-empty
    // out is appended to as it is.
    if (out->IsEmpty())
        out->Create(in->GetLength() * 2);
    const auto* data = reinterpret_cast<const unsigned char*>(in->GetBuffer());
    for (unsigned long i = 0; i < in->GetLength(); ++i) {
        const unsigned char shifted = static_cast<unsigned char>((data[i] + 0x40) & 0xFF);
        if (NeedsEscape(shifted)) {
            const char pair[2] = { ESCAPE_BYTE, char((data[i] + 0x80) & 0xFF) };
            out->Append(pair, 2);
        } else {
            out->Append(char(shifted));
        }
    }
    return true;
}

bool CPCCommandParser::HexToShort(const char* text, unsigned short& value)
{
    value = 0;
    if (!text)
        return false;
    unsigned short result = 0;
    // Reads exactly four characters and needs no terminating zero: "12AB" gives 0x12AB. value is
    // written only when all four characters are valid.
    for (int i = 0; i < 4; ++i) {
        const int digit = JXHexDigitValue(text[i]);
        if (digit < 0)
            return false;
        result = static_cast<unsigned short>((result << 4) | digit);
    }
    value = result;
    return true;
}

unsigned short CPCCommandParser::HexToShort(const char* text)
{
    unsigned short value = 0;
    // The success flag is dropped, so invalid text and "0000" both give 0.
    HexToShort(text, value);
    return value;
}

void CPCCommandParser::ShortToHex(unsigned short value, char* text)
{
    static const char digits[] = "0123456789ABCDEF";
    // Fills from the right, one nibble at a time: 0x0609 gives "0609".
    for (int i = 3; i >= 0; --i) {
        text[i] = digits[value & 0xF];
        value = static_cast<unsigned short>(value >> 4);
    }
}
