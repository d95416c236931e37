#pragma once

#include "pclink/CPCBaseFileManger.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data directory tree (for "/"), and trees below "/projects" or "/data"
// that lie inside it, offered as raw blocks: about one budget of file bytes
// per call, the rest remembered for a continuation. Nothing outside the data
// directory is listed or sent, also not through a link.
class CPCFileSystemManager : public CPCBaseFileManger {
public:
    CPCFileSystemManager();
    ~CPCFileSystemManager() override;

    int GetBlocks(CPCByteBuffer* out) override;
    bool IsSomethingLeft() override;
    QStringList GetFileList(const QString& directory) override;

    // An empty directory continues with the remembered files; any other
    // starts anew. Empties out first.
    int GetBlocks(const QString& directory, CPCByteBuffer* out);

protected:
    struct SEntry {
        QString m_strPath;
        bool m_bDirectory = false;
        qint64 m_nSize = 0;
    };

    // Every entry below the root that the directory selects, breadth-first in
    // the file system's order; nothing for a directory outside the roots.
    static QList<SEntry> Walk(const QString& directory);
    // The regular files of Walk, in its order.
    static QStringList ListFiles(const QString& directory);
    // The file to send when the directory names one single file inside the
    // data directory; empty otherwise.
    static QString SingleFile(const QString& directory);
    // The folder a walk starts at; empty for a directory outside the roots or
    // outside the data directory.
    static QString StartOfWalk(const QString& directory);

    QStringList m_lstPendingFiles;
};
