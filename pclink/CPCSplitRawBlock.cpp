#include "pclink/CPCSplitRawBlock.h"

#include "common/CJXFile.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCSuperBlock.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileInfoList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

bool CPCSplitRawBlock::s_bFileSplit = false;
int CPCSplitRawBlock::s_iSplitBeginIndex = -1;
QString CPCSplitRawBlock::s_strFileName;
QString CPCSplitRawBlock::s_strPartialFileName;
bool CPCSplitRawBlock::s_bSplitReceiving = false;
qint64 CPCSplitRawBlock::s_iSplitReceivedMs = 0;
qint64 CPCSplitRawBlock::s_iSplitRemaining = 0;
bool CPCSplitRawBlock::s_bReceiveGivenUp = false;
QSet<QString> CPCSplitRawBlock::s_aGivenUpFileNames;
QHash<QString, QString> CPCSplitRawBlock::s_aMarkFiles;
CPCSplitRawBlock::FileIdentity CPCSplitRawBlock::s_PartialFileIdentity;

namespace {

// Units of 1,000 bytes a compressed piece may announce.
const long SPLIT_MAX_UNITS = 32767;
// Files of given-up transfers remembered; a PC that breaks off more before
// it starts over gets every piece refused.
const int SPLIT_MOST_GIVEN_UP = 64;
// What the writer adds to a file's name for its temporary file: '.', eight
// hexadecimal digits, ".part".
const int SPLIT_PART_SUFFIX_LENGTH = 14;

bool SplitWriteAll(int fd, const char* data, unsigned long length)
{
    unsigned long written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, data + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<unsigned long>(n);
    }
    return true;
}

// Appends to an open file; a partial append is cut back, so that the file
// never keeps half a piece (the next piece would land at the wrong place).
bool SplitAppend(int fd, const char* data, unsigned long length)
{
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return false;
    if (SplitWriteAll(fd, data, length))
        return true;
    if (::ftruncate(fd, before.st_size) != 0) {
    }
    return false;
}

} // namespace

CPCSplitRawBlock::CPCSplitRawBlock() = default;

void CPCSplitRawBlock::AbandonReceivedFile()
{
    // Only the pieces go: an older file of that name is still whole. A file
    // put in the place of the temporary one is not the writer's to remove.
    if (!s_strPartialFileName.isEmpty() && IsOwnPartialFile())
        ::unlink(QFile::encodeName(s_strPartialFileName).constData());
    s_bFileSplit = false;
    s_bSplitReceiving = false;
    s_iSplitBeginIndex = -1;
    s_strFileName.clear();
    s_strPartialFileName.clear();
    s_PartialFileIdentity = FileIdentity();
}

bool CPCSplitRawBlock::IsOwnPartialFile()
{
    struct stat info {};
    return ::lstat(QFile::encodeName(s_strPartialFileName).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && quint64(info.st_dev) == s_PartialFileIdentity.device && quint64(info.st_ino) == s_PartialFileIdentity.inode;
}

int CPCSplitRawBlock::OpenCollectedPieces()
{
    const int fd = ::open(
        QFile::encodeName(s_strPartialFileName).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Checked on what was opened: a file renamed over the temporary one
    // between pieces, even of the same size, is not the beginning of this
    // file.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || quint64(info.st_dev) != s_PartialFileIdentity.device
        || quint64(info.st_ino) != s_PartialFileIdentity.inode || info.st_size != s_iSplitBeginIndex) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CPCSplitRawBlock::AbandonUnfinishedReceive()
{
    if (s_bFileSplit && s_bSplitReceiving)
        AbandonReceivedFile();
}

bool CPCSplitRawBlock::ReceiveStalled(qint64 now)
{
    return s_bFileSplit && s_bSplitReceiving && now - s_iSplitReceivedMs > qint64(SPLIT_RECEIVE_TIMEOUT_MS);
}

void CPCSplitRawBlock::GiveUpReceivedFile()
{
    const QString file = s_strFileName;
    // The pieces go; their file, emptied, stays as the mark of the upload.
    QString mark;
    if (!s_strPartialFileName.isEmpty() && EmptyPartFile(s_strPartialFileName, &s_PartialFileIdentity)) {
        mark = s_strPartialFileName;
        s_strPartialFileName.clear();
    }
    AbandonReceivedFile();
    s_bReceiveGivenUp = true;
    RememberGivenUp(file, mark);
}

void CPCSplitRawBlock::RememberGivenUp(const QString& file, const QString& mark)
{
    if (file.isEmpty())
        return;
    if (!mark.isEmpty())
        s_aMarkFiles.insert(mark, file);
    if (!s_aGivenUpFileNames.contains(file) && s_aGivenUpFileNames.size() >= SPLIT_MOST_GIVEN_UP) {
        // Beyond what is remembered every piece is refused.
        s_bReceiveGivenUp = true;
        return;
    }
    s_aGivenUpFileNames.insert(file);
    // Memory alone would not outlive a crash or a power cut before the PC's
    // next piece: the start after it would take that piece as the beginning
    // of a file.
    if (!s_aMarkFiles.key(file).isEmpty())
        return;
    QByteArray made;
    if (WriteTemporaryBeside(file, "", 0, made)) {
        s_aMarkFiles.insert(QFile::decodeName(made), file);
        CJXFile::SyncFolder(QFileInfo(file).path());
    }
}

bool CPCSplitRawBlock::EmptyPartFile(const QString& path, const FileIdentity* expected)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && (!expected
            || (quint64(info.st_dev) == expected->device && quint64(info.st_ino) == expected->inode))
        && (info.st_size == 0 || (::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0));
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

void CPCSplitRawBlock::GiveUpUnfinishedReceive()
{
    if (s_bFileSplit && s_bSplitReceiving)
        GiveUpReceivedFile();
}

void CPCSplitRawBlock::ForgetGivenUpReceive()
{
    // A mark replaced by something else is not the writer's to remove.
    for (auto it = s_aMarkFiles.cbegin(); it != s_aMarkFiles.cend(); ++it) {
        const QByteArray mark = QFile::encodeName(it.key());
        struct stat info {};
        if (::lstat(mark.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(mark.constData());
    }
    ResetGivenUpMemory();
}

void CPCSplitRawBlock::ResetGivenUpMemory()
{
    s_bReceiveGivenUp = false;
    s_aGivenUpFileNames.clear();
    s_aMarkFiles.clear();
}

void CPCSplitRawBlock::CheckReceiveTimeout()
{
    if (ReceiveStalled(CJXSystemClock::Instance()->MonotonicMs()))
        GiveUpReceivedFile();
}

bool CPCSplitRawBlock::IsPartFileName(const QString& fileName)
{
    // "<file>." + 8 hex digits + ".part", the file's name not empty.
    static const QLatin1String suffix(".part");
    const int digits = 8;
    const int at = fileName.size() - suffix.size() - digits;
    if (at < 2 || !fileName.endsWith(suffix) || fileName.at(at - 1) != QLatin1Char('.'))
        return false;
    for (int i = at; i < at + digits; ++i) {
        const QChar c = fileName.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

void CPCSplitRawBlock::SweepLeftoverParts(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // A link leads elsewhere: what it names is not the writer's.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            SweepLeftoverParts(entry.filePath());
        } else if (entry.isFile() && IsPartFileName(entry.fileName())) {
            // No PC can go on with the pieces of a name it cannot send.
            QString file;
            if (!CPCDataPath::Resolve(entry.filePath().chopped(SPLIT_PART_SUFFIX_LENGTH), file)) {
                ::unlink(QFile::encodeName(entry.filePath()).constData());
                continue;
            }
            // The PC may still be sending the rest of it: a later piece taken
            // as the beginning of a file would replace the file with a
            // fragment. Emptied in place, the file stays the upload's mark
            // through any number of further ends, clean or not, until the PC
            // starts over.
            EmptyPartFile(entry.filePath(), nullptr);
            RememberGivenUp(file, entry.filePath());
        }
    }
}

int CPCSplitRawBlock::CreateSplit(const QString& name, int pieceSize, bool noCompression)
{
    if (pieceSize < 1)
        return -1;
    // The split state is the sender's from here: a file still being
    // received would be continued as one being sent.
    AbandonUnfinishedReceive();
    const QString file = s_bFileSplit ? s_strFileName : name;
    const QFileInfo info(file);
    if (!info.exists())
        return -1;
    Clear();
    if (!CPCBlockText::Append(*this, name))
        return -1;
    CPCBlockText::AppendTime(*this, CPCBlockText::ModificationTime(info));
    for (int i = 0; i < 3; ++i)
        Append(short(0));

    const long size = long(info.size());
    long read = 0;
    long rest = 0;
    std::unique_ptr<char[]> data;
    if (!s_bFileSplit) {
        const long piece = size > pieceSize ? pieceSize : size;
        data.reset(ReadFileToStream(file, 0, piece, read));
        if (!data || read < piece)
            return -1;
        if (piece < size) {
            s_bFileSplit = true;
            s_bSplitReceiving = false;
            s_iSplitBeginIndex = pieceSize;
            s_strFileName = info.filePath();
        }
        rest = size - piece;
    } else {
        const long begin = s_iSplitBeginIndex;
        const long end = size - begin >= pieceSize ? begin + pieceSize : size;
        data.reset(ReadFileToStream(file, begin, pieceSize, read));
        if (!data)
            return -1;
        rest = size - end;
        if (end == size) {
            s_bFileSplit = false;
            s_iSplitBeginIndex = -1;
            s_strFileName.clear();
        } else {
            s_iSplitBeginIndex = int(end);
        }
    }

    unsigned long compressedLength = 0;
    std::unique_ptr<char[]> compressed;
    if (!noCompression && read > 0 && (read - 1) / 1000 + 1 <= SPLIT_MAX_UNITS)
        compressed.reset(Compress(data.get(), read, compressedLength));
    if (compressed && compressedLength < static_cast<unsigned long>(read)) {
        Append(short((read - 1) / 1000 + 1));
        Append(rest);
        Append(long(compressedLength));
        Append(compressed.get(), compressedLength);
    } else {
        Append(short(0));
        Append(rest);
        Append(read);
        Append(data.get(), static_cast<unsigned long>(read));
    }
    return int(rest);
}

void CPCSplitRawBlock::CreateFromStream(const QString& text, const QFileInfo& info, const QString& name)
{
    if (!info.isFile())
        return;
    Clear();
    Create(400);
    const QByteArray bytes = text.toUtf8();
    if (!CPCBlockText::Append(*this, name))
        return;
    CPCBlockText::AppendTime(*this, CPCBlockText::ModificationTime(info));
    for (int i = 0; i < 3; ++i)
        Append(short(0));
    Append(short(0));
    Append(long(0));
    Append(long(bytes.size()));
    Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

void CPCSplitRawBlock::SaveToBlock(CPCByteBuffer* out)
{
    CPCSuperBlock::AppendBlock(out, CPCSuperBlock::TYPE_RAW, *this);
}

char* CPCSplitRawBlock::ReadFileToStream(const QString& path, long offset, long count, long& read)
{
    if (offset < 0 || count < 0)
        return nullptr;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return nullptr;
    char* data = new (std::nothrow) char[static_cast<unsigned long>(count) + 1];
    // A stream just opened stands at the start already.
    if (!data || (offset > 0 && std::fseek(file, offset, SEEK_SET) != 0)) {
        delete[] data;
        std::fclose(file);
        return nullptr;
    }
    read = long(std::fread(data, 1, static_cast<size_t>(count), file));
    data[read] = 0;
    std::fclose(file);
    return data;
}

long CPCSplitRawBlock::WriteStreamToFile(const QString& path, long length, const char* data)
{
    if (!data || length < 0)
        return 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    bool ok = SplitAppend(fd, data, static_cast<unsigned long>(length));
    if (::close(fd) != 0)
        ok = false;
    return ok ? length : 0;
}

int CPCSplitRawBlock::OpenTemporaryBeside(const QString& path, QByteArray& temporary)
{
    // Made with the mode any file of the process gets, in the folder of the
    // file it is to replace, so that a rename puts it there in one step.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = QFile::encodeName(path) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + ".part";
        const int fd
            = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool CPCSplitRawBlock::WriteTemporaryBeside(
    const QString& path, const char* data, unsigned long length, QByteArray& temporary, FileIdentity* made)
{
    const int fd = OpenTemporaryBeside(path, temporary);
    if (fd < 0)
        return false;
    bool ok = SplitWriteAll(fd, data, length);
    struct stat info {};
    if (made && ok) {
        ok = ::fstat(fd, &info) == 0;
        made->device = quint64(info.st_dev);
        made->inode = quint64(info.st_ino);
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

bool CPCSplitRawBlock::PutTemporaryInPlace(const QByteArray& temporary, const QString& path)
{
    // On the storage before the rename, so that the new name never shows a
    // file that a power cut could still lose.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    return ok && CJXFile::PutInPlace(QFile::decodeName(temporary), path);
}

bool CPCSplitRawBlock::MakeRoomFor(const QString& path, unsigned long length)
{
    // Nothing is written that the free space the instrument keeps could not
    // take.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !CPCDataPath::HasRoomFor(path.left(slash), length))
        return false;
    QDir().mkpath(path.left(slash));
    return true;
}

bool CPCSplitRawBlock::ReplaceFile(const QString& path, const char* data, unsigned long length)
{
    // A new file beside the old one, then renamed over it.
    QByteArray temporary;
    if (!WriteTemporaryBeside(path, data, length, temporary))
        return false;
    if (PutTemporaryInPlace(temporary, path))
        return true;
    ::unlink(temporary.constData());
    return false;
}

bool CPCSplitRawBlock::StoreFile(const QString& path, const char* data, unsigned long length)
{
    // In one step, so that a failed write keeps the older file.
    return MakeRoomFor(path, length) && ReplaceFile(path, data, length);
}

bool CPCSplitRawBlock::BeginTemporaryFile(
    const QString& path, const char* data, unsigned long length, QString& temporary)
{
    QByteArray name;
    FileIdentity made;
    if (!MakeRoomFor(path, length) || !WriteTemporaryBeside(path, data, length, name, &made))
        return false;
    // The file of the pieces is the mark of the upload, should the program
    // end before its last piece: on the storage with its name.
    if (!CJXFile::SyncFolder(QFileInfo(path).path())) {
        ::unlink(name.constData());
        return false;
    }
    temporary = QFile::decodeName(name);
    s_PartialFileIdentity = made;
    return true;
}

bool CPCSplitRawBlock::FinishTemporaryFile(int collected)
{
    // On the storage before the rename, as PutTemporaryInPlace does, and
    // still the file collected when it is renamed.
    return ::fsync(collected) == 0 && IsOwnPartialFile()
        && CJXFile::PutInPlace(s_strPartialFileName, s_strFileName);
}

char* CPCSplitRawBlock::Compress(const char* data, long length, unsigned long& outLength)
{
    if (!data || length < 0)
        return nullptr;
    uLongf room = static_cast<uLongf>(static_cast<unsigned long>(static_cast<float>(length) * 1.001f + 12) + 1);
    char* out = new (std::nothrow) char[room];
    if (!out)
        return nullptr;
    const int result = compress2(reinterpret_cast<Bytef*>(out), &room, reinterpret_cast<const Bytef*>(data),
        static_cast<uLong>(length), 1);
    if (result < 0) {
        delete[] out;
        return nullptr;
    }
    outLength = room;
    return out;
}

char* CPCSplitRawBlock::Uncompress(const char* data, long length, unsigned long& outLength, int units)
{
    if (!data || length < 0 || units < 1)
        return nullptr;
    uLongf room = static_cast<uLongf>(units) * 1000;
    char* out = new (std::nothrow) char[room];
    if (!out)
        return nullptr;
    if (uncompress(reinterpret_cast<Bytef*>(out), &room, reinterpret_cast<const Bytef*>(data),
            static_cast<uLong>(length))
        != Z_OK) {
        delete[] out;
        return nullptr;
    }
    outLength = room;
    return out;
}

bool CPCSplitRawBlock::RestoreSplitFileFromBlock(CPCByteBuffer* payload)
{
    const bool receiving = s_bFileSplit && s_bSplitReceiving;
    qint64 rest = -1;
    QString path;
    if (ApplyPiece(payload, rest, path))
        return true;
    // A piece refused while more were announced: the ones after it must not
    // begin a file of their own either.
    if (!receiving && rest > 0) {
        s_bReceiveGivenUp = true;
        RememberGivenUp(path);
    }
    return false;
}

bool CPCSplitRawBlock::ApplyPiece(CPCByteBuffer* payload, qint64& rest, QString& path)
{
    unsigned long offset = 0;
    QString name;
    if (!CPCBlockText::ReadFileName(payload, offset, name))
        return false;
    // Time and three reserved words.
    offset += 6 + 6;
    short units = 0;
    long announced = 0;
    unsigned long length = 0;
    if (!payload->Extract(&units, offset) || !payload->Extract(&announced, offset + 2)
        || !CPCBlockText::ReadLength(*payload, offset + 6, length) || units < 0)
        return false;
    // The bytes still to come are an unsigned count: 2 GiB or more is no
    // last piece.
    rest = qint64(quint32(announced));
    if (!CPCDataPath::Resolve(name, path))
        return false;
    const char* data = payload->GetBuffer() + offset + 10;
    std::unique_ptr<char[]> inflated;
    if (units != 0) {
        inflated.reset(Uncompress(data, long(length), length, units));
        if (!inflated)
            return false;
        data = inflated.get();
    }
    const qint64 now = CJXSystemClock::Instance()->MonotonicMs();
    if (s_bFileSplit && s_bSplitReceiving) {
        // A transfer whose pieces stopped coming ends with its partial file,
        // and so does one whose next piece would eat the space the
        // instrument keeps; a continuation for another file is refused.
        const bool stale = ReceiveStalled(now);
        const int slash = s_strFileName.lastIndexOf(QLatin1Char('/'));
        const bool room = slash > 0 && CPCDataPath::HasRoomFor(s_strFileName.left(slash), length);
        if (stale || !room) {
            GiveUpReceivedFile();
            return false;
        }
        if (path != s_strFileName)
            return false;
        // A piece that does not continue what the one before announced
        // would leave a file that looks whole and is not.
        if (qint64(length) + rest != s_iSplitRemaining) {
            GiveUpReceivedFile();
            return false;
        }
    } else {
        // After a transfer was given up, the PC may still send the rest of
        // it: a piece announcing more, or the last piece of that file, would
        // otherwise replace the file with a fragment. Only a whole file of
        // another name passes until the PC starts over. The files of
        // transfers the last run left unfinished are refused the same way;
        // other files may still begin with a continue.
        if (s_aGivenUpFileNames.contains(path)
            || (s_bReceiveGivenUp && (rest > 0 || s_aGivenUpFileNames.size() >= SPLIT_MOST_GIVEN_UP)))
            return false;
        // A file larger than a transfer can count is never begun.
        if (qint64(length) + rest > SPLIT_MOST_BYTES)
            return false;
        // An only piece replaces an older file of that name in one step.
        if (rest == 0)
            return StoreFile(path, data, length);
        // The pieces collect beside the older file, which stays whole until
        // the last piece has come: a PC that breaks off leaves it as it was.
        QString temporary;
        if (!BeginTemporaryFile(path, data, length, temporary))
            return false;
        s_bFileSplit = true;
        s_bSplitReceiving = true;
        s_iSplitBeginIndex = int(length);
        s_iSplitRemaining = rest;
        s_strFileName = path;
        s_strPartialFileName = temporary;
        s_iSplitReceivedMs = now;
        return true;
    }
    // So would one appended to a temporary file that no longer holds
    // every piece before it: removed under way, or another file put in its
    // place.
    const int collected = OpenCollectedPieces();
    if (collected < 0) {
        GiveUpReceivedFile();
        return false;
    }
    bool written = length == 0 || SplitAppend(collected, data, length);
    if (!written || rest > 0) {
        if (::close(collected) != 0)
            written = false;
        if (!written)
            return false;
    }
    s_iSplitReceivedMs = now;
    s_iSplitRemaining = rest;
    if (rest > 0) {
        s_iSplitBeginIndex += int(length);
        return true;
    }
    const bool finished = FinishTemporaryFile(collected);
    ::close(collected);
    if (!finished) {
        GiveUpReceivedFile();
        return false;
    }
    s_bFileSplit = false;
    s_bSplitReceiving = false;
    s_iSplitBeginIndex = 0;
    s_strFileName.clear();
    s_strPartialFileName.clear();
    s_PartialFileIdentity = FileIdentity();
    return true;
}
