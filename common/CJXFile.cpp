/*
 * Implements a QFile that syncs on close, plus static helpers built on POSIX calls. Copy writes
 * through such a file, so the copy is synced when it ends, and PutInPlace renames a finished
 * temporary file over its target and then syncs the folder that holds it.
 */
#include "common/CJXFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

bool CJXFile::SyncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail when the path is not a folder, and a read-only descriptor is
    // enough for fsync.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot sync folders (EINVAL) writes them through.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

CJXFile::CJXFile() = default;

CJXFile::CJXFile(const QString& name)
    : QFile(name)
{
}

void CJXFile::close()
{
    if (isOpen() && (openMode() & QIODevice::WriteOnly))
        Synchronize();
    QFile::close();
}

bool CJXFile::Synchronize()
{
    // handle() is negative when the file is not open.
    const int fd = handle();
    if (fd < 0)
        return false;
    // Data still in QFile's own buffer would miss the sync.
    if ((openMode() & QIODevice::WriteOnly) && !flush())
        return false;
    return ::fsync(fd) == 0;
}

void CJXFile::Sync()
{
    ::sync();
}

bool CJXFile::Copy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const bool copied = Copy(in, target);
    in.close();
    return copied;
}

bool CJXFile::Copy(QIODevice& in, const QString& target)
{
    CJXFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    char buffer[1024];
    const qint64 size = in.size();
    qint64 copied = 0;
    // The loop relies on the size() taken before reading: each pass copies up to 1024 bytes until
    // that many have arrived.
    while (copied < size) {
        const qint64 got = in.read(buffer, sizeof buffer);
        bool failed = got < 0;
        if (QFileDevice* file = qobject_cast<QFileDevice*>(&in))
            failed = failed || file->error() != QFileDevice::NoError;
        // A source that shrank under us yields nothing; do not spin on it.
        if (!failed && got == 0)
            failed = true;
        if (!failed && out.write(buffer, got) != got)
            failed = true;
        if (failed || out.error() != QFileDevice::NoError) {
            // Closing through QFile skips the sync, since the partial target is abandoned.
            out.QFile::close();
            return false;
        }
        copied += got;
    }

    // A full disk may only show when the buffered rest is written.
    if (!out.flush()) {
        out.QFile::close();
        return false;
    }
    // This close syncs the finished copy to storage.
    out.close();
    return true;
}

bool CJXFile::SetTime(const QString& path, const QDateTime& access, const QDateTime& modification)
{
    struct utimbuf times;
    // The times are reduced to whole seconds since the epoch.
    times.actime = static_cast<time_t>(access.toTime_t());
    times.modtime = static_cast<time_t>(modification.toTime_t());
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

bool CJXFile::CopyTime(const QString& source, const QString& target)
{
    const QFileInfo info(source);
    // The last read time serves as the access time.
    return SetTime(target, info.lastRead(), info.lastModified());
}

bool CJXFile::PutInPlace(const QString& temporary, const QString& target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    // A document the user made read-only, or private, stays so.
    struct stat replaced {};
    // lstat does not follow a link, and only a regular file passes its permission bits, masked to
    // 0777, on to the temporary file; otherwise the temporary file keeps its own mode.
    if (::lstat(to.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode)
        && ::chmod(from.constData(), replaced.st_mode & 0777) != 0)
        return false;
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    return SyncFolder(QFileInfo(target).absolutePath());
}
