/*
 * Checks the frame codec of msp_parse.h byte for byte: CRC values, exact encoded frames, the
 * refusal of packets that do not fit, and the decoding of well-formed and malformed input together
 * with the frame end it reports. Helpers build packets from hex, decode from a copy of exactly the
 * input's size, and turn a packet's data back into bytes for comparison. Expected frames are
 * either literal strings or are built by the support's Frame and FrameWithCrc.
 */
#include "tools/mcu/msp_parse.h"
#include "tools/mcu/tests/McuTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using k4mcutest::Frame;
using k4mcutest::FrameWithCrc;

QByteArray CodecBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

msp_packet CodecPacket(uint16_t id, const QByteArray& data)
{
    msp_packet packet;
    std::memset(&packet, 0, sizeof packet);
    packet.id = id;
    packet.size = uint16_t(data.size());
    // size keeps the full length even when the copy is cut to 130 bytes, so oversized packets can
    // still be built.
    std::memcpy(packet.data, data.constData(), size_t(std::min(data.size(), 130)));
    return packet;
}

struct CodecDecodeResult {
    int result;
    msp_packet packet;
    long frameEnd; // offset of *frameEnd, -1 for null
};

// Decodes from an allocation of exactly the input's size, so that a read
// beyond it is caught under the address sanitizer.
CodecDecodeResult CodecDecode(const QByteArray& input)
{
    std::vector<uint8_t> bytes(input.begin(), input.end());
    CodecDecodeResult r;
    // The 0xAA fill makes any field the decoder leaves unwritten show up, such as a missing NUL
    // after the data.
    std::memset(&r.packet, 0xAA, sizeof r.packet);
    // A non-null start value, so the cases that expect null prove the decoder itself cleared
    // *frameEnd.
    const uint8_t* end = reinterpret_cast<const uint8_t*>(1);
    // The data() of an empty vector may be null, which the decoder refuses with -22; a literal
    // gives a real pointer for length 0.
    const uint8_t* data = bytes.empty() ? reinterpret_cast<const uint8_t*>("") : bytes.data();
    r.result = msp_frame_decode(&r.packet, &end, data, bytes.size());
    // For "@0500>FD2D=" the offset is 10, the position of the "=".
    r.frameEnd = end ? long(end - data) : -1;
    return r;
}

QByteArray CodecData(const msp_packet& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.data), packet.size);
}

} // namespace

TEST(McuCodec, CrcOfTheCheckStringAndOfNothing)
{
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    // Polynomial 0x8005, initial value 0, not reflected: the nine check digits give 0xFEE8.
    EXPECT_EQ(msp_crc16_update(0, digits, 9), 0xFEE8);
    // Zero bytes leave any starting value unchanged.
    EXPECT_EQ(msp_crc16_update(0x1234, digits, 0), 0x1234);
    // In steps, as the same bytes at once.
    EXPECT_EQ(msp_crc16_update(msp_crc16_update(0, digits, 4), digits + 4, 5), 0xFEE8);
}

TEST(McuCodec, EncodesFramesByteForByte)
{
    struct Case {
        uint16_t id;
        QByteArray data;
        QByteArray frame;
    };
    // 0x3E (">") is sent as "?" and 0x3E + 0x40 = 0x7E ("~"); the third case escapes all four
    // reserved bytes: 0x40 to 0x80, 0x3D to 0x7D, 0x3E to 0x7E and 0x3F to 0x7F.
    const Case cases[] = {
        { 0x0500, QByteArray(), "@0500>FD2D=" },
        { 0x0300, CodecBytes("3E41"), "@0300?~A>74AD=" },
        { 0x0306, CodecBytes("403D3E3F"), QByteArray("@0306") + CodecBytes("3F803F7D3F7E3F7F") + ">5A40=" },
        { 0xFFFF, CodecBytes("00FF7F"), Frame(0xFFFF, CodecBytes("00FF7F")) },
    };
    for (const Case& c : cases) {
        msp_packet packet = CodecPacket(c.id, c.data);
        uint8_t out[MSP_FRAME_BUFFER];
        size_t length = 0;
        ASSERT_EQ(msp_frame_encode(out, &packet, &length), 0) << c.frame.toStdString();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), int(length)), c.frame);
        // The encoder must put a NUL just past the frame.
        EXPECT_EQ(out[length], 0);
        // The last five characters are the four CRC digits and "=", so mid(size - 5, 4) takes the
        // digits.
        EXPECT_EQ(packet.crc, c.frame.mid(c.frame.size() - 5, 4).toUInt(nullptr, 16));
    }
    // The three examples, checked against the test's own CRC as well.
    EXPECT_EQ(Frame(0x0306, CodecBytes("403D3E3F")).size(), 19);
    EXPECT_EQ(Frame(0x0300, CodecBytes("3E41")), "@0300?~A>74AD=");
}

TEST(McuCodec, EncoderRefusesWhatDoesNotFitAndWritesNothing)
{
    uint8_t out[MSP_FRAME_BUFFER];
    std::memset(out, 'x', sizeof out);

    // 128 "@" bytes need 256 characters once escaped, twice the limit, so -28 comes back and
    // neither the CRC nor `out` changes.
    msp_packet escapes = CodecPacket(0x0300, QByteArray(128, '@'));
    escapes.crc = 0x1234;
    EXPECT_EQ(msp_frame_encode(out, &escapes, nullptr), -28);
    EXPECT_EQ(escapes.crc, 0x1234);
    EXPECT_EQ(out[0], 'x');

    msp_packet tooLong = CodecPacket(0x0300, QByteArray(128, 'A'));
    // Only the size check can refuse this packet, since its data is valid.
    tooLong.size = 129;
    EXPECT_EQ(msp_frame_encode(out, &tooLong, nullptr), -22);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(msp_frame_encode(nullptr, &escapes, nullptr), -22);
    EXPECT_EQ(msp_frame_encode(out, nullptr, nullptr), -22);

    // Exactly 128 characters fit: 124 plain bytes and two escapes.
    msp_packet full = CodecPacket(0x0300, QByteArray(124, 'A') + "@=");
    size_t length = 0;
    EXPECT_EQ(msp_frame_encode(out, &full, &length), 0);
    EXPECT_EQ(length, 139u);
    EXPECT_EQ(out[139], 0);
}

TEST(McuCodec, DecodesFramesAndTheirEdgeCases)
{
    struct Case {
        const char* what;
        QByteArray input;
        int result;
        uint16_t id; // checked when the result is 0 or -4
        QByteArray data;
        uint16_t crc;
        long frameEnd;
    };
    // The "=" lies at offset 5 + 8 + 1 + 4 = 18.
    const QByteArray escaped = QByteArray("@0306") + CodecBytes("3F803F7D3F7E3F7F") + ">5A40=";
    // frameEnd is -1 when no "@" is found (null), 0 when only the "@" is found, and otherwise the
    // offset of the "="; a CRC of "0000" is accepted unchecked.
    const Case cases[] = {
        { "plain", "@0500>FD2D=", 0, 0x0500, QByteArray(), 0xFD2D, 10 },
        { "unchecked CRC", "@0500>0000=", 0, 0x0500, QByteArray(), 0, 10 },
        { "wrong CRC, packet filled", "@0500>FD2E=", -4, 0x0500, QByteArray(), 0xFD2E, 10 },
        { "lower-case digits", "@05ff>0000=", 0, 0x05FF, QByteArray(), 0, 10 },
        { "lower-case CRC", "@0500>fd2d=", 0, 0x0500, QByteArray(), 0xFD2D, 10 },
        { "escaped data", "@0300?~A>74AD=", 0, 0x0300, CodecBytes("3E41"), 0x74AD, 13 },
        { "escaped @ and =", escaped, 0, 0x0306, CodecBytes("403D3E3F"), 0x5A40, 18 },
        { "garbage before", "x=y>@0500>FD2D=", 0, 0x0500, QByteArray(), 0xFD2D, 14 },
        { "raw bytes and NUL", Frame(0x0101, CodecBytes("00FF1C")), 0, 0x0101, CodecBytes("00FF1C"),
            k4mcutest::Crc(QByteArray("@0101") + CodecBytes("00FF1C")), 13 },
        { "no @", "0500>FD2D=", -2, 0, QByteArray(), 0, -1 },
        { "escaped @ is no start", "?@0500>FD2D=", -2, 0, QByteArray(), 0, -1 },
        { "no = yet", "@0500>FD2D", -3, 0, QByteArray(), 0, 0 },
        { "escaped = is no end", "@0500?=", -3, 0, QByteArray(), 0, 0 },
        { "lone ? before >", "@0101?>0000=", -1, 0, QByteArray(), 0, 11 },
        { "id not hex", "@05G0>0000=", -1, 0, QByteArray(), 0, 10 },
        { "id with a blank", "@ 500>0000=", -1, 0, QByteArray(), 0, 10 },
        { "id with a sign", "@-001>0000=", -1, 0, QByteArray(), 0, 10 },
        { "CRC not hex", "@0500>FD2X=", -1, 0, QByteArray(), 0, 10 },
        { "too short", "@05>=", -1, 0, QByteArray(), 0, 4 },
        { "data not ended by >", "@0500AB@0000=", -1, 0, QByteArray(), 0, 12 },
        { "bytes between > and CRC", "@0500>X0000=", -1, 0, QByteArray(), 0, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodecDecodeResult r = CodecDecode(c.input);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.frameEnd, c.frameEnd);
        // Only 0 and -4 fill the packet; -4 still carries the id, the data and the CRC from the
        // frame.
        if (c.result == 0 || c.result == -4) {
            EXPECT_EQ(r.packet.id, c.id);
            EXPECT_EQ(CodecData(r.packet), c.data);
            // The decoder ends the data with a NUL, so the byte at `size` is 0 rather than the
            // 0xAA fill.
            EXPECT_EQ(r.packet.data[r.packet.size], 0);
            EXPECT_EQ(r.packet.crc, c.crc);
        }
    }
}

TEST(McuCodec, DecoderHonoursMissingArgumentsAndLengths)
{
    msp_packet packet;
    const uint8_t* end = nullptr;
    const auto* frame = reinterpret_cast<const uint8_t*>("@0500>FD2D=");
    EXPECT_EQ(msp_frame_decode(nullptr, &end, frame, 11), -22);
    EXPECT_EQ(msp_frame_decode(&packet, nullptr, frame, 11), -22);
    EXPECT_EQ(msp_frame_decode(&packet, &end, nullptr, 11), -22);
    // The "=" lies beyond the given length.
    EXPECT_EQ(msp_frame_decode(&packet, &end, frame, 10), -3);
    // -3 leaves *frameEnd at the "@" it found, offset 0.
    EXPECT_EQ(end, frame);
    EXPECT_EQ(msp_frame_decode(&packet, &end, frame, 0), -2);
    // With nothing to scan, -2 sets *frameEnd to null.
    EXPECT_EQ(end, nullptr);
}

TEST(McuCodec, FullDataFieldComesBackWholeAndOneMoreIsRefused)
{
    QByteArray data;
    // None of 0x80 to 0xFF is "=", ">", "?" or "@", so 128 bytes take exactly the 128 characters
    // allowed.
    for (int i = 0; i < 128; ++i)
        data.append(char(0x80 + i)); // no byte needs an escape
    const CodecDecodeResult full = CodecDecode(Frame(0x0309, data));
    ASSERT_EQ(full.result, 0);
    EXPECT_EQ(full.packet.size, 128);
    EXPECT_EQ(CodecData(full.packet), data);
    EXPECT_EQ(full.packet.data[128], 0);

    // A 129th data byte makes the frame malformed rather than being cut off.
    EXPECT_EQ(CodecDecode(Frame(0x0309, data + "A")).result, -1);
    // A "?" without its second character after 128 data characters is malformed too.
    EXPECT_EQ(CodecDecode(FrameWithCrc(0x0309, data + "?", "0000")).result, -1);
}

TEST(McuCodec, EveryByteValueSurvivesEncodingAndDecoding)
{
    // Three packets: 0–99, 100–199 and 200–255; the first holds all four reserved bytes and so
    // needs 104 characters, still within 128.
    for (int first = 0; first < 256; first += 100) {
        QByteArray data;
        for (int b = first; b < std::min(first + 100, 256); ++b)
            data.append(char(b));
        msp_packet packet = CodecPacket(0x1234, data);
        uint8_t out[MSP_FRAME_BUFFER];
        size_t length = 0;
        ASSERT_EQ(msp_frame_encode(out, &packet, &length), 0);
        const QByteArray frame(reinterpret_cast<const char*>(out), int(length));
        EXPECT_EQ(frame, Frame(0x1234, data));
        const CodecDecodeResult r = CodecDecode(frame);
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.packet.id, 0x1234);
        EXPECT_EQ(CodecData(r.packet), data);
        // The CRC read back equals the one the encoder stored in the packet.
        EXPECT_EQ(r.packet.crc, packet.crc);
    }
}
