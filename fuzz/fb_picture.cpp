// fbpalette's picture reader: BMP headers, colour table and 4- or 8-bit rows,
// against a screen memory of 320 x 240 bytes.
#include "fuzz/support/FuzzSupport.h"
#include "tools/system/FbPicture.h"

#include <cstdio>

namespace {

// The screen memory in bytes, 320 * 240 = 76800, is passed to the reader as its limit, and the
// check at 125 holds each accepted picture to it.
constexpr size_t kFbFuzzScreen = 320 * 240;

// Appends the low `bytes` bytes of v, lowest first; for example v = 0x0102 with bytes = 2 appends
// 02 then 01.
void FbFuzzPut(QByteArray& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(v >> (8 * i)));
}

QByteArray FbFuzzBitmap(int32_t width, int32_t height, uint16_t bits)
{
    const int colours = 1 << bits;
    // Each row is padded to a multiple of four bytes: width 7 at 4 bits gives (28 + 7) / 8 = 4
    // bytes, and width 5 at 8 bits gives 5, padded to 8.
    const int rowBytes = ((width * bits + 7) / 8 + 3) / 4 * 4;
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // colour; at 8 bits that is 54 + 1024 = 1078.
    const uint32_t offset = uint32_t(54 + 4 * colours);
    QByteArray out("BM");
    FbFuzzPut(out, offset + uint32_t(rowBytes * height), 4);
    FbFuzzPut(out, 0, 4);
    FbFuzzPut(out, offset, 4);
    FbFuzzPut(out, 40, 4);
    FbFuzzPut(out, uint32_t(width), 4);
    FbFuzzPut(out, uint32_t(height), 4);
    FbFuzzPut(out, 1, 2);
    FbFuzzPut(out, bits, 2);
    FbFuzzPut(out, 0, 4);
    FbFuzzPut(out, uint32_t(rowBytes * height), 4);
    FbFuzzPut(out, 2835, 4);
    FbFuzzPut(out, 2835, 4);
    FbFuzzPut(out, 0, 4);
    FbFuzzPut(out, 0, 4);
    for (int i = 0; i < colours; ++i)
        FbFuzzPut(out, uint32_t(i * 0x010203), 4);
    for (int i = 0; i < rowBytes * height; ++i)
        out.append(char(i * 7));
    return out;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("screen", FbFuzzBitmap(320, 240, 8));
    seeds.Add("small8", FbFuzzBitmap(5, 3, 8));
    seeds.Add("small4", FbFuzzBitmap(7, 2, 4));
    // A 16 x 16 picture at 8 bits needs 1078 + 256 bytes, so cutting it at 400 ends it inside the
    // colour table.
    seeds.Add("truncated", FbFuzzBitmap(16, 16, 8).left(400));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("picture.bmp", data, size);
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        return 0;
    FbPicture picture;
    const int result = FbReadPicture(file, kFbFuzzScreen, picture);
    std::fclose(file);
    // Any result other than these three fails the run.
    K4_FUZZ_CHECK(result == 0 || result == -22 || result == -12);
    if (result == 0) {
        K4_FUZZ_CHECK(picture.width > 0 && picture.height > 0);
        // There is one byte per pixel whatever the bit depth, so a 4-bit picture also has width *
        // height entries.
        K4_FUZZ_CHECK(picture.pixels.size() == size_t(picture.width) * size_t(picture.height));
        K4_FUZZ_CHECK(picture.pixels.size() <= kFbFuzzScreen);
        K4_FUZZ_CHECK(picture.colourTable.size() == size_t(picture.colours) * 4);
        // What fbpalette does with it: a colour map of 256 entries when it
        // has that many, and the pixel copy.
        unsigned sum = 0;
        // The 1024 bytes read here stay within the table because the check at 126 ties its size to
        // the colour count.
        if (picture.colours >= 256) {
            for (size_t i = 0; i < 256 * 4; ++i)
                sum += picture.colourTable[i];
        }
        for (uint8_t p : picture.pixels)
            sum += p;
        (void)sum;
    }
    return 0;
}
