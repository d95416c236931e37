/*
 * Handles flatness readings from the sensor. Init loads the navigator's route moves from the
 * work's parameters, or uses defaults, and sets its grid size. ControllerStart runs Init and puts
 * the device into measurement mode before the base start. ProcessMeasuredPoint checks each reading
 * and keeps only half its plane-0 Y. StoreMeasurement stores it at the focused point, and the
 * route step then moves the focus with the navigator, skipping hidden points. Key and menu
 * commands 1 and 2 take and cancel a point; other commands go to the base handler.
 */
#include "apps/flat/measure/CFLMeasurementController.h"

#include "apps/flat/app/CFLResultsWindow.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXSensorApplication.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"

#include <QPair>

// Out-of-class definition of the static constexpr member, which is needed before C++17 whenever
// the member is odr-used.
constexpr double CFLMeasurementController::s_dInvalidCoordinate;

namespace {

// Fills every measurement field that flatness does not measure. A reading with this value in both
// X and Y is refused.
const double kFlatControllerUndefined = -999.666;
const int kFlatCommandTakePoint = 1;
const int kFlatCommandCancel = 2;
const int kFlatDeviceModeMeasurement = 16;

} // namespace

CFLMeasurementController::CFLMeasurementController(QObject* parent)
    : CLVMeasurementController(parent)
{
    Init();
}

CFLMeasurementController::~CFLMeasurementController() = default;

CBWPoint* CFLMeasurementController::GetSelectedPoint()
{
    return PointInFocus(CWEViewRectangular::GetInstance());
}

void CFLMeasurementController::Init()
{
    ClearPending();
    // Flatness clears the laser adjustment flag too: the screen sets it anew.
    m_bLaserAdjustmentActive = false;
    if (const CBWMeasurementParameters* parameters = CopyParameters()) {
        // The route follows the work's saved primary and secondary moves. Without parameters it
        // falls back to ROUTE_MODE_0 and ROUTE_MODE_2.
        m_Navigator.SetPrimaryMove(parameters->GetPrimaryMove());
        m_Navigator.SetSecondaryMove(parameters->GetSecondaryMove());
    } else {
        m_Navigator.SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
        m_Navigator.SetSecondaryMove(CBWMeasurementParameters::ROUTE_MODE_2);
    }
    if (CWEGridController* grid = Grid())
        m_Navigator.SetGridSize(int(grid->GetFirstCoordCount()), int(grid->GetSecondCoordCount()));
}

bool CFLMeasurementController::ControllerStart()
{
    // Init runs on every start, so route changes made elsewhere take effect when the screen opens
    // again.
    Init();
    if (CMDSensorModel* model = CMDSensorModel::GetInstance()) {
        if (CMDDeviceInterface* device
            = model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()))
            device->SetValue(kFlatDeviceModeMeasurement, JXCommonValues::MD_VALUE_DEVICE_MODE, 0);
    }
    return CMSMeasurementController::ControllerStart();
}

QString CFLMeasurementController::GetMessage() const
{
    return StatusMessage();
}

CJXValueSet CFLMeasurementController::GetValueSetAutomatic() const
{
    CJXValueSet values;
    values << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
           << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
           << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

void CFLMeasurementController::ProcessMeasuredPoint(const CMDSensorPointData& point)
{
    // Flatness refuses a reading only when both plane-0 values are invalid.
    const auto plane = CMDSensorPointData::PLANE_NUMBER_0;
    const double x = point.GetX(plane);
    const double y = point.GetY(plane);
    // Only when both X and Y carry the invalid value is the reading refused. A single invalid
    // coordinate still passes this check.
    const bool noPosition = x == s_dInvalidCoordinate && y == s_dInvalidCoordinate;
    const bool undefined = x == kFlatControllerUndefined && y == kFlatControllerUndefined;
    if (!CMDCommon::IsReadingStatusUsable(point.m_aDeviceStatus[plane]) || noPosition || undefined) {
        RefuseReading();
        return;
    }
    // Only Y is kept, and it is halved: a Y of 2.4 is stored as 1.2. The angle, temperature and
    // the controller's averaging time are stored too; every other field gets the undefined value.
    m_Measurement.SetMeasuredPointAvg(kFlatControllerUndefined, y * 0.5, point.GetAngle(plane),
        kFlatControllerUndefined, point.GetTemperature(plane), m_dAveraging, kFlatControllerUndefined,
        kFlatControllerUndefined, kFlatControllerUndefined);
    AcceptReading();
}

void CFLMeasurementController::StoreReading()
{
    StoreMeasurement();
}

void CFLMeasurementController::StoreMeasurement()
{
    StoreAtFocusedPoint();
}

void CFLMeasurementController::OpenLastResultsScreen()
{
    CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::s_eCurrentScreen);
}

void CFLMeasurementController::MoveFocusAlongRoute(bool useRoute)
{
    CWEGridController* grid = Grid();
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    if (!grid || !view)
        return;
    // useRoute false keeps the current focus and only moves it on if that point is hidden.
    if (useRoute)
        view->SetFocusedPosition(m_Navigator.Next(view->GetFocusedPosition()));
    // Hidden points are skipped, but one pass over the grid at most: with
    // every point hidden, or a route that never meets a visible one, the
    // focus stays where the search ended.
    const int count = int(grid->GetFirstCoordCount() * grid->GetSecondCoordCount());
    for (int steps = 0; steps < count; ++steps) {
        CBWPoint* point = GetSelectedPoint();
        // The search stops at a visible point, or where the view has no point.
        if (!point || point->IsVisible())
            break;
        view->SetFocusedPosition(m_Navigator.Next(view->GetFocusedPosition()));
    }
}

void CFLMeasurementController::slotMoveByAutoRouting()
{
    TakeRouteStep();
}

void CFLMeasurementController::MoveAlongRoute(CWEGridController& grid)
{
    if (!CWEViewRectangular::GetInstance())
        return;
    // The focus only advances along the route when automatic routing is on. The progress display
    // is updated in both cases.
    MoveFocusAlongRoute(m_bAutoRouting);
    ShowRouteProgress(grid, int(grid.GetFirstCoordCount()), int(grid.GetSecondCoordCount()));
}

bool CFLMeasurementController::OnHardKey(long key)
{
    return OnControllerHardKey(int(key));
}

bool CFLMeasurementController::OnSoftKey(long command)
{
    return OnControllerMenuOption(int(command));
}

bool CFLMeasurementController::OnControllerHardKey(int key)
{
    // The hard key that takes a point is mapped to command 1.
    return HandleHardKey(key, kFlatCommandTakePoint);
}

bool CFLMeasurementController::OnControllerMenuOption(int command)
{
    if (command == kFlatCommandTakePoint) {
        MeasurementTakePoint();
        return true;
    }
    if (command == kFlatCommandCancel) {
        // Cancel is always reported as handled, even when nothing is being measured.
        if (IsMeasurementInProgress())
            MeasurementCancel();
        return true;
    }
    // With the hint time of 0 and the kept flag, a refused-command hint stays until another
    // message replaces it.
    return HandleMeasuringCommand(command, REFUSED_HINT_SECONDS, REFUSED_HINT_KEPT);
}
