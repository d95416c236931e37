/*
 * Keeps a set of the value identifiers as one bit each in a fixed byte array with no heap use, so
 * copying a set copies only the bytes. Value v lives in byte v / 8 at bit v % 8. Set, Clear and
 * IsSet check the range first; a value outside it is reported through WarnOutside and leaves the
 * set unchanged, and IsSet then answers false.
 */
#pragma once

#include "common/JXCommonValues.h"

#include <QString>

// A fixed-size bit set over the value identifiers. Plain 25 bytes without
// allocation, so it can be copied into every task, telegram and event.
class CJXValueSet {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CJXValueSet();
    CJXValueSet(const CJXValueSet& other) = default;
    CJXValueSet& operator=(const CJXValueSet& other) = default;

    CJXValueSet& operator<<(EMDValue value);
    inline void Set(EMDValue value);
    inline void Clear(EMDValue value);
    inline bool IsSet(EMDValue value) const;

    CJXValueSet& operator<<(const CJXValueSet& other);
    CJXValueSet& operator+=(const CJXValueSet& other);
    CJXValueSet& operator-=(const CJXValueSet& other);
    CJXValueSet operator*(const CJXValueSet& other) const;

    bool IsClear() const;
    bool IsIncluded(const CJXValueSet& other) const;
    // Number of non-zero bytes: zero exactly for the empty set.
    int GetValueSetCnt() const;

    QString DebugGetBinary() const;
    QString DebugGetNames() const;
    static QString DebugGetEnumName(EMDValue value);
    static QString DebugGetValueName(EMDValue value);

private:
    static constexpr int VALUE_COUNT = 198;
    // 25 bytes hold 200 bits, enough for the 198 identifiers; Set refuses 198 and above, so it
    // never sets the top two bits of the last byte.
    static constexpr int BYTE_COUNT = 25;

    // Rejects negative identifiers as well as those from 198 up, so the index into m_aValues stays
    // in 0..24.
    static bool InTable(int value) { return value >= 0 && value < VALUE_COUNT; }
    static void WarnOutside(const char* where, EMDValue value);

    unsigned char m_aValues[BYTE_COUNT];
};

inline void CJXValueSet::Set(EMDValue value)
{
    if (!InTable(value)) {
        WarnOutside("Set", value);
        return;
    }
    // Example: value 13 sets bit 5 of byte 1, the mask 0x20.
    m_aValues[value / 8] |= static_cast<unsigned char>(1u << (value % 8));
}

inline void CJXValueSet::Clear(EMDValue value)
{
    if (!InTable(value)) {
        WarnOutside("Clear", value);
        return;
    }
    m_aValues[value / 8] &= static_cast<unsigned char>(~(1u << (value % 8)));
}

inline bool CJXValueSet::IsSet(EMDValue value) const
{
    if (!InTable(value)) {
        WarnOutside("IsSet", value);
        return false;
    }
    return (m_aValues[value / 8] >> (value % 8)) & 1u;
}
