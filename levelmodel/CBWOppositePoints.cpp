/*
 * Holds the two opposite positions of a reading and the rules for taking them. CBWOppositePoints
 * stores a measured point, a temperature and an auxiliary angle for each index, and offers the
 * angle tests as static helpers. CBWOppositeMeasurement keeps one such pair. SetPoint fills
 * POINT_FIRST, then accepts POINT_SECOND only when its reference angle, chosen by m_eReference,
 * lies opposite the first's. SerializeRecord writes the sensor reading's record and both positions
 * under a class ID passed in by the derived reading.
 */
#include "levelmodel/CBWOppositePoints.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <QtDebug>

#include <cmath>

CBWOppositePoints::CBWOppositePoints()
{
    Init();
}

void CBWOppositePoints::Init()
{
    for (int i = 0; i < 2; ++i) {
        m_aPoints[i].SetUndefined();
        m_aTemperatures[i].SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
        m_aAuxAngles[i].SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    }
}

// Copies field by field; the copy constructor is deleted, so holders copy by assignment after
// default construction.
CBWOppositePoints& CBWOppositePoints::operator=(const CBWOppositePoints& other)
{
    if (&other == this)
        return *this;
    for (int i = 0; i < 2; ++i)
        m_aPoints[i] = other.m_aPoints[i];
    for (int i = 0; i < 2; ++i)
        m_aTemperatures[i] = other.m_aTemperatures[i];
    for (int i = 0; i < 2; ++i)
        m_aAuxAngles[i] = other.m_aAuxAngles[i];
    return *this;
}

// Storing and loading share this order: first point, second point, both temperatures, both
// auxiliary angles.
void CBWOppositePoints::Serialize(CBArchive& archive)
{
    m_aPoints[0].Serialize(archive);
    m_aPoints[1].Serialize(archive);
    if (archive.IsStoring())
        archive << m_aTemperatures[0] << m_aTemperatures[1] << m_aAuxAngles[0] << m_aAuxAngles[1];
    else
        archive >> m_aTemperatures[0] >> m_aTemperatures[1] >> m_aAuxAngles[0] >> m_aAuxAngles[1];
}

// The index is used unchecked and must be 0 or 1; every field of that position is overwritten with
// the given values.
void CBWOppositePoints::Take(
    int index, double x1, double y1, double angle, double temperature, double x2, double y2, double auxAngle)
{
    CBMeasuredPoint& point = m_aPoints[index];
    point.SetXAtFirstPlane(x1);
    point.SetYAtFirstPlane(y1);
    point.SetXAtSecondPlane(x2);
    point.SetYAtSecondPlane(y2);
    point.SetAnagle(angle);
    m_aTemperatures[index] = temperature;
    m_aAuxAngles[index] = auxAngle;
}

// The second-plane coordinates are not checked.
bool CBWOppositePoints::IsTaken(int index, bool withAngle) const
{
    const CBMeasuredPoint& point = m_aPoints[index];
    return point.GetXAtFirstPlane() != CJXUnit::UNDEFINED_VALUE
        && point.GetYAtFirstPlane() != CJXUnit::UNDEFINED_VALUE
        && (!withAngle || point.GetAngle() != CJXUnit::UNDEFINED_VALUE);
}

bool CBWOppositePoints::GetMeanTemperature(double& mean) const
{
    if (!m_aTemperatures[0].IsDefined() || !m_aTemperatures[1].IsDefined())
        return false;
    mean = (m_aTemperatures[0].GetValue() + m_aTemperatures[1].GetValue()) * 0.5;
    return true;
}

bool CBWOppositePoints::CanBeSecondPoint(double first, double second)
{
    if (first == CJXUnit::UNDEFINED_VALUE || second == CJXUnit::UNDEFINED_VALUE)
        return false;
    // Example: first 10, second 190.5 gives |180.5 - 180| = 0.5, accepted; first 350, second 170
    // gives |180 - 180| = 0, accepted; first 10, second 200 gives 10, rejected; equal angles give
    // 180, rejected.
    double distance = std::fabs(std::fabs(second - first) - 180.0);
    if (distance > 360.0)
        distance -= 360.0;
    if (distance < 0.0)
        return false;
    return distance < 1.0;
}

// An undefined angle is passed through unchanged. Example: 90 gives 270, and 270 gives 450 less
// 360, so 90.
double CBWOppositePoints::GetOppositeAngle(double angle)
{
    if (angle == CJXUnit::UNDEFINED_VALUE)
        return angle;
    double opposite = angle + 180.0;
    if (opposite >= 360.0)
        opposite -= 360.0;
    return opposite;
}

// The class name pointer is kept, not copied, so the string must outlive the reading.
CBWOppositeMeasurement::CBWOppositeMeasurement(
    EReference reference, const char* className, CBObject* parent, const char* name)
    : CBWSensorMeasurement(parent, name)
    , m_eReference(reference)
    , m_pszClassName(className)
{
}

// Reference and class name come from the arguments, never from the source.
CBWOppositeMeasurement::CBWOppositeMeasurement(EReference reference, const char* className,
    const CBWOppositeMeasurement* source, CBObject* parent, const char* name)
    : CBWSensorMeasurement(source, parent, name)
    , m_eReference(reference)
    , m_pszClassName(className)
{
    if (source)
        m_Points = source->m_Points;
}

CBWOppositeMeasurement::~CBWOppositeMeasurement() = default;

CBWOppositeMeasurement& CBWOppositeMeasurement::operator=(const CBWOppositeMeasurement& other)
{
    if (&other == this)
        return *this;
    m_Points = other.m_Points;
    CBWSensorMeasurement::operator=(other);
    return *this;
}

bool CBWOppositeMeasurement::IsPointMeasured(EPointNumber point) const
{
    if (point != POINT_FIRST && point != POINT_SECOND) {
        qDebug("Unhandled point number in %s::IsPointMeasured.", m_pszClassName);
        return false;
    }
    // With the rotation reference a position counts as measured only when its rotation angle is
    // defined too; the auxiliary reference needs X and Y only.
    return m_Points.IsTaken(point, m_eReference == REFERENCE_ROTATION);
}

double CBWOppositeMeasurement::GetReferenceAngle() const
{
    if (m_eReference == REFERENCE_ROTATION)
        return m_Points.GetPoint(POINT_FIRST).GetAngle();
    return m_Points.GetAuxAngle(POINT_FIRST).GetValue();
}

bool CBWOppositeMeasurement::CanBeSecondPoint(double angle)
{
    return CanBeSecondPoint(GetReferenceAngle(), angle);
}

bool CBWOppositeMeasurement::CanBeSecondPoint(double first, double second)
{
    return CBWOppositePoints::CanBeSecondPoint(first, second);
}

double CBWOppositeMeasurement::GetOppositeAngle()
{
    return GetOppositeAngle(GetReferenceAngle());
}

double CBWOppositeMeasurement::GetOppositeAngle(double angle)
{
    return CBWOppositePoints::GetOppositeAngle(angle);
}

bool CBWOppositeMeasurement::SetPoint(
    double x1, double y1, double angle, double, double temperature, double x2, double y2, double auxAngle)
{
    // While the first position is not measured, each call overwrites it with no opposite check.
    // With the rotation reference this includes a stored first point whose angle is undefined.
    if (!IsPointMeasured(POINT_FIRST)) {
        m_Points.Take(POINT_FIRST, x1, y1, angle, temperature, x2, y2, auxAngle);
    } else {
        const double reference = m_eReference == REFERENCE_ROTATION ? angle : auxAngle;
        // A third call, or a second whose reference angle is undefined or misses the opposite by a
        // degree or more, returns false, changes nothing and emits no signal.
        if (IsPointMeasured(POINT_SECOND) || !CanBeSecondPoint(reference))
            return false;
        m_Points.Take(POINT_SECOND, x1, y1, angle, temperature, x2, y2, auxAngle);
        double mean = 0.0;
        // The reading's temperature keeps its value when either position lacks a temperature.
        if (m_Points.GetMeanTemperature(mean))
            GetTemperature() = mean;
    }
    SetCurrentTime();
    emit signalModified();
    return true;
}

// Each derived reading passes its own classID, so each kind keeps its own record number. End runs
// only when the sensor part succeeded.
bool CBWOppositeMeasurement::SerializeRecord(CBArchive& archive, int classID)
{
    if (!Begin(archive, classID))
        return archive.GetLastError(false) == 0;
    if (CBWSensorMeasurement::Serialize(archive)) {
        m_Points.Serialize(archive);
        End(archive, classID);
    }
    return archive.GetLastError(false) == 0;
}
