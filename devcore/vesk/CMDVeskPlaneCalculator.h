#pragma once

#include "devproto/CMDCommon.h"

// Where the laser beam crosses a virtual plane, interpolated (or
// extrapolated) along the line through the points on the two detector
// planes, and which area of the detector such a point lies in.
class CMDVeskPlaneCalculator {
public:
    CMDVeskPlaneCalculator();
    virtual ~CMDVeskPlaneCalculator();

    // NaN is allowed and disables the computation.
    void SetPlane1Distance(double distance);
    void SetPlane2Distance(double distance);
    void SetVirtualPlaneDistance(double distance);
    // Full sizes; half of each is kept.
    void SetAreas(double centeredWidth, double centeredHeight, double okWidth, double okHeight,
        double endWidth, double endHeight);

    // The coordinate on the virtual plane from those on planes 1 and 2; NaN
    // while a distance is missing or the two planes coincide.
    double CalculateSingleCoordinate(double plane1, double plane2) const;
    // The innermost area that holds the point; every bound is inclusive.
    CMDCommon::ELaserPosition CalculateLaserPosition(double x, double y) const;
    // False, with the outputs untouched, when the virtual point is not a
    // finite number. A point off every area leaves x and y as they were.
    bool CalculateCoordinates(double x1, double y1, double x2, double y2, double& x, double& y,
        CMDCommon::ELaserPosition& position) const;

private:
    double m_dPlane1Distance;
    double m_dPlane2Distance;
    double m_dVirtualPlaneDistance;
    double m_dCenteredHalfWidth;
    double m_dCenteredHalfHeight;
    double m_dOkHalfWidth;
    double m_dOkHalfHeight;
    double m_dEndHalfWidth;
    double m_dEndHalfHeight;
};
