/*
 * A sensor measurement that owns one CBEllipse and passes adding, deleting, counting and fitting
 * of points on to it. Before a point is added, its coordinates can be shifted by an extend vector
 * and its angle by the train angle. The ellipse's modification signal is forwarded as this
 * object's own, and its errors become this object's last error when adding or fitting fails.
 * Quality combines the point count and the rotation angle with fixed weights, and the score is
 * held just below a level that either of the two misses.
 */
#include "shaftmodel/measurements/CBEllipseMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"

namespace {

// Check sets this error code when no fit exists.
const long kEllipseMeasurementMessageNotCalculated = 342000;
// The two weights add up to 1.0, so the combined score stays on the same scale as the scores of
// the two aspects.
const double kEllipseMeasurementImportanceAngle = 0.6;
const double kEllipseMeasurementImportancePoints = 0.4;

// A combined score that one aspect holds back stays this far below the level.
const double kEllipseMeasurementBelowLevel = 0.01;

} // namespace

CBEllipseMeasurement::CBEllipseMeasurement(CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(parent, name)
    , m_Ellipse(nullptr, nullptr)
{
    Init();
}

CBEllipseMeasurement::CBEllipseMeasurement(
    const CBEllipseMeasurement* source, CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(source, parent, name)
    , m_Ellipse(nullptr, nullptr)
{
    Init();
    // Init has already connected the ellipse, and CBEllipse::operator= emits, so copying m_Ellipse
    // here also emits this object's signalModified.
    if (source) {
        m_ExtendVector = source->m_ExtendVector;
        m_bExtended = source->m_bExtended;
        m_Ellipse = source->m_Ellipse;
        m_dTrainAngle = source->m_dTrainAngle;
    }
}

CBEllipseMeasurement::~CBEllipseMeasurement()
{
    // The ellipse outlives this body and reports its points' removal.
    disconnect(&m_Ellipse, nullptr, this, nullptr);
}

void CBEllipseMeasurement::Init()
{
    m_dTrainAngle = 0.0;
    m_bExtended = false;
    connect(&m_Ellipse, &CBObject::signalModified, this, &CBObject::signalModified);
    // With false, only this object's own state is cleared, not the ellipse's.
    ClearState(false);
}

CBEllipseMeasurement& CBEllipseMeasurement::operator=(const CBEllipseMeasurement& other)
{
    if (this != &other) {
        m_ExtendVector = other.m_ExtendVector;
        m_bExtended = other.m_bExtended;
        m_Ellipse = other.m_Ellipse;
        m_dTrainAngle = other.m_dTrainAngle;
    }
    // The signal is emitted before the base part is copied; the base operator= runs last.
    emit signalModified();
    CBSensorBaseMeasurement::operator=(other);
    return *this;
}

void CBEllipseMeasurement::SetState(int bits, bool recursive)
{
    CBSensorBaseMeasurement::SetState(bits, recursive);
    // Only recursive calls reach the ellipse.
    if (recursive)
        m_Ellipse.SetState(bits, recursive);
}

void CBEllipseMeasurement::ClearState(bool recursive)
{
    CBSensorBaseMeasurement::ClearState(recursive);
    if (recursive)
        m_Ellipse.ClearState(recursive);
}

void CBEllipseMeasurement::ClearError(bool recursive)
{
    CBSensorBaseMeasurement::ClearError(recursive);
    if (recursive)
        m_Ellipse.ClearError(recursive);
}

long CBEllipseMeasurement::GetRecursiveError(bool clear)
{
    const long own = GetLastError(clear);
    // This object's own error comes first. When there is one, the ellipse is not asked, so with
    // clear true the ellipse's error is kept.
    return own != 0 ? own : m_Ellipse.GetRecursiveError(clear);
}

void CBEllipseMeasurement::AddExtendVector(const CBMeasuredPoint& shift)
{
    m_ExtendVector.AddPlaneCoordinates(shift);
    m_bExtended = true;
    emit signalModified();
}

void CBEllipseMeasurement::RemoveExtendVector()
{
    // Clears the vector and stops its use without emitting signalModified.
    m_ExtendVector.ClearMeasurementData();
    m_bExtended = false;
}

void CBEllipseMeasurement::SetTrainAngle(double angle)
{
    if (m_dTrainAngle == angle)
        return;
    m_dTrainAngle = angle;
    emit signalModified();
}

CBMeasuredPoint* CBEllipseMeasurement::AddMeasuredPoint(
    double x1, double y1, double x2, double y2, double angle)
{
    // Example: an extend vector with Y1 0.05 turns a first-plane reading of 1.00 into 1.05.
    if (m_bExtended) {
        x1 += m_ExtendVector.GetXAtFirstPlane();
        y1 += m_ExtendVector.GetYAtFirstPlane();
        x2 += m_ExtendVector.GetXAtSecondPlane();
        y2 += m_ExtendVector.GetYAtSecondPlane();
    }
    // Example: a train angle of 90 and an angle of 10 give 100; no wrapping is done here.
    if (m_dTrainAngle != 0.0)
        angle += m_dTrainAngle;
    CBMeasuredPoint* point = m_Ellipse.AddMeasuredPoint(x1, y1, x2, y2, angle);
    // The ellipse's error is taken over and cleared there, and the signal is emitted even when no
    // point was added.
    if (!point)
        SetLastError(m_Ellipse.GetLastError(true));
    emit signalModified();
    return point;
}

CBMeasuredPoint* CBEllipseMeasurement::AddMeasuredPointWithQualityFactor(
    double x1, double y1, double x2, double y2, double angle, CBQualityFactorPoint&)
{
    // The quality factor is not used.
    return AddMeasuredPoint(x1, y1, x2, y2, angle);
}

bool CBEllipseMeasurement::DeleteMeasuredPoint(const CBMeasuredPoint* point)
{
    return m_Ellipse.DeleteMeasuredPoint(point);
}

bool CBEllipseMeasurement::DeleteMeasuredPoint(long index)
{
    return m_Ellipse.DeleteMeasuredPoint(index);
}

long CBEllipseMeasurement::GetNumberOfMeasuredPoints(bool all) const
{
    return m_Ellipse.GetNumberOfMeasuredPoints(all);
}

void CBEllipseMeasurement::ResetEllipse()
{
    m_Ellipse.Restart();
}

bool CBEllipseMeasurement::Recalculate(bool force)
{
    // An existing fit is kept unless force is set. The result is true even when fitting fails, so
    // callers learn of a failure through the last error.
    if (m_Ellipse.IsCalculated() && !force)
        return true;
    ClearError(false);
    m_Ellipse.ClearError(false);
    if (!m_Ellipse.CalculateEllipse())
        SetLastError(m_Ellipse.GetLastError(true));
    return true;
}

double CBEllipseMeasurement::GetStandardDeviation() const
{
    const double deviation = m_Ellipse.GetStandardDeviation();
    // In any unit system other than metric, the ellipse's value is converted with Mm2Mils.
    if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC)
        return deviation;
    return CJXUnit::Mm2Mils(deviation);
}

QString CBEllipseMeasurement::GetStandardDeviationString() const
{
    const double deviation = GetStandardDeviation();
    if (deviation == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;
    const CJXUnit::ESystemDistanceUnit unit = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
    // Shown with one decimal more than the results precision of the current unit.
    return CJXDouble::ToString(deviation, CJXUnit::GetResultsPrecision(unit) + 1);
}

double CBEllipseMeasurement::GetMinimumRotationAngle() const
{
    return CBBusinessSettings::GetAngleDegreeQualitySufficient();
}

void CBEllipseMeasurement::ClearMeasurementData()
{
    // Restarting the ellipse also sets its sensor constant back to 1.0.
    m_Ellipse.Restart();
    CBSensorBaseMeasurement::ClearMeasurementData();
    // The shift stays until it is removed; only its use ends here.
    m_bExtended = false;
    emit signalModified();
}

bool CBEllipseMeasurement::Check()
{
    // The fit is checked before the base class checks run.
    if (!m_Ellipse.IsCalculated()) {
        SetError(KIND_CHECK, kEllipseMeasurementMessageNotCalculated, QStringLiteral("Check"), QString());
        return false;
    }
    return CBSensorBaseMeasurement::Check();
}

CBBaseMeasurement::EQuality CBEllipseMeasurement::GetNumberOfMeasuredPointsQuality() const
{
    const long enabled = GetNumberOfMeasuredPoints(false);
    const int mode = GetMeasurementMode();
    // The counts of enabled points that each level needs come from the settings for the current
    // measurement mode.
    if (enabled >= CBBusinessSettings::GetNumberOfMeasuredPoints(mode, QUALITY_GOOD))
        return QUALITY_GOOD;
    if (enabled >= CBBusinessSettings::GetNumberOfMeasuredPoints(mode, QUALITY_SUFFICIENT))
        return QUALITY_SUFFICIENT;
    return QUALITY_INSUFFICIENT;
}

CBBaseMeasurement::EQuality CBEllipseMeasurement::GetRotateAngleQuality(double angle) const
{
    const int mode = GetMeasurementMode();
    if (angle >= CBBusinessSettings::GetRotateAngle(mode, QUALITY_GOOD))
        return QUALITY_GOOD;
    if (angle >= CBBusinessSettings::GetRotateAngle(mode, QUALITY_SUFFICIENT))
        return QUALITY_SUFFICIENT;
    return QUALITY_INSUFFICIENT;
}

CBBaseMeasurement::EQuality CBEllipseMeasurement::GetRotateAngleQuality(bool all) const
{
    return GetRotateAngleQuality(GetRotateAngle(all));
}

double CBEllipseMeasurement::GetQualityValue(long aspect) const
{
    switch (aspect) {
    case CBQuality::QUALITY_ASPECT_MEASURED_POINTS:
        return GetQualityValueAspectPoints();
    case CBQuality::QUALITY_ASPECT_ROTATION_ANGLE:
        return GetQualityValueAspectAngle();
    case CBQuality::QUALITY_ASPECT_ALL:
        return CalculateQuality(GetQualityValueAspectPoints(), GetQualityValueAspectAngle());
    default:
        // An unknown aspect scores both aspects as zero.
        return CalculateQuality(0.0, 0.0);
    }
}

double CBEllipseMeasurement::GetQualityValueAspectPoints() const
{
    const long enabled = GetNumberOfMeasuredPoints(false);
    // With no enabled points the value is undefined, and CalculateQuality leaves it out of the
    // sum.
    if (enabled <= 0)
        return CJXUnit::UNDEFINED_VALUE;
    long sufficient = 0;
    long good = 0;
    CBQuality::GetQualityAspectMinimum(sufficient, CBQuality::QUALITY_SUFFICIENT,
        CBQuality::QUALITY_ASPECT_MEASURED_POINTS, GetClassID(), GetMeasurementMode(), -1);
    CBQuality::GetQualityAspectMinimum(good, CBQuality::QUALITY_GOOD,
        CBQuality::QUALITY_ASPECT_MEASURED_POINTS, GetClassID(), GetMeasurementMode(), -1);
    return CBQuality::CalculateQualityAspectValue(
        CBQuality::QUALITY_ASPECT_MEASURED_POINTS, enabled, sufficient, good);
}

double CBEllipseMeasurement::GetQualityValueAspectAngle() const
{
    const double angle = GetRotateAngle(false);
    if (angle == CJXUnit::UNDEFINED_VALUE || angle < 0.0)
        return CJXUnit::UNDEFINED_VALUE;
    // No rotation scores 0 at once, without reading the thresholds.
    if (angle == 0.0)
        return 0.0;
    double sufficient = 0.0;
    double good = 0.0;
    CBQuality::GetQualityAspectMinimum(sufficient, CBQuality::QUALITY_SUFFICIENT,
        CBQuality::QUALITY_ASPECT_ROTATION_ANGLE, GetClassID(), GetMeasurementMode());
    CBQuality::GetQualityAspectMinimum(good, CBQuality::QUALITY_GOOD,
        CBQuality::QUALITY_ASPECT_ROTATION_ANGLE, GetClassID(), GetMeasurementMode());
    return CBQuality::CalculateQualityAspectValue(
        CBQuality::QUALITY_ASPECT_ROTATION_ANGLE, angle, sufficient, good);
}

double CBEllipseMeasurement::GetQualityAspectImportance(CBQuality::EQualityAspect aspect) const
{
    switch (aspect) {
    case CBQuality::QUALITY_ASPECT_ROTATION_ANGLE:
        return kEllipseMeasurementImportanceAngle;
    case CBQuality::QUALITY_ASPECT_MEASURED_POINTS:
        return kEllipseMeasurementImportancePoints;
    default:
        return 0.0;
    }
}

double CBEllipseMeasurement::CalculateQuality(double pointsValue, double angleValue) const
{
    const double sufficient = CBQuality::GetQualityPercentageValue(CBQuality::QUALITY_SUFFICIENT);
    const double good = CBQuality::GetQualityPercentageValue(CBQuality::QUALITY_GOOD);
    double quality = 0.0;
    // Weighted sum: points 100 and angle 40 give 0.4·100 + 0.6·40 = 64.
    if (pointsValue != CJXUnit::UNDEFINED_VALUE)
        quality += pointsValue * GetQualityAspectImportance(CBQuality::QUALITY_ASPECT_MEASURED_POINTS);
    if (angleValue != CJXUnit::UNDEFINED_VALUE)
        quality += angleValue * GetQualityAspectImportance(CBQuality::QUALITY_ASPECT_ROTATION_ANGLE);
    // An undefined aspect counts as one below every level.
    if (quality >= sufficient && (angleValue < sufficient || pointsValue < sufficient))
        return sufficient - kEllipseMeasurementBelowLevel;
    // Example: points 100 and angle 70 give 82, which passes 80, but the angle misses 80, so the
    // result is 79.99.
    if (quality >= good && (angleValue < good || pointsValue < good))
        return good - kEllipseMeasurementBelowLevel;
    return quality;
}

CBQuality::EQuality CBEllipseMeasurement::GetQuality(long aspect) const
{
    const double value = GetQualityValue(aspect);
    // The value is compared against the same level percentages that CalculateQuality uses.
    if (value >= CBQuality::GetQualityPercentageValue(CBQuality::QUALITY_GOOD))
        return CBQuality::QUALITY_GOOD;
    if (value >= CBQuality::GetQualityPercentageValue(CBQuality::QUALITY_SUFFICIENT))
        return CBQuality::QUALITY_SUFFICIENT;
    return CBQuality::QUALITY_INSUFFICIENT;
}

bool CBEllipseMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    // The own fields are handled only after the base part succeeds, in the fixed order train
    // angle, extend flag, extend vector, ellipse.
    if (CBSensorBaseMeasurement::Serialize(archive)) {
        if (archive.IsStoring())
            archive << m_dTrainAngle << m_bExtended;
        else
            archive >> m_dTrainAngle >> m_bExtended;
        // The extend vector is stored and loaded even when it is not in use.
        m_ExtendVector.Serialize(archive);
        m_Ellipse.Serialize(archive);
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
