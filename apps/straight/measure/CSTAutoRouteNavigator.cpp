/*
 * Computes the next point of the automatic route by adding the current step to the first
 * coordinate, wrapping it through CLVRouteSteps::Wrap against the first count, and leaving the
 * second coordinate unchanged. SetRouteMode takes the step from CLVRouteSteps and also stores it
 * as the base step that Reset restores. Both counts stay -1 until SetCoordCounts sets them.
 */
#include "apps/straight/measure/CSTAutoRouteNavigator.h"

#include "apps/level/measure/CLVRouteSteps.h"

CSTAutoRouteNavigator::CSTAutoRouteNavigator()
    : m_iRouteMode(0)
    , m_Next(0, 0)
    , m_Last(0, 0)
    , m_iFirstCount(-1)
    , m_iSecondCount(-1)
    , m_iStep(0)
    , m_iBaseStep(0)
{
    // Reset overrides the (0, 0) of the initializer, so a new navigator's last position reads (-1,
    // -1).
    Reset();
}

CSTAutoRouteNavigator::~CSTAutoRouteNavigator() = default;

void CSTAutoRouteNavigator::Reset()
{
    m_iStep = m_iBaseStep;
    m_Last = QPair<int, int>(-1, -1);
}

void CSTAutoRouteNavigator::SetRouteMode(int mode)
{
    m_iRouteMode = mode;
    m_iBaseStep = m_iStep = CLVRouteSteps::StepOf(mode);
}

void CSTAutoRouteNavigator::SetCoordCounts(int first, int second)
{
    m_iFirstCount = first;
    m_iSecondCount = second;
}

QPair<int, int> CSTAutoRouteNavigator::GetNextPosition(const QPair<int, int>& current)
{
    const int first = CLVRouteSteps::Wrap(current.first + m_iStep, m_iFirstCount);
    m_Next = QPair<int, int>(first, current.second);
    m_Last = m_Next;
    return m_Next;
}
