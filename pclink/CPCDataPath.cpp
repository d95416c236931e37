#include "pclink/CPCDataPath.h"

#include "hardware/CJXMountSystem.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "translate/CILanguage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// As many links as the kernel follows in one path before it gives up.
constexpr int kDataPathMaxLinks = 40;
} // namespace

QString CPCDataPath::Canonical(const QString& path)
{
    // The system calls would end the name at a zero: what they reach is not
    // what is checked here.
    if (path.isEmpty() || path.contains(QChar(0)))
        return QString();
    // Not cleaned first: a ".." after a link climbs from where the link
    // leads, as the kernel does, not from where the link stands.
    const QString absolute
        = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList pending = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList done;
    int links = 0;
    const auto joined
        = [](const QStringList& parts) { return QLatin1Char('/') + parts.join(QLatin1Char('/')); };
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!done.isEmpty())
                done.removeLast();
            continue;
        }
        done.append(part);
        const QByteArray current = QFile::encodeName(joined(done));
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            continue;
        // A link that leads nowhere would create its target wherever it
        // points; a cycle of links never ends.
        if (++links > kDataPathMaxLinks || ::stat(current.constData(), &info) != 0)
            return QString();
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return QString();
        target.truncate(int(length));
        done.removeLast();
        if (target.startsWith('/'))
            done.clear();
        pending = QFile::decodeName(target).split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
    }
    return joined(done);
}

bool CPCDataPath::Resolve(const QString& path, QString& resolved)
{
    resolved.clear();
    const QString root = Canonical(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath());
    if (root.isEmpty())
        return false;
    const QString candidate = Canonical(path);
    if (candidate.isEmpty())
        return false;
    const bool inside = candidate == root || root == QLatin1String("/")
        || candidate.startsWith(root + QLatin1Char('/'));
    if (!inside)
        return false;
    // A file stored under such a name, or in a folder of such a name, would
    // never be listed and would be swept away at the next start; one read or
    // moved is an upload under way. Only the names below the data directory
    // are the PC's.
    const QString dbDir = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath();
    const auto below = [](const QString& full, const QString& top) {
        return !top.isEmpty() && full.startsWith(top + QLatin1Char('/')) ? full.mid(top.size()) : full;
    };
    if (candidate != root
        && (NamesPartFile(below(below(path, dbDir), root)) || NamesPartFile(below(candidate, root))))
        return false;
    resolved = candidate;
    return true;
}

bool CPCDataPath::IsInside(const QString& path)
{
    QString resolved;
    return Resolve(path, resolved);
}

bool CPCDataPath::NamesPartFile(const QString& path)
{
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(),
        [](const QString& name) { return CPCSplitRawBlock::IsPartFileName(name); });
}

bool CPCDataPath::IsFixedFolder(const QString& resolved)
{
    const QString root = Canonical(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath());
    if (root.isEmpty() || resolved.isEmpty())
        return false;
    if (resolved == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!resolved.startsWith(prefix))
        return false;
    const QStringList parts = resolved.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A link standing there is not the folder.
    struct stat info {};
    if (parts.isEmpty() || parts.size() > 2 || ::lstat(QFile::encodeName(resolved).constData(), &info) != 0
        || !S_ISDIR(info.st_mode))
        return false;
    static const char* const topFolders[] = { "userfiles", "images", "anim", "fonts" };
    static const char* const userFolders[]
        = { "datafiles", "autosave", "tolerances", "templates", "configfiles" };
    const QString& name = parts.last();
    if (parts.size() == 2) {
        if (parts.first() != QLatin1String("userfiles"))
            return false;
        return std::any_of(std::begin(userFolders), std::end(userFolders),
            [&name](const char* folder) { return name == QLatin1String(folder); });
    }
    if (std::any_of(std::begin(topFolders), std::end(topFolders),
            [&name](const char* folder) { return name == QLatin1String(folder); }))
        return true;
    // A language folder: it holds that language's translation or key map.
    const QDir folder(resolved);
    return folder.exists(CILanguage::FileName(name)) || folder.exists(QStringLiteral("keymap.ini"));
}

bool CPCDataPath::HasRoomFor(const QString& folder, quint64 bytes)
{
    // A folder still to be made takes its space where its nearest existing
    // parent lies.
    QString existing = folder;
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    quint64 free = 0;
    if (existing.isEmpty() || !CJXMountSystem::Instance()->FreeSpace(QFile::encodeName(existing), free))
        return false;
    return free >= KEPT_FREE_BYTES && free - KEPT_FREE_BYTES >= bytes;
}
