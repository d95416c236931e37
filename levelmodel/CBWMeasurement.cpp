/*
 * Keeps the data common to every reading: a number, a time, a creator text and whether the reading
 * counts in averages. Each new reading draws its number from a static counter in Init, while
 * copies and assignment take the source's number instead. Setters emit the modification signal,
 * most of them only on a real change, and the record stores the four fields in a fixed order.
 */
#include "levelmodel/CBWMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBLocalTime.h"

int CBWMeasurement::s_iNewMeasurementID = 0;

CBWMeasurement::CBWMeasurement(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_iID(0)
    , m_bUsedToAverage(true)
{
    Init();
}

CBWMeasurement::CBWMeasurement(const CBWMeasurement* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_iID(0)
    , m_bUsedToAverage(true)
{
    if (source)
        operator=(*source);
}

CBWMeasurement::~CBWMeasurement() = default;

void CBWMeasurement::Init()
{
    // Post-increment: with the counter at 5 this reading gets 5 and the next one gets 6.
    m_iID = s_iNewMeasurementID++;
    m_Time = CBLocalTime::Now();
    m_bUsedToAverage = true;
}

int CBWMeasurement::GetClassID() const
{
    return CLASS_ID;
}

int CBWMeasurement::GetMeasurementID() const
{
    return m_iID;
}

double CBWMeasurement::GetAngle() const
{
    return 0.0;
}

CBWMeasurement& CBWMeasurement::operator=(const CBWMeasurement& other)
{
    if (&other == this)
        return *this;
    m_iID = other.m_iID;
    m_Time = other.m_Time;
    m_bUsedToAverage = other.m_bUsedToAverage;
    emit signalModified();
    return *this;
}

bool CBWMeasurement::SetTime(const QDateTime& time)
{
    if (time != m_Time) {
        m_Time = time;
        emit signalModified();
    }
    // Always reports success; the signal goes out only when the time differs.
    return true;
}

void CBWMeasurement::SetCurrentTime()
{
    SetTime(QDateTime::currentDateTime());
}

void CBWMeasurement::SetStrCreator(const QString& creator)
{
    m_strCreator = creator;
    // Emits even when the text is unchanged.
    emit signalModified();
}

void CBWMeasurement::SetUsedToAverage(bool used)
{
    if (used == m_bUsedToAverage)
        return;
    m_bUsedToAverage = used;
    emit signalModified();
}

bool CBWMeasurement::IsSensorMeasurement() const
{
    const EMeasurementType type = GetMeasurementType();
    // Move and manual readings are the two kinds that return false.
    return type == MEASUREMENT_TYPE_SENSOR || type == MEASUREMENT_TYPE_BORE
        || type == MEASUREMENT_TYPE_SPINDLE;
}

bool CBWMeasurement::IsBoreMeasurement() const
{
    return GetMeasurementType() == MEASUREMENT_TYPE_BORE;
}

bool CBWMeasurement::IsSpindleMeasurement() const
{
    return GetMeasurementType() == MEASUREMENT_TYPE_SPINDLE;
}

// The number the next new reading will get, not the last one given.
int CBWMeasurement::GetNewMeasurementID()
{
    return s_iNewMeasurementID;
}

void CBWMeasurement::SetNewMeasurementID(int id)
{
    s_iNewMeasurementID = id;
}

bool CBWMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring())
        archive << m_iID << m_Time << m_strCreator << m_bUsedToAverage;
    else
        archive >> m_iID >> m_Time >> m_strCreator >> m_bUsedToAverage;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
