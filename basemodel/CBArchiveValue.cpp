// The archive's transfers of values, kept apart from the record machinery
// because they depend on the value type.
#include "basemodel/CBArchive.h"

#include "basemodel/CBValue.h"

CBArchive& CBArchive::operator<<(const CBValue& value)
{
    if (m_lLastError != 0)
        return *this;
    if (!value.SaveValue(*this) || DeviceFailed())
        RecordError(ERROR_WRITE, QStringLiteral("CBArchive::operator<<( const CBValue& )"));
    return *this;
}

CBArchive& CBArchive::operator>>(CBValue& value)
{
    // A value an older file lacks reads as 0, not as undefined.
    value.SetValueAndString(0.0, QStringLiteral(""));
    if (!CanRead())
        return *this;
    if (!value.LoadValue(*this) || DeviceFailed())
        RecordError(ERROR_READ, QStringLiteral("CBArchive::operator>>( CBValue& )"));
    return *this;
}

bool CBArchive::WriteBValueTable(const CBValue* table, int count)
{
    if (m_lLastError != 0)
        return false;
    *this << count;
    for (int i = 0; i < count; ++i)
        *this << table[i];
    return m_lLastError == 0;
}

bool CBArchive::ReadBValueTable(CBValue* table, int count)
{
    for (int i = 0; i < count; ++i)
        table[i].SetValueAndString(0.0, QStringLiteral(""));
    if (m_lLastError != 0)
        return false;
    if (IsLastObjectEnd())
        return true;
    int stored = 0;
    *this >> stored;
    CBValue scratch;
    for (int i = 0; i < stored; ++i) {
        // Past an error or the record's end every entry keeps its reset
        // value; a damaged count must not keep us looping.
        if (!CanRead())
            break;
        *this >> (i < count ? table[i] : scratch);
    }
    return m_lLastError == 0;
}
