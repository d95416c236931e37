#pragma once

#include <QString>
#include <QStringList>

class CPCByteBuffer;

// A block source: one part of the instrument's content offered to the PC as
// blocks, under paths of its own. The block servers and the file block
// builder drive every source through this interface.
class CPCBaseFileManger {
public:
    CPCBaseFileManger();
    virtual ~CPCBaseFileManger();

    CPCBaseFileManger(const CPCBaseFileManger&) = delete;
    CPCBaseFileManger& operator=(const CPCBaseFileManger&) = delete;

    // Appends the next blocks; how many were appended.
    virtual int GetBlocks(CPCByteBuffer* out) = 0;
    virtual bool IsSomethingLeft() = 0;
    // Points the source at a directory or file and prepares the transfer.
    virtual void SetSourceDirectory(const QString& directory);
    // The full paths offered for a directory; leaves the transfer alone.
    virtual QStringList GetFileList(const QString& directory) = 0;

    // The content budget of the next GetBlocks.
    void SetSingleBlockMaxSize(int size) { m_nSingleBlockMaxSize = size; }

protected:
    QString m_strSourceDirectory;
    int m_nSingleBlockMaxSize = 0;
};
