/*
 * Grades a cardan measurement made from exactly two points that should lie half a turn apart.
 * AddMeasuredPoint refuses a third point, and GetAngle needs exactly two defined points and a
 * usable sensor constant, reporting each failure through SetError. The angle comes from the two
 * points' plane differences, rotated by the second point's angle. Reliability depends on how far
 * the second point lies from the exact opposite of the first, compared with a limit that is
 * copied, assigned and stored after the base record.
 */
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXMath.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

const long kCardan180MessagePointCount = 376000;
const long kCardan180MessageSensorConstant = 376001;
const long kCardan180MessageMissingPoint = 376002;
const long kCardan180MessageUndefinedPoint = 376003;

const int kCardan180ReliabilityLow = 1;
const int kCardan180ReliabilityMedium = 2;
const int kCardan180ReliabilityHigh = 3;

bool Cardan180Undefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

} // namespace

CBCardanDeg180Measurement::CBCardanDeg180Measurement(CBObject* parent, const char* name)
    : CBCardanMeasurement(parent, name)
{
    // Both constructors force the class's measurement mode.
    SetMeasurementMode(EMeasurementMode(MEASUREMENT_MODE));
}

CBCardanDeg180Measurement::CBCardanDeg180Measurement(
    const CBCardanDeg180Measurement* other, CBObject* parent, const char* name)
    : CBCardanMeasurement(other, parent, name)
{
    SetMeasurementMode(EMeasurementMode(MEASUREMENT_MODE));
    if (other)
        m_dOppositePointAngleLimit = other->m_dOppositePointAngleLimit;
}

CBCardanDeg180Measurement::~CBCardanDeg180Measurement() = default;

CBCardanDeg180Measurement& CBCardanDeg180Measurement::operator=(const CBCardanDeg180Measurement& other)
{
    // The limit is set before the base assignment.
    m_dOppositePointAngleLimit = other.m_dOppositePointAngleLimit;
    CBCardanMeasurement::operator=(other);
    return *this;
}

void CBCardanDeg180Measurement::SetOppositePointAngleLimit(double limit)
{
    // The limit is stored after NormalizeAngle, and only a change emits a signal.
    const double normalized = NormalizeAngle(limit);
    if (m_dOppositePointAngleLimit == normalized)
        return;
    m_dOppositePointAngleLimit = normalized;
    emit signalModified();
}

CBCardanPoint* CBCardanDeg180Measurement::AddMeasuredPoint(
    double x1, double y1, double x2, double y2, double angle, double laserAngle)
{
    // Two points are the most accepted; a third is refused with an error and nullptr.
    if (GetNumberOfMeasuredPoints(true) >= 2) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardan180MessagePointCount,
            QStringLiteral("AddMeasuredPoint"), QString());
        return nullptr;
    }
    return CBCardanMeasurement::AddMeasuredPoint(x1, y1, x2, y2, angle, laserAngle);
}

bool CBCardanDeg180Measurement::GetAngle(double& first, double& second)
{
    first = CJXUnit::UNDEFINED_VALUE;
    second = CJXUnit::UNDEFINED_VALUE;
    const QString method = QStringLiteral("GetAngle");
    if (GetNumberOfMeasuredPoints(true) != 2) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardan180MessagePointCount, method, QString());
        return false;
    }
    const double k = GetSensorConstant();
    if (Cardan180Undefined(k) || k == 0.0) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardan180MessageSensorConstant, method, QString());
        return false;
    }
    const CBMeasuredPoint* a = GetMeasuredPointAt(0);
    const CBMeasuredPoint* b = GetMeasuredPointAt(1);
    if (!a || !b) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardan180MessageMissingPoint, method, QString());
        return false;
    }
    if (!a->IsDefined(true) || !b->IsDefined(true)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardan180MessageUndefinedPoint, method, QString());
        return false;
    }
    // Half the change of the first-minus-second-plane difference between the points, divided by
    // the sensor constant; v does the same for Y.
    const double u = 0.5
        * ((a->GetXAtFirstPlane() - a->GetXAtSecondPlane())
            - (b->GetXAtFirstPlane() - b->GetXAtSecondPlane()))
        / k;
    const double v = 0.5
        * ((a->GetYAtFirstPlane() - a->GetYAtSecondPlane())
            - (b->GetYAtFirstPlane() - b->GetYAtSecondPlane()))
        / k;
    // The pair is rotated by 180 minus the second point's angle in radians, so a second point at
    // 180 degrees leaves u and v unchanged.
    const double phi = (180.0 - b->GetAngle()) * M_PI / 180.0;
    first = u * std::cos(phi) - v * std::sin(phi);
    second = u * std::sin(phi) + v * std::cos(phi);
    return true;
}

CBBaseMeasurement::EReliability CBCardanDeg180Measurement::GetReliability()
{
    const CBMeasuredPoint* a = GetMeasuredPointAt(0);
    const CBMeasuredPoint* b = GetMeasuredPointAt(1);
    const double k = GetSensorConstant();
    // Any missing point, undefined angle or unusable constant grades low.
    if (GetNumberOfMeasuredPoints(true) < 2 || !a || !b || Cardan180Undefined(a->GetAngle())
        || Cardan180Undefined(b->GetAngle()) || Cardan180Undefined(k) || k == 0.0)
        return EReliability(kCardan180ReliabilityLow);
    // The deviation from exactly opposite, e.g. points at 10 and 195 degrees deviate by 5; a
    // deviation above the limit grades medium, otherwise high.
    const double difference = std::fabs(CJXMath::AngleDifference(b->GetAngle(), a->GetAngle() + 180.0));
    return EReliability(
        difference > m_dOppositePointAngleLimit ? kCardan180ReliabilityMedium : kCardan180ReliabilityHigh);
}

CBBaseMeasurement::EQuality CBCardanDeg180Measurement::GetNumberOfMeasuredPointsQuality()
{
    return GetNumberOfMeasuredPoints(true) > 1 ? QUALITY_GOOD : QUALITY_INSUFFICIENT;
}

CBBaseMeasurement::EQuality CBCardanDeg180Measurement::GetRotateAngleQuality(double angle)
{
    // For example, a rotation of 100 degrees grades sufficient.
    if (angle >= 120.0)
        return QUALITY_GOOD;
    if (angle >= 90.0)
        return QUALITY_SUFFICIENT;
    return QUALITY_INSUFFICIENT;
}

bool CBCardanDeg180Measurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBCardanMeasurement::Serialize(archive))
        return false;
    // The limit follows the base record, in the same place for writing and reading.
    if (archive.IsStoring())
        archive << m_dOppositePointAngleLimit;
    else
        archive >> m_dOppositePointAngleLimit;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
