#pragma once

#include "basemodel/CBBaseMeasurement.h"

class CBEllipse;

// Rebuilds the rotation angles of an ellipse's points from their own
// detector readings, for points taken one after another during one turn:
// the turning position follows from the swing of one detector plane by arc
// sine. The ellipse is then fitted anew.
class CBEllipseArcSinCalculator {
public:
    enum EPlaneToUse : int {
        PLANE_FIRST = 1,
        PLANE_SECOND = 2,
    };

    CBEllipseArcSinCalculator();
    virtual ~CBEllipseArcSinCalculator();

    void Init();
    bool RecalculateEllipse(CBEllipse* ellipse, CBBaseMeasurement::EMeasurementDirection direction);
    bool CalculateYminYmax(CBEllipse* ellipse, EPlaneToUse plane);
    bool CalculateAngles(CBEllipse* ellipse, EPlaneToUse plane);

    double GetYMin(EPlaneToUse plane) const { return plane == PLANE_FIRST ? m_dYMin1 : m_dYMin2; }
    double GetYMax(EPlaneToUse plane) const { return plane == PLANE_FIRST ? m_dYMax1 : m_dYMax2; }

private:
    double m_dYMin1;
    double m_dYMax1;
    int m_iIndexMax1;
    int m_iIndexMin1;
    double m_dYMin2;
    double m_dYMax2;
    int m_iIndexMax2;
    int m_iIndexMin2;
    CBBaseMeasurement::EMeasurementDirection m_eDirection;
};
