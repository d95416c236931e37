#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QFileInfo>
#include <QString>

// One piece of a file, optionally compressed; its bytes are the payload of
// a split raw block. Pieces carry no offset: they travel in file order.
class CPCSplitRawBlock : public CPCByteBuffer {
public:
    // One transfer in pieces at a time, sending or receiving, per process.
    static bool s_bFileSplit;
    // Sending: the offset of the next piece; receiving: bytes written so far.
    static int s_iSplitBeginIndex;
    // Sending: the file being split.
    static QString s_strFileName;

    CPCSplitRawBlock();

    // The payload of the next piece of name; R (the file bytes after this
    // piece), or -1.
    int CreateSplit(const QString& name, int pieceSize, bool noCompression);
    void CreateFromStream(const QString& text, const QFileInfo& info, const QString& name);
    void SaveToBlock(CPCByteBuffer* out);

    // Applies one received piece; false when nothing was written: a damaged
    // payload, data that do not inflate, a name outside the data directory
    // or a write that failed (the file and the split state stay as they were).
    static bool RestoreSplitFileFromBlock(CPCByteBuffer* payload);

    static char* ReadFileToStream(const QString& path, long offset, long count, long& read);
    // Appends to the file; the bytes written, 0 when it failed (a partial
    // append is cut back).
    static long WriteStreamToFile(const QString& path, long length, const char* data);
    static char* Compress(const char* data, long length, unsigned long& outLength);
    static char* Uncompress(const char* data, long length, unsigned long& outLength, int units);
    // Replaces the file with data in one step; false leaves the old file.
    static bool ReplaceFile(const QString& path, const char* data, unsigned long length);
};
