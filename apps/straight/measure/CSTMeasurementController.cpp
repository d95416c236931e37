/*
 * Reads the straightness line with a laser sensor and moves the focus along the line.
 * LoadParameters gives the navigator its route mode and the grid's coordinate counts, and start
 * runs it again before the base start and the sensor-id request. Each sensor point is checked for
 * a usable status and a defined plane-0 X or Y. A usable point fills the measurement template and
 * is accepted; any other point is refused. Stored readings go to the point focused in the
 * single-line view, and each route step moves that focus to the next visible point chosen by the
 * navigator.
 */
#include "apps/straight/measure/CSTMeasurementController.h"

#include "apps/straight/app/CSTResultsWindow.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QPair>

namespace {

// Marks a value as undefined; it is compared exactly, so it only matches when passed through
// unchanged.
const double kControllerUndefined = -999.666;

bool ControllerDefined(double value)
{
    return value != kControllerUndefined;
}

} // namespace

CSTMeasurementController::CSTMeasurementController(QObject* parent)
    : CLVMeasurementController(parent)
{
    // Called at construction so the navigator has a route mode and coordinate counts before any
    // start.
    LoadParameters();
}

CSTMeasurementController::~CSTMeasurementController() = default;

CBWPoint* CSTMeasurementController::GetCurrentPoint()
{
    return PointInFocus(CWEViewSingleLine::GetInstance());
}

void CSTMeasurementController::LoadParameters()
{
    // The laser adjustment flag belongs to the screen here: it is not cleared.
    ClearPending();
    const CBWMeasurementParameters* parameters = CopyParameters();
    // Without parameters the navigator falls back to route mode 0.
    m_Navigator.SetRouteMode(parameters ? int(parameters->GetPrimaryMove()) : 0);
    // Without a grid the coordinate counts keep whatever the navigator held before.
    if (CWEGridController* grid = Grid())
        m_Navigator.SetCoordCounts(int(grid->GetFirstCoordCount()), int(grid->GetSecondCoordCount()));
}

bool CSTMeasurementController::ControllerStart()
{
    // Loaded again so parameters changed since construction reach the navigator before the base
    // starts measuring.
    LoadParameters();
    const bool started = CMSMeasurementController::ControllerStart();
    // Requested after the base start; the result of the start is returned either way.
    RequestSensorId();
    return started;
}

QString CSTMeasurementController::GetMessage() const
{
    return StatusMessage();
}

void CSTMeasurementController::FillTemplate(const CMDSensorPointData& point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const double y = point.GetY(plane0);
    // Y is halved only when defined: Y = 3.0 stores 1.5. An undefined Y is passed as the sentinel
    // itself, because halving it would give -499.833, which no longer reads as undefined.
    m_Measurement.SetMeasuredPointAvg(kControllerUndefined,
        ControllerDefined(y) ? 0.5 * y : kControllerUndefined, point.GetAngle(plane0), kControllerUndefined,
        point.GetTemperature(plane0), m_dAveraging, kControllerUndefined, kControllerUndefined,
        kControllerUndefined);
}

void CSTMeasurementController::ProcessMeasuredPoint(const CMDSensorPointData& point)
{
    // Straightness takes a reading with either plane-0 value defined.
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    // For example, X undefined and Y = 0.2 still counts as a reading.
    const bool anyDefined = ControllerDefined(point.GetX(plane0)) || ControllerDefined(point.GetY(plane0));
    // Only the first device's status is checked. Refusing returns before the template is touched.
    if (!CMDCommon::IsReadingStatusUsable(point.m_aDeviceStatus[0]) || !anyDefined) {
        RefuseReading();
        return;
    }
    FillTemplate(point);
    AcceptReading();
}

void CSTMeasurementController::StoreReading()
{
    StorePoint();
}

void CSTMeasurementController::StorePoint()
{
    StoreAtFocusedPoint();
}

void CSTMeasurementController::OpenLastResultsScreen()
{
    CSTResultsWindow::SwitchToScreen(CSTResultsWindow::s_eCurrentScreen);
}

void CSTMeasurementController::slotMoveByAutoRouting()
{
    TakeRouteStep();
}

void CSTMeasurementController::MoveAlongRoute(CWEGridController& grid)
{
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    if (!view)
        return;
    // One pass over the line at most: with every point hidden, or a route
    // that does not move, the focus stays where it is.
    const int count = int(grid.GetPointCount());
    // Takes at most one step per grid point, so the loop ends even if no visible point is reached.
    for (int steps = 0; steps < count; ++steps) {
        view->SetFocusedPosition(m_Navigator.GetNextPosition(view->GetFocusedPosition()));
        CBWPoint* point = GetCurrentPoint();
        if (point && point->IsVisible())
            break;
    }
    // The line's points are its first column.
    ShowRouteProgress(grid, count, 1);
}

bool CSTMeasurementController::OnHardKey(long key)
{
    return HandleHardKey(key, 0);
}

bool CSTMeasurementController::OnSoftKey(long key)
{
    switch (key) {
    // Soft keys 0, 2, 4 and 5 are taken, cancel, auto routing on and auto routing off.
    case 0:
        MeasurementTakePoint();
        return true;
    case 2:
        // Outside a measurement the key is still reported as used.
        if (IsMeasurementInProgress())
            MeasurementCancel();
        return true;
    case 4:
        SetAutoRouting(true);
        return true;
    case 5:
        SetAutoRouting(false);
        return true;
    default:
        // Any other key is handled as a measuring command, with straightness's hint time and
        // closing rule.
        return HandleMeasuringCommand(key, REFUSED_HINT_SECONDS, REFUSED_HINT_KEPT);
    }
}
