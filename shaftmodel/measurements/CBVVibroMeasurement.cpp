/*
 * Implements a single vibration reading. Its setters signal only on a real change, assignment
 * copies every field at once, Serialize stores all fields as a record, and the list creates a
 * reading for each record it loads. Every setter goes through Store, so owners connected to
 * signalModified hear of a change only when a field's value actually differs, while assignment
 * emits unconditionally. Serialize writes and reads the fields in one fixed order between Begin
 * and End, so its two branches must always be changed together.
 */
#include "shaftmodel/measurements/CBVVibroMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBLocalTime.h"
#include "common/CJXUnit.h"

#include <new>

CBVVibroMeasurement::CBVVibroMeasurement(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_dValue(CJXUnit::UNDEFINED_VALUE)
    , m_Time(CBLocalTime::Now())
{
    // The value is made undefined and the time set to now before ClearState runs.
    ClearState(false);
}

CBVVibroMeasurement::CBVVibroMeasurement(const CBVVibroMeasurement* other, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_dValue(CJXUnit::UNDEFINED_VALUE)
{
    // Unlike the default constructor, the time starts as a null QDateTime here and is only filled
    // by the assignment from the source.
    ClearState(false);
    if (other)
        *this = *other;
}

CBVVibroMeasurement& CBVVibroMeasurement::operator=(const CBVVibroMeasurement& other)
{
    if (&other != this) {
        m_dValue = other.m_dValue;
        m_eType = other.m_eType;
        m_eFrequencyBand = other.m_eFrequencyBand;
        m_Time = other.m_Time;
        m_strCreator = other.m_strCreator;
        m_strSensorSerial = other.m_strSensorSerial;
        m_bUsedToAverage = other.m_bUsedToAverage;
        m_bManual = other.m_bManual;
        m_iMeasurementSetId = other.m_iMeasurementSetId;
        m_strComment = other.m_strComment;
    }
    emit signalModified();
    return *this;
}

template <typename T> void CBVVibroMeasurement::Store(T& field, const T& value)
{
    // An equal value returns without a signal, so SetManual(false) on a new reading, whose flag is
    // already false, emits nothing.
    if (field == value)
        return;
    field = value;
    emit signalModified();
}

void CBVVibroMeasurement::SetValue(double value)
{
    Store(m_dValue, value);
}

void CBVVibroMeasurement::SetTime(const QDateTime& time)
{
    Store(m_Time, time);
}

void CBVVibroMeasurement::SetCreator(const QString& creator)
{
    Store(m_strCreator, creator);
}

void CBVVibroMeasurement::SetSensorSerial(const QString& serial)
{
    Store(m_strSensorSerial, serial);
}

void CBVVibroMeasurement::SetComment(const QString& comment)
{
    Store(m_strComment, comment);
}

void CBVVibroMeasurement::SetType(EType type)
{
    Store(m_eType, type);
}

void CBVVibroMeasurement::SetFrequencyBand(EFrequencyBand band)
{
    Store(m_eFrequencyBand, band);
}

void CBVVibroMeasurement::SetUsedToAverage(bool used)
{
    Store(m_bUsedToAverage, used);
}

void CBVVibroMeasurement::SetManual(bool manual)
{
    Store(m_bManual, manual);
}

void CBVVibroMeasurement::SetMeasurementSetId(int id)
{
    Store(m_iMeasurementSetId, id);
}

bool CBVVibroMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (archive.IsStoring()) {
        // Whole seconds since 1970 in 32 bits; a missing time is stored as 0.
        const qint64 seconds = m_Time.isValid() ? m_Time.toSecsSinceEpoch() : 0;
        // A time before 1970 gives a negative count and one past the 32-bit range is too large;
        // both are stored as 0, as is the epoch itself, and all of them read back as no time.
        const unsigned int stored = seconds > 0 && seconds <= 0xffffffffLL ? (unsigned int)(seconds) : 0u;
        archive << m_dValue << int(m_eType) << int(m_eFrequencyBand) << stored << m_strCreator
                << m_strSensorSerial << m_bUsedToAverage << m_bManual << m_iMeasurementSetId << m_strComment;
    } else {
        archive >> m_dValue;
        // A record that holds nothing but the value has lost it.
        if (archive.IsLastObjectEnd())
            m_dValue = CJXUnit::UNDEFINED_VALUE;
        // The enums and the time arrive as plain numbers and are converted only after the whole
        // read; the enum numbers are cast as read.
        int type = 0;
        int band = 0;
        unsigned int seconds = 0;
        archive >> type >> band >> seconds >> m_strCreator >> m_strSensorSerial >> m_bUsedToAverage
            >> m_bManual >> m_iMeasurementSetId >> m_strComment;
        m_eType = EType(type);
        m_eFrequencyBand = EFrequencyBand(band);
        // The writer stores a time never set as 0.
        m_Time = seconds == 0 ? QDateTime() : CBLocalTime::FromStoredSeconds(seconds);
    }
    // End runs whether or not the reads succeeded; success is judged afterwards only by the
    // archive's last error.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

CBVVibroMeasurement* CBVibrationMeasurementList::Add(int)
{
    // A failed allocation returns null rather than throwing, and the class ID argument plays no
    // part in what is created.
    auto* item = new (std::nothrow) CBVVibroMeasurement();
    if (!item)
        return nullptr;
    // A refused item is owned by nobody, so it is deleted here before null is returned.
    if (!Append(item)) {
        delete item;
        return nullptr;
    }
    return item;
}
