/*
 * Serves the PC's file commands on the instrument: drive info, removal, tree deletion, new
 * folders, paged listings, piecewise upload and download, renaming, partial reads and user
 * selection. File requests pass the PC's name through RequestPath, which decodes it and confines
 * it to the data area before any file call. Answers are built in a CPCByteBuffer; Fail writes a
 * kind and detail and returns 2. Exchanges that span requests keep state in m_bListing, m_bSending
 * and m_bReceiving with the open file in m_pOpenFile, and starting one direction closes the other.
 * Uploads collect in a temporary file in a private folder and are copied beside the target and
 * renamed into place at SetFileEnd.
 */
#include "pclink/CPCBaseFileServer.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The value every Fail returns, whatever kind and detail it writes.
constexpr int kFileServerFailed = 2;
// Entries per listing answer; page n starts at file n times this.
constexpr int kListingPageSize = 20;
// Room for a download piece together with the file name: a piece holds this minus the name's
// length, e.g. a 40-byte path leaves 952 bytes.
constexpr int kLegacyPieceRoom = 992;
// Device paths starting with this are moved under the database folder by Place when that folder is
// known.
const char kLegacyDevicePrefix[] = "/data/kantro/db2";
// Beside the link's lock file, in the temporary folder.
const char kLegacyCollectingFolder[] = "/tmp/.pccommunication.write";

// The collecting folder as only this program's user can use it: never a
// link, nobody else's, no access for others.
bool LegacyOwnFolder(const struct stat& info)
{
    // 077 masks the group and other permission bits; any of them set refuses the folder.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

// One page of a listing walk: first is the index of the first file to take, counted numbers every
// listable file met so far across all walked folders, and taken is how many entries were appended;
// walking stops once taken reaches the page size.
struct CPCBaseFileServer::SListing {
    int first = 0;
    int counted = 0;
    int taken = 0;
    CPCByteBuffer entries;
    bool Full() const { return taken >= kListingPageSize; }
};

// Without a directory, the user files folder, placed and resolved, is the working directory.
CPCBaseFileServer::CPCBaseFileServer(const char* directory)
    : m_pTextCodec(QTextCodec::codecForName("utf8"))
{
    if (directory && *directory)
        SetWorkingDirectory(directory);
    else
        m_WorkingDirectory = Resolve(Place(GetUserFilesDirectory()).constData());
}

CPCBaseFileServer::~CPCBaseFileServer() = default;

// Copied into the 14-byte label field of GetDriveInfo.
const char* CPCBaseFileServer::GetDiscLabel() const
{
    return "PESKARO_DISK";
}

const char* CPCBaseFileServer::GetDataDirectory() const
{
    return "/data/kantro/db2/userfiles/datafiles";
}

const char* CPCBaseFileServer::GetUserFilesDirectory() const
{
    return "/data/kantro/db2/userfiles/datafiles/Guest";
}

const char* CPCBaseFileServer::GetTemplatesDirectory() const
{
    return "/data/kantro/db2/userfiles/templates";
}

const char* CPCBaseFileServer::GetTolerancesDirectory() const
{
    return "/data/kantro/db2/userfiles/tolerances";
}

// Maps a device path to where it lies here: with a database folder known and the prefix matched,
// the prefix is swapped for that folder, e.g. prefix plus /userfiles becomes that folder plus
// /userfiles; otherwise the platform maps the path.
QByteArray CPCBaseFileServer::Place(const char* devicePath)
{
    const QString dbDir = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath();
    const QByteArray path(devicePath);
    if (!dbDir.isEmpty() && path.startsWith(kLegacyDevicePrefix))
        return dbDir.toLocal8Bit() + path.mid(int(sizeof(kLegacyDevicePrefix)) - 1);
    return CJXPlatform::Path8(devicePath);
}

QByteArray CPCBaseFileServer::CollectingFolder()
{
    return CJXPlatform::Path8(kLegacyCollectingFolder);
}

// Empties the collecting folder of what an unfinished upload left; the folder is opened without
// following a link and checked on the opened descriptor, so nothing is deleted in a link or in
// another user's folder.
void CPCBaseFileServer::RemoveLeftoverWrites()
{
    const int fd = ::open(CollectingFolder().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    // fdopendir takes over fd, so fd is closed here only when it fails; closedir closes it
    // otherwise.
    DIR* dir = ::fstat(fd, &info) == 0 && LegacyOwnFolder(info) ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        ::close(fd);
        return;
    }
    // Only the writer's files lie there.
    while (struct dirent* entry = ::readdir(dir)) {
        // unlinkat with flags 0 removes only non-folders; a subfolder stays.
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The canonical path when the path exists; a missing path is cleaned as text instead, e.g.
// a/b/../c gives a/c.
QByteArray CPCBaseFileServer::Resolve(const char* directory)
{
    const QString path = QString::fromLocal8Bit(directory);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(path) : canonical).toLocal8Bit();
}

void CPCBaseFileServer::SetWorkingDirectory(const char* directory)
{
    // A null or empty directory leaves the working directory unchanged; resolving is done before
    // the lock is taken.
    if (!directory || !*directory)
        return;
    const QByteArray resolved = Resolve(directory);
    QMutexLocker lock(&m_WorkingDirectoryLock);
    m_WorkingDirectory = resolved;
}

QByteArray CPCBaseFileServer::GetWorkingDirectory() const
{
    QMutexLocker lock(&m_WorkingDirectoryLock);
    return m_WorkingDirectory;
}

// Replaces the answer with a kind and detail pair; with a null answer only the failure value is
// returned.
int CPCBaseFileServer::Fail(CPCByteBuffer* answer, short kind, short detail)
{
    if (answer) {
        answer->Clear();
        answer->Append(kind);
        answer->Append(detail);
    }
    return kFileServerFailed;
}

// Reads a zero-terminated name from the bytes offset to end; without a terminator the name runs to
// end. A null request, a bad range or an empty name give false with name empty.
bool CPCBaseFileServer::NameAt(const CPCByteBuffer* request, unsigned long offset, unsigned long end, QByteArray& name)
{
    name.clear();
    if (!request || offset >= end || end > request->GetLength())
        return false;
    const char* start = request->GetBuffer() + offset;
    const unsigned long length = qstrnlen(start, uint(end - offset));
    name = QByteArray(start, int(length));
    return !name.isEmpty();
}

// Turns a decoded path into one inside the data area. With followLeaf the whole path, links
// included, is resolved by CPCDataPath; without it the last entry stays as written, so a link
// itself can be removed or renamed, and only its folder is resolved.
bool CPCBaseFileServer::Confine(const QByteArray& path, bool followLeaf, QByteArray& confined)
{
    confined.clear();
    // Not cleaned as text: a ".." after a link climbs from where the link
    // leads, and the resolver walks the path as the kernel does.
    QString cleaned = QString::fromUtf8(path);
    // Trailing slashes go so the leaf is the last named entry, e.g. /a/b/ gives leaf b; a lone /
    // stays.
    while (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    QString resolved;
    if (followLeaf) {
        if (!CPCDataPath::Resolve(cleaned, resolved))
            return false;
        confined = resolved.toUtf8();
        return true;
    }
    // The entry itself is acted on: only its folder is resolved.
    const int slash = cleaned.lastIndexOf(QLatin1Char('/'));
    const QString leaf = cleaned.mid(slash + 1);
    // Nor is a temporary file of an upload in pieces, whatever it is.
    if (slash < 0 || leaf.isEmpty() || leaf == QLatin1String("..") || leaf == QLatin1String(".")
        || CPCDataPath::NamesPartFile(leaf))
        return false;
    // A path like /x has its slash at 0, so its folder is the root.
    const QString folder = slash == 0 ? QStringLiteral("/") : cleaned.left(slash);
    if (!CPCDataPath::Resolve(folder, resolved))
        return false;
    const QString result = resolved + QLatin1Char('/') + leaf;
    // The data directory itself is never the entry.
    if (!CPCDataPath::IsInside(QFileInfo(result).isSymLink() ? resolved : result))
        return false;
    confined = result.toUtf8();
    return true;
}

// Decodes the PC's name into at most NAME_SIZE bytes and confines it; an empty or undecodable name
// gives false.
bool CPCBaseFileServer::RequestPath(const QByteArray& pcName, bool followLeaf, QByteArray& path) const
{
    path.clear();
    if (pcName.isEmpty())
        return false;
    char decoded[NAME_SIZE];
    if (!DecodeFileName(decoded, NAME_SIZE, pcName.constData()))
        return false;
    return Confine(QByteArray(decoded), followLeaf, path);
}

// ---------------------------------------------------------------- drive

int CPCBaseFileServer::GetDriveInfo(CPCByteBuffer* answer)
{
    struct statfs info {};
    if (::statfs(GetWorkingDirectory().constData(), &info) != 0)
        return Fail(answer, 17, 0);
    // Sizes beyond 32 bits are given as the largest value, not wrapped.
    const auto clamp = [](unsigned long long value) {
        // e.g. 4096-byte blocks times 2,000,000 blocks is 8,192,000,000, over 32 bits, so
        // 0xFFFFFFFF is sent.
        return long(value > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)value);
    };
    const unsigned long long block = (unsigned long long)info.f_bsize;
    // Answer: total bytes, bytes free to unprivileged users, the block size, then the 14-byte
    // label.
    answer->Append(clamp(block * (unsigned long long)info.f_blocks));
    answer->Append(clamp(block * (unsigned long long)info.f_bavail));
    answer->Append(clamp(block));
    char label[14] = {};
    // strncpy pads with zeros; a label of 14 or more characters fills all 14 bytes with no
    // terminator.
    std::strncpy(label, GetDiscLabel(), sizeof(label));
    answer->Append(label, sizeof(label));
    return 0x0601;
}

// ---------------------------------------------------------------- remove

bool CPCBaseFileServer::IsKeptFolder(const QByteArray& path) const
{
    // The user's root and the folders the instrument needs stay; the entry
    // itself counts, not where a link standing there leads: a link may go.
    const QString name = QString::fromUtf8(path);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const QString working = QFileInfo(QString::fromLocal8Bit(GetWorkingDirectory())).canonicalFilePath();
    // Kept when CPCDataPath names it fixed or it is the working directory itself, both compared as
    // canonical paths.
    return CPCDataPath::IsFixedFolder(name) || QFileInfo(name).canonicalFilePath() == working;
}

// Removes one file, link or empty folder named by the whole request; a name that can't be
// confined, or a kept folder, fails with EACCES, other failures with remove's errno.
int CPCBaseFileServer::RemoveFile(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    QByteArray name;
    QByteArray path;
    if (!NameAt(request, 0, request ? request->GetLength() : 0, name) || !RequestPath(name, false, path)
        || IsKeptFolder(path))
        return Fail(answer, 18, EACCES);
    if (::remove(path.constData()) != 0)
        return Fail(answer, 18, short(errno));
    return 1;
}

// Empties a folder depth first without following links and keeps the folder itself; at the first
// entry that can't be examined or removed it stops and returns false, leaving the rest in place.
bool CPCBaseFileServer::DeleteAllSubdirectories(const char* path)
{
    DIR* dir = ::opendir(path);
    if (!dir)
        return false;
    bool ok = true;
    while (struct dirent* entry = ::readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        const QByteArray child = QByteArray(path) + '/' + QByteArray(entry->d_name);
        struct stat info {};
        if (::lstat(child.constData(), &info) != 0) {
            ok = false;
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            // A link goes as a link; nothing is changed through it.
            if (::unlink(child.constData()) != 0) {
                ok = false;
                break;
            }
            continue;
        }
        if (S_ISDIR(info.st_mode) && !DeleteAllSubdirectories(child.constData())) {
            ok = false;
            break;
        }
        ::chmod(child.constData(), S_IWUSR);
        if (::remove(child.constData()) != 0) {
            ok = false;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

// Removes the named entry with everything below it: a folder is emptied and then removed, anything
// else, links included, is unlinked. Every failure answers the same kind with detail 0.
int CPCBaseFileServer::DeleteTree(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    QByteArray name;
    QByteArray path;
    if (!NameAt(request, 0, request ? request->GetLength() : 0, name) || !RequestPath(name, false, path)
        || IsKeptFolder(path))
        return Fail(answer, 19, 0);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return Fail(answer, 19, 0);
    if (S_ISDIR(info.st_mode)) {
        if (!DeleteAllSubdirectories(path.constData()) || ::rmdir(path.constData()) != 0)
            return Fail(answer, 19, 0);
    } else if (::unlink(path.constData()) != 0) {
        return Fail(answer, 19, 0);
    }
    return 1;
}

// Creates one folder, not its parents, with mode 0774 less the umask.
int CPCBaseFileServer::MakeDirectory(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    QByteArray name;
    QByteArray path;
    if (!NameAt(request, 0, request ? request->GetLength() : 0, name) || !RequestPath(name, false, path))
        return Fail(answer, 21, 28);
    if (::mkdir(path.constData(), 0774) != 0) {
        const int error = errno;
        // errno is mapped: EEXIST to 17, EFAULT to 2, anything else to 28, which is also the
        // answer to a bad name.
        return Fail(answer, 21, error == EEXIST ? 17 : error == EFAULT ? 2 : 28);
    }
    return 1;
}

int CPCBaseFileServer::Format(CPCByteBuffer* answer)
{
    // Formatting is always refused.
    return Fail(answer, 22, 0);
}

// ---------------------------------------------------------------- listing

void CPCBaseFileServer::SearchDirectory(const QByteArray& top, const QByteArray& directory, SListing& listing)
{
    // Walks a folder depth first and appends entries until the page is full. Each entry carries
    // the file's path relative to top, encoded for the PC and split at its last dot into base and
    // extension.
    DIR* dir = ::opendir(directory.constData());
    if (!dir)
        return;
    while (!listing.Full()) {
        struct dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        const QByteArray child = directory + '/' + QByteArray(entry->d_name);
        struct stat info {};
        if (::lstat(child.constData(), &info) != 0)
            continue;
        if (S_ISLNK(info.st_mode)) {
            // Links are listed only when they stay in the data area, and
            // never walked into.
            if (!CPCDataPath::IsInside(QString::fromUtf8(child)) || ::stat(child.constData(), &info) != 0
                || !S_ISREG(info.st_mode))
                continue;
        } else if (S_ISDIR(info.st_mode)) {
            // Nothing in a folder of the form of pieces' files is the PC's.
            if (!CPCSplitRawBlock::IsPartFileName(QFile::decodeName(entry->d_name)))
                SearchDirectory(top, child, listing);
            continue;
        }
        // Pieces still collecting are no file of the instrument's yet.
        if (!S_ISREG(info.st_mode) || CPCSplitRawBlock::IsPartFileName(QFile::decodeName(entry->d_name)))
            continue;
        // Files before the page are counted but not listed: page 2 starts at first 40, so files 0
        // to 39 are passed over.
        const int number = listing.counted++;
        if (number < listing.first)
            continue;
        // top's size plus one drops top and its slash, e.g. top /d and child /d/x/y.txt give
        // x/y.txt.
        const QByteArray relative = child.mid(top.size() + 1);
        char pcName[NAME_SIZE];
        // A name the PC's form can't hold is skipped, after it was already counted.
        if (!EncodeFileName(pcName, NAME_SIZE, relative.constData()))
            continue;
        const QByteArray encoded(pcName);
        const int dot = encoded.lastIndexOf('.');
        const QByteArray base = dot < 0 ? encoded : encoded.left(dot);
        const QByteArray extension = dot < 0 ? QByteArray() : encoded.mid(dot + 1);
        // Entry layout: base and extension each zero-terminated, a zero byte, a zero short, the
        // DOS date and time, then the size, with -1 for sizes beyond 31 bits.
        listing.entries.Append(base.constData(), (unsigned long)base.size() + 1);
        listing.entries.Append(extension.constData(), (unsigned long)extension.size() + 1);
        listing.entries.Append(char(0));
        listing.entries.Append(short(0));
        listing.entries.Append(long(DatetimeUnixToDOS(info.st_mtime)));
        listing.entries.Append(long(info.st_size > 0x7FFFFFFF ? -1 : long(info.st_size)));
        ++listing.taken;
    }
    ::closedir(dir);
}

// Adds a folder's files unless the page is already full; returns whether it is full now.
bool CPCBaseFileServer::WalkListing(const QByteArray& top, SListing& listing)
{
    if (!listing.Full())
        SearchDirectory(top, top, listing);
    return listing.Full();
}

// Answers one page of the named folder's files; repeated calls get the following pages, counted in
// m_nListingPage. A gap longer than the transfer timeout, or a listing that ended, starts again at
// page 0.
int CPCBaseFileServer::GetDirectory(CPCByteBuffer* request, CPCByteBuffer* answer, long seconds)
{
    if (seconds > MAX_FILE_TRANSFER_TIMOUT)
        m_bListing = false;
    if (!m_bListing)
        m_nListingPage = 0;
    m_bListing = true;

    QByteArray name;
    QByteArray path;
    if (!NameAt(request, 0, request ? request->GetLength() : 0, name) || !RequestPath(name, true, path))
        return Fail(answer, 20, -1);

    SListing listing;
    listing.first = int(m_nListingPage) * kListingPageSize;
    WalkListing(path, listing);
    // At the working directory the tolerances and templates folders follow its own files in the
    // same numbering, so pages run on across them.
    if (path == GetWorkingDirectory()) {
        for (const char* folder : { GetTolerancesDirectory(), GetTemplatesDirectory() }) {
            QByteArray extra;
            if (!listing.Full() && Confine(Resolve(Place(folder).constData()), true, extra))
                WalkListing(extra, listing);
        }
    }
    // A page with no entries, such as one asked after the files ran out, fails.
    if (listing.taken == 0)
        return Fail(answer, 20, -1);
    // Only a page with room left is marked last; after a page that is exactly full the next
    // request finds no files.
    const bool last = !listing.Full();
    answer->Clear();
    // Answer: entry count, last flag, page number, then the entries; a copy stays in m_LastAnswer
    // for a resend.
    answer->Append(char(listing.taken));
    answer->Append(char(last ? 1 : 0));
    answer->Append(short(m_nListingPage));
    answer->Append(&listing.entries);
    ++m_nListingPage;
    if (last)
        m_bListing = false;
    m_LastAnswer.Clear();
    m_LastAnswer.Append(answer);
    return 0x0605;
}

// ---------------------------------------------------------------- write

void CPCBaseFileServer::CloseTransferFile()
{
    // Closing and freeing the upload's QTemporaryFile also deletes it, as it removes itself by
    // default.
    if (m_pOpenFile)
        m_pOpenFile->close();
    m_pOpenFile.reset();
}

// Receives one piece of an upload. A header longer than 4 bytes carries the announced size at 4,
// the DOS date at 8, the time at 10 and the PC name from 16 to the header's end; after the header
// come a short length, a short number and the piece's bytes. Pieces must arrive numbered 0, 1, 2
// and on, and are appended to a temporary file that SetFileEnd stores.
int CPCBaseFileServer::SetFile(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    m_bWriteStored = false;
    const unsigned long length = request ? request->GetLength() : 0;
    long headerLength = 0;
    if (!request || request->Extract(&headerLength, 0) != 4)
        return Fail(answer, 23, -3);
    // A header length of exactly 4 marks a continuation piece, which only fits a write under way.
    const bool hasHeader = headerLength > 4;
    if (!m_bReceiving && !hasHeader)
        return Fail(answer, 23, -3);
    unsigned long at = 4;
    QByteArray path;
    short date = 0;
    short time = 0;
    long announced = 0;
    if (hasHeader) {
        if (headerLength < 16 || (unsigned long)headerLength > length)
            return Fail(answer, 23, -3);
        request->Extract(&announced, 4);
        request->Extract(&date, 8);
        request->Extract(&time, 10);
        QByteArray name;
        if (!NameAt(request, 16, (unsigned long)headerLength, name) || !RequestPath(name, true, path))
            return Fail(answer, 23, -2);
        at = (unsigned long)headerLength;
    }
    short pieceLength = 0;
    short pieceNumber = 0;
    // The piece must fit after its 4-byte piece header, e.g. request length 100 with at 16 allows
    // at most 80 bytes.
    if (request->Extract(&pieceLength, at) != 2 || request->Extract(&pieceNumber, at + 2) != 2 || pieceLength < 0
        || (unsigned long)pieceLength > length - at - 4)
        return Fail(answer, 23, -3);

    // A write whose pieces stopped coming is given up with what it received.
    const qint64 now = CJXSystemClock::Instance()->MonotonicMs();
    if (m_bReceiving && now - m_nLastPieceMs > qint64(MAX_FILE_TRANSFER_TIMOUT) * 1000) {
        m_bReceiving = false;
        CloseTransferFile();
        // A continuation piece after the timeout has no write left to join; a header piece goes on
        // to start a new write.
        if (!hasHeader)
            return Fail(answer, 23, -3);
    }

    // Only a header piece with no write under way opens a fresh temporary file.
    if (!m_bReceiving) {
        // A new transfer ends whatever the other direction left open.
        m_bSending = false;
        CloseTransferFile();
        // Collected where the start finds what a program that was killed
        // left, outside the data folder.
        const QByteArray folder = CollectingFolder();
        struct stat info {};
        // An existing folder gives EEXIST and is then accepted only if lstat shows this user's
        // private directory, not a link.
        if ((::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            || ::lstat(folder.constData(), &info) != 0 || !LegacyOwnFolder(info))
            return Fail(answer, 23, -1);
        auto temporary = std::make_unique<QTemporaryFile>(
            QString::fromLocal8Bit(folder) + QStringLiteral("/pclinkXXXXXX"));
        if (!temporary->open())
            return Fail(answer, 23, -1);
        // A file the room the instrument keeps could not take is refused
        // before a byte of it is written.
        if (!CPCDataPath::HasRoomFor(QFileInfo(temporary->fileName()).path(), quint64(quint32(announced))))
            return Fail(answer, 23, -2);
        m_pOpenFile = std::move(temporary);
        m_nPieceNumber = 0;
        // The first piece counts as number 0 whatever the PC numbered it.
        pieceNumber = 0;
        m_bReceiving = true;
    }
    // A repeated or skipped number fails without writing and the expected number stays.
    if (pieceNumber != m_nPieceNumber)
        return Fail(answer, 23, -3);
    if (hasHeader) {
        m_CurrentFileName = path;
        // The size is read as unsigned 32 bits, e.g. -1 becomes 4294967295.
        m_nAnnouncedSize = qint64(quint32(announced));
        m_ReceivedFileTime = std::tm {};
        // DOS date: years since 1980 in bits 9 to 15, month in 5 to 8, day in 0 to 4; tm_year
        // counts from 1900, so a year field 45 gives tm_year 125.
        m_ReceivedFileTime.tm_year = ((date >> 9) & 0x7F) + 80;
        m_ReceivedFileTime.tm_mon = ((date >> 5) & 0x0F) - 1;
        m_ReceivedFileTime.tm_mday = date & 0x1F;
        m_ReceivedFileTime.tm_hour = (time >> 11) & 0x1F;
        m_ReceivedFileTime.tm_min = (time >> 5) & 0x3F;
        // DOS time keeps halved seconds in 5 bits, so field 29 gives 58 seconds.
        m_ReceivedFileTime.tm_sec = (time & 0x1F) * 2;
        m_ReceivedFileTime.tm_isdst = -1;
    }
    // The received bytes never take the space the instrument keeps.
    if (pieceLength > 0
        && !CPCDataPath::HasRoomFor(QFileInfo(m_pOpenFile->fileName()).path(), quint64(pieceLength))) {
        // Out of room ends the write and drops what was received.
        m_bReceiving = false;
        CloseTransferFile();
        return Fail(answer, 23, -2);
    }
    if (pieceLength > 0
        && m_pOpenFile->write(request->GetBuffer() + at + 4, pieceLength) != pieceLength)
        return Fail(answer, 23, -2);
    ++m_nPieceNumber;
    // This time drives the timeout checks of the next piece and of SetFileEnd.
    m_nLastPieceMs = now;
    return 1;
}

// Finishes an upload: checks it arrived in time and whole, finds its target, copies the temporary
// file beside the target, renames the copy over it and sets its time from the header.
int CPCBaseFileServer::SetFileEnd(CPCByteBuffer* answer)
{
    // Without a write under way only an end asked again after the answer to
    // the one that stored it was lost is done; the pieces of a write given
    // up, or never begun in this run, went nowhere.
    if (!m_bReceiving || !m_pOpenFile)
        return m_bWriteStored ? 1 : Fail(answer, 23, -1);
    if (CJXSystemClock::Instance()->MonotonicMs() - m_nLastPieceMs
        > qint64(MAX_FILE_TRANSFER_TIMOUT) * 1000) {
        m_bReceiving = false;
        CloseTransferFile();
        return Fail(answer, 23, -2);
    }
    if (!m_pOpenFile->flush() || !m_pOpenFile->seek(0))
        return Fail(answer, 23, -2);
    // Fewer bytes than the PC announced: the file is not whole and is not
    // stored.
    if (m_pOpenFile->size() < m_nAnnouncedSize) {
        m_bReceiving = false;
        CloseTransferFile();
        return Fail(answer, 23, -2);
    }
    char name[NAME_SIZE] = {};
    qstrncpy(name, m_CurrentFileName.constData(), NAME_SIZE);
    // name goes to GetFileNameFromZorIrerur as a writable buffer together with the rewound file,
    // and what it holds afterwards names the target.
    GetFileNameFromZorIrerur(name, NAME_SIZE, m_pOpenFile.get());
    QByteArray target;
    // A target that resolves to a folder is refused.
    if (!Confine(QByteArray(name), true, target) || QFileInfo(QString::fromUtf8(target)).isDir())
        return Fail(answer, 23, -2);
    // The folders above the document are made where missing.
    const QString folder = QFileInfo(QString::fromUtf8(target)).path();
    // The whole received size must fit where the document goes, not only in the collecting folder.
    if (!CPCDataPath::HasRoomFor(folder, quint64(qMax<qint64>(0, m_pOpenFile->size())))) {
        m_bReceiving = false;
        CloseTransferFile();
        return Fail(answer, 23, -2);
    }
    if (!QDir().mkpath(folder))
        return Fail(answer, 23, -2);
    // Of the form the start's sweep knows and no listing shows, should the
    // program end during the copy.
    QByteArray partial;
    const int fd = CPCSplitRawBlock::OpenTemporaryBeside(QString::fromUtf8(target), partial);
    if (fd < 0)
        return Fail(answer, 23, -2);
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!ok)
        ::close(fd);
    // Rewound again before copying, whatever position the calls above left.
    ok = ok && m_pOpenFile->seek(0);
    char run[4096];
    while (ok) {
        const qint64 n = m_pOpenFile->read(run, sizeof(run));
        if (n < 0)
            ok = false;
        // n of 0 is the end of the file; a negative n ends the loop with ok false.
        if (n <= 0)
            break;
        ok = out.write(run, n) == n;
    }
    // fsync before the rename so the renamed file has its content on disk.
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    ::chmod(partial.constData(), 0664);
    // The received document replaces the old one whole or not at all.
    if (!ok || ::rename(partial.constData(), target.constData()) != 0) {
        ::unlink(partial.constData());
        return Fail(answer, 23, -2);
    }
    const std::tm& local = m_ReceivedFileTime;
    // The header's local time is converted in the system clock's zone.
    const std::time_t when = std::time_t(CJXSystemClock::FromLocalTime(
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec));
    struct utimbuf times {};
    times.actime = when;
    times.modtime = when;
    ::utime(target.constData(), &times);
    CloseTransferFile();
    m_bReceiving = false;
    // Lets an end asked again after a lost answer succeed without another write.
    m_bWriteStored = true;
    return 1;
}

// ---------------------------------------------------------------- read

int CPCBaseFileServer::GetFile(CPCByteBuffer* request, CPCByteBuffer* answer, long seconds)
{
    const bool empty = !request || request->IsEmpty();
    if (empty && !m_bSending)
        return Fail(answer, 24, -1);
    // A pause beyond the transfer timeout drops an unfinished download, so this request must name
    // a file again.
    if (seconds > MAX_FILE_TRANSFER_TIMOUT && m_bSending) {
        m_bSending = false;
        CloseTransferFile();
    }
    const bool first = !m_bSending;
    qint64 pieceLength = 0;
    unsigned short date = 0;
    unsigned short time = 0;
    if (first) {
        QByteArray name;
        QByteArray path;
        if (!NameAt(request, 0, request->GetLength(), name) || !RequestPath(name, true, path))
            return Fail(answer, 24, -1);
        // A new transfer ends whatever the other direction left open.
        m_bReceiving = false;
        m_bWriteStored = false;
        CloseTransferFile();
        m_CurrentFileName = path;
        m_nPieceNumber = 0;
        m_nBytesSent = 0;
        struct stat info {};
        if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            return Fail(answer, 24, -1);
        date = DateUnixToDOS(info.st_mtime);
        time = TimeUnixToDOS(info.st_mtime);
        if (!UpdateZorIrerur(path.constData())) {
            answer->Clear();
            // When UpdateZorIrerur fails the answer is empty and 0 is returned, not the failure
            // value.
            return 0;
        }
        auto file = std::make_unique<QFile>(QString::fromUtf8(path));
        if (!file->open(QIODevice::ReadOnly))
            return Fail(answer, 24, -1);
        m_nSendSize = file->size();
        m_pOpenFile = std::move(file);
        // The piece shares its room with the file name: a 30-byte path leaves 962 bytes a piece,
        // and a name of 992 bytes or more leaves none, so the empty read below fails.
        pieceLength = qMin<qint64>(m_nSendSize, kLegacyPieceRoom - m_CurrentFileName.size());
    } else {
        if (!m_pOpenFile)
            return Fail(answer, 24, -1);
        m_nSendSize = m_pOpenFile->size();
        pieceLength = kLegacyPieceRoom - m_CurrentFileName.size();
    }
    QByteArray piece;
    if (pieceLength > 0)
        piece = m_pOpenFile->read(pieceLength);
    if (piece.isEmpty()) {
        m_bSending = false;
        CloseTransferFile();
        return Fail(answer, 24, -1);
    }
    answer->Clear();
    if (first) {
        answer->Append(long(16));
        answer->Append(long(m_nSendSize));
        answer->Append(short(date));
        answer->Append(short(time));
        answer->Append(long(0));
    } else {
        answer->Append(long(4));
    }
    answer->Append(short(piece.size()));
    answer->Append(short(m_nPieceNumber));
    answer->Append(piece.constData(), (unsigned long)piece.size());
    ++m_nPieceNumber;
    m_nBytesSent += piece.size();
    if (m_nBytesSent >= m_nSendSize) {
        m_bSending = false;
        CloseTransferFile();
    } else {
        m_bSending = true;
    }
    m_LastAnswer.Clear();
    m_LastAnswer.Append(answer);
    return 0x060B;
}

// Request: a short with the new name's span, two bytes not read, the new name from byte 4, then
// the old name to the end. Neither entry may be a kept folder, and the old entry, followed through
// links, must resolve inside the data area; the entry itself is renamed, so a link moves as a
// link.
int CPCBaseFileServer::RenameFile(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    short newLength = 0;
    if (!request || request->Extract(&newLength, 0) != 2 || newLength <= 0
        || 4ul + (unsigned long)newLength >= request->GetLength())
        return Fail(answer, 25, 0);
    QByteArray newName;
    QByteArray oldName;
    QByteArray newPath;
    QByteArray oldPath;
    if (!NameAt(request, 4, 4ul + (unsigned long)newLength, newName)
        || !NameAt(request, 4ul + (unsigned long)newLength, request->GetLength(), oldName)
        || !RequestPath(newName, false, newPath) || !RequestPath(oldName, false, oldPath)
        || IsKeptFolder(oldPath) || IsKeptFolder(newPath))
        return Fail(answer, 25, 0);
    // The header of the moved document is rewritten where it really lies:
    // an entry whose target is outside the data directory is not moved.
    QByteArray target;
    if (!Confine(oldPath, true, target))
        return Fail(answer, 25, 0);
    if (::rename(oldPath.constData(), newPath.constData()) != 0 || !UpdateZorIrerur(newPath.constData()))
        return Fail(answer, 25, 0);
    return 1;
}

int CPCBaseFileServer::ResendLastTelegram(CPCByteBuffer* answer)
{
    // Repeats the last listing or download answer while that exchange is under way; otherwise the
    // copied answer is replaced by a failure of kind 0.
    answer->Clear();
    answer->Append(&m_LastAnswer);
    if (m_bListing)
        return 0x0605;
    if (m_bSending)
        return 0x060B;
    return Fail(answer, 0, 0);
}

// Reads part of a file: the request holds an offset read as unsigned, a length and the PC name
// from byte 8. The answer holds the offset, the count read and the bytes, the count cut at the
// file's end, e.g. offset 100 and length 50 of a 120-byte file give 20 bytes.
int CPCBaseFileServer::GetFileSniff(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    long offset = 0;
    long length = 0;
    QByteArray name;
    QByteArray path;
    if (!request || request->Extract(&offset, 0) != 4 || request->Extract(&length, 4) != 4
        || !NameAt(request, 8, request->GetLength(), name) || !RequestPath(name, true, path))
        return Fail(answer, 1, EACCES);
    if (!UpdateZorIrerur(path.constData()))
        return Fail(answer, 1, short(errno ? errno : EIO));
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(answer, 1, short(errno ? errno : EIO));
    const qint64 start = qint64(quint32(offset));
    if (length <= 0 || !file.seek(start))
        return Fail(answer, 1, EINVAL);
    const QByteArray bytes = file.read(qMin<qint64>(length, qMax<qint64>(0, file.size() - start)));
    if (bytes.isEmpty())
        return Fail(answer, 1, EINVAL);
    answer->Clear();
    answer->Append(offset);
    answer->Append(long(bytes.size()));
    answer->Append(bytes.constData(), (unsigned long)bytes.size());
    return 0x060F;
}

// ---------------------------------------------------------------- users

int CPCBaseFileServer::SelectUser(CPCByteBuffer* request)
{
    QByteArray raw;
    if (!NameAt(request, 0, request ? request->GetLength() : 0, raw))
        return kFileServerFailed;
    QString name = QString::fromUtf8(raw);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    const QString dataDirectory = QString::fromLocal8Bit(Resolve(Place(GetDataDirectory()).constData()));
    QString resolved;
    // Only a folder below the data directory of the users is a user.
    if (name.isEmpty() || !CPCDataPath::Resolve(dataDirectory + QLatin1Char('/') + name, resolved)
        || !resolved.startsWith(dataDirectory + QLatin1Char('/')) || !QFileInfo(resolved).isDir())
        return kFileServerFailed;
    QMutexLocker lock(&m_WorkingDirectoryLock);
    m_WorkingDirectory = resolved.toLocal8Bit();
    return 1;
}

// Lists each folder in the data directory as a zero-terminated PC name, then one zero byte that
// ends the list; an unreadable data directory gives the lone zero.
int CPCBaseFileServer::GetUsersList(CPCByteBuffer* answer)
{
    const QByteArray dataDirectory = Place(GetDataDirectory());
    answer->Clear();
    if (DIR* dir = ::opendir(dataDirectory.constData())) {
        while (struct dirent* entry = ::readdir(dir)) {
            if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
                continue;
            struct stat info {};
            // stat follows links, so a link to a folder lists as a user; a failing stat ends the
            // list there.
            if (::stat((dataDirectory + '/' + QByteArray(entry->d_name)).constData(), &info) != 0)
                break;
            char pcName[NAME_SIZE];
            if (!S_ISDIR(info.st_mode) || !EncodeFileName(pcName, NAME_SIZE, entry->d_name))
                continue;
            answer->Append(pcName, (unsigned long)std::strlen(pcName) + 1);
        }
        ::closedir(dir);
    }
    answer->Append(char(0));
    return 0x0612;
}

// Ends every exchange under way and forgets a stored write, so a later SetFileEnd fails.
int CPCBaseFileServer::Break()
{
    m_bListing = false;
    m_bSending = false;
    m_bReceiving = false;
    m_bWriteStored = false;
    CloseTransferFile();
    return 1;
}

// ---------------------------------------------------------------- times

unsigned long CPCBaseFileServer::DatetimeUnixToDOS(std::time_t when)
{
    // Date in the high 16 bits and time in the low 16, as each listing entry carries it.
    return (unsigned long)DateUnixToDOS(when) << 16 | TimeUnixToDOS(when);
}

// Local times in the zone the system clock keeps: a connection thread never
// uses the C library's zone state.
unsigned short CPCBaseFileServer::DateUnixToDOS(std::time_t when)
{
    const QDate date = CJXSystemClock::ToLocalTime(qint64(when) * 1000).date();
    // Years before 1980 don't fit the DOS form and give 0.
    if (!date.isValid() || date.year() < 1980)
        return 0;
    // e.g. 20 years after 1980, month 3, day 4 give 20<<9|3<<5|4 = 10340; the year field is masked
    // to 7 bits.
    return (unsigned short)(((date.year() - 1980) & 0x7F) << 9 | date.month() << 5 | date.day());
}

unsigned short CPCBaseFileServer::TimeUnixToDOS(std::time_t when)
{
    const QTime time = CJXSystemClock::ToLocalTime(qint64(when) * 1000).time();
    if (!time.isValid())
        return 0;
    // Odd seconds round down when halved: 13:05:59 gives 13<<11|5<<5|29 = 26813.
    return (unsigned short)(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
}
