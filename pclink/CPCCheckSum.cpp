/*
 * Computes CRC-16 values from a 256-entry table that each instance builds from its polynomial,
 * feeding bytes through it from the stored initial value. One instance per type is kept in a
 * static array and created lazily under a lock.
 */
#include "pclink/CPCCheckSum.h"

#include "pclink/CPCByteBuffer.h"

#include <QMutex>

#include <new>

CPCCheckSum* CPCCheckSum::m_aInstance[4] = { nullptr, nullptr, nullptr, nullptr };

namespace {

// Telegrams are checked on the connection thread and, in tests and tools, on
// others: the instances are made under a lock.
QMutex s_CheckSumInstanceLock;

} // namespace

CPCCheckSum::CPCCheckSum(CRCType type)
{
    // Types 0 and 3 take 0x1021 with start 0xFFFF; types 1 and 2 take 0x8005 with start 0.
    const bool ccitt = type == CRC_TYPE_0 || type == CRC_TYPE_3;
    m_usInitial = ccitt ? 0xFFFF : 0;
    GenerateTab(ccitt ? 0x1021 : 0x8005);
}

CPCCheckSum::CPCCheckSum(unsigned short polynomial, unsigned short initial)
    : m_usInitial(initial)
{
    GenerateTab(polynomial);
}

CPCCheckSum::~CPCCheckSum() = default;

CPCCheckSum* CPCCheckSum::GetInstance(CRCType type)
{
    const int index = int(type);
    if (index < 0 || index > 3)
        return nullptr;
    QMutexLocker lock(&s_CheckSumInstanceLock);
    if (!m_aInstance[index])
        m_aInstance[index] = new (std::nothrow) CPCCheckSum(type);
    return m_aInstance[index];
}

void CPCCheckSum::GenerateTab(unsigned short polynomial)
{
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = 0;
        uint16_t c = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            if ((crc ^ c) & 0x8000)
                crc = uint16_t((crc << 1) ^ polynomial);
            else
                crc = uint16_t(crc << 1);
            c = uint16_t(c << 1);
        }
        // Entry i is the CRC of byte i from a zero register.
        m_aTable[i] = crc;
    }
}

unsigned short CPCCheckSum::Generate(const unsigned char* data, unsigned long n) const
{
    // Null data gives 0, whereas zero bytes give the initial value.
    if (!data)
        return 0;
    uint16_t crc = m_usInitial;
    for (unsigned long i = 0; i < n; ++i)
        crc = uint16_t(m_aTable[(data[i] ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

unsigned short CPCCheckSum::Generate(const CPCByteBuffer* buffer) const
{
    if (!buffer)
        return 0;
    return Generate(reinterpret_cast<const unsigned char*>(buffer->GetBuffer()), buffer->GetLength());
}
