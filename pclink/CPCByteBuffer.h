#pragma once

#include <cstddef>

// The growable run of bytes in which every telegram, data part, answer and
// block of the PC link is built and read. Numbers are little-endian. The
// buffer grows to exactly the size asked for; dropping bytes from the front
// only moves the start.
class CPCByteBuffer {
public:
    CPCByteBuffer();
    explicit CPCByteBuffer(unsigned long size);
    virtual ~CPCByteBuffer();

    CPCByteBuffer(const CPCByteBuffer&) = delete;
    CPCByteBuffer& operator=(const CPCByteBuffer&) = delete;

    // Makes room for size bytes; nothing when size is not above the length.
    bool Create(unsigned long size);
    // Reserves n bytes at the end for the caller to fill; the length grows
    // at once.
    char* RequestBuffer(unsigned long n);
    // Only k of the n requested bytes were filled.
    bool RequestUsed(unsigned long k);

    bool Append(const char* data, unsigned long n);
    bool Append(const CPCByteBuffer* other);
    int Append(char value);
    int Append(short value);
    int Append(long value);

    bool Remove(unsigned long n);
    bool Clear();

    int Extract(long* target, unsigned long offset) const;
    int Extract(short* target, unsigned long offset) const;
    int Extract(char* target, unsigned long offset) const;
    unsigned long ExtractMulti(char* target, unsigned long n, unsigned long offset) const;

    char* GetBuffer() const { return m_pData; }
    unsigned long GetLength() const { return m_ulUsed; }
    unsigned long GetCapacity() const { return m_ulCapacity; }
    bool IsEmpty() const { return m_ulUsed == 0; }

private:
    // Reallocates to exactly used + extra bytes when the tail has no room.
    bool MakeRoom(unsigned long extra);

    char* m_pAllocation = nullptr;
    char* m_pData = nullptr;
    unsigned long m_ulUsed = 0;
    unsigned long m_ulCapacity = 0;
    unsigned long m_ulFrontOffset = 0;
    unsigned long m_ulRequested = 0;
};
