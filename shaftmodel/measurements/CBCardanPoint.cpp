/*
 * Builds, copies and archives one cardan point, which is a measured point plus a laser angle. The
 * point list creates blank points on request, whatever class ID is asked for.
 */
#include "shaftmodel/measurements/CBCardanPoint.h"

#include "basemodel/CBArchive.h"

#include <new>

CBCardanPoint::CBCardanPoint() = default;

CBCardanPoint::CBCardanPoint(double x1, double y1, double x2, double y2, double angle, double laserAngle)
{
    SetMeasuredPoint(x1, y1, x2, y2, angle, laserAngle);
}

// Members are default-initialized first and then overwritten through operator=.
CBCardanPoint::CBCardanPoint(const CBCardanPoint& other)
{
    *this = other;
}

CBCardanPoint::CBCardanPoint(const CBCardanPoint* other)
{
    if (other)
        *this = *other;
}

CBCardanPoint::~CBCardanPoint() = default;

CBCardanPoint& CBCardanPoint::operator=(const CBCardanPoint& other)
{
    if (&other != this) {
        m_MeasuredPoint = other.m_MeasuredPoint;
        m_dLaserAngle = other.m_dLaserAngle;
    }
    return *this;
}

// Stores the values exactly as given, with no normalizing or checking, and always returns true.
bool CBCardanPoint::SetMeasuredPoint(
    double x1, double y1, double x2, double y2, double angle, double laserAngle)
{
    m_MeasuredPoint.SetXAtFirstPlane(x1);
    m_MeasuredPoint.SetYAtFirstPlane(y1);
    m_MeasuredPoint.SetXAtSecondPlane(x2);
    m_MeasuredPoint.SetYAtSecondPlane(y2);
    m_MeasuredPoint.SetAnagle(angle);
    m_dLaserAngle = laserAngle;
    return true;
}

// Both directions use the same order: object ID, measured point, laser angle, end marker.
bool CBCardanPoint::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        m_MeasuredPoint.Serialize(archive);
        archive << m_dLaserAngle;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        m_MeasuredPoint.Serialize(archive);
        archive >> m_dLaserAngle;
    }
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// The class ID is ignored. On success the list owns the new point; on failure it is deleted here.
CBCardanPoint* CBCardanPointList::Add(int)
{
    auto* point = new (std::nothrow) CBCardanPoint();
    if (!point)
        return nullptr;
    if (!Append(point)) {
        delete point;
        return nullptr;
    }
    return point;
}
