#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QString>
#include <QStringList>

// A counted list of paths for the PC. Its bytes are the element records
// (16-bit length and UTF-8 path each).
class CPCFileListBlock : public CPCByteBuffer {
public:
    // Paths still to be sent, shared by every list block of the process.
    static QStringList s_aListOfElements;

    CPCFileListBlock();

    bool AddSingleElement(QString& path);
    // One complete block of every element added so far.
    bool GetFlieListBlock(CPCByteBuffer& out);
    // The next block from the shared list, its paths adding up to the limit;
    // true while paths remain.
    bool GetFlieListBlock(CPCByteBuffer& out, int limit);
    static void AddSingleElementToList(QString& path);

    short GetNumberOfElements() const { return m_sElementCount; }
    void RemoveAllElements();

private:
    void WriteBlock(CPCByteBuffer& out) const;

    short m_sElementCount = 0;
};
