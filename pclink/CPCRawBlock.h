#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QFileInfo>
#include <QString>

// One whole file with its name and modification time; its bytes are the
// payload of a raw block.
class CPCRawBlock : public CPCByteBuffer {
public:
    CPCRawBlock();

    void Create(const QString& path);
    void CreateFromStream(QString& text, QFileInfo& info, QString& name);
    void SaveToBlock(CPCByteBuffer* out);

    // Writes the file a received payload carries; false when the payload is
    // damaged, the name lies outside the data directory or the file could
    // not be written in full.
    static bool RestoreFileFromBlock(CPCByteBuffer* payload);
    // Up to size bytes from the start of the file in a new array of size + 1
    // bytes; null (read unchanged) when the file cannot be opened.
    static char* ReadFileToStream(const QString& path, long size, long& read);
};
