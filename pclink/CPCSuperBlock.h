#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// The data part of every block telegram: a 16-bit block count and that many
// blocks (type byte, 32-bit payload length, payload). While it is built its
// bytes are the blocks; after CreateFromStream they are the received super
// block, count included.
class CPCSuperBlock : public CPCByteBuffer {
public:
    static constexpr char TYPE_INI = 0x70;
    static constexpr char TYPE_RAW = 0x71;
    static constexpr char TYPE_COMMAND = 0x72;
    static constexpr char TYPE_FILE_LIST = 0x73;
    // Bytes in front of a block's payload: type and length.
    static constexpr unsigned long BLOCK_HEADER = 5;

    CPCSuperBlock();
    explicit CPCSuperBlock(unsigned long size);

    // Appends one block to out: type, payload length, payload.
    static void AppendBlock(CPCByteBuffer* out, char type, const CPCByteBuffer& payload);

    bool AddSingleBlock(CPCByteBuffer* block);
    bool AddBlocks(CPCByteBuffer* blocks, int n);
    bool GetSuperBlock(CPCByteBuffer* out);
    short GetNumberOfBlocks() const { return m_sBlockCount; }
    void RemoveAllBlocks();

    bool CreateFromStream(CPCByteBuffer* body);
    // The type of block `index` with its payload copied into out; 0 (out
    // untouched) for an index out of range or a block that runs past the end.
    int GetBlock(int index, CPCByteBuffer* out);

private:
    short m_sBlockCount = 0;
};

// The texts and times inside blocks: UTF-8 behind a signed 16-bit byte
// count; day, month, 16-bit year, hour and minute in local time.
class CPCBlockText {
public:
    // Texts of 32,768 bytes or more cannot be carried.
    static constexpr int MAX_TEXT = 32767;

    static bool Append(CPCByteBuffer& out, const QString& text);
    // A local time as it is; any other in the zone the system clock keeps,
    // never through the C library's zone state (see CJXSystemClock).
    static void AppendTime(CPCByteBuffer& out, const QDateTime& time);
    // When the file was last modified, in the zone the system clock keeps
    // (QFileInfo::lastModified makes its local time the C library's way);
    // invalid when it cannot be read.
    static QDateTime ModificationTime(const QFileInfo& info);
    // Reads a text at offset and moves past it; false when its count is
    // negative or runs past the end.
    static bool Read(const CPCByteBuffer& in, unsigned long& offset, QString& text);
    // The file name a raw block's payload starts with; false for a missing
    // payload or an empty or damaged name.
    static bool ReadFileName(const CPCByteBuffer* payload, unsigned long& offset, QString& name);
    // A 32-bit length at offset that must fit into the bytes behind it.
    static bool ReadLength(const CPCByteBuffer& in, unsigned long offset, unsigned long& length);
};
