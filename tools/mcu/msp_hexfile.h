#pragma once

// Intel HEX firmware files of the power and keyboard microcontroller.

#include <cstdint>
#include <cstdio>

struct MspImage {
    static constexpr uint32_t SIZE = 0x10000;
    uint8_t bytes[SIZE]; // one per microcontroller address
    unsigned long start; // lowest data address
    unsigned long end; // highest data address + 1
    long count; // data bytes read

    // Every byte 0xFF, no data.
    void Clear();
};

constexpr int MSP_HEX_LINE_MAX = 199;

// Reads the file from its start into `image` (cleared first). 0 valid; -1
// the file cannot be rewound; -2 a line that starts neither with "#" nor
// ":", is longer than MSP_HEX_LINE_MAX characters, is shorter than its byte
// count requires, or whose data would pass 0xFFFF; -3 a data record with a
// wrong checksum; -4 no end-of-file record.
int msp_read_hex(std::FILE* file, MspImage& image);
