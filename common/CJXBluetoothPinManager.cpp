/*
 * Reads and edits a text file of Bluetooth address and PIN lines; each lookup reads the whole file
 * into lines that carry their byte offsets. A new PIN for a known address is written over the old
 * four bytes in place, and a new address is appended. After either, Rewrite keeps only the valid
 * entries. Rewrite also handles removal, writing the kept lines to a temporary file that then
 * replaces the old one. Addresses convert between colon text and a number whose lowest byte is the
 * first pair.
 */
#include "common/CJXBluetoothPinManager.h"

#include "platform/CJXPlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 17 is six two-digit hex pairs plus five colons; an entry adds a space and four PIN characters
// for 22 in all, with the PIN starting at 17 + 1 = 18.
const int ADDRESS_LENGTH = 17;
const int ENTRY_LENGTH = 22;
const int PIN_OFFSET = 18;

struct Line {
    QString text; // without its line end
    // Byte offset of the line's first character; the file is decoded as Latin-1, one character per
    // byte, so the offset plus a column is a file position.
    qint64 offset;
};

const QFile::Permissions OWNER_ONLY = QFile::ReadOwner | QFile::WriteOwner;

// All lines of the file; a line ending in CR LF is read like one ending in LF.
int ReadLines(const QString& path, QList<Line>& lines)
{
    if (!QFileInfo::exists(path))
        return CJXBluetoothPinManager::PIN_NO_FILE;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CJXBluetoothPinManager::PIN_FILE_ERROR;
    QByteArray all;
    char buffer[4096];
    qint64 n;
    while ((n = file.read(buffer, sizeof(buffer))) > 0)
        all.append(buffer, int(n));
    // A read error at any point fails the whole call instead of returning a partial list.
    if (n < 0)
        return CJXBluetoothPinManager::PIN_FILE_ERROR;
    qint64 start = 0;
    // A final line feed adds no empty last line, because start then equals the size; a last line
    // without a line feed is still read.
    while (start < all.size()) {
        int end = all.indexOf('\n', int(start));
        if (end < 0)
            end = all.size();
        QByteArray text = all.mid(int(start), int(end - start));
        if (text.endsWith('\r'))
            text.chop(1);
        lines.append({ QString::fromLatin1(text), start });
        start = end + 1;
    }
    return CJXBluetoothPinManager::PIN_OK;
}

bool SameAddress(const QString& line, const QString& address)
{
    // Only the first 17 characters of the line are compared, so callers check IsBluetoothEntry
    // first to make sure the line is long enough.
    return address.size() == ADDRESS_LENGTH
        && QStringRef(&line, 0, ADDRESS_LENGTH).compare(address, Qt::CaseInsensitive) == 0;
}

bool IsHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

CJXBluetoothPinManager::CJXBluetoothPinManager()
    : m_strPath(GetDefaultPinfileDirectory() + "pinfile")
{
}

CJXBluetoothPinManager::CJXBluetoothPinManager(const QString& path)
    : m_strPath(path)
{
}

CJXBluetoothPinManager::~CJXBluetoothPinManager() = default;

QString CJXBluetoothPinManager::GetDefaultPinfileDirectory()
{
    return CJXPlatform::Path("/data/kantro/db2/userfiles/datafiles/");
}

QString CJXBluetoothPinManager::GetBluetoothAddressString(const long long& address)
{
    QStringList pairs;
    for (int i = 0; i < 6; ++i)
        pairs << QString("%1").arg((address >> (8 * i)) & 0xFF, 2, 16, QChar('0')).toUpper();
    return pairs.join(':');
}

long long CJXBluetoothPinManager::GetBluetoothAddressNumber(const QString& text)
{
    const QStringList sections = text.split(':');
    if (sections.size() < 6)
        return 0;
    unsigned long long number = 0;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const unsigned long long value = sections[i].toULongLong(&ok, 16);
        if (!ok)
            return 0;
        // The reverse of GetBluetoothAddressString: "66:55:44:33:22:11" gives 0x112233445566. Any
        // sections after the sixth are ignored.
        number |= value << (8 * i);
    }
    return static_cast<long long>(number);
}

bool CJXBluetoothPinManager::IsBluetoothEntry(const QString& line) const
{
    if (line.size() != ENTRY_LENGTH)
        return false;
    for (int i = 0; i < ADDRESS_LENGTH; ++i) {
        // Columns 2, 5, 8, 11 and 14 must be colons, and all the others hex digits.
        const bool ok = (i % 3 == 2) ? line[i] == ':' : IsHexDigit(line[i]);
        if (!ok)
            return false;
    }
    if (line[ADDRESS_LENGTH] != ' ')
        return false;
    for (int i = PIN_OFFSET; i < ENTRY_LENGTH; ++i) {
        // isLetterOrNumber also accepts non-ASCII letters; SetBluetoothPin adds its own Latin-1
        // check before writing.
        if (!line[i].isLetterOrNumber())
            return false;
    }
    return true;
}

int CJXBluetoothPinManager::ScanBluetoothPin(const QString& address, QString& pin, int& position) const
{
    QList<Line> lines;
    const int result = ReadLines(m_strPath, lines);
    if (result != PIN_OK)
        return result;
    // The first valid line with the address wins; a later duplicate is never read.
    for (const Line& line : lines) {
        if (IsBluetoothEntry(line.text) && SameAddress(line.text, address)) {
            pin = line.text.mid(PIN_OFFSET);
            position = int(line.offset + PIN_OFFSET);
            return PIN_OK;
        }
    }
    // The PIN is emptied and position is left as it was.
    pin = QString();
    return PIN_NO_ENTRY;
}

int CJXBluetoothPinManager::GetBluetoothPin(const QString& address, QString& pin) const
{
    int position = 0;
    return ScanBluetoothPin(address, pin, position);
}

int CJXBluetoothPinManager::GetBluetoothPin(const long long& address, QString& pin) const
{
    return GetBluetoothPin(GetBluetoothAddressString(address), pin);
}

int CJXBluetoothPinManager::SetBluetoothPin(const QString& address, const QString& pin)
{
    const QString entry = address + " " + pin;
    // The file is 8-bit text: a PIN it cannot hold is no PIN.
    if (!IsBluetoothEntry(entry) || QString::fromLatin1(entry.toLatin1()) != entry)
        return PIN_INVALID_ENTRY;

    QString storedPin;
    int position = 0;
    // A missing file counts as no entry, so the line is appended and open below creates the file.
    // PIN_NO_FILE from a file that vanishes between the check and the read takes the same append
    // path.
    int result = QFileInfo::exists(m_strPath) ? ScanBluetoothPin(address, storedPin, position) : PIN_NO_ENTRY;
    if (result == PIN_FILE_ERROR)
        return PIN_FILE_ERROR;
    if (result == PIN_OK && storedPin == pin)
        return PIN_UNCHANGED;

    // Created for the owner only: the PINs are pairing secrets.
    const int fd = ::open(QFile::encodeName(m_strPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return PIN_FILE_ERROR;
    // On a failed write below, this QFile owns the descriptor through AutoCloseHandle and closes
    // it when it goes out of scope.
    QFile file;
    if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return PIN_FILE_ERROR;
    }
    if (result == PIN_OK) {
        // Same address, other PIN: overwrite the four characters in place.
        if (!file.seek(position) || file.write(pin.toLatin1()) != pin.size())
            return PIN_FILE_ERROR;
    } else {
        // Before appending, a file whose last byte is not a line feed gets one, so the new entry
        // starts a line of its own.
        const qint64 size = file.size();
        if (size > 0) {
            char last = 0;
            if (!file.seek(size - 1) || file.read(&last, 1) != 1)
                return PIN_FILE_ERROR;
            if (last != '\n' && file.write("\n", 1) != 1)
                return PIN_FILE_ERROR;
        }
        const QByteArray line = entry.toLatin1() + '\n';
        if (!file.seek(file.size()) || file.write(line) != line.size())
            return PIN_FILE_ERROR;
    }
    if (!file.flush())
        return PIN_FILE_ERROR;
    file.close();
    // Drops invalid lines and rewrites the file owner-only. Its result is not passed on, so the
    // call reports success once the entry is written.
    ValidatePinEntries();
    return PIN_OK;
}

int CJXBluetoothPinManager::SetBluetoothPin(const long long& address, const QString& pin)
{
    return SetBluetoothPin(GetBluetoothAddressString(address), pin);
}

int CJXBluetoothPinManager::RemoveBluetoothPinEntry(const QString& address)
{
    return Rewrite(&address);
}

int CJXBluetoothPinManager::RemoveBluetoothPinEntry(const long long& address)
{
    return RemoveBluetoothPinEntry(GetBluetoothAddressString(address));
}

int CJXBluetoothPinManager::ValidatePinEntries()
{
    return Rewrite(nullptr);
}

int CJXBluetoothPinManager::Rewrite(const QString* removeAddress)
{
    QList<Line> lines;
    const int result = ReadLines(m_strPath, lines);
    if (result != PIN_OK)
        return result;
    QByteArray kept;
    bool removed = false;
    for (const Line& line : lines) {
        if (!IsBluetoothEntry(line.text))
            continue;
        // Every line with the address is dropped, duplicates included.
        if (removeAddress && SameAddress(line.text, *removeAddress)) {
            removed = true;
            continue;
        }
        // Kept lines end in a plain line feed, so CR LF endings are normalised.
        kept += line.text.toLatin1() + '\n';
    }

    // Written aside and renamed over the old file, so a failed write keeps
    // the old entries.
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly))
        return PIN_FILE_ERROR;
    if (!file.setPermissions(OWNER_ONLY) || file.write(kept) != kept.size() || !file.commit())
        return PIN_FILE_ERROR;
    // The invalid lines are gone either way; still say that nothing matched.
    return removeAddress && !removed ? PIN_NO_ENTRY : PIN_OK;
}
