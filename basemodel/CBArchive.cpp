#include "basemodel/CBArchive.h"

#include "basemodel/CBObject.h"
#include "basemodel/CBTranslator.h"

#include <QFile>
#include <QTime>
#include <QtDebug>

namespace {

const int kHeadSize = 12;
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

qint32 BigEndian32(const char* bytes)
{
    return qint32((quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
        | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3])));
}

} // namespace

CBArchive::CBArchive(QFile& file, EArchiveMode mode)
    : m_eMode(mode)
    , m_pFile(&file)
    , m_Stream(&file)
    , m_iArchiveVersion(ARCHIVE_VERSION)
{
    m_Stream.setVersion(QDataStream::Qt_3_3);
    m_Stream.setByteOrder(QDataStream::BigEndian);
}

CBArchive::~CBArchive() = default;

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
    return m_lLastError != 0;
}

qint64 CBArchive::Position() const
{
    return m_pFile->pos();
}

bool CBArchive::IsLastObjectEnd() const
{
    if (m_ObjStack.isEmpty())
        return false;
    const SObjDescriptor& last = m_ObjStack.last();
    return Position() >= qint64(last.start) + last.length;
}

qint64 CBArchive::GetLastObjectUnreadBytes() const
{
    // A damaged record may claim more than its parent or the file holds.
    qint64 end = m_pFile->size();
    for (const SObjDescriptor& open : m_ObjStack)
        end = qMin(end, qint64(open.start) + open.length);
    return qMax(qint64(0), end - Position());
}

int CBArchive::GetLastObjectVersion() const
{
    return m_ObjStack.isEmpty() ? -1 : m_ObjStack.last().version;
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
    const QString text = g_Translator.GetString(int(messageID)).arg(m_pFile->fileName(), 0);
    SetError(KIND_FILE, messageID, where, text);
}

bool CBArchive::CanRead() const
{
    return m_lLastError == 0 && !IsLastObjectEnd();
}

// ---- records ----

bool CBArchive::ReadObjectID(int classID)
{
    const int start = int(Position());
    if (IsLastObjectEnd()) {
        // Written by an older version without this record: read nothing and
        // let every field inside yield its default.
        m_ObjStack.append({ start, 0, classID, 0 });
        return true;
    }
    qint32 length = 0;
    qint32 storedClassID = 0;
    qint32 version = 0;
    m_Stream >> length >> storedClassID >> version;
    if (DeviceFailed()) {
        RecordError(ERROR_READ, kWhereRead);
        return false;
    }
    m_ObjStack.append({ start, length, storedClassID, version });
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
    m_Stream << qint32(0) << qint32(classID) << qint32(ARCHIVE_VERSION);
    if (DeviceFailed()) {
        RecordError(ERROR_WRITE, kWhereWrite);
        return false;
    }
    m_ObjStack.append({ start, 0, classID, ARCHIVE_VERSION });
    return true;
}

bool CBArchive::EndOfObject(int classID)
{
    if (m_lLastError != 0)
        return false;
    if (m_ObjStack.isEmpty() || m_ObjStack.last().classID != classID) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    SObjDescriptor& last = m_ObjStack.last();
    const bool closed = m_eMode == LOAD ? EndOfObjectRead(last) : EndOfObjectWrite(last);
    if (!closed)
        return false;
    m_ObjStack.removeLast();
    return true;
}

bool CBArchive::EndOfObjectRead(SObjDescriptor& descriptor)
{
    if (m_eMode != LOAD)
        return false;
    const qint64 end = qint64(descriptor.start) + descriptor.length;
    const qint64 here = Position();
    if (here == end)
        return true;
    // Skips what a newer writer added and this reader does not know.
    if (!m_pFile->seek(end)) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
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
    const qint64 length = here - descriptor.start;
    if (length <= 0) {
        RecordError(ERROR_BAD_LENGTH, kWhereEnd);
        return false;
    }
    if (!m_pFile->seek(descriptor.start)) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    m_Stream << qint32(length);
    if (DeviceFailed()) {
        RecordError(ERROR_WRITE, kWhereWrite);
        return false;
    }
    if (!m_pFile->seek(here)) {
        RecordError(ERROR_BAD_END, kWhereEnd);
        return false;
    }
    descriptor.length = int(length);
    return true;
}

int CBArchive::PeekNextClassID()
{
    if (IsLastObjectEnd())
        return -1;
    char head[kHeadSize];
    const qint64 got = m_pFile->peek(head, kHeadSize);
    if (got < kHeadSize) {
        qWarning("Peek unsuccessfull: only %d of %d readed", int(got < 0 ? 0 : got), kHeadSize);
        return -1;
    }
    return BigEndian32(head + 4);
}

// ---- writing fields ----

template <class Stored> CBArchive& CBArchive::WriteNumber(Stored value, const char* where)
{
    if (m_lLastError != 0)
        return *this;
    m_Stream << value;
    if (DeviceFailed())
        RecordError(ERROR_WRITE, where);
    return *this;
}

// Zero when nothing can be read; after a device error, what the stream gave.
template <class Stored> Stored CBArchive::ReadNumber(const char* where)
{
    Stored value = 0;
    if (!CanRead())
        return 0;
    m_Stream >> value;
    if (DeviceFailed())
        RecordError(ERROR_READ, where);
    return value;
}

CBArchive& CBArchive::operator<<(const bool& value)
{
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
    return WriteNumber(qint32(value), "CBArchive::operator<<( const long& )");
}

CBArchive& CBArchive::operator<<(const unsigned long& value)
{
    return WriteNumber(quint32(value), "CBArchive::operator<<( const unsigned long& )");
}

CBArchive& CBArchive::operator<<(const long long& value)
{
    return WriteNumber(qint64(value), "CBArchive::operator<<( const Q_INT64& )");
}

CBArchive& CBArchive::operator<<(const double& value)
{
    return WriteNumber(double(value), "CBArchive::operator<<( const DOUBLE& )");
}

void CBArchive::WriteText(const QString& value)
{
    if (value.isNull()) {
        m_Stream << kNullText;
        return;
    }
    const int units = value.size();
    QByteArray bytes(units * 2, Qt::Uninitialized);
    const QChar* text = value.constData();
    for (int i = 0; i < units; ++i) {
        const ushort unit = text[i].unicode();
        bytes[2 * i] = char(unit >> 8);
        bytes[2 * i + 1] = char(unit & 0xFF);
    }
    m_Stream << quint32(bytes.size());
    m_Stream.writeRawData(bytes.constData(), bytes.size());
}

CBArchive& CBArchive::operator<<(const QString& value)
{
    const char* where = "CBArchive::operator<<( const QString& )";
    if (m_lLastError != 0)
        return *this;
    if (qint64(value.size()) * 2 > STRING_MAXIMUM_SIZE) {
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    WriteText(value);
    if (DeviceFailed())
        RecordError(ERROR_WRITE, where);
    return *this;
}

void CBArchive::WriteDate(const QDate& value)
{
    m_Stream << quint32(value.isValid() ? value.toJulianDay() : 0);
}

CBArchive& CBArchive::operator<<(const QDate& value)
{
    if (m_lLastError != 0)
        return *this;
    WriteDate(value);
    if (DeviceFailed())
        RecordError(ERROR_WRITE, "CBArchive::operator<<( const QDate& )");
    return *this;
}

CBArchive& CBArchive::operator<<(const QDateTime& value)
{
    if (m_lLastError != 0)
        return *this;
    // Stored in UTC so that a document means the same moment everywhere.
    const QDateTime utc = (value.isValid() && value.timeSpec() != Qt::UTC) ? value.toUTC() : value;
    WriteDate(utc.date());
    m_Stream << quint32(utc.time().isValid() ? utc.time().msecsSinceStartOfDay() : 0);
    if (DeviceFailed())
        RecordError(ERROR_WRITE, "CBArchive::operator<<( const QDateTime& )");
    return *this;
}

CBArchive& CBArchive::operator<<(const QVariant& value)
{
    const char* where = "CBArchive::operator<<( const QVariant& )";
    if (m_lLastError != 0)
        return *this;
    switch (value.type()) {
    case QVariant::Int:
        m_Stream << kTagInt << qint32(value.toInt());
        break;
    case QVariant::Double:
        m_Stream << kTagDouble << value.toDouble();
        break;
    case QVariant::String:
        m_Stream << kTagString;
        WriteText(value.toString());
        break;
    case QVariant::Date:
        m_Stream << kTagDate;
        WriteDate(value.toDate());
        break;
    case QVariant::DateTime: {
        // As the variant holds it, without conversion to UTC.
        const QDateTime dateTime = value.toDateTime();
        m_Stream << kTagDateTime;
        WriteDate(dateTime.date());
        m_Stream << quint32(dateTime.time().isValid() ? dateTime.time().msecsSinceStartOfDay() : 0);
        break;
    }
    default:
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    if (DeviceFailed())
        RecordError(ERROR_WRITE, where);
    return *this;
}

// ---- reading fields ----

CBArchive& CBArchive::operator>>(bool& value)
{
    value = ReadNumber<quint8>("CBArchive::operator>>( int& )") == 1;
    return *this;
}

CBArchive& CBArchive::operator>>(short& value)
{
    value = ReadNumber<qint16>("CBArchive::operator>>( int& )");
    return *this;
}

CBArchive& CBArchive::operator>>(int& value)
{
    value = ReadNumber<qint32>("CBArchive::operator>>( int& )");
    return *this;
}

CBArchive& CBArchive::operator>>(unsigned int& value)
{
    value = ReadNumber<quint32>("CBArchive::operator>>( unsigned int& )");
    return *this;
}

CBArchive& CBArchive::operator>>(long& value)
{
    value = ReadNumber<qint32>("CBArchive::operator>>( long& )");
    return *this;
}

CBArchive& CBArchive::operator>>(unsigned long& value)
{
    value = ReadNumber<quint32>("CBArchive::operator>>( unsigned long& )");
    return *this;
}

CBArchive& CBArchive::operator>>(long long& value)
{
    value = ReadNumber<qint64>("CBArchive::operator>>( Q_INT64& )");
    return *this;
}

CBArchive& CBArchive::operator>>(double& value)
{
    value = ReadNumber<double>("CBArchive::operator>>( DOUBLE& )");
    return *this;
}

bool CBArchive::ReadText(QString& value, bool limited, const char* where)
{
    quint32 count = 0;
    m_Stream >> count;
    if (DeviceFailed()) {
        RecordError(ERROR_READ, where);
        return false;
    }
    if (count == kNullText) {
        value = QString();
        return true;
    }
    // A corrupt count must neither allocate gigabytes nor run past the file.
    if ((limited && count > quint32(STRING_MAXIMUM_SIZE)) || qint64(count) > m_pFile->size() - Position()) {
        RecordError(ERROR_READ, where);
        return false;
    }
    const QByteArray bytes = m_pFile->read(count);
    if (bytes.size() != int(count)) {
        RecordError(ERROR_READ, where);
        return false;
    }
    const int units = bytes.size() / 2;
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
    value = QLatin1String("");
    if (!CanRead())
        return *this;
    if (ReadText(value, true, where) && DeviceFailed())
        RecordError(ERROR_READ, where);
    return *this;
}

QDate CBArchive::ReadDate()
{
    quint32 julianDay = 0;
    m_Stream >> julianDay;
    return julianDay == 0 ? QDate() : QDate::fromJulianDay(julianDay);
}

CBArchive& CBArchive::operator>>(QDate& value)
{
    value = QDate();
    if (!CanRead())
        return *this;
    value = ReadDate();
    if (DeviceFailed())
        RecordError(ERROR_WRITE, "CBArchive::operator( QDate& )");
    return *this;
}

CBArchive& CBArchive::operator>>(QDateTime& value)
{
    value = QDateTime();
    if (!CanRead())
        return *this;
    const QDate date = ReadDate();
    quint32 msecs = 0;
    m_Stream >> msecs;
    if (date.isValid())
        value = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC).toLocalTime();
    if (DeviceFailed())
        RecordError(ERROR_WRITE, "CBArchive::operator( QDateTime& )");
    return *this;
}

CBArchive& CBArchive::operator>>(QVariant& value)
{
    const char* where = "CBArchive::operator>>( QVariant& )";
    if (!CanRead())
        return *this;
    qint32 tag = 0;
    m_Stream >> tag;
    if (DeviceFailed()) {
        RecordError(ERROR_READ, where);
        return *this;
    }
    switch (tag) {
    case kTagInt: {
        qint32 number = 0;
        m_Stream >> number;
        value = QVariant(int(number));
        break;
    }
    case kTagDouble: {
        double number = 0.0;
        m_Stream >> number;
        value = QVariant(number);
        break;
    }
    case kTagString: {
        QString text;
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
        quint32 msecs = 0;
        m_Stream >> msecs;
        value = QVariant(
            date.isValid() ? QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs))) : QDateTime());
        break;
    }
    default:
        RecordError(ERROR_WRITE, where);
        return *this;
    }
    if (DeviceFailed())
        RecordError(ERROR_READ, where);
    return *this;
}

// ---- custom objects ----

bool CBArchive::SerializeCustomObject(CBObject& object, int)
{
    return object.Serialize(*this);
}

bool CBArchive::SerializeCustomObjectCount(unsigned int& count)
{
    if (m_eMode == LOAD)
        *this >> count;
    else
        *this << count;
    return m_lLastError == 0;
}
