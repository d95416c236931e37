/*
 * Stores and loads objects as nested records, each opened by a 12-byte head of length, class ID
 * and version, with every field big-endian. On load, the constructor reads the whole rest of the
 * file into m_Buffer, and fields are parsed from it by absolute position; m_llBase is the file
 * offset of the buffer's first byte. On store, fields are appended to m_Buffer and written to the
 * file when the outermost record closes, when FieldDoneOutside meets a field outside any record,
 * or in the destructor. ReadObjectID or WriteObjectID pushes a record onto m_ObjStack, and
 * EndOfObject with the same class ID closes it. Once an error is recorded, the field operators do
 * nothing.
 */
#include "basemodel/CBArchive.h"

#include "basemodel/CBLocalTime.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBTranslator.h"

#include <QFile>
#include <QTime>
#include <QtEndian>
#include <QtDebug>

#include <cstring>
#include <limits>

namespace {

// Three big-endian 32-bit words: the length, the class ID and the writer's version.
const int kHeadSize = 12;
// This count word stands for a null QString; an empty but non-null string is stored with count 0.
const quint32 kNullText = quint32(CBArchive::STRING_NULL_MARKER);

// Variant tags of the stream format.
const qint32 kTagInt = 2;
const qint32 kTagDouble = 6;
const qint32 kTagString = 10;
const qint32 kTagDate = 14;
const qint32 kTagDateTime = 16;

const char* const kWhereRead = "CBArchive::ReadObject()";
const char* const kWhereWrite = "CBArchive::WriteObject";
const char* const kWhereEnd = "CBArchive::EndOfObject()";

// The caller must have four bytes at the pointer.
quint32 ArchiveBigEndian32(const char* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

// Writes the low bytes of the value, most significant first; any width other than 1, 2 or 4 writes
// 8 bytes. For example, 0x01020304 with width 4 gives 01 02 03 04.
void ArchivePutBigEndian(char* out, quint64 value, int bytes)
{
    switch (bytes) {
    case 1:
        *out = char(value);
        break;
    case 2:
        qToBigEndian(quint16(value), out);
        break;
    case 4:
        qToBigEndian(quint32(value), out);
        break;
    default:
        qToBigEndian(quint64(value), out);
        break;
    }
}

// A single byte is read unsigned; any sign comes back only when ArchiveNumber narrows the bits to
// the target type.
quint64 ArchiveGetBigEndian(const char* in, int bytes)
{
    switch (bytes) {
    case 1:
        return quint8(*in);
    case 2:
        return qFromBigEndian<quint16>(in);
    case 4:
        return qFromBigEndian<quint32>(in);
    default:
        return qFromBigEndian<quint64>(in);
    }
}

// The numbers as the stream format stores them: two's complement or IEEE 754
// binary64, most significant byte first.
template <class Number> quint64 ArchiveBits(Number value)
{
    // A negative integer widens with all high bits set, and ArchivePutBigEndian keeps only its own
    // width: a qint16 of −1 is stored as FF FF.
    return quint64(value);
}
template <> quint64 ArchiveBits<double>(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
template <class Number> Number ArchiveNumber(quint64 bits)
{
    // Narrows the bits back to the type's width.
    return Number(bits);
}
template <> double ArchiveNumber<double>(quint64 bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// All positions are absolute file offsets, starting from where the file stands when the archive is
// made. Only a STORE archive on a writable file can append.
CBArchive::CBArchive(QFile& file, EArchiveMode mode)
    : m_eMode(mode)
    , m_pFile(&file)
    , m_Stream(&file)
    , m_iArchiveVersion(ARCHIVE_VERSION)
    , m_iStored(0)
    , m_llBase(file.pos())
    , m_llPosition(m_llBase)
    , m_llRecordEnd(std::numeric_limits<qint64>::max())
    , m_llPlainEnd(-1)
    , m_bWritable(mode == STORE && file.isWritable())
    , m_bDeviceFailed(false)
    , m_bTimeZoneRead(false)
{
    m_Stream.setVersion(QDataStream::Qt_3_3);
    m_Stream.setByteOrder(QDataStream::BigEndian);
    // Room for 16 nested records before the stack reallocates.
    m_ObjStack.reserve(16);
    if (m_eMode == LOAD) {
        // One read of the whole rest; the file goes back to where it was.
        if (file.isReadable()) {
            // An unreadable file leaves the buffer empty, so every later size check fails. The
            // seek puts the file back where the archive's position starts.
            m_Buffer = file.readAll();
            file.seek(m_llBase);
        }
    }
}

CBArchive::~CBArchive()
{
    // Pending bytes go out without a flush, and a failure here is not reported.
    if (m_eMode == STORE && m_iStored > 0 && m_pFile->isWritable())
        WriteOut(false);
}

const char* CBArchive::ClassName() const
{
    return "CBArchive";
}

QFile* CBArchive::GetFile() const
{
    return m_pFile;
}

int CBArchive::GetArchiveVersion() const
{
    return m_iArchiveVersion;
}

bool CBArchive::operator!() const
{
    // True once an error has been recorded.
    return m_lLastError != 0;
}

qint64 CBArchive::GetLastObjectUnreadBytes() const
{
    // A damaged record may claim more than its parent or the file holds.
    qint64 end = FileSize();
    // For example, with a 1000-byte file, an outer record at 100 of length 500 and an inner one at
    // 200 of length 450, the end is 600. At position 580, 20 bytes are left.
    for (const SObjDescriptor& open : m_ObjStack)
        end = qMin(end, qint64(open.start) + open.length);
    return qMax(qint64(0), end - Position());
}

int CBArchive::GetLastObjectVersion() const
{
    // −1 when no record is open.
    return m_ObjStack.empty() ? -1 : m_ObjStack.back().version;
}

const QDateTime& CBArchive::GetFileModificationDate() const
{
    return m_FileModificationDate;
}

void CBArchive::SetFileModificationDate(const QDateTime& date)
{
    m_FileModificationDate = date;
}

int CBArchive::GetIODeviceStatus(const QDataStream& stream) const
{
    const QIODevice* device = stream.device();
    if (!device)
        return 8;
    // The file's own error wins; otherwise the stream's status maps to a read or write error.
    if (const QFileDevice* file = qobject_cast<const QFileDevice*>(device)) {
        if (file->error() != QFileDevice::NoError)
            return int(file->error());
    }
    // A short read (truncated file) or a refused write is a device failure
    // too, although Qt keeps the file's own error clear.
    switch (stream.status()) {
    case QDataStream::Ok:
        return 0;
    case QDataStream::WriteFailed:
        return int(QFileDevice::WriteError);
    default:
        return int(QFileDevice::ReadError);
    }
}

void CBArchive::RecordError(long messageID, const QString& where)
{
    // The file name fills the message's first placeholder, with no field width.
    const QString text = g_Translator.GetString(int(messageID)).arg(m_pFile->fileName(), 0);
    SetError(KIND_FILE, messageID, where, text);
    // Keeps a loading file's position in step with the archive after the failure.
    FollowFile();
}

// ---- the bytes ----

inline char* CBArchive::Append(int bytes)
{
    // A LOAD archive, an unwritable file or an earlier failure makes every append fail. Failure is
    // sticky, so callers only need to check the flag later.
    if (m_bDeviceFailed || !m_bWritable) {
        m_bDeviceFailed = true;
        UpdatePlainEnd();
        return nullptr;
    }
    const int at = m_iStored;
    // The new size is the larger of twice the old size and the need plus 4096. For 8190 stored
    // bytes in an 8192-byte buffer, appending 12 bytes needs 8202 and grows the buffer to 16384.
    // Anything above the cap fails.
    if (qint64(at) + bytes > m_Buffer.size()) {
        // Grows by doubling, within what a byte array can hold.
        const qint64 largest = std::numeric_limits<int>::max() - 4096;
        const qint64 needed = qint64(at) + bytes;
        if (needed > largest) {
            m_bDeviceFailed = true;
            UpdatePlainEnd();
            return nullptr;
        }
        m_Buffer.resize(int(qMin(largest, qMax(qint64(2) * m_Buffer.size(), needed + 4096))));
    }
    m_iStored += bytes;
    m_llPosition += bytes;
    // The pointer is valid only until the next Append, because a resize may move the bytes.
    return m_Buffer.data() + at;
}

bool CBArchive::WriteOut(bool flush)
{
    const qint64 size = m_iStored;
    bool written = m_pFile->write(m_Buffer.constData(), size) == size;
    if (written && flush)
        written = m_pFile->flush();
    // The base advances and the pending count resets even when the write fails, so the lost bytes
    // are dropped and positions stay consistent.
    m_llBase += size;
    m_iStored = 0;
    if (!written) {
        m_bDeviceFailed = true;
        UpdatePlainEnd();
    }
    return written;
}

void CBArchive::FollowFile()
{
    // The archive reads from its buffer, so the file's own position is moved here to match it.
    if (m_eMode == LOAD && m_pFile->pos() != m_llPosition)
        m_pFile->seek(m_llPosition);
}

void CBArchive::FieldDoneOutside(long messageID, const char* where)
{
    if (m_bDeviceFailed) {
        RecordError(messageID, where);
        return;
    }
    // Inside a record, bytes stay pending until the outermost record closes.
    if (!m_ObjStack.empty())
        return;
    if (m_eMode == LOAD)
        FollowFile();
    else if (m_iStored > 0 && !WriteOut(false))
        RecordError(messageID, where);
}

inline void CBArchive::WriteWord(quint32 value)
{
    // A failed append writes nothing here; the sticky failure flag shows it later.
    if (char* out = Append(4))
        ArchivePutBigEndian(out, value, 4);
}

// ---- records ----

bool CBArchive::ReadObjectID(int classID)
{
    const int start = int(Position());
    // Inside an open record with the whole head in it: the head is taken
    // straight from the loaded bytes.
    if (m_llPosition <= m_llPlainEnd - kHeadSize) {
        const char* head = m_Buffer.constData() + (m_llPosition - m_llBase);
        m_llPosition += kHeadSize;
        const qint32 length = qint32(ArchiveBigEndian32(head));
        const qint32 storedClassID = qint32(ArchiveBigEndian32(head + 4));
        // The record is pushed before it is checked, so the stack holds it even when it is
        // rejected.
        PushRecord({ start, length, storedClassID, qint32(ArchiveBigEndian32(head + 8)) });
        // The length counts the head itself, but only a length of zero or less is refused here.
        if (Q_LIKELY(length > 0 && storedClassID == classID))
            return true;
        RecordError(length <= 0 ? ERROR_BAD_LENGTH : ERROR_WRONG_CLASS, kWhereRead);
        return false;
    }
    if (IsLastObjectEnd()) {
        // Written by an older version without this record: read nothing and
        // let every field inside yield its default.
        PushRecord({ start, 0, classID, 0 });
        return true;
    }
    char head[kHeadSize];
    // Too few bytes left for a head is a read error.
    if (!Take(head, kHeadSize)) {
        RecordError(ERROR_READ, kWhereRead);
        return false;
    }
    const qint32 length = qint32(ArchiveBigEndian32(head));
    const qint32 storedClassID = qint32(ArchiveBigEndian32(head + 4));
    const qint32 version = qint32(ArchiveBigEndian32(head + 8));
    PushRecord({ start, length, storedClassID, version });
    if (length <= 0) {
        RecordError(ERROR_BAD_LENGTH, kWhereRead);
        return false;
    }
    if (storedClassID != classID) {
        RecordError(ERROR_WRONG_CLASS, kWhereRead);
        return false;
    }
    return true;
}

bool CBArchive::WriteObjectID(int classID)
{
    const int start = int(Position());
    char* head = Append(kHeadSize);
    if (!head) {
        RecordError(ERROR_WRITE, kWhereWrite);
        return false;
    }
    // The length is 0 for now and is patched by EndOfObjectWrite.
    ArchivePutBigEndian(head, 0, 4); // the length, patched when the record is closed
    ArchivePutBigEndian(head + 4, quint32(classID), 4);
    ArchivePutBigEndian(head + 8, quint32(ARCHIVE_VERSION), 4);
    // The absolute start lets the close find the head at start minus m_llBase.
    PushRecord({ start, 0, classID, ARCHIVE_VERSION });
    return true;
}

bool CBArchive::EndOfObject(int classID)
{
    // After any error, the stack is left as it is and nothing closes.
    if (m_lLastError != 0)
        return false;
    // The class ID must match the innermost open record, which catches unbalanced opens and
    // closes.
    if (m_ObjStack.empty() || m_ObjStack.back().classID != classID) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    SObjDescriptor& last = m_ObjStack.back();
    const bool closed = m_eMode == LOAD ? EndOfObjectRead(last) : EndOfObjectWrite(last);
    if (!closed)
        return false;
    PopRecord();
    // Once the outermost record closes, a loading file is moved to the archive's position.
    if (m_ObjStack.empty())
        FollowFile();
    return true;
}

bool CBArchive::EndOfObjectRead(SObjDescriptor& descriptor)
{
    if (m_eMode != LOAD)
        return false;
    // For a record at 100 with length 40, the fields end at 140. A reader stopping at 132 jumps to
    // 140; one at 144 has read too far and errs, and its position still moves to 140.
    const qint64 end = qint64(descriptor.start) + descriptor.length;
    const qint64 here = Position();
    if (here == end)
        return true;
    // Skips what a newer writer added and this reader does not know; a
    // position past the end of the file only makes later reads fail.
    m_llPosition = end;
    if (here > end) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    return true;
}

bool CBArchive::EndOfObjectWrite(SObjDescriptor& descriptor)
{
    if (m_eMode != STORE)
        return false;
    const qint64 here = Position();
    // Includes the 12-byte head: a record opened at 100 whose fields end at 136 gets length 36.
    const qint64 length = here - descriptor.start;
    if (length <= 0) {
        RecordError(ERROR_BAD_LENGTH, kWhereEnd);
        return false;
    }
    // Open records always lie in the unwritten bytes.
    const qint64 at = descriptor.start - m_llBase;
    // A head that is no longer among the pending bytes cannot be patched.
    if (at < 0 || at + 4 > m_iStored) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    // Patches the length into the head's first word.
    ArchivePutBigEndian(m_Buffer.data() + at, quint32(length), 4);
    descriptor.length = int(length);
    // The outermost record goes to the file in one piece. A refused write
    // shows at its close.
    if (m_ObjStack.size() == 1 && !WriteOut(true)) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    return true;
}

int CBArchive::PeekNextClassID()
{
    // −1 at the end of the current record, or when fewer than 12 bytes remain; the position never
    // moves.
    if (IsLastObjectEnd())
        return -1;
    const qint64 got = qMax(qint64(0), FileSize() - Position());
    if (got < kHeadSize) {
        qWarning("Peek unsuccessfull: only %d of %d readed", int(got), kHeadSize);
        return -1;
    }
    return qint32(ArchiveBigEndian32(m_Buffer.constData() + (Position() - m_llBase) + 4));
}

// ---- writing fields ----

template <class Stored> CBArchive& CBArchive::WriteNumber(Stored value, const char* where)
{
    // After an error, nothing is appended.
    if (m_lLastError != 0)
        return *this;
    if (char* out = Append(int(sizeof(Stored))))
        ArchivePutBigEndian(out, ArchiveBits(value), int(sizeof(Stored)));
    FieldDone(ERROR_WRITE, where);
    return *this;
}

CBArchive& CBArchive::operator<<(const bool& value)
{
    // A bool takes one byte, 0 or 1.
    return WriteNumber(quint8(value ? 1 : 0), "CBArchive::operator<<( const bool& )");
}

CBArchive& CBArchive::operator<<(const short& value)
{
    return WriteNumber(qint16(value), "CBArchive::operator<<( const short int& )");
}

CBArchive& CBArchive::operator<<(const int& value)
{
    return WriteNumber(qint32(value), "CBArchive::operator<<( const int& )");
}

CBArchive& CBArchive::operator<<(const unsigned int& value)
{
    return WriteNumber(quint32(value), "CBArchive::operator<<( const unsigned int& )");
}

CBArchive& CBArchive::operator<<(const long& value)
{
    // A long is always stored as 32 bits, so values beyond that range lose their high bits.
    return WriteNumber(qint32(value), "CBArchive::operator<<( const long& )");
}

CBArchive& CBArchive::operator<<(const unsigned long& value)
{
    return WriteNumber(quint32(value), "CBArchive::operator<<( const unsigned long& )");
}

CBArchive& CBArchive::operator<<(const long long& value)
{
    // A long long takes 64 bits.
    return WriteNumber(qint64(value), "CBArchive::operator<<( const Q_INT64& )");
}

CBArchive& CBArchive::operator<<(const double& value)
{
    return WriteNumber(double(value), "CBArchive::operator<<( const DOUBLE& )");
}

void CBArchive::WriteText(const QString& value)
{
    // A null string is stored as the marker alone, with no units.
    if (value.isNull()) {
        WriteWord(kNullText);
        return;
    }
    const int units = value.size();
    // One append for count and text, so a failure leaves no partial string. "Ab" becomes count 4,
    // then 00 41 00 62.
    char* out = Append(4 + units * 2);
    if (!out)
        return;
    ArchivePutBigEndian(out, quint32(units * 2), 4);
    out += 4;
    const QChar* text = value.constData();
    for (int i = 0; i < units; ++i) {
        const ushort unit = text[i].unicode();
        out[2 * i] = char(unit >> 8);
        out[2 * i + 1] = char(unit & 0xFF);
    }
}

CBArchive& CBArchive::operator<<(const QString& value)
{
    const char* where = "CBArchive::operator<<( const QString& )";
    if (m_lLastError != 0)
        return *this;
    // The limit is in bytes, two per UTF-16 unit; the product is taken in 64 bits so a huge string
    // cannot overflow it.
    if (qint64(value.size()) * 2 > STRING_MAXIMUM_SIZE) {
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    WriteText(value);
    FieldDone(ERROR_WRITE, where);
    return *this;
}

void CBArchive::WriteDate(const QDate& value)
{
    // A Julian day; an invalid date is stored as 0, which ReadDate turns back into an invalid
    // date.
    WriteWord(quint32(value.isValid() ? value.toJulianDay() : 0));
}

CBArchive& CBArchive::operator<<(const QDate& value)
{
    if (m_lLastError != 0)
        return *this;
    WriteDate(value);
    FieldDone(ERROR_WRITE, "CBArchive::operator<<( const QDate& )");
    return *this;
}

CBArchive& CBArchive::operator<<(const QDateTime& value)
{
    if (m_lLastError != 0)
        return *this;
    // Stored in UTC so that a document means the same moment everywhere.
    if (!m_bTimeZoneRead) {
        CBLocalTime::ReadTimeZone();
        m_bTimeZoneRead = true;
    }
    const QDateTime utc = CBLocalTime::ToUtc(value);
    WriteDate(utc.date());
    // An invalid time is stored as 0 milliseconds.
    WriteWord(quint32(utc.time().isValid() ? utc.time().msecsSinceStartOfDay() : 0));
    FieldDone(ERROR_WRITE, "CBArchive::operator<<( const QDateTime& )");
    return *this;
}

CBArchive& CBArchive::operator<<(const QVariant& value)
{
    const char* where = "CBArchive::operator<<( const QVariant& )";
    if (m_lLastError != 0)
        return *this;
    // A tag word, then the payload. Only int, double, string, date and date-time are stored; any
    // other type is an error with nothing written.
    switch (value.type()) {
    case QVariant::Int:
        WriteWord(quint32(kTagInt));
        WriteWord(quint32(qint32(value.toInt())));
        break;
    case QVariant::Double: {
        WriteWord(quint32(kTagDouble));
        if (char* out = Append(8))
            ArchivePutBigEndian(out, ArchiveBits(value.toDouble()), 8);
        break;
    }
    case QVariant::String:
        WriteWord(quint32(kTagString));
        // Variant strings skip the size limit on both write and read.
        WriteText(value.toString());
        break;
    case QVariant::Date:
        WriteWord(quint32(kTagDate));
        WriteDate(value.toDate());
        break;
    case QVariant::DateTime: {
        // As the variant holds it, without conversion to UTC.
        const QDateTime dateTime = value.toDateTime();
        WriteWord(quint32(kTagDateTime));
        WriteDate(dateTime.date());
        WriteWord(quint32(dateTime.time().isValid() ? dateTime.time().msecsSinceStartOfDay() : 0));
        break;
    }
    default:
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    FieldDone(ERROR_WRITE, where);
    return *this;
}

// ---- reading fields ----

CBArchive& CBArchive::operator>>(int& value)
{
    value = ReadNumber<qint32>("CBArchive::operator>>( int& )");
    return *this;
}

bool CBArchive::ReadText(QString& value, bool limited, const char* where)
{
    const quint32 count = ReadWord();
    // The failure is checked after reading the count, so a short file gives a read error rather
    // than a random count.
    if (DeviceFailed()) {
        RecordError(ERROR_READ, where);
        return false;
    }
    if (count == kNullText) {
        value = QString();
        return true;
    }
    // A corrupt count must neither allocate gigabytes nor run past the file.
    if ((limited && count > quint32(STRING_MAXIMUM_SIZE)) || qint64(count) > FileSize() - Position()) {
        RecordError(ERROR_READ, where);
        return false;
    }
    const char* bytes = m_Buffer.constData() + (Position() - m_llBase);
    m_llPosition += count;
    const int units = int(count / 2);
    // Starting from an empty literal keeps a zero-length result non-null, distinct from the null
    // marker.
    QString text(QLatin1String(""));
    text.resize(units);
    QChar* out = text.data();
    for (int i = 0; i < units; ++i)
        out[i] = QChar(ushort((quint8(bytes[2 * i]) << 8) | quint8(bytes[2 * i + 1])));
    value = text;
    return true;
}

CBArchive& CBArchive::operator>>(QString& value)
{
    const char* where = "CBArchive::operator>>( QString& )";
    // A failed read leaves an empty string.
    value = QLatin1String("");
    if (!CanRead())
        return *this;
    if (ReadText(value, true, where))
        FieldDone(ERROR_READ, where);
    return *this;
}

QDate CBArchive::ReadDate()
{
    const quint32 julianDay = ReadWord();
    // A stored 0 means an invalid date.
    return julianDay == 0 ? QDate() : QDate::fromJulianDay(julianDay);
}

CBArchive& CBArchive::operator>>(QDate& value)
{
    value = QDate();
    if (!CanRead())
        return *this;
    // The date is read through ReadDate, with 0 again giving an invalid date.
    value = ReadDate();
    FieldDone(ERROR_WRITE, "CBArchive::operator( QDate& )");
    return *this;
}

QDateTime CBArchive::UtcToLocal(const QDate& date, quint32 msecs)
{
    if (!m_bTimeZoneRead) {
        CBLocalTime::ReadTimeZone();
        m_bTimeZoneRead = true;
    }
    // Julian day 2440588 is 1970-01-01, so this gives milliseconds since the epoch. For day
    // 2440589 with 3600000 ms, that is 90000000. Larger millisecond counts fall back to Qt's own
    // conversion from UTC.
    if (msecs < 86400000u)
        return CBLocalTime::FromUtc((date.toJulianDay() - 2440588) * 86400000 + msecs);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC).toLocalTime();
}

CBArchive& CBArchive::operator>>(QDateTime& value)
{
    value = QDateTime();
    if (!CanRead())
        return *this;
    const QDate date = ReadDate();
    const quint32 msecs = ReadWord();
    // The millisecond word is consumed even when the date is invalid, so later fields stay
    // aligned. An invalid date leaves the value null.
    if (date.isValid())
        value = UtcToLocal(date, msecs);
    FieldDone(ERROR_WRITE, "CBArchive::operator( QDateTime& )");
    return *this;
}

CBArchive& CBArchive::operator>>(QVariant& value)
{
    const char* where = "CBArchive::operator>>( QVariant& )";
    if (!CanRead())
        return *this;
    const qint32 tag = qint32(ReadWord());
    if (DeviceFailed()) {
        RecordError(ERROR_READ, where);
        return *this;
    }
    switch (tag) {
    case kTagInt:
        // The int payload is one 32-bit word.
        value = QVariant(int(qint32(ReadWord())));
        break;
    case kTagDouble: {
        char bytes[8];
        double number = 0.0;
        // If the 8 bytes cannot be taken, the value is 0.0.
        if (Take(bytes, 8))
            number = ArchiveNumber<double>(ArchiveGetBigEndian(bytes, 8));
        value = QVariant(number);
        break;
    }
    case kTagString: {
        QString text;
        // The string is still bounded by the end of the file.
        if (!ReadText(text, false, where))
            return *this;
        value = QVariant(text);
        break;
    }
    case kTagDate:
        value = QVariant(ReadDate());
        break;
    case kTagDateTime: {
        const QDate date = ReadDate();
        const quint32 msecs = ReadWord();
        // Read as written, as local date and time without conversion from UTC.
        value = QVariant(
            date.isValid() ? QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs))) : QDateTime());
        break;
    }
    default:
        // An unknown tag stops the read with an error, and no payload is consumed.
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    FieldDone(ERROR_READ, where);
    return *this;
}

// ---- custom objects ----

bool CBArchive::SerializeCustomObject(CBObject& object, int)
{
    // The second parameter is ignored; the object serializes itself through this archive.
    return object.Serialize(*this);
}

bool CBArchive::SerializeCustomObjectCount(unsigned int& count)
{
    // The same call counts in either mode; the result only tells whether any error has been
    // recorded.
    if (m_eMode == LOAD)
        *this >> count;
    else
        *this << count;
    return m_lLastError == 0;
}
