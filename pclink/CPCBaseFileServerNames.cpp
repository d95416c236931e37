/*
 * Translates between the PC's file names and device paths, and reads and rewrites the legacy
 * header that leads a document: a magic, a version byte, a code page byte, four date bytes and a
 * run of length-prefixed texts. CLegacyHeaderReader walks such a header over a byte array, and
 * LegacyAppendHeaderString writes texts back in the same length form. UpdateZorIrerur rebuilds a
 * file's header from the folders the file lies in and replaces the file whole.
 * GetFileNameFromZorIrerur reads the header of a received file to choose where it is stored. Both
 * take the texts in the order long name, user, then four folder levels.
 */
#include "pclink/CPCBaseFileServer.h"

#include "pclink/CPCDataManager.h"
#include "pclink/CPCDataPath.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>

#include <cstring>

namespace {

const char kLegacyHeaderMagic[4] = { '\x70', '\x19', '\x10', '\x14' };
constexpr unsigned char kLegacyUtf8CodePage = 151;
constexpr int kLegacyTextLimit = 512;
constexpr int kLegacyFolderTextLimit = 256;

// Only spaces at the end are removed, not tabs or other white space: "a b  " becomes "a b".
QString LegacyWithoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The extension comes from the last component only: "dir.x/file" has none because its dot lies
// before the last slash, "a.tar.gz" gives "gz" and "file." gives an empty one.
QByteArray LegacyExtensionOf(const QByteArray& name)
{
    const int slash = name.lastIndexOf('/');
    const int dot = name.lastIndexOf('.');
    return dot > slash ? name.mid(dot + 1) : QByteArray();
}

// Reads header strings out of a run of bytes.
class CLegacyHeaderReader {
public:
    // The reader keeps a reference to bytes, so the array must outlive it; at is the first offset
    // read, 4 to step over the magic.
    explicit CLegacyHeaderReader(const QByteArray& bytes, int at = 0)
        : m_Bytes(bytes)
        , m_nAt(at)
    {
    }
    bool Byte(unsigned char& value)
    {
        if (m_nAt >= m_Bytes.size())
            return false;
        value = (unsigned char)m_Bytes[m_nAt++];
        return true;
    }
    bool Raw(int n, QByteArray& out)
    {
        // Comparing n with the bytes left, rather than adding n to the position, keeps a large n
        // from overflowing.
        if (n < 0 || n > m_Bytes.size() - m_nAt)
            return false;
        out = m_Bytes.mid(m_nAt, n);
        m_nAt += n;
        return true;
    }
    // A text longer than max is skipped whole; max bytes of it are kept.
    bool String(int max, QByteArray& out)
    {
        // A first byte below 0xFF is the length itself; 0xFF is followed by a little-endian 16-bit
        // length, so FF 2C 01 announces 300 bytes, and 0xFFFF is refused. On a false return the
        // position may already have moved.
        unsigned char first = 0;
        if (!Byte(first))
            return false;
        int length = first;
        if (first == 0xFF) {
            unsigned char low = 0;
            unsigned char high = 0;
            if (!Byte(low) || !Byte(high))
                return false;
            length = low | high << 8;
            if (length == 0xFFFF)
                return false;
        }
        if (!Raw(length, out))
            return false;
        out.truncate(max);
        // Stored texts end at their first zero, as the zero-terminated copy did.
        const int zero = out.indexOf('\0');
        if (zero >= 0)
            out.truncate(zero);
        return true;
    }
    int At() const { return m_nAt; }

private:
    const QByteArray& m_Bytes;
    int m_nAt;
};

// Texts are cut to 0xFFFE bytes so that the length never reads as the refused 0xFFFF; 254 bytes
// fit into the single length byte, while 255 already take 0xFF and two more bytes.
void LegacyAppendHeaderString(QByteArray& out, const QByteArray& text)
{
    const int length = qMin(text.size(), 0xFFFE);
    if (length < 0xFF) {
        out.append(char(length));
    } else {
        out.append(char(0xFF));
        out.append(char(length & 0xFF));
        out.append(char(length >> 8));
    }
    out.append(text.constData(), length);
}

} // namespace

bool CPCBaseFileServer::IsToleranceOrTemplate(const QByteArray& name)
{
    const QByteArray extension = LegacyExtensionOf(name);
    // These two extensions are compared case-sensitively, while the template test below accepts
    // 't' or 'T' as its last letter.
    if (extension == "5to" || extension == "3tl")
        return true;
    // Templates carry the version digit and the program letter of their
    // documents' extension ("6sd", "7td") with 't' for 'd' ("6st"); a
    // user's ".txt", ".dat" or ".bat" is no template.
    return extension.size() == 3 && extension[0] >= '0' && extension[0] <= '9'
        && QChar::fromLatin1(extension[1]).isLetter() && (extension[2] == 't' || extension[2] == 'T');
}

// The first size check counts the translated name, the second the full path; both leave room for
// the terminating zero. Tolerance and template files lose their folders and go by base name into
// their fixed folders, and any other name is placed below the working directory, so "a#%b.csv"
// becomes the working directory followed by "/a/b.csv".
bool CPCBaseFileServer::DecodeFileName(char* out, int size, const char* pcName) const
{
    if (!out || size <= 0 || !pcName)
        return false;
    QByteArray name(pcName);
    name.replace("#%", "/");
    if (name.size() >= size)
        return false;
    name = LegacyWithoutTrailingSpaces(QString::fromUtf8(name)).toUtf8();
    const QByteArray extension = LegacyExtensionOf(name);
    QByteArray result;
    // Tested before IsToleranceOrTemplate, which is also true for these two, so that they reach
    // the tolerances folder and not the templates folder.
    if (extension == "5to" || extension == "3tl")
        result = Place(GetTolerancesDirectory()) + '/' + name.mid(name.lastIndexOf('/') + 1);
    else if (IsToleranceOrTemplate(name))
        result = Place(GetTemplatesDirectory()) + '/' + name.mid(name.lastIndexOf('/') + 1);
    else
        result = GetWorkingDirectory() + '/' + name;
    if (result.size() >= size)
        return false;
    std::memcpy(out, result.constData(), size_t(result.size()) + 1);
    return true;
}

// Every '/' becomes "#%", the leading one of an absolute path included; no folder is stripped.
bool CPCBaseFileServer::EncodeFileName(char* out, int size, const char* path) const
{
    if (!out || size <= 0 || !path)
        return false;
    QByteArray name(path);
    name.replace("/", "#%");
    name = LegacyWithoutTrailingSpaces(QString::fromUtf8(name)).toUtf8();
    if (name.size() >= size)
        return false;
    std::memcpy(out, name.constData(), size_t(name.size()) + 1);
    return true;
}

// Code pages 1 to 151 take their codec name from CPCDataManager::s_aCodePages, while 152 and an
// entry without a name fall back to "utf8". A cached m_pTextCodec is reused when its name matches,
// Qt's "UTF-8" counting as "utf8"; a name Qt does not know also ends in the UTF-8 codec.
QTextCodec* CPCBaseFileServer::GetTextCodec(unsigned char codePage) const
{
    if (codePage == 0 || codePage > 152)
        return nullptr;
    const char* wanted = codePage < 152 ? CPCDataManager::s_aCodePages[codePage].m_pCodecName : nullptr;
    if (!wanted)
        wanted = "utf8";
    if (m_pTextCodec && (m_pTextCodec->name() == wanted
                            || (m_pTextCodec->name() == "UTF-8" && qstrcmp(wanted, "utf8") == 0)))
        return m_pTextCodec;
    QTextCodec* codec = QTextCodec::codecForName(wanted);
    return codec ? codec : QTextCodec::codecForName("utf8");
}

// Without a codec, or with UTF-8, the text is stored as UTF-8; any other codec converts it into
// its code page. Trailing spaces go in both cases.
QByteArray CPCBaseFileServer::HeaderText(const QString& text, QTextCodec* codec) const
{
    const QString trimmed = LegacyWithoutTrailingSpaces(text);
    if (!codec || codec->name() == "UTF-8")
        return trimmed.toUtf8();
    return codec->fromUnicode(trimmed);
}

bool CPCBaseFileServer::UpdateZorIrerur(const char* path)
{
    // Never written through a link: the header goes to the file the path
    // really leads to, and only when that lies in the data directory.
    QString filePath;
    if (!path || !CPCDataPath::Resolve(QString::fromUtf8(path), filePath))
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();

    const QByteArray name = QFileInfo(filePath).fileName().toUtf8();
    const bool special = IsToleranceOrTemplate(name);
    const bool hasHeader = bytes.startsWith(QByteArray(kLegacyHeaderMagic, 4));
    // Defaults for a file without a header: version 1, kLegacyUtf8CodePage and a zero date.
    unsigned char version = 1;
    unsigned char codePage = kLegacyUtf8CodePage;
    QByteArray date(4, '\0');
    CLegacyHeaderReader reader(bytes, 4);
    if (hasHeader) {
        if (!reader.Byte(version) || version != 1)
            return false;
        if (!reader.Byte(codePage) || !reader.Raw(4, date))
            return false;
    } else if (!name.endsWith(".csv") || special) {
        // Only comma-separated files get a header; the rest stays as it is.
        return true;
    }
    QTextCodec* codec = GetTextCodec(codePage);

    // Folder texts: the levels between the working directory and the file.
    QString relative = filePath;
    const QString working = QString::fromLocal8Bit(GetWorkingDirectory());
    // Matching the working directory with its '/' keeps a sibling such as "/data2" from passing
    // for "/data". With working "/w" and file "/w/A/B/C/D/E/f.csv" the levels are A to E after the
    // file name is dropped, and only the last four, B C D E, are kept.
    if (relative.startsWith(working + QLatin1Char('/')))
        relative = relative.mid(working.size() + 1);
    else
        relative = QFileInfo(filePath).fileName();
    QStringList levels = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!levels.isEmpty())
        levels.removeLast();
    if (levels.size() > 4)
        levels = levels.mid(levels.size() - 4);
    // The long name is the file name without its last extension: "x.y.csv" gives "x.y".
    QString longName = QFileInfo(filePath).fileName();
    const int dot = longName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        longName.truncate(dot);

    QByteArray header(kLegacyHeaderMagic, 4);
    header.append(char(version));
    header.append(char(codePage));
    header.append(date);
    // A file without a header always counts as changed.
    bool changed = !hasHeader;
    QByteArray stored;
    // Long file name.
    const QByteArray newLongName = HeaderText(longName, codec);
    if (hasHeader && !reader.String(kLegacyTextLimit, stored))
        return false;
    const bool storedLongNameEmpty = stored.isEmpty();
    changed = changed || stored != newLongName;
    LegacyAppendHeaderString(header, newLongName);
    // User name.
    stored.clear();
    // The user name is carried over as stored and never marks the header as changed.
    if (hasHeader && !reader.String(kLegacyTextLimit, stored))
        return false;
    LegacyAppendHeaderString(header, stored);
    // Company, plant, area, machine train.
    for (int level = 0; level < 4; ++level) {
        const QByteArray text = HeaderText(level < levels.size() ? levels[level] : QString(), codec);
        stored.clear();
        if (hasHeader && !reader.String(kLegacyFolderTextLimit, stored))
            return false;
        changed = changed || stored != text;
        LegacyAppendHeaderString(header, text);
    }
    // Comment, URL, reserved, then the user information, which some files
    // do not have in their header.
    const QByteArray extension = LegacyExtensionOf(name);
    // Files without an extension and "3tl" files keep 3 trailing texts, all others 10; a new
    // header gets them as empty texts.
    const int kept = extension.isEmpty() || extension == "3tl" ? 3 : 10;
    for (int i = 0; i < kept; ++i) {
        stored.clear();
        if (hasHeader && !reader.String(kLegacyTextLimit, stored))
            return false;
        LegacyAppendHeaderString(header, stored);
    }
    bool rewrite = changed;
    // Tolerance and template files are rewritten only when their stored long name was empty.
    if (special)
        rewrite = rewrite && hasHeader && storedLongNameEmpty;
    if (!rewrite)
        return true;
    // Everything after the old header, or the whole file when it had none, follows the new header
    // unchanged.
    header.append(bytes.mid(hasHeader ? reader.At() : 0));
    // Written beside the document and put in its place whole.
    QSaveFile out(filePath);
    // When the opening or the write fails, the QSaveFile is dropped without a commit and the
    // document stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(header) != header.size())
        return false;
    return out.commit();
}

bool CPCBaseFileServer::GetFileNameFromZorIrerur(char* name, int size, QFile* file)
{
    if (!name || size <= 0 || !file)
        return false;
    // The header is read from the current position and the position is put back, so the caller's
    // next read starts where it did before.
    const qint64 start = file->pos();
    const QByteArray bytes = file->read(8 + 6 * (3 + 0xFFFF));
    file->seek(start);
    if (!bytes.startsWith(QByteArray(kLegacyHeaderMagic, 4)))
        return false;
    CLegacyHeaderReader reader(bytes, 4);
    unsigned char version = 0;
    unsigned char codePage = 0;
    QByteArray date;
    if (!reader.Byte(version) || version != 1 || !reader.Byte(codePage) || !reader.Raw(4, date))
        return false;
    QByteArray texts[6];
    for (QByteArray& text : texts) {
        if (!reader.String(kLegacyTextLimit, text))
            return false;
    }
    // name holds the name the PC sent on entry; it gives the extension and the fallback name
    // below.
    const QByteArray current(name);
    // Tolerance and template files keep their names: true, with name unchanged.
    if (IsToleranceOrTemplate(current))
        return true;
    const QByteArray extension = LegacyExtensionOf(current);
    // With folder texts "C", "P", "A", "T", long name "pump" and the sent name "x.6sd" this gives
    // "/C/P/A/T/pump.6sd".
    QByteArray built = '/' + texts[2] + '/' + texts[3] + '/' + texts[4] + '/' + texts[5] + '/' + texts[0];
    if (!extension.isEmpty())
        built += '.' + extension;
    // The texts are still in the header's code page; converting the built path makes it UTF-8.
    // Without a codec (page 0 or above 152) the bytes stay as read.
    if (QTextCodec* codec = GetTextCodec(codePage))
        built = LegacyWithoutTrailingSpaces(codec->toUnicode(built)).toUtf8();
    // The programs' own documents carry no long file name: such a document
    // keeps the name the PC sent it under, rather than becoming the hidden
    // ".ext" that nothing lists and the next one overwrites.
    if (texts[0].trimmed().isEmpty()) {
        const QByteArray sent = current.mid(current.lastIndexOf('/') + 1);
        built = built.left(built.lastIndexOf('/') + 1) + sent;
    }
    // built begins with '/', so the working directory is joined without an extra separator; when
    // the result does not fit with its zero, false leaves name unchanged.
    built = GetWorkingDirectory() + built;
    if (built.size() >= size)
        return false;
    std::memcpy(name, built.constData(), size_t(built.size()) + 1);
    return true;
}
