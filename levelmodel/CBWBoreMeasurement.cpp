#include "levelmodel/CBWBoreMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <QtDebug>

#include <cmath>

namespace {

const double kBorePi = 3.141592653589793;

} // namespace

CBWBoreMeasurement::CBWBoreMeasurement(CBObject* parent, const char* name)
    : CBWSensorMeasurement(parent, name)
{
    Init();
}

CBWBoreMeasurement::CBWBoreMeasurement(const CBWBoreMeasurement* source, CBObject* parent, const char* name)
    : CBWSensorMeasurement(source, parent, name)
{
    Init();
    if (source)
        m_Points = source->m_Points;
}

CBWBoreMeasurement::~CBWBoreMeasurement() = default;

void CBWBoreMeasurement::Init()
{
    m_Points.Init();
}

int CBWBoreMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWBoreMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_BORE;
}

CBWBoreMeasurement& CBWBoreMeasurement::operator=(const CBWBoreMeasurement& other)
{
    if (&other == this)
        return *this;
    m_Points = other.m_Points;
    CBWSensorMeasurement::operator=(other);
    return *this;
}

bool CBWBoreMeasurement::HasExtend()
{
    return false;
}

bool CBWBoreMeasurement::IsPointMeasured(EPointNumber point) const
{
    if (point != POINT_FIRST && point != POINT_SECOND) {
        qDebug("Unhandled point number in CBWBoreMeasurement::IsPointMeasured.");
        return false;
    }
    return m_Points.IsTaken(point, true);
}

double CBWBoreMeasurement::GetReferenceAngle() const
{
    return m_Points.GetPoint(POINT_FIRST).GetAngle();
}

bool CBWBoreMeasurement::CanBeSecondPoint(double angle)
{
    return CanBeSecondPoint(GetReferenceAngle(), angle);
}

bool CBWBoreMeasurement::CanBeSecondPoint(double first, double second)
{
    return CBWOppositePoints::CanBeSecondPoint(first, second);
}

double CBWBoreMeasurement::GetOppositeAngle()
{
    return GetOppositeAngle(GetReferenceAngle());
}

double CBWBoreMeasurement::GetOppositeAngle(double angle)
{
    return CBWOppositePoints::GetOppositeAngle(angle);
}

bool CBWBoreMeasurement::SetPoint(
    double x1, double y1, double angle, double, double temperature, double x2, double y2, double auxAngle)
{
    if (!IsPointMeasured(POINT_FIRST)) {
        m_Points.Take(POINT_FIRST, x1, y1, angle, temperature, x2, y2, auxAngle);
    } else {
        if (IsPointMeasured(POINT_SECOND) || !CanBeSecondPoint(angle))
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

CBWResultXy CBWBoreMeasurement::GetResult() const
{
    CBWResultXy result;
    if (!IsPointMeasured(POINT_FIRST) || !IsPointMeasured(POINT_SECOND))
        return result;
    double u[2];
    double v[2];
    for (int i = 0; i < 2; ++i) {
        const CBMeasuredPoint& point = m_Points.GetPoint(i);
        const double x = point.GetXAtFirstPlane();
        const double y = point.GetYAtFirstPlane();
        // Each reading turned by its own rotation angle into one frame.
        const double a = point.GetAngle() * kBorePi / 180.0;
        const double b = (point.GetAngle() - 180.0) * kBorePi / 180.0;
        u[i] = x * std::cos(a) + y * std::sin(a);
        v[i] = y * std::cos(b) - x * std::sin(b);
    }
    result.SetX((u[0] + u[1]) * 0.5);
    result.SetY(-(v[0] + v[1]) * 0.5);
    return result;
}

bool CBWBoreMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBWSensorMeasurement::Serialize(archive)) {
        m_Points.Serialize(archive);
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
