/*
 * Builds and parses settings-section blocks. Append adds key/value text records to the buffer
 * itself and counts them. SaveToBlock writes the block type, a length, the file name, the pair
 * count and then those records. The static readers parse a received payload in that same order:
 * name, count, pairs.
 */
#include "pclink/CPCIniBlock.h"

#include "pclink/CPCSuperBlock.h"

#include <QByteArray>

CPCIniBlock::CPCIniBlock() = default;

void CPCIniBlock::Append(const QString& key, const QString& value)
{
    CPCByteBuffer pair;
    // A pair whose key or value cannot be appended is dropped whole, so the pair count always
    // matches the records in the buffer.
    if (!CPCBlockText::Append(pair, key) || !CPCBlockText::Append(pair, value))
        return;
    CPCByteBuffer::Append(static_cast<const CPCByteBuffer*>(&pair));
    ++m_sPairCount;
}

void CPCIniBlock::SaveToBlock(CPCByteBuffer* out)
{
    if (!out)
        return;
    CPCByteBuffer name;
    if (!CPCBlockText::Append(name, m_strFileName))
        return;
    out->Append(CPCSuperBlock::TYPE_INI);
    // The length covers the pair records, the name record and 2 more bytes for the short pair
    // count written next.
    out->Append(long(GetLength() + name.GetLength() + 2));
    out->Append(static_cast<const CPCByteBuffer*>(&name));
    out->Append(m_sPairCount);
    out->Append(static_cast<const CPCByteBuffer*>(this));
}

QString CPCIniBlock::GetFileNameFormBlock(CPCByteBuffer* payload)
{
    QString name;
    unsigned long offset = 0;
    if (!payload || !CPCBlockText::Read(*payload, offset, name))
        return QString();
    return name;
}

int CPCIniBlock::GetKeysAndValesFormBlock(CPCByteBuffer* payload, QStringList& keys, QStringList& values)
{
    if (!payload)
        return 0;
    unsigned long offset = 0;
    QString name;
    short pairs = 0;
    if (!CPCBlockText::Read(*payload, offset, name) || !payload->Extract(&pairs, offset))
        return 0;
    // The short pair count takes 2 bytes, and the offset is moved past them here before the pair
    // records are read.
    offset += 2;
    QStringList readKeys;
    QStringList readValues;
    for (int i = 0; i < pairs; ++i) {
        QString key;
        QString value;
        if (!CPCBlockText::Read(*payload, offset, key) || !CPCBlockText::Read(*payload, offset, value))
            return 0;
        readKeys.append(key);
        readValues.append(value);
    }
    // Pairs are collected apart first, so a damaged record halfway through leaves keys and values
    // untouched.
    keys += readKeys;
    values += readValues;
    return readKeys.size();
}
