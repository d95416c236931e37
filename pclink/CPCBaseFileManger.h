#pragma once

#include <QString>
#include <QStringList>

class CPCByteBuffer;

// A source of blocks for the PC: one part of the instrument's content
// (configuration, files, the screen) offered under its own paths, so that
// the block transfer can list, fetch and continue without knowing where the
// content comes from.
class CPCBaseFileManger {
public:
    CPCBaseFileManger();
    virtual ~CPCBaseFileManger();

    CPCBaseFileManger(const CPCBaseFileManger&) = delete;
    CPCBaseFileManger& operator=(const CPCBaseFileManger&) = delete;

    // Appends the next blocks of the source to out; how many it appended.
    virtual int GetBlocks(CPCByteBuffer* out) = 0;
    // Whether blocks are still to come for the current source directory.
    virtual bool IsSomethingLeft() = 0;
    // Points the source at a directory or file; the base only stores it.
    virtual void SetSourceDirectory(const QString& directory);
    // The full paths the source offers for a directory; changes nothing.
    virtual QStringList GetFileList(const QString& directory) = 0;

    // The size budget, in content bytes, of the next GetBlocks.
    void SetSingleBlockMaxSize(int size) { m_nSingleBlockMaxSize = size; }

protected:
    QString m_strSourceDirectory;
    int m_nSingleBlockMaxSize = 0;
};
