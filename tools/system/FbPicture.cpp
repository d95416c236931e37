/*
 * Parses a palette bitmap from an open stdio file into an FbPicture. The helpers read
 * little-endian 16- and 32-bit fields byte by byte, and FbPictureReadHeaders fills the 54 header
 * bytes in file order. FbReadPicture then checks those headers, reads the colour table that
 * directly follows them, seeks to pixelOffset and unpacks each padded row into one byte per pixel.
 * The headers are read from the current file position, so the file must stand at its start. Every
 * failure returns a negative errno value and may leave the picture partly filled.
 */
#include "tools/system/FbPicture.h"

#include <cerrno>
#include <new>

namespace {

// The low byte comes first in the file, so bytes 0x34 0x12 give 0x1234.
bool FbPictureRead16(std::FILE* file, uint16_t& value)
{
    unsigned char b[2];
    if (std::fread(b, 1, 2, file) != 2)
        return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool FbPictureRead32(std::FILE* file, uint32_t& value)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4)
        return false;
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool FbPictureReadSigned(std::FILE* file, int32_t& value)
{
    uint32_t raw = 0;
    if (!FbPictureRead32(file, raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

// The order of the reads is the on-disk order of the fields: 14 bytes of file header, then 40 of
// info header. The && chain stops at the first short read.
bool FbPictureReadHeaders(std::FILE* file, FbPicture& p)
{
    return FbPictureRead16(file, p.type) && FbPictureRead32(file, p.fileSize)
        && FbPictureRead16(file, p.reserved1) && FbPictureRead16(file, p.reserved2)
        && FbPictureRead32(file, p.pixelOffset) && FbPictureRead32(file, p.headerSize)
        && FbPictureReadSigned(file, p.width) && FbPictureReadSigned(file, p.height)
        && FbPictureRead16(file, p.planes) && FbPictureRead16(file, p.bitCount)
        && FbPictureRead32(file, p.compression) && FbPictureRead32(file, p.imageSize)
        && FbPictureReadSigned(file, p.xPixelsPerMeter) && FbPictureReadSigned(file, p.yPixelsPerMeter)
        && FbPictureRead32(file, p.coloursUsed) && FbPictureRead32(file, p.coloursImportant);
}

} // namespace

int FbReadPicture(std::FILE* file, size_t maxPixels, FbPicture& p)
{
    if (!file || !FbPictureReadHeaders(file, p))
        return -EINVAL;
    // Only what can be shown is read; top-down and compressed pictures are
    // not handled, and nothing larger than the screen's memory is allocated.
    if (p.bitCount == 24 || (p.bitCount != 4 && p.bitCount != 8) || p.compression != 0)
        return -EINVAL;
    if (p.width <= 0 || p.height <= 0)
        return -EINVAL;
    // Both factors are positive 32-bit values here, so their 64-bit product cannot overflow before
    // it is compared with maxPixels.
    const uint64_t count = uint64_t(p.width) * uint64_t(p.height);
    if (count > maxPixels)
        return -EINVAL;

    // This is 16 or 256 entries of 4 bytes each, so 64 or 1024 bytes are read.
    p.colours = 1u << p.bitCount;
    p.colourTable.assign(size_t(p.colours) * 4, 0);
    if (std::fread(p.colourTable.data(), 1, p.colourTable.size(), file) != p.colourTable.size())
        return -EINVAL;
    if (std::fseek(file, long(p.pixelOffset), SEEK_SET) != 0)
        return -EINVAL;

    try {
        p.pixels.assign(size_t(count), 0);
    } catch (const std::bad_alloc&) {
        return -ENOMEM;
    }
    const size_t width = size_t(p.width);
    // A 4-bit row packs two pixels per byte, and every row is padded to a multiple of 4 bytes. A
    // 4-bit width of 5 needs 3 data bytes and takes 4; an 8-bit width of 10 takes 12.
    const size_t dataBytes = p.bitCount == 8 ? width : (width + 1) / 2;
    const size_t rowBytes = (dataBytes + 3) / 4 * 4;
    std::vector<uint8_t> row(rowBytes);
    // Rows in file order: the instrument's pictures are made for this.
    for (size_t y = 0; y < size_t(p.height); ++y) {
        // A short read ends the whole read with -EINVAL, with the rows before it already unpacked.
        if (std::fread(row.data(), 1, rowBytes, file) != rowBytes)
            return -EINVAL;
        uint8_t* out = p.pixels.data() + y * width;
        if (p.bitCount == 8) {
            for (size_t x = 0; x < width; ++x)
                out[x] = row[x];
        } else {
            // The even pixel of each pair is the high nibble and the odd pixel is the low one.
            for (size_t x = 0; x < width; ++x)
                out[x] = (x % 2 == 0) ? uint8_t(row[x / 2] >> 4) : uint8_t(row[x / 2] & 0x0F);
        }
    }
    return 0;
}
