/*
 * Builds and parses the microcontroller's serial frames: "@", the id as four hexadecimal digits,
 * the data with frame characters escaped, then the data-end character, four CRC digits and the
 * frame end. msp_frame_encode writes that layout and msp_frame_decode checks it, both taking the
 * CRC over the start character, the id digits and the escaped data with msp_crc16_update.
 * MspParseScan steps over escape pairs, so an escaped byte is never taken for a frame character
 * while searching.
 */
#include "tools/mcu/msp_parse.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Byte-wise table for a CRC-16 with polynomial 0x8005, most significant bit first: entry i is the
// register after byte i, placed in the high byte, has gone through eight shift steps.
constexpr std::array<uint16_t, 256> MspParseCrcTable()
{
    std::array<uint16_t, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1;
        table[i] = uint16_t(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> s_mspParseCrcTable = MspParseCrcTable();

int MspParseHexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Exactly four hex digits; the C conversion would also take blanks, signs
// and "0x", which no frame carries.
bool MspParseHex4(const uint8_t* p, uint16_t* value)
{
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = MspParseHexDigit(p[i]);
        if (digit < 0)
            return false;
        v = (v << 4) | unsigned(digit);
    }
    *value = uint16_t(v);
    return true;
}

// Index of the first unescaped `wanted` at or after `from`, or `length`.
size_t MspParseScan(const uint8_t* data, size_t from, size_t length, uint8_t wanted)
{
    size_t i = from;
    while (i < length) {
        if (data[i] == wanted)
            return i;
        // An escape also skips the byte after it; an escape as the last byte steps past length and
        // ends the scan with length.
        i += data[i] == MSP_FRAME_ESCAPE ? 2 : 1;
    }
    return length;
}

bool MspParseIsFrameCharacter(uint8_t c)
{
    // Every byte from MSP_FRAME_END up to MSP_FRAME_START is reserved, so the encoder escapes the
    // whole range.
    return c >= MSP_FRAME_END && c <= MSP_FRAME_START;
}

} // namespace

uint16_t msp_crc16_update(uint16_t crc, const uint8_t* bytes, size_t count)
{
    // Each byte is XORed into the register's high byte to pick the table entry, which is then
    // XORed with the register shifted left by eight.
    for (size_t i = 0; i < count; ++i)
        crc = uint16_t(s_mspParseCrcTable[(bytes[i] ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

int msp_frame_encode(uint8_t* out, msp_packet* packet, size_t* length)
{
    // -22 for a null argument or more than MSP_MAX_DATA data bytes, checked before anything is
    // written.
    if (!out || !packet || packet->size > MSP_MAX_DATA)
        return -22;
    // An escaped byte becomes the escape character followed by the byte plus 0x40, which the
    // decoder subtracts again.
    uint8_t work[MSP_FRAME_ESCAPED_MAX];
    size_t escaped = 0;
    for (unsigned i = 0; i < packet->size; ++i) {
        const uint8_t b = packet->data[i];
        const bool escape = MspParseIsFrameCharacter(b);
        if (escaped + (escape ? 2 : 1) > sizeof work)
            return -28; // a cut frame would still carry a valid CRC
        if (escape) {
            work[escaped++] = MSP_FRAME_ESCAPE;
            work[escaped++] = uint8_t(b + 0x40);
        } else {
            work[escaped++] = b;
        }
    }
    char head[6];
    std::snprintf(head, sizeof head, "@%04X", unsigned(packet->id));
    std::memcpy(out, head, 5);
    std::memcpy(out + 5, work, escaped);
    // The CRC covers "@", the id digits and the escaped data, the same span the decoder checks.
    const uint16_t crc = msp_crc16_update(0, out, 5 + escaped);
    char tail[7];
    std::snprintf(tail, sizeof tail, ">%04X=", unsigned(crc));
    std::memcpy(out + 5 + escaped, tail, 7); // with its NUL
    packet->crc = crc;
    // Example: an empty packet gives 11 bytes ("@", id, ">", CRC, "="), and out also receives a
    // NUL after them, so it needs length + 1 bytes.
    if (length)
        *length = 11 + escaped;
    return 0;
}

const uint8_t* msp_frame_find_start(const uint8_t* data, size_t length)
{
    if (!data)
        return nullptr;
    const size_t at = MspParseScan(data, 0, length, MSP_FRAME_START);
    return at < length ? data + at : nullptr;
}

int msp_frame_decode(msp_packet* packet, const uint8_t** frameEnd, const uint8_t* data, size_t length)
{
    if (!packet || !frameEnd || !data)
        return -22;
    *frameEnd = nullptr;
    const size_t at = MspParseScan(data, 0, length, MSP_FRAME_START);
    if (at >= length)
        return -2;
    *frameEnd = data + at;
    const size_t end = MspParseScan(data, at + 1, length, MSP_FRAME_END);
    if (end >= length)
        return -3;
    *frameEnd = data + end;

    // "@", four id digits, ">", four CRC digits, "=".
    const size_t frameLength = end - at + 1;
    if (frameLength < 11)
        return -1;
    uint16_t id;
    if (!MspParseHex4(data + at + 1, &id))
        return -1;
    // id, data and size may already be written when a later check fails.
    packet->id = id;

    const size_t dataEnd = end - 5; // where the ">" belongs
    size_t i = at + 5;
    unsigned count = 0;
    // The loop stops at the first unescaped frame character or at the end; the check below accepts
    // the data only if that stop lies exactly five bytes before the end and holds the data-end
    // character.
    while (i < end) {
        uint8_t c = data[i];
        if (c == MSP_FRAME_ESCAPE) {
            c = uint8_t(data[i + 1] - 0x40); // the scan above never ends a frame inside a pair
            i += 2;
        } else if (MspParseIsFrameCharacter(c)) {
            break;
        } else {
            ++i;
        }
        // More data bytes than MSP_MAX_DATA fail the frame with -1 before anything is stored past
        // that limit.
        if (count == MSP_MAX_DATA)
            return -1;
        packet->data[count++] = c;
    }
    if (i != dataEnd || data[i] != MSP_FRAME_DATA_END)
        return -1;
    packet->size = uint16_t(count);
    packet->data[count] = 0; // byte 128 is the record's spare when all 128 are data

    uint16_t crc;
    if (!MspParseHex4(data + end - 4, &crc))
        return -1;
    packet->crc = crc;
    // frameLength - 6 leaves out the data-end character, the four CRC digits and the frame end; a
    // received CRC of 0 skips the check.
    if (crc != 0 && msp_crc16_update(0, data + at, frameLength - 6) != crc)
        return -4;
    return 0;
}
