/*
 * Checks two CRC routines and two additive checksums of CMDCrcChecksum against fixed check values,
 * against a bit-at-a-time reference CRC on seeded random and single-byte inputs, and on boundary
 * inputs. Each routine has a raw pointer-and-length overload and a QByteArray overload taking a
 * start and a length; the tests require the two to agree and both to return 0xFFFF for a null
 * pointer, a negative length or a range that does not fit the array.
 */
#include "devproto/CMDCrcChecksum.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace {

const unsigned char* CrcBytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Straight from the definition: shift in each bit most significant first.
unsigned short CrcReference(const QByteArray& data)
{
    // Non-reflected CRC with polynomial 0x8005, start value 0 and no final XOR: each input bit,
    // most significant first, is compared with the register's top bit, and the polynomial is XORed
    // in after the shift when they differ. The mask after the shift keeps the register at 16 bits.
    unsigned int crc = 0;
    for (char c : data) {
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned int in = (static_cast<unsigned char>(c) >> bit) & 1u;
            const unsigned int top = (crc >> 15) & 1u;
            crc = (crc << 1) & 0xFFFFu;
            if (top ^ in)
                crc ^= 0x8005u;
        }
    }
    return static_cast<unsigned short>(crc);
}

} // namespace

// Worked sums: the digits 1 to 9 are the bytes 0x31 to 0x39, totalling 477 = 0x1DD, so the 8-bit
// sum is 0xDD and the 7-bit sum 477 mod 128 = 0x5D; "abc" totals 0x126, leaving 0x26 in both
// widths.
TEST(CMDCrcChecksum, PublishedCheckValues)
{
    struct Case {
        QByteArray text;
        unsigned short crc;
        unsigned short sum8;
        unsigned short sum7;
    } cases[] = {
        { "123456789", 0xFEE8, 0xDD, 0x5D },
        { "abc", 0xCADB, 0x26, 0x26 },
    };
    for (const Case& c : cases) {
        const unsigned char* bytes = CrcBytes(c.text);
        const int n = c.text.size();
        EXPECT_EQ(CMDCrcChecksum::ComputeCrc(bytes, n), c.crc) << c.text.constData();
        EXPECT_EQ(CMDCrcChecksum::ComputeCrcBrixel(bytes, n), c.crc) << c.text.constData();
        EXPECT_EQ(CMDCrcChecksum::ComputeChecksum(bytes, n), c.sum8) << c.text.constData();
        EXPECT_EQ(CMDCrcChecksum::Compute7BitChecksum(bytes, n), c.sum7) << c.text.constData();
        EXPECT_EQ(CMDCrcChecksum::ComputeCrc(c.text, 0, n), c.crc);
        EXPECT_EQ(CMDCrcChecksum::ComputeCrcBrixel(c.text, 0, n), c.crc);
        EXPECT_EQ(CMDCrcChecksum::ComputeChecksum(c.text, 0, n), c.sum8);
        EXPECT_EQ(CMDCrcChecksum::Compute7BitChecksum(c.text, 0, n), c.sum7);
    }
}

// The fixed seed makes the 300 inputs of 0 to 63 bytes the same on every run; ASSERT stops at the
// first mismatch and prints that input in hex.
TEST(CMDCrcChecksum, BothCrcRoutinesAgreeWithTheDefinition)
{
    QRandomGenerator random(37);
    for (int round = 0; round < 300; ++round) {
        QByteArray data(int(random.bounded(64)), '\0');
        for (char& c : data)
            c = static_cast<char>(random.bounded(256));
        const unsigned short expected = CrcReference(data);
        ASSERT_EQ(CMDCrcChecksum::ComputeCrc(CrcBytes(data), data.size()), expected)
            << data.toHex().constData();
        ASSERT_EQ(CMDCrcChecksum::ComputeCrcBrixel(CrcBytes(data), data.size()), expected)
            << data.toHex().constData();
    }
    // Every single byte value, which exercises each feedback path.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        ASSERT_EQ(CMDCrcChecksum::ComputeCrc(CrcBytes(one), 1), CrcReference(one)) << b;
        ASSERT_EQ(CMDCrcChecksum::ComputeCrcBrixel(CrcBytes(one), 1), CrcReference(one)) << b;
    }
}

// 255 ones sum to 255 and a 256th wraps the 8-bit sum to 0; 127 ones fit in 7 bits and 128 wrap to
// 0, so the sums are totals modulo 256 and 128.
TEST(CMDCrcChecksum, SumsWrapAtTheirWidth)
{
    const QByteArray ones256(256, '\x01');
    const QByteArray ones128(128, '\x01');
    EXPECT_EQ(CMDCrcChecksum::ComputeChecksum(CrcBytes(ones256), 256), 0);
    EXPECT_EQ(CMDCrcChecksum::ComputeChecksum(CrcBytes(ones256), 255), 255);
    EXPECT_EQ(CMDCrcChecksum::Compute7BitChecksum(CrcBytes(ones128), 128), 0);
    EXPECT_EQ(CMDCrcChecksum::Compute7BitChecksum(CrcBytes(ones128), 127), 127);
    // A sum can never be the error value.
    const QByteArray high(1000, '\xFF');
    EXPECT_LT(CMDCrcChecksum::ComputeChecksum(CrcBytes(high), high.size()), 256);
}

// A zero length gives 0 from every routine, while a null pointer with any length, or a negative
// length, gives 0xFFFF.
TEST(CMDCrcChecksum, EmptyNullAndNegativeInput)
{
    const unsigned char byte = 0x55;
    using Raw = unsigned short (*)(const unsigned char*, int);
    const Raw raw[] = { &CMDCrcChecksum::ComputeCrc, &CMDCrcChecksum::ComputeCrcBrixel,
        &CMDCrcChecksum::ComputeChecksum, &CMDCrcChecksum::Compute7BitChecksum };
    for (Raw f : raw) {
        EXPECT_EQ(f(&byte, 0), 0);
        EXPECT_EQ(f(nullptr, 0), 0xFFFF);
        EXPECT_EQ(f(nullptr, 5), 0xFFFF);
        EXPECT_EQ(f(&byte, -1), 0xFFFF);
    }
}

// Bytes 2 to 4 of the five-byte array must give what the raw routine gives on data.mid(2). A range
// reaching past the end (2 + 4 > 5), a negative start or length, or a start past the size gives
// 0xFFFF; an empty range at the end (start 5) or on an empty array gives 0.
TEST(CMDCrcChecksum, ArrayRangeMustLieInsideTheArray)
{
    const QByteArray data("\x10\x20\x31\x42\x53", 5);
    const QByteArray tail = data.mid(2);
    using Ranged = unsigned short (*)(const QByteArray&, int, int);
    using Raw = unsigned short (*)(const unsigned char*, int);
    struct Routine {
        Ranged ranged;
        Raw raw;
    } routines[] = {
        { &CMDCrcChecksum::ComputeCrc, &CMDCrcChecksum::ComputeCrc },
        { &CMDCrcChecksum::ComputeCrcBrixel, &CMDCrcChecksum::ComputeCrcBrixel },
        { &CMDCrcChecksum::ComputeChecksum, &CMDCrcChecksum::ComputeChecksum },
        { &CMDCrcChecksum::Compute7BitChecksum, &CMDCrcChecksum::Compute7BitChecksum },
    };
    for (const Routine& r : routines) {
        EXPECT_EQ(r.ranged(data, 2, 3), r.raw(CrcBytes(tail), 3));
        EXPECT_NE(r.ranged(data, 2, 3), r.ranged(data, 1, 3));
        EXPECT_EQ(r.ranged(data, 2, 4), 0xFFFF);
        EXPECT_EQ(r.ranged(data, -1, 2), 0xFFFF);
        EXPECT_EQ(r.ranged(data, 0, -1), 0xFFFF);
        EXPECT_EQ(r.ranged(data, 6, 0), 0xFFFF);
        EXPECT_EQ(r.ranged(data, 5, 0), 0);
        EXPECT_EQ(r.ranged(QByteArray(), 0, 0), 0);
        // A range whose end does not fit in an int.
        EXPECT_EQ(r.ranged(data, 3, 0x7FFFFFFF), 0xFFFF);
        EXPECT_EQ(r.ranged(data, 0x7FFFFFFF, 1), 0xFFFF);
    }
}
