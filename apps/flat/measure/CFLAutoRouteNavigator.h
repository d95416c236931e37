#pragma once

#include "levelmodel/CBWMeasurementParameters.h"

#include <QPair>

// The next grid point of an automatic measurement route. It knows only the
// grid's size and the route's two directions; the controller skips hidden
// points by asking again.
class CFLAutoRouteNavigator {
public:
    enum EAxis { AXIS_FIRST = 0, AXIS_SECOND = 1 };

    CFLAutoRouteNavigator();
    virtual ~CFLAutoRouteNavigator();

    void SetPrimaryMove(CBWMeasurementParameters::ERouteMode mode);
    void SetSecondaryMove(CBWMeasurementParameters::ERouteMode mode);
    void SetGridSize(int firstCount, int secondCount);
    void Reset();
    void SetPosition(const QPair<int, int>& position);
    QPair<int, int> Next(const QPair<int, int>& position);

    // Axis and meander of a route mode (its step: CLVRouteSteps); every mode
    // above 14 runs as mode 8.
    static EAxis AxisOf(int mode);
    static bool MeanderOf(int mode);

    CBWMeasurementParameters::ERouteMode m_ePrimaryMode;
    CBWMeasurementParameters::ERouteMode m_eSecondaryMode;
    int m_iPrimaryStep;
    int m_iSecondaryStep;
    int m_iInitialPrimaryStep;
    int m_iInitialSecondaryStep;
    bool m_bPrimaryMeander;
    EAxis m_ePrimaryAxis;
    EAxis m_eSecondaryAxis;
    int m_iFirstCount;
    int m_iSecondCount;
    QPair<int, int> m_LastPosition;

private:
    int CountOn(EAxis axis) const;
};
