/*
 * Maps the PC's names, the root "/" or paths under "/companion", onto files below the userfiles
 * folder of the data directory and back. Every public method first rejects other names and an
 * empty data directory, then either handles one existing regular file directly or walks a folder
 * breadth-first with WalkUserFiles, which keeps the walk inside the data directory and skips
 * dot-named and piece files. GetBlocks packs each file's header text into a CPCRawBlock appended
 * to the output buffer; the other two methods return name lists.
 */
#include "pclink/CPCDataManager.h"

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSplitRawBlock.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QQueue>
#include <QSet>

#include <functional>

namespace {
const QString kCompanion = QStringLiteral("/companion");

QString UserFileFolder()
{
    return CPCNewPcCommunicationServer::GetDBDIRDirectoryPath() + QStringLiteral("/userfiles");
}

bool IsAcceptedName(const QString& name)
{
    // Any other name gets an empty answer from every public method.
    return name == QLatin1String("/") || name.startsWith(kCompanion);
}

// The user files below start, folder by folder and level by level, each
// folder's entries in case-insensitive name order. Folders and files whose
// real place is outside the data directory are left out; a folder reached
// twice through links is walked once.
void WalkUserFiles(const QString& start, const std::function<void(const QString&, const QString&)>& deliver)
{
    if (!CPCDataPath::IsInside(start))
        return;
    const QString root = QFileInfo(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath()).canonicalFilePath();
    if (root.isEmpty())
        return;
    // Compares whole path parts: with root "/db", "/db" and "/db/a" are inside but "/db2" is not;
    // a root of "/" admits every real path.
    const auto inside = [&root](const QString& real) {
        return !real.isEmpty() && (real == root || root == QLatin1String("/") || real.startsWith(root + QLatin1Char('/')));
    };
    QQueue<QString> queue;
    queue.enqueue(start);
    QSet<QString> walked;
    while (!queue.isEmpty()) {
        const QString folder = queue.dequeue();
        const QString real = QFileInfo(folder).canonicalFilePath();
        // Canonical paths resolve links, so a loop of links ends at its second visit and a link
        // leading out of the data directory is dropped.
        if (!inside(real) || walked.contains(real))
            continue;
        walked.insert(real);
        const QDir dir(folder);
        const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
        const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order);
        const QFileInfoList files = dir.entryInfoList(QDir::Files, order);
        // Subfolders are only queued while files are delivered at once, so a folder's files come
        // before anything from the next level.
        for (const QFileInfo& info : folders) {
            // Nothing in a folder of the form of pieces' files is the PC's.
            if (!info.fileName().startsWith(QLatin1Char('.'))
                && !CPCSplitRawBlock::IsPartFileName(info.fileName()))
                queue.enqueue(folder + QLatin1Char('/') + info.fileName());
        }
        for (const QFileInfo& info : files) {
            if (info.fileName().startsWith(QLatin1Char('.')) || !inside(info.canonicalFilePath())
                || CPCSplitRawBlock::IsPartFileName(info.fileName()))
                continue;
            deliver(folder, info.fileName());
        }
    }
}

QString DeviceToPc(const QString& devicePath)
{
    QString name = devicePath;
    // E.g. "<data>/userfiles/a/b.txt" becomes "/companion/a/b.txt".
    name.replace(UserFileFolder() + QLatin1Char('/'), kCompanion + QLatin1Char('/'));
    return name;
}

// The start of a walk for an accepted name and its device path.
QString StartFolder(const QString& name, const QString& devicePath)
{
    return name == QLatin1String("/") ? UserFileFolder() : devicePath;
}

// The one existing regular file the device path names inside the data directory.
bool IsSingleUserFile(const QString& devicePath)
{
    return QFileInfo(devicePath).isFile() && CPCDataPath::IsInside(devicePath);
}
} // namespace

CPCDataManager::CPCDataManager() = default;

QStringList CPCDataManager::GetFileList(const QString& directory)
{
    QStringList names;
    if (!IsAcceptedName(directory) || CPCNewPcCommunicationServer::GetDBDIRDirectoryPath().isEmpty())
        return names;
    // The accepted name only gates the call: the whole user file tree is listed whatever folder it
    // names.
    WalkUserFiles(UserFileFolder(), [&names](const QString& folder, const QString& file) {
        names.append(DeviceToPc(folder + QLatin1Char('/') + file));
    });
    return names;
}

int CPCDataManager::GetBlocks(QString& name, CPCByteBuffer* out)
{
    if (!IsAcceptedName(name) || CPCNewPcCommunicationServer::GetDBDIRDirectoryPath().isEmpty())
        return 0;
    QString devicePath = name;
    // The reverse of DeviceToPc, so "/companion/a/b.txt" names "<data>/userfiles/a/b.txt"; "/" is
    // left as it is and reaches the user folder through StartFolder.
    devicePath.replace(kCompanion + QLatin1Char('/'), UserFileFolder() + QLatin1Char('/'));
    if (!out)
        return 0;
    out->Clear();
    // A single file becomes exactly one block, named with the PC's name as received.
    if (IsSingleUserFile(devicePath)) {
        QString text;
        ReadHeaderString(text, devicePath);
        QFileInfo info(devicePath);
        CPCRawBlock block;
        block.CreateFromStream(text, info, name);
        CPCByteBuffer work;
        block.SaveToBlock(&work);
        out->Append(&work);
        return 1;
    }
    QStringList paths;
    QStringList texts;
    qint64 total = 0;
    WalkUserFiles(StartFolder(name, devicePath), [&](const QString& folder, const QString& file) {
        const QString path = folder + QLatin1Char('/') + file;
        QString text;
        ReadHeaderString(text, path);
        // Gone before it could be read.
        if (text.isEmpty())
            return;
        paths.append(path);
        texts.append(text);
        total += text.size();
    });
    // Texts are gathered first so the output buffer can be sized from their summed lengths before
    // any block is appended.
    out->Create(static_cast<unsigned long>(total));
    int count = 0;
    CPCByteBuffer work;
    for (int i = 0; i < paths.size(); ++i) {
        QString pcName = DeviceToPc(paths[i]);
        QFileInfo info(paths[i]);
        CPCRawBlock block;
        block.CreateFromStream(texts[i], info, pcName);
        work.Clear();
        block.SaveToBlock(&work);
        out->Append(&work);
        ++count;
    }
    // Counts the files whose header text was not empty, one block each.
    return count;
}

QStringList CPCDataManager::GetListOfCompanionFile(const QString& name, bool pcNames)
{
    QStringList names;
    if (!IsAcceptedName(name) || CPCNewPcCommunicationServer::GetDBDIRDirectoryPath().isEmpty())
        return names;
    QString devicePath = name;
    // Replaced without the slash so the bare "/companion" also maps to the user folder; the
    // doubled slash this can leave is collapsed next.
    devicePath.replace(kCompanion, UserFileFolder());
    devicePath.replace(QStringLiteral("//"), QStringLiteral("/"));
    // A single file comes back as one device path, whichever naming pcNames asks for.
    if (IsSingleUserFile(devicePath))
        return QStringList(devicePath);
    const QString userFiles = UserFileFolder();
    WalkUserFiles(StartFolder(name, devicePath), [&](const QString& folder, const QString& file) {
        if (!pcNames) {
            names.append(folder + QLatin1Char('/') + file);
            return;
        }
        // A file at the top of the user files has no folder in between.
        QString relative;
        // E.g. folder "<u>/a/b" and file "c" give "/companion/a/b/c"; a folder reached under
        // another spelling of the user folder is made relative by QDir instead.
        if (folder.startsWith(userFiles + QLatin1Char('/')))
            relative = folder.mid(userFiles.size() + 1) + QLatin1Char('/');
        else if (folder != userFiles)
            relative = QDir(userFiles).relativeFilePath(folder) + QLatin1Char('/');
        names.append(kCompanion + QLatin1Char('/') + relative + file);
    });
    return names;
}
