#pragma once

#include <QString>

// A fixed-size set of status bits (device, laser, measurement, angle, LED
// statuses and the supported-measurement mask). Bit n is bit n % 8 of byte
// n / 8. A set only changes its size by assignment; bit numbers at or beyond
// the size are ignored by the setters and read as clear.
class CMDStatusSet {
public:
    explicit CMDStatusSet(unsigned int bitCount = 0);
    CMDStatusSet(const CMDStatusSet& other);
    virtual ~CMDStatusSet();

    // Takes the source by value: the set becomes a copy of it, size included.
    CMDStatusSet& operator=(CMDStatusSet other);

    void Set(unsigned int bit);
    CMDStatusSet& operator+=(unsigned int bit);
    CMDStatusSet& operator<<(unsigned int bit);
    void Clear(unsigned int bit);
    CMDStatusSet& operator-=(unsigned int bit);
    bool IsSet(unsigned int bit) const;

    // Clears every bit; the size stays.
    void Init();
    bool IsClear() const;
    // Every bit set in other is set here; bits of other beyond this set's
    // storage must be clear.
    bool IsIncluded(const CMDStatusSet& other) const;
    bool operator==(const CMDStatusSet& other) const;

    // Byte by byte over the bytes both sets have; this set's further bytes
    // are left as they are.
    CMDStatusSet& operator+=(const CMDStatusSet& other);
    CMDStatusSet& operator<<(const CMDStatusSet& other);
    CMDStatusSet& operator-=(const CMDStatusSet& other);
    CMDStatusSet& operator*=(const CMDStatusSet& other);
    // The common bits, in a set of the smaller size.
    CMDStatusSet operator*(const CMDStatusSet& other) const;

    QString DebugGetBinary() const;
    QString DebugGetDeviceStatusNames() const;
    QString DebugGetLaserStatusNames() const;
    QString DebugGetMeasurementStatusNames() const;
    QString DebugGetAngleStatusNames() const;
    QString DebugGetLedStatus() const;

private:
    static unsigned int ByteCountFor(unsigned int bitCount);
    void Allocate(unsigned int bitCount);
    void Release();
    void ClearBitsBeyondSize();
    QString DebugNames(
        const char* title, const char* const* names, unsigned int count, const char* separator) const;

    unsigned int m_uiByteCount;
    unsigned int m_uiBitCount;
    unsigned char* m_pBytes;
};
