/*
 * Computes check values over a raw buffer or over a range of a QByteArray. Each array overload
 * checks its range with Range and passes a null on, so the pointer overload returns ERROR_VALUE.
 * ComputeCrc and ComputeCrcBrixel run the same bitwise CRC-16 with polynomial 0x8005. One splits
 * the register into two bytes, the other keeps it in one word; the sums add bytes modulo 256 or
 * 128.
 */
#include "devproto/CMDCrcChecksum.h"

namespace {

const unsigned short CRCCHECKSUM_POLYNOMIAL = 0x8005;

} // namespace

CMDCrcChecksum::CMDCrcChecksum()
{
    Init();
}

CMDCrcChecksum::~CMDCrcChecksum() = default;

void CMDCrcChecksum::Init() { }

const unsigned char* CMDCrcChecksum::Range(const QByteArray& data, int offset, int length)
{
    // Compared without forming offset + length, which could overflow.
    if (offset < 0 || length < 0 || offset > data.size() || length > data.size() - offset)
        return nullptr;
    // An empty range of an empty array still counts as a buffer.
    static const unsigned char s_EmptyRange = 0;
    // A non-null pointer for a zero-length range makes its CRC and sums 0 rather than ERROR_VALUE.
    if (length == 0)
        return &s_EmptyRange;
    return reinterpret_cast<const unsigned char*>(data.constData()) + offset;
}

// The register as a high and a low byte.
unsigned short CMDCrcChecksum::ComputeCrc(const unsigned char* data, int length)
{
    if (!data || length < 0)
        return ERROR_VALUE;
    unsigned char high = 0;
    unsigned char low = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = data[i];
        for (int bit = 7; bit >= 0; --bit) {
            // Data bits are taken most significant first, and each is XORed with the register's
            // top bit to decide whether the polynomial is applied.
            const bool feedback = ((high >> 7) ^ (byte >> bit)) & 1;
            // The 16-bit register shifts left across both bytes, with the low byte's top bit
            // carried into the high byte.
            high = static_cast<unsigned char>((high << 1) | (low >> 7));
            low = static_cast<unsigned char>(low << 1);
            if (feedback) {
                // The polynomial is split the same way: 0x80 goes into the high byte and 0x05 into
                // the low byte.
                high ^= static_cast<unsigned char>(CRCCHECKSUM_POLYNOMIAL >> 8);
                low ^= static_cast<unsigned char>(CRCCHECKSUM_POLYNOMIAL & 0xFF);
            }
        }
    }
    return static_cast<unsigned short>((high << 8) | low);
}

unsigned short CMDCrcChecksum::ComputeCrc(const QByteArray& data, int offset, int length)
{
    return ComputeCrc(Range(data, offset, length), length);
}

// The register as one 16-bit word.
unsigned short CMDCrcChecksum::ComputeCrcBrixel(const unsigned char* data, int length)
{
    if (!data || length < 0)
        return ERROR_VALUE;
    unsigned int crc = 0;
    for (int i = 0; i < length; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned int feedback = ((crc >> 15) ^ (data[i] >> bit)) & 1u;
            // Masking after the shift drops bit 16, so the unsigned int behaves as a 16-bit
            // register.
            crc = (crc << 1) & 0xFFFFu;
            if (feedback)
                crc ^= CRCCHECKSUM_POLYNOMIAL;
        }
    }
    return static_cast<unsigned short>(crc);
}

unsigned short CMDCrcChecksum::ComputeCrcBrixel(const QByteArray& data, int offset, int length)
{
    return ComputeCrcBrixel(Range(data, offset, length), length);
}

unsigned short CMDCrcChecksum::ComputeChecksum(const unsigned char* data, int length)
{
    if (!data || length < 0)
        return ERROR_VALUE;
    unsigned int sum = 0;
    // Masking at every step keeps the sum one byte: 0xF0 and 0x20 give 0x110, kept as 0x10.
    for (int i = 0; i < length; ++i)
        sum = (sum + data[i]) & 0xFFu;
    return static_cast<unsigned short>(sum);
}

unsigned short CMDCrcChecksum::ComputeChecksum(const QByteArray& data, int offset, int length)
{
    return ComputeChecksum(Range(data, offset, length), length);
}

unsigned short CMDCrcChecksum::Compute7BitChecksum(const unsigned char* data, int length)
{
    if (!data || length < 0)
        return ERROR_VALUE;
    unsigned int sum = 0;
    // Only seven bits survive: 0x7F and 0x02 give 0x81, kept as 0x01.
    for (int i = 0; i < length; ++i)
        sum = (sum + data[i]) & 0x7Fu;
    return static_cast<unsigned short>(sum);
}

unsigned short CMDCrcChecksum::Compute7BitChecksum(const QByteArray& data, int offset, int length)
{
    return Compute7BitChecksum(Range(data, offset, length), length);
}
