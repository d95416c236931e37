#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QString>
#include <QStringList>

// A settings section for the PC: its file name and key/value pairs. Its
// bytes are the pair records.
class CPCIniBlock : public CPCByteBuffer {
public:
    CPCIniBlock();

    void SetFileName(const QString& name) { m_strFileName = name; }
    QString GetFileName() const { return m_strFileName; }
    using CPCByteBuffer::Append;
    void Append(const QString& key, const QString& value);
    short GetNumberOfPairs() const { return m_sPairCount; }
    void SaveToBlock(CPCByteBuffer* out);

    // The section's file name in a received payload; empty when damaged.
    static QString GetFileNameFormBlock(CPCByteBuffer* payload);
    // Appends the pairs of a received payload; the number of pairs, 0 (and
    // nothing appended) when a length runs past the end.
    static int GetKeysAndValesFormBlock(CPCByteBuffer* payload, QStringList& keys, QStringList& values);

private:
    QString m_strFileName;
    short m_sPairCount = 0;
};
