#pragma once

// Frame codec of the microcontroller line. A frame is "@", the id as four
// hex digits, the escaped data, ">", the CRC as four hex digits and "=".
// The data bytes "=", ">", "?" and "@" are sent as "?" and the byte + 0x40.
#include "hwaccess/hwaccess.h" // msp_packet

#include <cstddef>
#include <cstdint>

constexpr int MSP_FRAME_ESCAPED_MAX = 128; // data characters of a frame
constexpr int MSP_FRAME_BUFFER = 140; // encoder output: the longest frame and a NUL

constexpr uint8_t MSP_FRAME_START = '@';
constexpr uint8_t MSP_FRAME_DATA_END = '>';
constexpr uint8_t MSP_FRAME_END = '=';
constexpr uint8_t MSP_FRAME_ESCAPE = '?';

// CRC-16, polynomial 0x8005, not reflected, over `count` bytes from `crc` on.
uint16_t msp_crc16_update(uint16_t crc, const uint8_t* bytes, size_t count);

// Writes the frame of the packet's id and data into `out` (at least
// MSP_FRAME_BUFFER bytes, NUL-terminated), stores its CRC in the packet and
// its length in `*length` when given. 0; -22 for a missing argument or a size
// above 128; -28 when the escaped data would need more than 128 characters
// (nothing is written then).
int msp_frame_encode(uint8_t* out, msp_packet* packet, size_t* length);

// Decodes the first frame in `length` bytes into the packet. `*frameEnd` is
// set to the frame's "@" once found and then to its "=". 0 decoded; -4 decoded
// with a CRC that does not match; -2 no "@"; -3 no "=" after the "@" yet;
// -1 malformed; -22 a missing argument.
int msp_frame_decode(msp_packet* packet, const uint8_t** frameEnd, const uint8_t* data, size_t length);

// The "@" that the decoder takes as the start of a frame (an escaped
// character is never one), or null.
const uint8_t* msp_frame_find_start(const uint8_t* data, size_t length);
