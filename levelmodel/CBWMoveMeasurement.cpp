/*
 * Implements the move reading: a sensor reading that also carries a starting point and an extra
 * measured point. Both constructors run Init, which re-emits the starting point's modification
 * signal as the reading's own and clears the state without recursing. The source constructor and
 * operator= take the base data and the starting point only. State and error calls reach the
 * starting point only when recursive is true. Serialize handles the base record, the extra point
 * and the starting point, in that order, inside one CLASS_ID record.
 */
#include "levelmodel/CBWMoveMeasurement.h"

#include "basemodel/CBArchive.h"

CBWMoveMeasurement::CBWMoveMeasurement(CBObject* parent, const char* name)
    : CBWSensorMeasurement(parent, name)
{
    Init();
}

CBWMoveMeasurement::CBWMoveMeasurement(const CBWMoveMeasurement* source, CBObject* parent, const char* name)
    : CBWSensorMeasurement(source, parent, name)
{
    if (source)
        m_StartingPoint = source->m_StartingPoint;
    Init();
}

CBWMoveMeasurement::~CBWMoveMeasurement() = default;

void CBWMoveMeasurement::Init()
{
    // Any change signalled by the starting point reaches whoever listens to this reading, such as
    // a point that recomputes its result on the reading's signal.
    connect(&m_StartingPoint, &CBObject::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

int CBWMoveMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWMoveMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_MOVE;
}

CBWMoveMeasurement& CBWMoveMeasurement::operator=(const CBWMoveMeasurement& other)
{
    if (&other == this)
        return *this;
    CBWSensorMeasurement::operator=(other);
    m_StartingPoint = other.m_StartingPoint;
    return *this;
}

void CBWMoveMeasurement::SetStartingPoint(const CBWResultXy& start)
{
    m_StartingPoint = start;
    emit signalModified();
}

void CBWMoveMeasurement::SetState(int bits, bool recursive)
{
    CBWSensorMeasurement::SetState(bits, recursive);
    if (recursive)
        m_StartingPoint.SetState(bits, recursive);
}

void CBWMoveMeasurement::ClearState(bool recursive)
{
    CBWSensorMeasurement::ClearState(recursive);
    if (recursive)
        m_StartingPoint.ClearState(recursive);
}

void CBWMoveMeasurement::ClearError(bool recursive)
{
    CBWSensorMeasurement::ClearError(recursive);
    if (recursive)
        m_StartingPoint.ClearError(recursive);
}

bool CBWMoveMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    // The two points follow only when the base part succeeded, and End is skipped otherwise.
    // Loading reads in this same order, so the order fixes the stored layout.
    if (CBWSensorMeasurement::Serialize(archive)) {
        m_ExtraMeasuredPoint.Serialize(archive);
        m_StartingPoint.Serialize(archive);
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
