/*
 * Implements the byte buffer over one heap array. m_pData marks the first live byte inside
 * m_pAllocation, m_ulFrontOffset is their distance, and m_ulUsed bytes follow within m_ulCapacity.
 * Remove only moves the start forward. MakeRoom then either slides the bytes back to the front or
 * reallocates, and each such copy is counted in s_ullBytesMoved. Extract reads little-endian
 * numbers at an offset from the live start without consuming them.
 */
#include "pclink/CPCByteBuffer.h"

#include <cstring>
#include <new>

std::atomic<unsigned long long> CPCByteBuffer::s_ullBytesMoved { 0 };

CPCByteBuffer::CPCByteBuffer() = default;

CPCByteBuffer::CPCByteBuffer(unsigned long size)
{
    Create(size);
}

CPCByteBuffer::~CPCByteBuffer()
{
    delete[] m_pAllocation;
}

bool CPCByteBuffer::Create(unsigned long size)
{
    // Any size above the length reallocates to exactly that size, shrinking as well as growing,
    // and the bytes land at the front.
    if (size <= m_ulUsed)
        return true;
    char* allocation = new (std::nothrow) char[size];
    // On allocation failure the old contents and sizes are untouched.
    if (!allocation)
        return false;
    if (m_ulUsed) {
        std::memcpy(allocation, m_pData, m_ulUsed);
        s_ullBytesMoved.fetch_add(m_ulUsed, std::memory_order_relaxed);
    }
    delete[] m_pAllocation;
    m_pAllocation = allocation;
    m_pData = allocation;
    m_ulCapacity = size;
    m_ulFrontOffset = 0;
    return true;
}

bool CPCByteBuffer::MakeRoom(unsigned long extra)
{
    if (m_ulFrontOffset + m_ulUsed + extra <= m_ulCapacity)
        return true;
    // Refuses when length plus extra would overflow an unsigned long.
    if (extra > ~0UL - m_ulUsed)
        return false;
    // Example with capacity 100, front 60 and length 30: extra 10 fits as is. Extra 20 needs 50 in
    // all, leaving 50 free after the 30 bytes, so they slide to the front. With front 10, length
    // 80 and extra 20, nothing would stay free, so the buffer grows to 150.
    const unsigned long needed = m_ulUsed + extra;
    // Closing up to the front when as much stays free behind the bytes as
    // they are long: at least that many must come before the next move.
    if (m_ulFrontOffset > 0 && needed <= m_ulCapacity && m_ulUsed <= m_ulCapacity - needed) {
        std::memmove(m_pAllocation, m_pData, m_ulUsed);
        s_ullBytesMoved.fetch_add(m_ulUsed, std::memory_order_relaxed);
        m_pData = m_pAllocation;
        m_ulFrontOffset = 0;
        return true;
    }
    // Growing by half the capacity at least keeps a stream received piece by
    // piece at a linear cost (growing by the piece copied everything again
    // for every piece).
    const unsigned long grown = m_ulCapacity <= ~0UL - m_ulCapacity / 2 ? m_ulCapacity + m_ulCapacity / 2 : ~0UL;
    // The larger of the need and the grown size is taken; near the top of the range, grown stops
    // at the maximum value.
    return Create(needed > grown ? needed : grown);
}

char* CPCByteBuffer::RequestBuffer(unsigned long n)
{
    if (!MakeRoom(n))
        return nullptr;
    // The reserved bytes count as used at once, though unfilled. A second request before
    // RequestUsed replaces the remembered count.
    char* start = m_pData + m_ulUsed;
    m_ulUsed += n;
    m_ulRequested = n;
    return start;
}

bool CPCByteBuffer::RequestUsed(unsigned long k)
{
    if (k > m_ulRequested)
        return false;
    // Drops the unfilled tail: requesting 64 and filling 10 takes 54 back off the length. It works
    // once per request, since the count is then reset.
    m_ulUsed -= m_ulRequested - k;
    m_ulRequested = 0;
    return true;
}

bool CPCByteBuffer::Append(const char* data, unsigned long n)
{
    if (n == 0)
        return true;
    if (!data || !MakeRoom(n))
        return false;
    std::memcpy(m_pData + m_ulUsed, data, n);
    m_ulUsed += n;
    return true;
}

bool CPCByteBuffer::Append(const CPCByteBuffer* other)
{
    if (!other)
        return false;
    if (other == this) {
        // Appending to itself: copy first, the array may move.
        CPCByteBuffer copy;
        copy.Append(m_pData, m_ulUsed);
        return Append(copy.m_pData, copy.m_ulUsed);
    }
    return Append(other->m_pData, other->m_ulUsed);
}

int CPCByteBuffer::Append(char value)
{
    return Append(&value, 1) ? 1 : 0;
}

int CPCByteBuffer::Append(short value)
{
    const unsigned short v = static_cast<unsigned short>(value);
    // Two bytes, low first: 0x1234 becomes 34 12.
    const char bytes[2] = { char(v & 0xFF), char(v >> 8) };
    return Append(bytes, 2) ? 2 : 0;
}

int CPCByteBuffer::Append(long value)
{
    // Only the low 32 bits are written, low byte first, whatever the width of long.
    const unsigned long v = static_cast<unsigned long>(value);
    const char bytes[4]
        = { char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF) };
    return Append(bytes, 4) ? 4 : 0;
}

bool CPCByteBuffer::Remove(unsigned long n)
{
    if (n >= m_ulUsed) {
        // Removing more than the length frees the array, while removing exactly the length keeps
        // it for reuse.
        if (n > m_ulUsed)
            return Clear();
        m_ulUsed = 0;
        m_pData = m_pAllocation;
        m_ulFrontOffset = 0;
        return true;
    }
    // Only the start moves; the bytes stay where they are until MakeRoom closes up.
    m_pData += n;
    m_ulFrontOffset += n;
    m_ulUsed -= n;
    return true;
}

bool CPCByteBuffer::Clear()
{
    delete[] m_pAllocation;
    m_pAllocation = nullptr;
    m_pData = nullptr;
    m_ulUsed = 0;
    m_ulCapacity = 0;
    m_ulFrontOffset = 0;
    m_ulRequested = 0;
    return true;
}

int CPCByteBuffer::Extract(long* target, unsigned long offset) const
{
    // The offset is checked against the length before subtracting, so the subtraction cannot wrap.
    if (!target || offset > m_ulUsed || m_ulUsed - offset < 4)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(m_pData + offset);
    const unsigned long v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
    *target = static_cast<long>(static_cast<int>(static_cast<unsigned int>(v)));
    return 4;
}

int CPCByteBuffer::Extract(short* target, unsigned long offset) const
{
    if (!target || offset > m_ulUsed || m_ulUsed - offset < 2)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(m_pData + offset);
    *target = static_cast<short>(static_cast<unsigned short>(p[0] | (p[1] << 8)));
    return 2;
}

int CPCByteBuffer::Extract(char* target, unsigned long offset) const
{
    if (!target || offset >= m_ulUsed)
        return 0;
    *target = m_pData[offset];
    return 1;
}

unsigned long CPCByteBuffer::ExtractMulti(char* target, unsigned long n, unsigned long offset) const
{
    // A count of 0 at any offset up to the length copies nothing and returns 0, the same as a
    // refusal.
    if (!target || offset > m_ulUsed || n > m_ulUsed - offset)
        return 0;
    if (n)
        std::memcpy(target, m_pData + offset, n);
    return n;
}
