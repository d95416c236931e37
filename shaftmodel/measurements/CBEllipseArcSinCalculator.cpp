/*
 * Works out each point's rotation angle again from one detector plane's Y reading.
 * CalculateYminYmax finds the extreme readings and their list positions for a plane.
 * CalculateAngles reads those stored extremes, maps each reading onto a sine swing through arc
 * sine, and rebuilds the point list with the new angles, so it depends on a successful
 * CalculateYminYmax for the same plane. RecalculateEllipse picks the plane with the wider swing
 * and fits the ellipse again.
 */
#include "shaftmodel/measurements/CBEllipseArcSinCalculator.h"

#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBEllipse.h"

#include <QList>

#include <cmath>

namespace {

double ArcSinYOf(const CBMeasuredPoint& point, CBEllipseArcSinCalculator::EPlaneToUse plane)
{
    return plane == CBEllipseArcSinCalculator::PLANE_FIRST ? point.GetYAtFirstPlane()
                                                           : point.GetYAtSecondPlane();
}

} // namespace

CBEllipseArcSinCalculator::CBEllipseArcSinCalculator()
{
    Init();
}

CBEllipseArcSinCalculator::~CBEllipseArcSinCalculator() = default;

void CBEllipseArcSinCalculator::Init()
{
    m_dYMin1 = CJXUnit::UNDEFINED_VALUE;
    m_dYMax1 = CJXUnit::UNDEFINED_VALUE;
    // -1 means no extreme has been found yet.
    m_iIndexMax1 = -1;
    m_iIndexMin1 = -1;
    m_dYMin2 = CJXUnit::UNDEFINED_VALUE;
    m_dYMax2 = CJXUnit::UNDEFINED_VALUE;
    m_iIndexMax2 = -1;
    m_iIndexMin2 = -1;
    m_eDirection = CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING;
}

bool CBEllipseArcSinCalculator::CalculateYminYmax(CBEllipse* ellipse, EPlaneToUse plane)
{
    if (!ellipse)
        return false;
    bool found = false;
    double low = 0.0;
    double high = 0.0;
    int lowIndex = -1;
    int highIndex = -1;
    const Q3PtrList<CBMeasuredPoint>& points = ellipse->GetMeasuredPoints();
    for (uint i = 0; i < points.count(); ++i) {
        const CBMeasuredPoint* point = points[i];
        if (!point || !point->IsEnabled())
            continue;
        const double y = ArcSinYOf(*point, plane);
        // The first enabled point sets both extremes, so a single enabled point gives high == low
        // and fails below.
        if (!found) {
            found = true;
            low = high = y;
            // The indexes are positions in the full list, counting the null and disabled entries
            // that were skipped.
            lowIndex = highIndex = int(i);
            continue;
        }
        if (y > high) {
            high = y;
            highIndex = int(i);
        }
        if (y < low) {
            low = y;
            lowIndex = int(i);
        }
    }
    // A flat or empty plane fails and leaves that plane's stored values unchanged.
    if (!found || high == low)
        return false;
    if (plane == PLANE_FIRST) {
        m_dYMin1 = low;
        m_dYMax1 = high;
        m_iIndexMin1 = lowIndex;
        m_iIndexMax1 = highIndex;
    } else {
        m_dYMin2 = low;
        m_dYMax2 = high;
        m_iIndexMin2 = lowIndex;
        m_iIndexMax2 = highIndex;
    }
    return true;
}

bool CBEllipseArcSinCalculator::CalculateAngles(CBEllipse* ellipse, EPlaneToUse plane)
{
    if (!ellipse)
        return false;
    const bool first = plane == PLANE_FIRST;
    const double high = first ? m_dYMax1 : m_dYMax2;
    const double low = first ? m_dYMin1 : m_dYMin2;
    const int iMin = first ? m_iIndexMin1 : m_iIndexMin2;
    const int iMax = first ? m_iIndexMax1 : m_iIndexMax2;
    // Both checks run before RemoveAllMeasuredPoints, so a failure leaves the ellipse's points in
    // place.
    if (high == CJXUnit::UNDEFINED_VALUE || low == CJXUnit::UNDEFINED_VALUE)
        return false;
    const double mid = (high + low) / 2.0;
    const double amp = (high - low) / 2.0;
    QList<CBMeasuredPoint> copies;
    const Q3PtrList<CBMeasuredPoint>& points = ellipse->GetMeasuredPoints();
    for (uint i = 0; i < points.count(); ++i)
        if (points[i])
            copies.append(*points[i]);
    if (amp == 0.0)
        return false;
    ellipse->RemoveAllMeasuredPoints();
    double beta0 = 0.0;
    for (int j = 0; j < copies.size(); ++j) {
        CBMeasuredPoint& copy = copies[j];
        // Disabled points were left out of the extremes, so their readings can fall outside the
        // swing; clamping to [−1, 1] keeps asin defined.
        double s = (ArcSinYOf(copy, plane) - mid) / amp;
        if (s > 1.0)
            s = 1.0;
        if (s < -1.0)
            s = -1.0;
        const double beta = std::asin(s);
        // beta0 puts the zero of the angle scale at the first point.
        if (j == 0)
            beta0 = beta;
        double theta = 0.0;
        // Example: iMin 3, iMax 9 and a first reading at mid give beta0 = 0. Point 1 at s = −0.5
        // has beta = −π/6, which lies before iMin, so theta = π/6, that is 30°.
        if (iMin < iMax) {
            if (j < iMin)
                theta = beta0 - beta;
            else if (j < iMax)
                theta = beta + M_PI + beta0;
            else
                theta = 2.0 * M_PI - beta + beta0;
        } else {
            if (j < iMax)
                theta = beta - beta0;
            else if (j < iMin)
                theta = M_PI - beta - beta0;
            else
                theta = 2.0 * M_PI + beta - beta0;
        }
        // The increasing direction mirrors the angle: 30° becomes 330°.
        if (m_eDirection == CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING)
            theta = 2.0 * M_PI - theta;
        copy.SetAnagle(CJXUnit::Rad2Degree(theta));
        // The points are added back in list order. The returned point is new, so its enabled flag
        // is copied over.
        CBMeasuredPoint* added = ellipse->AddMeasuredPoint(copy.GetXAtFirstPlane(), copy.GetYAtFirstPlane(),
            copy.GetXAtSecondPlane(), copy.GetYAtSecondPlane(), copy.GetAngle());
        if (added)
            added->SetEnabled(copy.IsEnabled());
    }
    return true;
}

bool CBEllipseArcSinCalculator::RecalculateEllipse(
    CBEllipse* ellipse, CBBaseMeasurement::EMeasurementDirection direction)
{
    // The direction is stored even when the ellipse is null.
    m_eDirection = direction;
    if (!ellipse)
        return false;
    const bool firstValid = CalculateYminYmax(ellipse, PLANE_FIRST);
    const bool secondValid = CalculateYminYmax(ellipse, PLANE_SECOND);
    EPlaneToUse plane = PLANE_FIRST;
    // The wider swing wins. Example: a swing of 0.4 in the first plane and 0.3 in the second picks
    // the first plane; equal swings pick the second.
    if (firstValid && secondValid)
        plane = (m_dYMax1 - m_dYMin1) > (m_dYMax2 - m_dYMin2) ? PLANE_FIRST : PLANE_SECOND;
    else if (secondValid)
        plane = PLANE_SECOND;
    else if (!firstValid)
        return false;
    if (!CalculateAngles(ellipse, plane))
        return false;
    // The result is that of the new fit.
    return ellipse->CalculateEllipse();
}
