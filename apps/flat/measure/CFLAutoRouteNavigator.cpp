/*
 * Walks a grid along an automatic measurement route. The primary mode sets the axis and step of
 * the move along a line. The secondary mode sets the move to the next line, made when the primary
 * coordinate runs off the grid. Next remembers the position it returned, and any other position
 * handed in resets the steps, so the route restarts from wherever the selection was moved. Both
 * counts start at -1 until SetGridSize is called.
 */
#include "apps/flat/measure/CFLAutoRouteNavigator.h"

#include "apps/level/measure/CLVRouteSteps.h"

namespace {

// Returns a reference so Next can change the chosen coordinate in place.
int& RouteCoordinate(QPair<int, int>& position, CFLAutoRouteNavigator::EAxis axis)
{
    return axis == CFLAutoRouteNavigator::AXIS_FIRST ? position.first : position.second;
}

} // namespace

CFLAutoRouteNavigator::CFLAutoRouteNavigator()
    : m_ePrimaryMode(CBWMeasurementParameters::ROUTE_MODE_0)
    , m_eSecondaryMode(CBWMeasurementParameters::ROUTE_MODE_0)
    , m_iPrimaryStep(0)
    , m_iSecondaryStep(0)
    , m_iInitialPrimaryStep(0)
    , m_iInitialSecondaryStep(0)
    , m_bPrimaryMeander(false)
    , m_ePrimaryAxis(AXIS_FIRST)
    , m_eSecondaryAxis(AXIS_SECOND)
    , m_iFirstCount(-1)
    , m_iSecondCount(-1)
    , m_LastPosition(-1, -1)
{
}

CFLAutoRouteNavigator::~CFLAutoRouteNavigator() = default;

// Modes 0, 1, 6, 7 and 10 to 13 move along the first coordinate; every other mode, 14 included,
// moves along the second.
CFLAutoRouteNavigator::EAxis CFLAutoRouteNavigator::AxisOf(int mode)
{
    switch (mode) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
        return AXIS_FIRST;
    default:
        return AXIS_SECOND;
    }
}

bool CFLAutoRouteNavigator::MeanderOf(int mode)
{
    switch (mode) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

void CFLAutoRouteNavigator::SetPrimaryMove(CBWMeasurementParameters::ERouteMode mode)
{
    m_ePrimaryMode = mode;
    m_iPrimaryStep = m_iInitialPrimaryStep = CLVRouteSteps::StepOf(mode);
    // Only the primary move can meander; the secondary step never changes sign.
    m_bPrimaryMeander = MeanderOf(mode);
    m_ePrimaryAxis = AxisOf(mode);
}

void CFLAutoRouteNavigator::SetSecondaryMove(CBWMeasurementParameters::ERouteMode mode)
{
    m_eSecondaryMode = mode;
    m_iSecondaryStep = m_iInitialSecondaryStep = CLVRouteSteps::StepOf(mode);
    m_eSecondaryAxis = AxisOf(mode);
}

void CFLAutoRouteNavigator::SetGridSize(int firstCount, int secondCount)
{
    m_iFirstCount = firstCount;
    m_iSecondCount = secondCount;
}

void CFLAutoRouteNavigator::Reset()
{
    m_iPrimaryStep = m_iInitialPrimaryStep;
    m_iSecondaryStep = m_iInitialSecondaryStep;
    m_LastPosition = QPair<int, int>(-1, -1);
}

void CFLAutoRouteNavigator::SetPosition(const QPair<int, int>& position)
{
    if (position != m_LastPosition)
        Reset();
    m_LastPosition = position;
}

int CFLAutoRouteNavigator::CountOn(EAxis axis) const
{
    return axis == AXIS_FIRST ? m_iFirstCount : m_iSecondCount;
}

QPair<int, int> CFLAutoRouteNavigator::Next(const QPair<int, int>& position)
{
    // A selection moved by hand, or the first call, starts the route again.
    if (position != m_LastPosition)
        Reset();

    QPair<int, int> result = position;
    int& primary = RouteCoordinate(result, m_ePrimaryAxis);
    const int primaryCount = CountOn(m_ePrimaryAxis);
    primary += m_iPrimaryStep;
    // The edge is tested on the raw sum before any wrapping. Example: meander, step +1, three
    // points per line, two lines, at (2,0): primary becomes 3, which is the edge, so it returns to
    // 2, the step turns to -1, and the secondary coordinate advances.
    const bool edge = primary < 0 || primary >= primaryCount;
    if (edge && m_bPrimaryMeander) {
        // Boustrophedon: stay in this column on the next line and run back;
        // on a single line there is no next line, so wrap.
        if (CountOn(m_eSecondaryAxis) > 1)
            primary -= m_iPrimaryStep;
        m_iPrimaryStep = -m_iPrimaryStep;
    }
    primary = CLVRouteSteps::Wrap(primary, primaryCount);
    if (edge) {
        int& secondary = RouteCoordinate(result, m_eSecondaryAxis);
        secondary = CLVRouteSteps::Wrap(secondary + m_iSecondaryStep, CountOn(m_eSecondaryAxis));
    }
    // Stored so that a call with this result continues the route instead of restarting it.
    m_LastPosition = result;
    return result;
}
