/*
 * Parses Intel HEX text into a 64 KiB byte image of the microcontroller's address space.
 * msp_read_hex clears the image, rewinds the file and reads it line by line through HexReadLine,
 * skipping "#" lines and checking each record's length before any field is read. Data records
 * (type 0) are stored at their address while the image's lowest and highest data address and byte
 * count are updated. An end-of-file record (type 1) only marks the file complete, and records of
 * any other type are skipped unchecked.
 */
#include "tools/mcu/msp_hexfile.h"

#include "hwaccess/hwaccess.h"

#include <cstring>

namespace {

// Two hexadecimal digits; any other character counts as digit 0.
uint8_t HexByte(const char* at)
{
    return static_cast<uint8_t>(HexToUInt(at, 2));
}

// One line without its end; false at the end of the file. A line longer
// than the limit is read to its end and reported as such.
bool HexReadLine(std::FILE* file, char* line, size_t size, bool& tooLong)
{
    // At most size - 1 characters are kept so the NUL always fits; the rest of an overlong line is
    // still consumed, so the next call starts on the next line.
    size_t length = 0;
    tooLong = false;
    int c;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (length + 1 < size)
            line[length++] = static_cast<char>(c);
        else
            tooLong = true;
    }
    // Drops the \r of a CRLF line end.
    if (length > 0 && line[length - 1] == '\r')
        --length;
    line[length] = '\0';
    // True once any character was read, even a lone newline, so an empty line is still returned.
    return any;
}

} // namespace

void MspImage::Clear()
{
    std::memset(bytes, 0xFF, sizeof bytes);
    start = 0xFFFF;
    end = 0;
    count = 0;
}

int msp_read_hex(std::FILE* file, MspImage& image)
{
    image.Clear();
    if (!file || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    // Room for one character more than MSP_HEX_LINE_MAX plus the NUL, so a line that is exactly
    // one too long is caught by the length test rather than by tooLong.
    char line[MSP_HEX_LINE_MAX + 2];
    bool tooLong = false;
    bool complete = false;
    while (HexReadLine(file, line, sizeof line, tooLong)) {
        if (line[0] == '#')
            continue;
        const size_t length = std::strlen(line);
        if (line[0] != ':' || tooLong || length > size_t(MSP_HEX_LINE_MAX))
            return -2;
        // ":", count, address, type, data, checksum: all must be on the line.
        if (length < 11)
            return -2;
        const unsigned count = HexByte(line + 1);
        // Example: a count of 0x10 needs at least 11 + 32 = 43 characters.
        if (length < 11 + 2 * size_t(count))
            return -2;
        const unsigned high = HexByte(line + 3);
        const unsigned low = HexByte(line + 5);
        const unsigned address = high << 8 | low;
        const unsigned type = HexByte(line + 7);
        // Reading goes on after the end record, so data records after it are still stored.
        if (type == 1) {
            complete = true;
            continue;
        }
        if (type != 0)
            continue;
        // Example: address 0xFFF0 with 16 bytes ends exactly at 0x10000 and fits; 17 bytes are
        // rejected.
        if (address + count > MspImage::SIZE)
            return -2;
        unsigned sum = count + high + low + type;
        for (unsigned i = 0; i < count; ++i) {
            const uint8_t b = HexByte(line + 9 + 2 * i);
            image.bytes[address + i] = b;
            sum += b;
        }
        const uint8_t checksum = HexByte(line + 9 + 2 * count);
        // The checksum is the two's complement of the sum's low byte; a low byte of 0 gives 0x100,
        // which the cast makes 0. On -3 the failing record's bytes are already in the image.
        if (static_cast<uint8_t>(0x100 - (sum & 0xFF)) != checksum)
            return -3;
        if (address < image.start)
            image.start = address;
        if (address + count > image.end)
            image.end = address + count;
        // Overlapping records are each counted in full, so count can exceed end - start.
        image.count += long(count);
    }
    return complete ? 0 : -4;
}
