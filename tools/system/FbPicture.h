#pragma once

// The palette bitmap (BMP) files that fbpalette shows: headers, colour table
// and pixels, one byte per pixel.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct FbPicture {
    // File header.
    uint16_t type = 0;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;
    // Info header.
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMeter = 0;
    int32_t yPixelsPerMeter = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;

    // 2^bitCount.
    uint32_t colours = 0;
    // colours x 4 bytes: blue, green, red, reserved.
    std::vector<uint8_t> colourTable;
    // width x height bytes, rows in file order.
    std::vector<uint8_t> pixels;
};

// Reads a 4- or 8-bit uncompressed bottom-up picture of at most maxPixels
// pixels. 0, -EINVAL for anything else or a file that ends early, -ENOMEM
// when the pixels cannot be allocated.
int FbReadPicture(std::FILE* file, size_t maxPixels, FbPicture& picture);
