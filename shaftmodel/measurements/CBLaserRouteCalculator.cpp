/*
 * Computes the laser spot route of a Vesk measurement from its fitted ellipse.
 * SetVESKMeasurementAndRecalculateY stores the measurement and samples the ellipse over a full
 * turn into the four Y extremes. GetY1Y2OffsetToCenterValuesForCurrentAngle then compares one
 * ellipse point against the middle of those extremes, recalculating them first if any is still
 * undefined. The measurement is held through a QPointer, so a deleted measurement reads as null
 * and every query then fails.
 */
#include "shaftmodel/measurements/CBLaserRouteCalculator.h"

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBVESKMeasurement.h"

#include <cmath>
#include <complex>

namespace {

// Sampling step in radians for CalculateMaxMinY.
const double kLaserRouteStep = 0.03490658503988659; // 2 degrees

} // namespace

const double CBLaserRouteCalculator::MINIMUM_ROTATION_ANGLE = 50.0;

CBLaserRouteCalculator::CBLaserRouteCalculator(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBLaserRouteCalculator::CBLaserRouteCalculator(
    const CBLaserRouteCalculator* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (source)
        *this = *source;
}

CBLaserRouteCalculator::~CBLaserRouteCalculator() = default;

// The measurement is shared with the source, not duplicated.
CBLaserRouteCalculator& CBLaserRouteCalculator::operator=(const CBLaserRouteCalculator& other)
{
    if (this != &other) {
        m_pMeasurement = other.m_pMeasurement;
        m_dY1Max = other.m_dY1Max;
        m_dY1Min = other.m_dY1Min;
        m_dY2Max = other.m_dY2Max;
        m_dY2Min = other.m_dY2Min;
    }
    return *this;
}

void CBLaserRouteCalculator::Init()
{
    m_pMeasurement = nullptr;
    m_dY1Max = CJXUnit::UNDEFINED_VALUE;
    m_dY1Min = CJXUnit::UNDEFINED_VALUE;
    m_dY2Max = CJXUnit::UNDEFINED_VALUE;
    m_dY2Min = CJXUnit::UNDEFINED_VALUE;
}

bool CBLaserRouteCalculator::SetVESKMeasurementAndRecalculateY(CBVESKMeasurement* measurement)
{
    // If the recalculation fails, the extremes from before are kept.
    m_pMeasurement = measurement;
    return CalculateMaxMinY();
}

bool CBLaserRouteCalculator::GetEllipsePoint(double angle, double& y1, double& y2) const
{
    y1 = CJXUnit::UNDEFINED_VALUE;
    y2 = CJXUnit::UNDEFINED_VALUE;
    if (!m_pMeasurement)
        return false;
    const CBEllipse& ellipse = m_pMeasurement->GetEllipse();
    std::complex<double> a;
    std::complex<double> b;
    std::complex<double> k;
    ellipse.GetABK(a, b, k);
    // Undoes z = (Y2 − Y1) + i·Y1
    const std::complex<double> e = k + ellipse.GetEllipsePoint(angle);
    // Example: an ellipse point of 3 + 2i gives y1 = 2 and y2 = 3 + 2 = 5.
    y1 = e.imag();
    y2 = e.real() + e.imag();
    return true;
}

bool CBLaserRouteCalculator::CalculateMaxMinY()
{
    // Besides a measurement, the route needs enough measured points and a large enough rotation;
    // the ellipse is fitted here when it is not yet calculated.
    if (!m_pMeasurement || m_pMeasurement->GetNumberOfMeasuredPoints(false) < MINIMUM_NUMBER_OF_POINTS
        || m_pMeasurement->GetRotateAngle(false) < MINIMUM_ROTATION_ANGLE)
        return false;
    CBEllipse& ellipse = m_pMeasurement->GetEllipse();
    if (!ellipse.IsCalculated() && !ellipse.CalculateEllipse())
        return false;
    double y1 = 0.0;
    double y2 = 0.0;
    // Angle 0 seeds all four extremes, so the loop only widens them.
    GetEllipsePoint(0.0, y1, y2);
    m_dY1Max = m_dY1Min = y1;
    m_dY2Max = m_dY2Min = y2;
    // Samples every 2 degrees until the angle reaches a full turn.
    for (int i = 1;; ++i) {
        const double angle = i * kLaserRouteStep;
        if (angle >= 2.0 * M_PI)
            break;
        GetEllipsePoint(angle, y1, y2);
        if (y1 > m_dY1Max)
            m_dY1Max = y1;
        if (y1 < m_dY1Min)
            m_dY1Min = y1;
        if (y2 > m_dY2Max)
            m_dY2Max = y2;
        if (y2 < m_dY2Min)
            m_dY2Min = y2;
    }
    return true;
}

bool CBLaserRouteCalculator::GetY1Y2OffsetToCenterValuesForCurrentAngle(double angle, double& d1, double& d2)
{
    d1 = 0.0;
    d2 = 0.0;
    auto undefined = [this]() {
        return m_dY1Max == CJXUnit::UNDEFINED_VALUE || m_dY1Min == CJXUnit::UNDEFINED_VALUE
            || m_dY2Max == CJXUnit::UNDEFINED_VALUE || m_dY2Min == CJXUnit::UNDEFINED_VALUE;
    };
    // Undefined extremes are recalculated before the angle is looked at, so even an undefined
    // angle triggers the recalculation; a failed one ends here.
    if (undefined() && !CalculateMaxMinY())
        return false;
    if (angle == CJXUnit::UNDEFINED_VALUE || undefined())
        return false;
    double y1 = 0.0;
    double y2 = 0.0;
    if (!GetEllipsePoint(CJXUnit::Degree2Rad(angle), y1, y2))
        return false;
    // The centre is the midpoint of the swing. Example: Y1 from −4 to 6 gives centre 1, so y1 = 3
    // yields d1 = 2.
    d1 = y1 - (m_dY1Min + (m_dY1Max - m_dY1Min) / 2.0);
    d2 = y2 - (m_dY2Min + (m_dY2Max - m_dY2Min) / 2.0);
    return true;
}
