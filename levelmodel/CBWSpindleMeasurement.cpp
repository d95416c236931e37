#include "levelmodel/CBWSpindleMeasurement.h"

#include "basemodel/CBArchive.h"

#include <QtDebug>

CBWSpindleMeasurement::CBWSpindleMeasurement(CBObject* parent, const char* name)
    : CBWSensorMeasurement(parent, name)
{
    Init();
}

CBWSpindleMeasurement::CBWSpindleMeasurement(
    const CBWSpindleMeasurement* source, CBObject* parent, const char* name)
    : CBWSensorMeasurement(source, parent, name)
{
    Init();
    if (source)
        m_Points = source->m_Points;
}

CBWSpindleMeasurement::~CBWSpindleMeasurement() = default;

void CBWSpindleMeasurement::Init()
{
    m_Points.Init();
}

int CBWSpindleMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWSpindleMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_SPINDLE;
}

CBWSpindleMeasurement& CBWSpindleMeasurement::operator=(const CBWSpindleMeasurement& other)
{
    if (&other == this)
        return *this;
    m_Points = other.m_Points;
    CBWSensorMeasurement::operator=(other);
    return *this;
}

bool CBWSpindleMeasurement::IsPointMeasured(EPointNumber point) const
{
    if (point != POINT_FIRST && point != POINT_SECOND) {
        qDebug("Unhandled point number in CBWSpindleMeasurement::IsPointMeasured.");
        return false;
    }
    return m_Points.IsTaken(point, false);
}

double CBWSpindleMeasurement::GetReferenceAngle() const
{
    return m_Points.GetAuxAngle(POINT_FIRST).GetValue();
}

bool CBWSpindleMeasurement::CanBeSecondPoint(double angle)
{
    return CanBeSecondPoint(GetReferenceAngle(), angle);
}

bool CBWSpindleMeasurement::CanBeSecondPoint(double first, double second)
{
    return CBWOppositePoints::CanBeSecondPoint(first, second);
}

double CBWSpindleMeasurement::GetOppositeAngle()
{
    return GetOppositeAngle(GetReferenceAngle());
}

double CBWSpindleMeasurement::GetOppositeAngle(double angle)
{
    return CBWOppositePoints::GetOppositeAngle(angle);
}

bool CBWSpindleMeasurement::SetPoint(
    double x1, double y1, double angle, double, double temperature, double x2, double y2, double auxAngle)
{
    if (!IsPointMeasured(POINT_FIRST)) {
        m_Points.Take(POINT_FIRST, x1, y1, angle, temperature, x2, y2, auxAngle);
    } else {
        if (IsPointMeasured(POINT_SECOND) || !CanBeSecondPoint(auxAngle))
            return false;
        m_Points.Take(POINT_SECOND, x1, y1, angle, temperature, x2, y2, auxAngle);
        double mean = 0.0;
        if (m_Points.GetMeanTemperature(mean))
            GetTemperature() = mean;
    }
    SetCurrentTime();
    emit signalModified();
    return true;
}

CBWResultXy CBWSpindleMeasurement::GetResult() const
{
    CBWResultXy result;
    if (IsPointMeasured(POINT_FIRST) && IsPointMeasured(POINT_SECOND)) {
        const CBMeasuredPoint& first = m_Points.GetPoint(POINT_FIRST);
        const CBMeasuredPoint& second = m_Points.GetPoint(POINT_SECOND);
        result.SetX((first.GetXAtFirstPlane() + second.GetXAtFirstPlane()) * 0.5);
        result.SetY((first.GetYAtFirstPlane() + second.GetYAtFirstPlane()) * 0.5);
    }
    result -= GetExtend().GetResult();
    return result;
}

bool CBWSpindleMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBWSensorMeasurement::Serialize(archive)) {
        m_Points.Serialize(archive);
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
