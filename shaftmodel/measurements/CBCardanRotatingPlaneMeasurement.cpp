/*
 * Derives a coupling's angle pair by the rotating-plane method. CalculateAnglePointList turns each
 * enabled point back into a common frame and divides the difference between the two planes by the
 * sensor constant, giving one angle point per enabled point. CalculateAngleResult fits a
 * least-squares circle centre through these points. CalculateStandardDeviation and
 * FindMaxDeviationPoint then measure how the radii scatter around that centre.
 * GetAngleAndStandardDeviation and GetMaxDeviationPointIndex call these steps in that order.
 * Quality and reliability come from the number of enabled points and the arc swept by the laser
 * angles.
 */
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"

#include "basemodel/CB2DMatrix.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXMath.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

// Message numbers passed to SetError, one per failure path.
const long kRotatingPlaneMessageSensorConstant = 377000;
const long kRotatingPlaneMessageTooFewPoints = 377001;
const long kRotatingPlaneMessageMissingPoint = 377002;
const long kRotatingPlaneMessagePosition = 377003;
const long kRotatingPlaneMessageAngle = 377004;
const long kRotatingPlaneMessageLaserAngle = 377005;
const long kRotatingPlaneMessageNotSolvable = 377006;
const long kRotatingPlaneMessageTooFewAnglePoints = 377007;
const long kRotatingPlaneMessageNoCentre = 377008;

// Components are scaled before radii are compared, so that the spread is not
// lost among tiny numbers.
const double kRotatingPlaneScale = 1000.0;

// Levels that GetReliability casts to EReliability.
const int kRotatingPlaneReliabilityLow = 1;
const int kRotatingPlaneReliabilityMedium = 2;
const int kRotatingPlaneReliabilityHigh = 3;

// Exact comparison with the undefined marker.
bool RotatingPlaneUndefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

// Turns (x, y) by the angle (radians).
void RotatingPlaneTurn(double& x, double& y, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double turnedX = x * c - y * s;
    const double turnedY = x * s + y * c;
    x = turnedX;
    y = turnedY;
}

// The radii of the scaled points around the scaled centre and their mean.
QVector<double> RotatingPlaneRadii(const CBCardanRotatingPlaneMeasurement::sAnglePoint& centre,
    const Q3ValueVector<CBCardanRotatingPlaneMeasurement::sAnglePoint>& points, double& mean)
{
    QVector<double> radii;
    double sum = 0.0;
    const double cu = centre.first * kRotatingPlaneScale;
    const double cv = centre.second * kRotatingPlaneScale;
    for (const auto& point : points) {
        const double du = point.first * kRotatingPlaneScale - cu;
        const double dv = point.second * kRotatingPlaneScale - cv;
        const double radius = std::sqrt(du * du + dv * dv);
        radii.append(radius);
        sum += radius;
    }
    mean = radii.isEmpty() ? 0.0 : sum / radii.count();
    return radii;
}

} // namespace

// Both constructors set the mode, including after copying from another measurement.
CBCardanRotatingPlaneMeasurement::CBCardanRotatingPlaneMeasurement(CBObject* parent, const char* name)
    : CBCardanMeasurement(parent, name)
{
    SetMeasurementMode(EMeasurementMode(MEASUREMENT_MODE));
}

CBCardanRotatingPlaneMeasurement::CBCardanRotatingPlaneMeasurement(
    const CBCardanRotatingPlaneMeasurement* other, CBObject* parent, const char* name)
    : CBCardanMeasurement(other, parent, name)
{
    SetMeasurementMode(EMeasurementMode(MEASUREMENT_MODE));
}

CBCardanRotatingPlaneMeasurement::~CBCardanRotatingPlaneMeasurement() = default;

CBCardanRotatingPlaneMeasurement& CBCardanRotatingPlaneMeasurement::operator=(
    const CBCardanRotatingPlaneMeasurement& other)
{
    CBCardanMeasurement::operator=(other);
    return *this;
}

// A null point returns false without setting an error. Otherwise positions, the sensor angle and
// the laser angle are checked in that order.
bool CBCardanRotatingPlaneMeasurement::CheckCardanPoint(const CBCardanPoint* point)
{
    if (!point)
        return false;
    const QString method = QStringLiteral("CheckCardanPoint");
    const CBMeasuredPoint& measured = point->GetMeasuredPoint();
    if (!measured.IsDefined(false)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessagePosition, method, QString());
        return false;
    }
    if (RotatingPlaneUndefined(measured.GetAngle())) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageAngle, method, QString());
        return false;
    }
    if (RotatingPlaneUndefined(point->GetLaserAngle())) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageLaserAngle, method, QString());
        return false;
    }
    return true;
}

// Appends to the vector without clearing it, so callers pass an empty one. Every point, enabled or
// not, must pass CheckCardanPoint, but only enabled points are converted. Only the sensor-constant
// failure clears the vector; later failures leave any points already appended.
bool CBCardanRotatingPlaneMeasurement::CalculateAnglePointList(Q3ValueVector<sAnglePoint>& points)
{
    const QString method = QStringLiteral("CalculateAnglePointList");
    const double k = GetSensorConstant();
    if (RotatingPlaneUndefined(k) || k == 0.0) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageSensorConstant, method, QString());
        points.clear();
        return false;
    }
    const long count = GetNumberOfMeasuredPoints(true);
    for (long i = 0; i < count; ++i) {
        const CBCardanPoint* point = GetCardanPointAt(i);
        if (!point) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kRotatingPlaneMessageMissingPoint, method, QString());
            return false;
        }
        if (!CheckCardanPoint(point))
            return false;
        const CBMeasuredPoint& measured = point->GetMeasuredPoint();
        if (!measured.IsEnabled())
            continue;
        // Stored angles are in degrees; the turns need radians.
        const double sensorAngle = measured.GetAngle() * M_PI / 180.0;
        const double laserAngle = point->GetLaserAngle() * M_PI / 180.0;
        double x1 = measured.GetXAtFirstPlane();
        double y1 = measured.GetYAtFirstPlane();
        double x2 = measured.GetXAtSecondPlane();
        double y2 = measured.GetYAtSecondPlane();
        // Into the laser's frame, then back to the common one.
        RotatingPlaneTurn(x1, y1, laserAngle - sensorAngle);
        RotatingPlaneTurn(x2, y2, laserAngle - sensorAngle);
        // The two turns add up to a turn by minus the sensor angle. Example: sensor 90 degrees and
        // laser 30 degrees give -60 and then -30, which is -90 in all.
        RotatingPlaneTurn(x1, y1, -laserAngle);
        RotatingPlaneTurn(x2, y2, -laserAngle);
        // k was checked to be defined and nonzero above. Example: x1 - x2 = 0.2 with k = 100 gives
        // 0.002.
        const sAnglePoint angles { (x1 - x2) / k, (y1 - y2) / k };
        // Any NaN or infinite component stops the whole list with the not-solvable message.
        if (CJXMath::IsNaN(angles.first) || CJXMath::IsNaN(angles.second) || CJXMath::IsInfinity(angles.first)
            || CJXMath::IsInfinity(angles.second)) {
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageNotSolvable, method, QString());
            return false;
        }
        points.append(angles);
    }
    return true;
}

// Setting the squared distance from each further point to the centre equal to that of the first
// point makes the squared terms of the centre cancel. That leaves one linear row per point, solved
// through the normal equations. Example: (1,0), (0,1) and (-1,0) give the rows 2cx - 2cy = 0 and
// 4cx = 0, so the centre is (0, 0).
bool CBCardanRotatingPlaneMeasurement::CalculateAngleResult(
    sAnglePoint& result, const Q3ValueVector<sAnglePoint>& points)
{
    const QString method = QStringLiteral("CalculateAngleResult");
    result = { CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE };
    const int count = points.count();
    // At least three points are needed, which gives at least two rows for two unknowns.
    if (count <= 2) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageTooFewPoints, method, QString());
        return false;
    }
    // Every further point at the same distance from the centre as the first.
    CB2DMatrix a(unsigned(count - 1), 2);
    CB2DMatrix b(unsigned(count - 1), 1);
    const double p = points[0].first;
    const double q = points[0].second;
    for (int i = 1; i < count; ++i) {
        const double u = points[i].first;
        const double v = points[i].second;
        a(unsigned(i - 1), 0) = 2.0 * (p - u);
        a(unsigned(i - 1), 1) = 2.0 * (q - v);
        b(unsigned(i - 1), 0) = p * p - u * u + q * q - v * v;
    }
    const CB2DMatrix at = a.Transpose();
    const CB2DMatrix m = at * a;
    const CB2DMatrix mi = m.Inverse();
    // Any matrix that fails CheckMatrixValues ends with the not-solvable message, and result stays
    // undefined.
    if (!at.CheckMatrixValues() || !m.CheckMatrixValues() || !mi.CheckMatrixValues()) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageNotSolvable, method, QString());
        return false;
    }
    const CB2DMatrix projection = mi * at;
    const CB2DMatrix x = projection * b;
    if (!projection.CheckMatrixValues() || !x.CheckMatrixValues() || x.GetNumberOfRows() != 2
        || x.GetNumberOfColumns() != 1) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageNotSolvable, method, QString());
        return false;
    }
    result = { x(0, 0), x(1, 0) };
    return true;
}

// The value is the sum of squared differences from the mean radius divided by count - 1, with
// radii scaled by 1000. Example: radii 1000, 1000, 1000 and 1004 have a mean of 1001 and give 12 /
// 3 = 4.
bool CBCardanRotatingPlaneMeasurement::CalculateStandardDeviation(
    double& deviation, const sAnglePoint& centre, const Q3ValueVector<sAnglePoint>& points)
{
    const QString method = QStringLiteral("CalculateStandardDeviation");
    deviation = CJXUnit::UNDEFINED_VALUE;
    const int count = points.count();
    if (count <= 2) {
        SetError(
            CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageTooFewAnglePoints, method, QString());
        return false;
    }
    if (RotatingPlaneUndefined(centre.first) || RotatingPlaneUndefined(centre.second)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageNoCentre, method, QString());
        return false;
    }
    // Three points always lie on their circle.
    if (count == 3) {
        deviation = 0.0;
        return true;
    }
    double mean = 0.0;
    const QVector<double> radii = RotatingPlaneRadii(centre, points, mean);
    double sum = 0.0;
    for (double radius : radii)
        sum += (radius - mean) * (radius - mean);
    deviation = sum / (count - 1);
    return true;
}

// All outputs start undefined. The sensor constant and the number of enabled points are checked
// before any conversion. If only the deviation fails, the angle pair is already filled in but
// false is returned.
bool CBCardanRotatingPlaneMeasurement::GetAngleAndStandardDeviation(
    double& first, double& second, double& deviation)
{
    const QString method = QStringLiteral("GetAngleAndStandardDeviation");
    first = CJXUnit::UNDEFINED_VALUE;
    second = CJXUnit::UNDEFINED_VALUE;
    deviation = CJXUnit::UNDEFINED_VALUE;
    const double k = GetSensorConstant();
    if (RotatingPlaneUndefined(k) || k == 0.0) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageSensorConstant, method, QString());
        return false;
    }
    if (CountEnabledPoints() <= 2) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kRotatingPlaneMessageTooFewPoints, method, QString());
        return false;
    }
    Q3ValueVector<sAnglePoint> points;
    sAnglePoint centre {};
    if (!CalculateAnglePointList(points) || !CalculateAngleResult(centre, points))
        return false;
    first = centre.first;
    second = centre.second;
    if (points.count() > 2)
        return CalculateStandardDeviation(deviation, centre, points);
    return true;
}

// Runs the full calculation and discards the deviation.
bool CBCardanRotatingPlaneMeasurement::GetAngle(double& first, double& second)
{
    double deviation = CJXUnit::UNDEFINED_VALUE;
    return GetAngleAndStandardDeviation(first, second, deviation);
}

// Any failure gives the undefined value, not an error code.
double CBCardanRotatingPlaneMeasurement::GetStandardDeviation()
{
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    double deviation = CJXUnit::UNDEFINED_VALUE;
    if (!GetAngleAndStandardDeviation(first, second, deviation))
        return CJXUnit::UNDEFINED_VALUE;
    return deviation;
}

// At least four points are needed, since three points all lie on the fitted circle. The comparison
// uses >=, so a tie goes to the later index.
int CBCardanRotatingPlaneMeasurement::FindMaxDeviationPoint(
    const sAnglePoint& centre, const Q3ValueVector<sAnglePoint>& points)
{
    if (points.count() <= 3 || RotatingPlaneUndefined(centre.first) || RotatingPlaneUndefined(centre.second))
        return -1;
    double mean = 0.0;
    const QVector<double> radii = RotatingPlaneRadii(centre, points, mean);
    int found = -1;
    double largest = -1.0;
    for (int i = 0; i < radii.count(); ++i) {
        const double difference = std::fabs(mean - radii[i]);
        if (difference >= largest) {
            largest = difference;
            found = i;
        }
    }
    return found;
}

// The angle points follow the enabled points in list order. The enabled index is therefore mapped
// back by walking the full list and counting only enabled, non-null points. Example: enabled flags
// on, off, on, on with an enabled index of 2 give 3.
int CBCardanRotatingPlaneMeasurement::GetMaxDeviationPointIndex()
{
    const double k = GetSensorConstant();
    if (RotatingPlaneUndefined(k) || k == 0.0 || CountEnabledPoints() <= 2)
        return -1;
    Q3ValueVector<sAnglePoint> points;
    sAnglePoint centre {};
    if (!CalculateAnglePointList(points) || !CalculateAngleResult(centre, points) || points.count() <= 2)
        return -1;
    const int enabledIndex = FindMaxDeviationPoint(centre, points);
    if (enabledIndex < 0)
        return -1;
    int enabled = 0;
    const long count = GetNumberOfMeasuredPoints(true);
    for (long i = 0; i < count; ++i) {
        const CBCardanPoint* point = GetCardanPointAt(i);
        if (!point || !point->GetMeasuredPoint().IsEnabled())
            continue;
        if (enabled == enabledIndex)
            return int(i);
        ++enabled;
    }
    return -1;
}

// Same as GetRotateAngle but uses the laser angles instead of the sensor angles.
double CBCardanRotatingPlaneMeasurement::GetRotateLaserAngle(bool all) const
{
    QList<double> angles;
    const long count = GetNumberOfMeasuredPoints(true);
    for (long i = 0; i < count; ++i) {
        const CBCardanPoint* point = GetCardanPointAt(i);
        if (point && (all || point->GetMeasuredPoint().IsEnabled()))
            angles.append(point->GetLaserAngle());
    }
    return CalculateCoveredArc(angles);
}

CBBaseMeasurement::EQuality CBCardanRotatingPlaneMeasurement::GetRotateAngleQuality(bool all)
{
    return GetRotateAngleQuality(GetRotateLaserAngle(all));
}

// Example: an arc of 65 degrees is sufficient, 70 or more is good, and below 60 is insufficient.
CBBaseMeasurement::EQuality CBCardanRotatingPlaneMeasurement::GetRotateAngleQuality(double angle)
{
    if (angle >= 70.0)
        return QUALITY_GOOD;
    if (angle >= 60.0)
        return QUALITY_SUFFICIENT;
    return QUALITY_INSUFFICIENT;
}

// Four or fewer enabled points are insufficient, exactly five are sufficient, and six or more are
// good.
CBBaseMeasurement::EQuality CBCardanRotatingPlaneMeasurement::GetNumberOfMeasuredPointsQuality()
{
    const long enabled = CountEnabledPoints();
    if (enabled <= 4)
        return QUALITY_INSUFFICIENT;
    return enabled == 5 ? QUALITY_SUFFICIENT : QUALITY_GOOD;
}

// Two or fewer enabled points give low reliability and three to five give medium. Six or more give
// high only when the laser arc of the enabled points rates good.
CBBaseMeasurement::EReliability CBCardanRotatingPlaneMeasurement::GetReliability()
{
    const long enabled = CountEnabledPoints();
    if (enabled <= 2)
        return EReliability(kRotatingPlaneReliabilityLow);
    if (enabled <= 5)
        return EReliability(kRotatingPlaneReliabilityMedium);
    return EReliability(GetRotateAngleQuality(false) == QUALITY_GOOD ? kRotatingPlaneReliabilityHigh
                                                                     : kRotatingPlaneReliabilityMedium);
}

// Adds no fields of its own; it only wraps the base record in this class's Begin and End.
bool CBCardanRotatingPlaneMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBCardanMeasurement::Serialize(archive))
        return false;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
