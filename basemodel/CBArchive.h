#pragma once

#include "basemodel/CBErrorHandler.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

class CBObject;
class CBValue;
class QFile;

// Binary archive of the documents: nested big-endian records, each with a
// 12-byte head (total length, class ID, archive version) followed by the
// fields of one object and the records of the objects it contains. The
// first error stops every later transfer; readers then get defaults.
//
// The archive works in memory: a loading archive reads the rest of the file
// once and decodes from there, a storing one collects the bytes and writes
// them when no record is open any more (the close of the document's record),
// so neither pays a system call per field. While loading, the file's
// position is where the archive stands whenever no record is open and after
// an error.
class CBArchive : public CBErrorHandler {
public:
    enum EArchiveMode {
        LOAD = 0,
        STORE = 1,
    };

    // One open record.
    struct SObjDescriptor {
        int start; // file position of the record head
        int length; // total length; 0 for a record an older file lacks
        int classID;
        int version;
    };

    static constexpr int ARCHIVE_VERSION = 476;
    static constexpr int STRING_NULL_MARKER = -1;
    static constexpr int STRING_MAXIMUM_SIZE = 1048576;

    // Error numbers the archive records.
    static constexpr long ERROR_READ = 341000;
    static constexpr long ERROR_WRITE = 341001;
    static constexpr long ERROR_BAD_LENGTH = 341002;
    static constexpr long ERROR_WRONG_CLASS = 341003;
    static constexpr long ERROR_BAD_END = 341004;

    // Continues at the file's current position; the file stays the caller's.
    // A storing archive writes what is still unwritten when destroyed.
    CBArchive(QFile& file, EArchiveMode mode);
    ~CBArchive() override;

    EArchiveMode GetMode() const { return m_eMode; }
    bool IsLoading() const { return m_eMode == LOAD; }
    bool IsStoring() const { return m_eMode == STORE; }

    const char* ClassName() const override;
    virtual QFile* GetFile() const;
    virtual int GetArchiveVersion() const;

    bool operator!() const;

    // True when the innermost open record has been read or skipped to its end.
    bool IsLastObjectEnd() const { return m_llPosition >= m_llRecordEnd; }
    // While loading: the bytes a reader can still take from the innermost
    // open record, up to the nearest end of the open records and of the
    // file. Readers check a stored count against it before they allocate or
    // loop.
    qint64 GetLastObjectUnreadBytes() const;
    // Version of the innermost open record, -1 when none is open.
    int GetLastObjectVersion() const;

    const QDateTime& GetFileModificationDate() const;
    void SetFileModificationDate(const QDateTime& date);

    virtual bool ReadObjectID(int classID);
    virtual bool WriteObjectID(int classID);
    virtual bool EndOfObject(int classID);
    // Class ID of the record at the current position, without consuming it;
    // -1 when the open record is consumed or no whole record head follows.
    virtual int PeekNextClassID();

    CBArchive& operator<<(const bool& value);
    CBArchive& operator<<(const short& value);
    virtual CBArchive& operator<<(const int& value);
    CBArchive& operator<<(const unsigned int& value);
    CBArchive& operator<<(const long& value);
    CBArchive& operator<<(const unsigned long& value);
    CBArchive& operator<<(const long long& value);
    CBArchive& operator<<(const double& value);
    CBArchive& operator<<(const QString& value);
    CBArchive& operator<<(const QDate& value);
    CBArchive& operator<<(const QDateTime& value);
    CBArchive& operator<<(const QVariant& value);

    CBArchive& operator>>(bool& value)
    {
        value = ReadNumber<quint8>("CBArchive::operator>>( int& )") == 1;
        return *this;
    }
    CBArchive& operator>>(short& value)
    {
        value = ReadNumber<qint16>("CBArchive::operator>>( int& )");
        return *this;
    }
    virtual CBArchive& operator>>(int& value);
    CBArchive& operator>>(unsigned int& value)
    {
        value = ReadNumber<quint32>("CBArchive::operator>>( unsigned int& )");
        return *this;
    }
    CBArchive& operator>>(long& value)
    {
        value = ReadNumber<qint32>("CBArchive::operator>>( long& )");
        return *this;
    }
    CBArchive& operator>>(unsigned long& value)
    {
        value = ReadNumber<quint32>("CBArchive::operator>>( unsigned long& )");
        return *this;
    }
    CBArchive& operator>>(long long& value)
    {
        value = ReadNumber<qint64>("CBArchive::operator>>( Q_INT64& )");
        return *this;
    }
    CBArchive& operator>>(double& value)
    {
        value = ReadNumber<double>("CBArchive::operator>>( DOUBLE& )");
        return *this;
    }
    CBArchive& operator>>(QString& value);
    CBArchive& operator>>(QDate& value);
    CBArchive& operator>>(QDateTime& value);
    CBArchive& operator>>(QVariant& value);

    // Values and value tables; defined with the value type.
    CBArchive& operator<<(const CBValue& value);
    CBArchive& operator>>(CBValue& value);
    virtual bool ReadBValueTable(CBValue* table, int count);
    virtual bool WriteBValueTable(const CBValue* table, int count);

    virtual bool SerializeCustomObject(CBObject& object, int unused);
    virtual bool SerializeCustomObjectCount(unsigned int& count);

    // 8 without a device, else the device's error (0 = none).
    virtual int GetIODeviceStatus(const QDataStream& stream) const;

protected:
    virtual bool EndOfObjectRead(SObjDescriptor& descriptor);
    virtual bool EndOfObjectWrite(SObjDescriptor& descriptor);

    // Records an archive error (kind 300007) whose text names the file.
    void RecordError(long messageID, const QString& where);
    // Nothing is read when the archive has failed or the record is consumed.
    bool CanRead() const { return m_lLastError == 0 && m_llPosition < m_llRecordEnd; }
    void PushRecord(const SObjDescriptor& descriptor)
    {
        m_ObjStack.push_back(descriptor);
        m_llRecordEnd = qint64(descriptor.start) + descriptor.length;
        UpdatePlainEnd();
    }
    void PopRecord()
    {
        m_ObjStack.pop_back();
        m_llRecordEnd = m_ObjStack.empty() ? std::numeric_limits<qint64>::max()
                                           : qint64(m_ObjStack.back().start) + m_ObjStack.back().length;
        UpdatePlainEnd();
    }
    // While loading inside a record, with the device sound: the nearer of
    // the record's end and the file's end. A number that ends there at the
    // latest is read without any further check; elsewhere -1, before every
    // position, so that every read takes the checked way.
    void UpdatePlainEnd()
    {
        m_llPlainEnd = (m_eMode == LOAD && !m_bDeviceFailed && !m_ObjStack.empty())
            ? qMin(m_llRecordEnd, m_llBase + qint64(m_Buffer.size()))
            : -1;
    }
    // A read ran past the end of the file or the file refused a write.
    bool DeviceFailed() const { return m_bDeviceFailed; }
    qint64 Position() const { return m_llPosition; }
    qint64 FileSize() const { return m_llBase + (m_eMode == STORE ? m_iStored : m_Buffer.size()); }

    // Room for the bytes at the end of the unwritten ones; null (and the
    // device failed) when the file is not open for writing.
    char* Append(int bytes);
    // Copies the next bytes; a short read consumes what is left, fails the
    // device and leaves `out` alone.
    bool Take(char* out, int bytes)
    {
        const qint64 offset = m_llPosition - m_llBase;
        const qint64 left = qMax(qint64(0), qint64(m_Buffer.size()) - offset);
        if (left < bytes) {
            m_llPosition += left;
            m_bDeviceFailed = true;
            UpdatePlainEnd();
            return false;
        }
        std::memcpy(out, m_Buffer.constData() + offset, size_t(bytes));
        m_llPosition += bytes;
        return true;
    }
    // Writes the unwritten bytes to the file; false when it refuses them.
    bool WriteOut(bool flush);
    // After a field: records a device failure; outside every record the
    // field is written through, or the file placed where the reader stands.
    void FieldDone(long messageID, const char* where)
    {
        if (m_bDeviceFailed || m_ObjStack.empty())
            FieldDoneOutside(messageID, where);
    }
    void FieldDoneOutside(long messageID, const char* where);
    void FollowFile();

    template <class Stored> CBArchive& WriteNumber(Stored value, const char* where);
    // Zero when nothing can be read or the file ends before the number. The
    // readers of numbers are inline: a document holds thousands of them.
    template <class Stored> Stored ReadNumber(const char* where)
    {
        if (Q_LIKELY(m_lLastError == 0 && m_llPosition <= m_llPlainEnd - qint64(sizeof(Stored)))) {
            const Stored value = DecodeNumber<Stored>(m_Buffer.constData() + (m_llPosition - m_llBase));
            m_llPosition += qint64(sizeof(Stored));
            return value;
        }
        return ReadNumberChecked<Stored>(where);
    }
    template <class Stored> Q_NEVER_INLINE Stored ReadNumberChecked(const char* where)
    {
        if (!CanRead())
            return 0;
        char bytes[sizeof(Stored)];
        Stored value = 0;
        if (Take(bytes, int(sizeof(Stored))))
            value = DecodeNumber<Stored>(bytes);
        FieldDone(ERROR_READ, where);
        return value;
    }
    // A number as the stream format stores it: two's complement or IEEE 754
    // binary64, most significant byte first.
    template <class Stored> static Stored DecodeNumber(const char* bytes)
    {
        if constexpr (sizeof(Stored) == 1) {
            return Stored(quint8(*bytes));
        } else if constexpr (sizeof(Stored) == 2) {
            return Stored(qFromBigEndian<quint16>(bytes));
        } else if constexpr (sizeof(Stored) == 4) {
            return Stored(qFromBigEndian<quint32>(bytes));
        } else {
            const quint64 bits = qFromBigEndian<quint64>(bytes);
            Stored value;
            static_assert(sizeof value == sizeof bits, "numbers of the stream are at most 8 bytes");
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
    void WriteWord(quint32 value);
    quint32 ReadWord()
    {
        char bytes[4];
        return Take(bytes, 4) ? qFromBigEndian<quint32>(bytes) : 0;
    }
    void WriteText(const QString& value);
    bool ReadText(QString& value, bool limited, const char* where);
    void WriteDate(const QDate& value);
    QDate ReadDate();
    // Stored UTC as local time, the time zone looked up once per archive.
    QDateTime UtcToLocal(const QDate& date, quint32 msecs);

    EArchiveMode m_eMode;
    QFile* m_pFile;
    QDataStream m_Stream;
    int m_iArchiveVersion;
    QDateTime m_FileModificationDate;
    std::vector<SObjDescriptor> m_ObjStack; // innermost last

    // Loading: the file from m_llBase on. Storing: its first m_iStored bytes
    // are those not yet written, which belong at m_llBase.
    QByteArray m_Buffer;
    int m_iStored;
    qint64 m_llBase;
    qint64 m_llPosition;
    qint64 m_llRecordEnd; // of the innermost open record; none: the largest position
    qint64 m_llPlainEnd; // see UpdatePlainEnd
    bool m_bWritable;
    bool m_bDeviceFailed;
    bool m_bTimeZoneRead;
};
