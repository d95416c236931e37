#pragma once

// A growable byte buffer with a size and a separate capacity: shrinking keeps
// the storage and growth doubles, so a buffer refilled for every telegram
// stops allocating once it has held the largest answer. Bytes a growth adds
// are not cleared.
class CMDBuffer {
public:
    CMDBuffer();
    explicit CMDBuffer(int size);
    CMDBuffer(const CMDBuffer& other);
    virtual ~CMDBuffer();

    CMDBuffer& operator=(const CMDBuffer& other);

    // A negative size is refused and changes nothing.
    void Resize(int size);
    int Size() const { return m_iSize; }
    // The capacity a size needs: twice the size when it exceeds the current
    // capacity, else the current capacity.
    int ComputeCapacity(int size) const;

    unsigned char* GetData() { return m_pData; }
    const unsigned char* GetData() const { return m_pData; }
    // The byte at an index; null outside 0 .. Size() - 1.
    unsigned char* GetData(int index);
    const unsigned char* GetData(int index) const;
    // The byte at an index. An index outside the buffer is a caller's fault,
    // reported through the fatal channel.
    unsigned char& operator[](int index);
    const unsigned char& operator[](int index) const;

    // The byte an index outside the buffer designates.
    static unsigned char s_cZero;

private:
    unsigned char* m_pData;
    int m_iSize;
    int m_iCapacity;
};
