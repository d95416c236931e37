#pragma once

#include "basemodel/CBObject.h"

#include <QPointer>

class CBVESKMeasurement;

// Follows the laser spot of a Vesk measurement over a full turn on its
// fitted ellipse: the lowest and highest Y on both detector planes, and how
// far the spot lies from the middle of its swing at a rotation angle.
class CBLaserRouteCalculator : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 372000;
    // Fewer enabled points, or a smaller rotation, give no route.
    static const int MINIMUM_NUMBER_OF_POINTS = 20;
    static const double MINIMUM_ROTATION_ANGLE;

    explicit CBLaserRouteCalculator(CBObject* parent = nullptr, const char* name = nullptr);
    CBLaserRouteCalculator(
        const CBLaserRouteCalculator* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBLaserRouteCalculator() override;

    int GetClassID() const override { return CLASS_ID; }
    virtual CBLaserRouteCalculator& operator=(const CBLaserRouteCalculator& other);

    void Init();
    bool SetVESKMeasurementAndRecalculateY(CBVESKMeasurement* measurement);
    bool CalculateMaxMinY();
    // angle in radians; the Y of both planes on the fitted ellipse.
    bool GetEllipsePoint(double angle, double& y1, double& y2) const;
    // angle in degrees.
    bool GetY1Y2OffsetToCenterValuesForCurrentAngle(double angle, double& d1, double& d2);

    CBVESKMeasurement* GetMeasurement() const { return m_pMeasurement; }
    double GetY1Max() const { return m_dY1Max; }
    double GetY1Min() const { return m_dY1Min; }
    double GetY2Max() const { return m_dY2Max; }
    double GetY2Min() const { return m_dY2Min; }

private:
    QPointer<CBVESKMeasurement> m_pMeasurement;
    double m_dY1Max;
    double m_dY1Min;
    double m_dY2Max;
    double m_dY2Min;
};
