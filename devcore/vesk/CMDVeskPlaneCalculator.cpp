/*
 * Projects a beam point onto a virtual plane by linear interpolation between its coordinates on
 * two detector planes at known distances, then classifies the projected point against three
 * rectangular areas centred on the origin. The distances start as NaN, so CalculateCoordinates
 * returns false until all three distance setters have been called. The half sizes start at zero,
 * so until SetAreas runs only the origin is inside an area (centered, since the bounds are
 * inclusive) and every other point is off.
 */
#include "devcore/vesk/CMDVeskPlaneCalculator.h"

#include <cmath>

CMDVeskPlaneCalculator::CMDVeskPlaneCalculator()
    : m_dPlane1Distance(CMDCommon::GetNan())
    , m_dPlane2Distance(CMDCommon::GetNan())
    , m_dVirtualPlaneDistance(CMDCommon::GetNan())
    , m_dCenteredHalfWidth(0.0)
    , m_dCenteredHalfHeight(0.0)
    , m_dOkHalfWidth(0.0)
    , m_dOkHalfHeight(0.0)
    , m_dEndHalfWidth(0.0)
    , m_dEndHalfHeight(0.0)
{
}

CMDVeskPlaneCalculator::~CMDVeskPlaneCalculator() = default;

void CMDVeskPlaneCalculator::SetPlane1Distance(double distance)
{
    m_dPlane1Distance = distance;
}

void CMDVeskPlaneCalculator::SetPlane2Distance(double distance)
{
    m_dPlane2Distance = distance;
}

void CMDVeskPlaneCalculator::SetVirtualPlaneDistance(double distance)
{
    m_dVirtualPlaneDistance = distance;
}

void CMDVeskPlaneCalculator::SetAreas(double centeredWidth, double centeredHeight, double okWidth,
    double okHeight, double endWidth, double endHeight)
{
    // Halved once here so that CalculateLaserPosition can compare absolute coordinates directly
    // against them.
    m_dCenteredHalfWidth = centeredWidth / 2.0;
    m_dCenteredHalfHeight = centeredHeight / 2.0;
    m_dOkHalfWidth = okWidth / 2.0;
    m_dOkHalfHeight = okHeight / 2.0;
    m_dEndHalfWidth = endWidth / 2.0;
    m_dEndHalfHeight = endHeight / 2.0;
}

double CMDVeskPlaneCalculator::CalculateSingleCoordinate(double plane1, double plane2) const
{
    if (CMDCommon::IsNan(m_dPlane1Distance) || CMDCommon::IsNan(m_dPlane2Distance)
        || CMDCommon::IsNan(m_dVirtualPlaneDistance))
        return CMDCommon::GetNan();
    const double planeGap = m_dPlane1Distance - m_dPlane2Distance;
    // Coincident planes give no direction for the line, and dividing by the zero gap would give
    // infinity or NaN.
    if (planeGap == 0.0)
        return CMDCommon::GetNan();
    // This order of the terms gives plane 1's and plane 2's coordinates back
    // exactly when the virtual plane lies on one of them.
    const double slope = (plane1 - plane2) / planeGap;
    // Example: plane 1 at 200, plane 2 at 100, virtual plane at 300, coordinates 4 and 2 give
    // slope (4 - 2) / 100 = 0.02 and 2 + 0.02 * 200 = 6.
    return plane2 + slope * (m_dVirtualPlaneDistance - m_dPlane2Distance);
}

CMDCommon::ELaserPosition CMDVeskPlaneCalculator::CalculateLaserPosition(double x, double y) const
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    // The order decides overlapping areas. With centered half sizes 1 by 1 and ok half sizes 2 by
    // 2, the point (1.5, 0.5) fails the first test on x and is ok.
    if (ax <= m_dCenteredHalfWidth && ay <= m_dCenteredHalfHeight)
        return CMDCommon::LASER_POSITION_CENTERED;
    if (ax <= m_dOkHalfWidth && ay <= m_dOkHalfHeight)
        return CMDCommon::LASER_POSITION_OK;
    if (ax <= m_dEndHalfWidth && ay <= m_dEndHalfHeight)
        return CMDCommon::LASER_POSITION_END;
    return CMDCommon::LASER_POSITION_OFF;
}

bool CMDVeskPlaneCalculator::CalculateCoordinates(double x1, double y1, double x2, double y2, double& x,
    double& y, CMDCommon::ELaserPosition& position) const
{
    const double virtualX = CalculateSingleCoordinate(x1, x2);
    const double virtualY = CalculateSingleCoordinate(y1, y2);
    // A tiny plane gap or very large inputs can overflow to infinity, and such a point is rejected
    // like NaN.
    if (CMDCommon::IsNan(virtualX) || CMDCommon::IsNan(virtualY) || CMDCommon::IsInfinity(virtualX)
        || CMDCommon::IsInfinity(virtualY))
        return false;
    position = CalculateLaserPosition(virtualX, virtualY);
    // position is written even for off, so a caller gets off together with its previous x and y.
    if (position != CMDCommon::LASER_POSITION_OFF) {
        x = virtualX;
        y = virtualY;
    }
    return true;
}
