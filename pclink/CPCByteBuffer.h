#pragma once

#include <atomic>
#include <cstddef>

// The growable run of bytes in which every telegram, data part, answer and
// block of the PC link is built and read. Numbers are little-endian.
// Create reserves exactly the size asked for; appending grows the buffer by
// half at least, or closes up the room that dropping bytes from the front
// (which only moves the start) left.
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

    // Bytes copied by every buffer while growing or closing up: the work
    // that receiving costs, which must grow linearly with what came.
    static std::atomic<unsigned long long> s_ullBytesMoved;

private:
    // Room for extra bytes at the end, closing up or reallocating.
    bool MakeRoom(unsigned long extra);

    char* m_pAllocation = nullptr;
    char* m_pData = nullptr;
    unsigned long m_ulUsed = 0;
    unsigned long m_ulCapacity = 0;
    unsigned long m_ulFrontOffset = 0;
    unsigned long m_ulRequested = 0;
};
