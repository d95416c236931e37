/*
 * Lists and packs the instrument's data files for the PC. A request path is mapped to a start
 * folder inside the data directory, then walked breadth-first with links resolved and kept under
 * the root. The files found are turned into raw blocks up to a size limit. Files beyond the limit
 * are remembered in m_lstPendingFiles and sent by later calls with an empty directory.
 */
#include "pclink/CPCFileSystemManager.h"

#include "platform/CJXPlatform.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSplitRawBlock.h"

#include <QDir>
#include <QFileInfo>
#include <QQueue>
#include <QSet>

namespace {
// Folders whose content never goes to the PC (pictures and films of the
// instrument itself).
bool IsExcludedFolder(const QString& path)
{
    // These are matched as substrings anywhere in the path, so /data/images/a is excluded, and so
    // is /data/movies.
    static const char* const words[] = { "/anim", "/images", "/iceblue", "/movie" };
    for (const char* word : words) {
        if (path.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool IsPathPrefixOf(const QString& root, const QString& path)
{
    // Example: /a/b covers /a/b/c but not /a/bc, and a root of / covers every path.
    return path == root || root == QLatin1String("/") || path.startsWith(root + QLatin1Char('/'));
}
} // namespace

CPCFileSystemManager::CPCFileSystemManager()
{
    // The per-call size limit in bytes.
    m_nSingleBlockMaxSize = 500;
}

CPCFileSystemManager::~CPCFileSystemManager() = default;

QString CPCFileSystemManager::StartOfWalk(const QString& directory)
{
    QString start;
    // / maps to the database directory, and /projects or /data map through the platform path. Any
    // other start, or one outside the data path, gives an empty string.
    if (directory == QLatin1String("/"))
        start = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath();
    else if (directory.startsWith(QLatin1String("/projects")) || directory.startsWith(QLatin1String("/data")))
        start = QDir::cleanPath(CJXPlatform::Path(directory));
    if (start.isEmpty() || !CPCDataPath::IsInside(start))
        return QString();
    return start;
}

QString CPCFileSystemManager::SingleFile(const QString& directory)
{
    if (directory.isEmpty())
        return QString();
    QStringList candidates(directory);
    // The path is tried first as given and then platform-mapped. The first regular file inside the
    // data path wins.
    if (directory.startsWith(QLatin1String("/projects")) || directory.startsWith(QLatin1String("/data")))
        candidates << CJXPlatform::Path(directory);
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && CPCDataPath::IsInside(candidate))
            return candidate;
    }
    return QString();
}

QList<CPCFileSystemManager::SEntry> CPCFileSystemManager::Walk(const QString& directory)
{
    QList<SEntry> entries;
    const QString start = StartOfWalk(directory);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        return entries;
    // The canonical root is the bound that every listed entry must stay under.
    const QString root = QFileInfo(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath()).canonicalFilePath();
    if (root.isEmpty())
        return entries;
    QQueue<QString> queue;
    queue.enqueue(start);
    // Folders already walked, by where they really are: links may loop.
    QSet<QString> walked;
    while (!queue.isEmpty()) {
        const QString folder = queue.dequeue();
        // An excluded folder's own entry was already listed by its parent; only its content is
        // skipped.
        if (IsExcludedFolder(folder))
            continue;
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || walked.contains(real))
            continue;
        walked.insert(real);
        const QFileInfoList infos = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        QList<SEntry> here;
        for (const QFileInfo& info : infos) {
            // Names beginning with a dot are dropped even though Hidden asks QDir to list them.
            if (info.fileName().startsWith(QLatin1Char('.')))
                continue;
            // This also drops entries that are neither, such as broken links.
            if (!info.isDir() && !info.isFile())
                continue;
            // Pieces still collecting are no file of the instrument's yet,
            // and nothing in a folder of their form is the PC's.
            if (CPCSplitRawBlock::IsPartFileName(info.fileName()))
                continue;
            // A link may lead out of the data directory.
            const QString target = info.canonicalFilePath();
            if (target.isEmpty() || !IsPathPrefixOf(root, target))
                continue;
            SEntry entry;
            // Paths are built from the folder as it was reached, not its canonical form, so files
            // behind a link keep the link's path.
            entry.m_strPath = folder + QLatin1Char('/') + info.fileName();
            entry.m_bDirectory = info.isDir();
            entry.m_nSize = entry.m_bDirectory ? 0 : info.size();
            if (entry.m_bDirectory)
                queue.enqueue(entry.m_strPath);
            here.append(entry);
        }
        // Entries come folder by folder, in the order the folders were queued.
        entries.append(here);
    }
    return entries;
}

QStringList CPCFileSystemManager::ListFiles(const QString& directory)
{
    QStringList files;
    for (const SEntry& entry : Walk(directory)) {
        if (!entry.m_bDirectory)
            files.append(entry.m_strPath);
    }
    return files;
}

QStringList CPCFileSystemManager::GetFileList(const QString& directory)
{
    QStringList paths;
    for (const SEntry& entry : Walk(directory))
        paths.append(entry.m_strPath);
    return paths;
}

bool CPCFileSystemManager::IsSomethingLeft()
{
    return !m_lstPendingFiles.isEmpty();
}

int CPCFileSystemManager::GetBlocks(CPCByteBuffer* out)
{
    return GetBlocks(m_strSourceDirectory, out);
}

int CPCFileSystemManager::GetBlocks(const QString& directory, CPCByteBuffer* out)
{
    if (!out)
        return 0;
    out->Clear();
    qint64 total = 0;
    QStringList selected;
    // An empty directory continues the remembered files. With none remembered, it walks nothing
    // and returns 0.
    if (directory.isEmpty() && !m_lstPendingFiles.isEmpty()) {
        const QStringList remembered = m_lstPendingFiles;
        m_lstPendingFiles.clear();
        for (const QString& path : remembered) {
            // Selection stops only after the total reaches the limit, so the file that crosses it
            // is still taken. With 500 and sizes 300, 300, 100, the first two go and the 100 is
            // remembered.
            if (total < m_nSingleBlockMaxSize) {
                selected.append(path);
                const QFileInfo info(path);
                // A file gone since it was remembered adds no size.
                total += info.exists() ? info.size() : 0;
            } else {
                m_lstPendingFiles.append(path);
            }
        }
    } else {
        const QString single = SingleFile(directory);
        if (!single.isEmpty()) {
            CPCRawBlock block;
            block.Create(single);
            block.SaveToBlock(out);
            // A single file is sent alone, and the remembered list is left as it was.
            return 1;
        }
        // A fresh walk forgets whatever was remembered.
        m_lstPendingFiles.clear();
        for (const SEntry& entry : Walk(directory)) {
            if (entry.m_bDirectory)
                continue;
            if (total < m_nSingleBlockMaxSize) {
                selected.append(entry.m_strPath);
                total += entry.m_nSize;
            } else {
                m_lstPendingFiles.append(entry.m_strPath);
            }
        }
    }
    if (total > 0)
        out->Create(static_cast<unsigned long>(total));
    int count = 0;
    for (const QString& path : selected) {
        CPCRawBlock block;
        // A remembered file may have been swapped for a link since the walk.
        if (CPCDataPath::IsInside(path))
            block.Create(path);
        // A path that fails the check still gets a block saved without Create, and it is counted.
        block.SaveToBlock(out);
        ++count;
    }
    return count;
}
