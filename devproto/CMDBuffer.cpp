/*
 * Implements the byte buffer on malloc, realloc and free, so storage is raw and never cleared.
 * Resize and copy assignment both keep m_iCapacity equal to the bytes allocated and m_iSize no
 * larger. After an allocation failure Resize leaves the buffer as it was, while assignment leaves
 * it empty. Indexed access goes through GetData(index), and operator[] turns its null into a fatal
 * message.
 */
#include "devproto/CMDBuffer.h"

#include <QtGlobal>

#include <climits>
#include <cstdlib>
#include <cstring>

// qFatal ends the process by default; returning this byte only gives operator[] a value to return.
unsigned char CMDBuffer::s_cZero = 0;

CMDBuffer::CMDBuffer()
    : m_pData(nullptr)
    , m_iSize(0)
    , m_iCapacity(0)
{
}

// Starting from empty storage, a size of 10 allocates a capacity of 20.
CMDBuffer::CMDBuffer(int size)
    : CMDBuffer()
{
    Resize(size);
}

// Delegating first leaves the pointer null, so the assignment below allocates fresh storage rather
// than reallocating garbage.
CMDBuffer::CMDBuffer(const CMDBuffer& other)
    : CMDBuffer()
{
    *this = other;
}

CMDBuffer::~CMDBuffer()
{
    std::free(m_pData);
    m_pData = nullptr;
    m_iSize = 0;
    m_iCapacity = 0;
}

int CMDBuffer::ComputeCapacity(int size) const
{
    // With capacity 20, a size of 15 keeps 20, while a size of 30 gives 60.
    if (size <= m_iCapacity)
        return m_iCapacity;
    // Doubling would overflow for the largest sizes; those get what they ask.
    return size > INT_MAX / 2 ? size : size * 2;
}

void CMDBuffer::Resize(int size)
{
    if (size < 0 || size == m_iSize)
        return;
    // Shrinking only lowers the size; the storage and its bytes stay for a later growth.
    if (size < m_iSize) {
        m_iSize = size;
        return;
    }
    const int capacity = ComputeCapacity(size);
    if (capacity == m_iCapacity) {
        m_iSize = size;
        return;
    }
    // On failure realloc leaves the old block valid, so returning keeps size, capacity and data
    // unchanged.
    void* grown = std::realloc(m_pData, static_cast<size_t>(capacity));
    if (!grown) {
        qWarning("CMDBuffer::Resize() realloc to %d bytes failed", size);
        return;
    }
    m_pData = static_cast<unsigned char*>(grown);
    m_iSize = size;
    m_iCapacity = capacity;
}

CMDBuffer& CMDBuffer::operator=(const CMDBuffer& other)
{
    if (this == &other)
        return *this;
    // An existing block grows to the source's capacity only when the source holds more bytes;
    // otherwise the larger or equal block is reused.
    if (m_pData) {
        if (other.m_iSize > m_iSize) {
            void* grown = std::realloc(m_pData, static_cast<size_t>(other.m_iCapacity));
            if (grown) {
                m_pData = static_cast<unsigned char*>(grown);
                m_iCapacity = other.m_iCapacity;
            } else {
                // The block is freed after a failed growth, so the code below sets the buffer to
                // empty instead of copying past its end.
                std::free(m_pData);
                m_pData = nullptr;
            }
        }
    } else if (other.m_iSize != 0) {
        // The capacity is taken from the source rather than recomputed, so a copy has the same
        // room to grow.
        m_pData = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(other.m_iCapacity)));
        if (m_pData)
            m_iCapacity = other.m_iCapacity;
    }
    if (m_pData) {
        if (other.m_iSize > 0)
            std::memcpy(m_pData, other.m_pData, static_cast<size_t>(other.m_iSize));
        m_iSize = other.m_iSize;
    } else {
        m_iSize = 0;
        m_iCapacity = 0;
    }
    return *this;
}

unsigned char* CMDBuffer::GetData(int index)
{
    if (!m_pData || index < 0 || index >= m_iSize)
        return nullptr;
    return m_pData + index;
}

const unsigned char* CMDBuffer::GetData(int index) const
{
    if (!m_pData || index < 0 || index >= m_iSize)
        return nullptr;
    return m_pData + index;
}

unsigned char& CMDBuffer::operator[](int index)
{
    if (unsigned char* byte = GetData(index))
        return *byte;
    qFatal("CMDBuffer::operator[] - Value outside of buffer get.");
    return s_cZero;
}

const unsigned char& CMDBuffer::operator[](int index) const
{
    if (const unsigned char* byte = GetData(index))
        return *byte;
    qFatal("CMDBuffer::operator[] - Value outside of buffer get.");
    return s_cZero;
}
