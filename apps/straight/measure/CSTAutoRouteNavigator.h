#pragma once

#include <QPair>

// The next point of the automatic route: one step along the line in the
// direction of the route mode, wrapping from one end of the line to the other.
class CSTAutoRouteNavigator {
public:
    CSTAutoRouteNavigator();
    virtual ~CSTAutoRouteNavigator();

    void Reset();
    void SetRouteMode(int mode);
    void SetCoordCounts(int first, int second);
    QPair<int, int> GetNextPosition(const QPair<int, int>& current);

    int m_iRouteMode;
    QPair<int, int> m_Next;
    QPair<int, int> m_Last;
    int m_iFirstCount;
    int m_iSecondCount;
    int m_iStep;
    int m_iBaseStep;
};
