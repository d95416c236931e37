/*
 * Builds and runs the straightness measurement screen. setupUi puts the laser column on the left
 * and, on the right, the point balloon, line view, route and indicator row, and two result rows.
 * Three controllers exist side by side. GetCurrentMeasurementController picks the manual one when
 * s_bManualMeasurement is set, the two-axis one for device type 14, and the sensor one otherwise.
 * Menu commands and measured points go to that controller first, then the screen refreshes
 * results, the balloon and the status. Sensor spot updates are re-emitted as signalValueChanged,
 * which reaches the laser adjustment pop-up only while ShowLaserAdjustmentPopup has it connected.
 */
#include "apps/straight/measure/CSTMeasurement.h"

#include "apps/level/measure/CLVLaserColumnForm.h"
#include "apps/level/measure/CLVSensorStatusView.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "apps/straight/views/CSTLineMeasurementWidget.h"
#include "apps/straight/views/CSTResultWidget.h"
#include "apps/straight/views/CSTRouteControl.h"
#include "apps/straight/views/CSTValueIndicator.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

// Namespace-scope definition of the static constexpr member, which language rules before C++17
// require if it is odr-used.
constexpr double CSTMeasurement::OUT_OF_RANGE;

namespace {

// Compared with the device's GetDeviceType. Type 14 selects the two-axis controller, pop-up mode
// and views, while type 2 shares only the four-value undefined spot.
const int kMeasurementDeviceVeskGyr = 14;
const int kMeasurementDeviceGyrenta = 2;
// Applied to the line view when the two-axis horizontal result row is shown above the vertical
// one.
const int kMeasurementDimensionOffset = 30;
const int kMeasurementBluetoothLed = 32;
// Equals Qt's widget size limit, 2^24 - 1, so a maximum set to it leaves that direction unbounded.
const int kMeasurementSizeMax = 16777215;

CWEGridController* MeasurementGrid()
{
    // Null unless the singleton reports an instance, so the menu can skip zoom items when no grid
    // controller exists.
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

CMDDeviceInterface* MeasurementChannelDevice()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // A missing sensor model gives a null device, and MeasurementDeviceType then reports -1, which
    // matches none of the type constants.
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel())
                 : nullptr;
}

int MeasurementDeviceType()
{
    CMDDeviceInterface* device = MeasurementChannelDevice();
    return device ? int(device->GetDeviceType()) : -1;
}

// The result rows: preferred size, 30 high at most.
void MeasurementResultRow(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width is carried over from the widget's existing policy, and only the two stretch
    // policies are replaced.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
    widget->setMinimumSize(QSize(0, 32));
    widget->setMaximumSize(QSize(kMeasurementSizeMax, 30));
}

} // namespace

void Ui_CSTMeasurement::setupUi(QWidget* CSTMeasurement)
{
    if (CSTMeasurement->objectName().isEmpty())
        CSTMeasurement->setObjectName(QStringLiteral("CSTMeasurement"));
    gridLayout = new QGridLayout(CSTMeasurement);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    // Left of the line; the spot view keeps its width and takes the stretch.
    CLVSetUpLaserColumn(*this, CSTMeasurement, QSizePolicy::Fixed, 1);
    // The laser views keep together in the middle of the column's height.
    vboxLayout1->insertStretch(0);
    vboxLayout1->addStretch();
    gridLayout->addLayout(vboxLayout1, 0, 0, 1, 1);

    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pPointInfo = new CSTInfoBaloon(CSTMeasurement);
    m_pPointInfo->setObjectName(QStringLiteral("m_pPointInfo"));
    // Laid out at the height it is drawn: a lower place would let it cover
    // the top of the line view, its points and the raised dimension.
    m_pPointInfo->setMinimumSize(QSize(0, 50));
    m_pPointInfo->setMaximumSize(QSize(kMeasurementSizeMax, 50));
    vboxLayout->addWidget(m_pPointInfo);
    m_pLineControl = new CSTLineMeasurementWidget(CSTMeasurement);
    m_pLineControl->setObjectName(QStringLiteral("m_pLineControl"));
    m_pLineControl->setMaximumSize(QSize(kMeasurementSizeMax, kMeasurementSizeMax));
    // The line view takes the column's whole height that is left; the laser
    // views' limited height would otherwise cap the column.
    m_pLineControl->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
    // Strong focus lets the line view take keyboard navigation; WindowOpen gives it focus on each
    // open.
    m_pLineControl->setFocusPolicy(Qt::StrongFocus);
    vboxLayout->addWidget(m_pLineControl);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_pRouteControl = new CSTRouteControl(CSTMeasurement);
    m_pRouteControl->setObjectName(QStringLiteral("m_pRouteControl"));
    m_pAutoOffsetIndicator = new CSTValueIndicator(CSTMeasurement);
    m_pAutoOffsetIndicator->setObjectName(QStringLiteral("m_pAutoOffsetIndicator"));
    m_pExtendIndicator = new CSTValueIndicator(CSTMeasurement);
    m_pExtendIndicator->setObjectName(QStringLiteral("m_pExtendIndicator"));
    // The route control and both indicators share one 36-pixel-high row, added left to right in
    // this order.
    for (QWidget* indicator : { static_cast<QWidget*>(m_pRouteControl),
             static_cast<QWidget*>(m_pAutoOffsetIndicator), static_cast<QWidget*>(m_pExtendIndicator) }) {
        indicator->setMinimumSize(QSize(0, 36));
        indicator->setMaximumSize(QSize(kMeasurementSizeMax, 36));
        hboxLayout->addWidget(indicator);
    }
    vboxLayout->addLayout(hboxLayout);

    // The horizontal result row sits above the vertical one. WindowOpen shows it only for the
    // two-axis sensor.
    m_pResultH = new CSTResultWidget(CSTMeasurement);
    m_pResultH->setObjectName(QStringLiteral("m_pResultH"));
    MeasurementResultRow(m_pResultH);
    vboxLayout->addWidget(m_pResultH);
    m_pResult = new CSTResultWidget(CSTMeasurement);
    m_pResult->setObjectName(QStringLiteral("m_pResult"));
    MeasurementResultRow(m_pResult);
    vboxLayout->addWidget(m_pResult);
    gridLayout->addLayout(vboxLayout, 0, 1, 1, 1);

    retranslateUi(CSTMeasurement);
    // For example, with a minimum size hint of 600x500 the form gets 600x703, because expandedTo
    // takes the larger of each dimension.
    CSTMeasurement->resize(QSize(578, 703).expandedTo(CSTMeasurement->minimumSizeHint()));
    // Connects slots named after child objects, which is why every child gets an object name
    // above.
    QMetaObject::connectSlotsByName(CSTMeasurement);
}

void Ui_CSTMeasurement::retranslateUi(QWidget* CSTMeasurement)
{
    CSTMeasurement->setWindowTitle(QCoreApplication::translate("CSTMeasurement", "MyWindow"));
}

CSTMeasurement::CSTMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CLVMeasurementScreen(parent, flags)
    , m_SensorController(this)
    , m_GyrentaController(this)
    , m_ManualController(this)
    , m_bExtendWasEnabled(false)
    , m_bClosing(false)
    , m_bPopupGuard(false)
{
    // setupUi runs inside Init, so every form widget exists once the constructor returns.
    Init();
}

CSTMeasurement::~CSTMeasurement()
{
    // Disconnects the two controllers that WindowOpen connects. The manual controller is never
    // view-connected here.
    m_SensorController.ViewDisconnect(this);
    m_GyrentaController.ViewDisconnect(this);
}

void CSTMeasurement::Init()
{
    setupUi(this);
    // Each construction starts in sensor mode, whatever mode an earlier screen left in this shared
    // flag.
    s_bManualMeasurement = false;
    m_bExtendWasEnabled = false;
    m_bSelectionOpen = false;
    m_bClosing = false;
    m_bPopupGuard = false;
    m_ManualPixmap = CDSDisplayScheme::GetPixmap(0x9012000);
    m_pManualPixmap->setPixmap(m_ManualPixmap);
    // The manual picture is loaded up front but stays hidden here.
    m_pManualPixmap->hide();
}

CSTMeasurementController* CSTMeasurement::GetCurrentMeasurementController()
{
    // The manual flag outranks the device type. With no device the type is -1, so the sensor
    // controller is chosen.
    if (s_bManualMeasurement)
        return &m_ManualController;
    if (MeasurementDeviceType() == kMeasurementDeviceVeskGyr)
        return &m_GyrentaController;
    return &m_SensorController;
}

void CSTMeasurement::UpdateNavigationLock()
{
    // Navigation is locked while the current controller reports a measurement in progress.
    m_pLineControl->m_bNavigationLocked = GetCurrentMeasurementController()->IsMeasurementInProgress();
}

// ---- keys and menu --------------------------------------------------------------

bool CSTMeasurement::OnNumericKey(int key)
{
    if (key == WIDGET_KEY_NUMERIC_LONG_ONE) {
        // A long press of the numeric one key asks first. The key counts as handled whether the
        // answer is yes or no.
        const int answer = CJXMessageBox::YesNo(
            QApplication::activeWindow(), CITranslator::Str(3557), CJXMessageBox::BUTTON_YES, -1);
        if (answer == CJXMessageBox::BUTTON_YES)
            SwitchTo(CSTWindowManager::WINDOW_FIRMWARE_UPGRADE, QVariant());
        return true;
    }
    return CLVMeasurementScreen::OnNumericKey(key);
}

void CSTMeasurement::InitializeMenu(CJXMenu& menu)
{
    // Straightness numbers its items' shortcuts.
    const PointMenu items { { MENU_CANCEL, MENU_CANCEL, -1 }, { MENU_TAKE_POINT, 0x8009017, 1 },
        { MENU_TABLE, 0x900e02d, 3 }, { MENU_MODE, -1, 4 }, MENU_MODE_SENSOR, MENU_MODE_MANUAL };
    // A false return stops the menu here. Whether a current point exists is passed along for the
    // point items.
    if (!AddPointMenuItems(menu, items, CSTMeasurementController::GetCurrentPoint() != nullptr))
        return;
    AddMenuItem(menu, { MENU_OPTIONS, 0x900e025, 5 }, 5179, 5180, 0x900e025);
    const long selection = GetSensorSelectionPixmapId();
    AddSensorMenuItems(
        menu, { { MENU_SENSOR, -1, 6 }, MENU_AVERAGING, MENU_LASER_VIEW, MENU_SENSOR_SELECTION, selection });
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    CWEGridController* grid = MeasurementGrid();
    // Zoom is offered only with a line view, a grid controller and more than one point. Zoom in is
    // offered while not fully zoomed in, and zoom out and view all while not fully zoomed out.
    if (view && grid && grid->GetPointCount() > 1) {
        AddMenuItem(menu, { MENU_ZOOM, -1, 7 }, 5152, 5153, 0x900e01f);
        if (!view->IsZoomedIn())
            AddMenuSubItem(menu, MENU_ZOOM_IN, MENU_ZOOM, 5154, 5155, 0x900e01d, 1);
        if (!view->IsZoomedOut()) {
            AddMenuSubItem(menu, MENU_ZOOM_OUT, MENU_ZOOM, 5156, 5157, 0x900e01e, 2);
            AddMenuSubItem(menu, MENU_VIEW_ALL, MENU_ZOOM, 5158, 5159, 0x900e019, 3);
        }
    }
}

void CSTMeasurement::OnMenu(int id)
{
    // The current controller gets the command first. The screen acts only on commands the
    // controller does not take.
    if (!GetCurrentMeasurementController()->OnSoftKey(id)) {
        CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
        switch (id) {
        case MENU_TABLE:
            SwitchTo(CSTWindowManager::WINDOW_MEASUREMENT_TABLE, QVariant());
            break;
        case MENU_OPTIONS:
            SwitchTo(CSTWindowManager::WINDOW_MEASUREMENT_OPTIONS, QVariant());
            break;
        case MENU_MODE_SENSOR:
            if (s_bManualMeasurement) {
                // Restoring the tube extension before the switch hands it back to the parameters.
                // WindowOpen then reopens the screen in the new mode. Choosing the mode already
                // active does nothing.
                RestoreExtendByTube();
                s_bManualMeasurement = false;
                WindowOpen();
            }
            break;
        case MENU_MODE_MANUAL:
            if (!s_bManualMeasurement) {
                RestoreExtendByTube();
                s_bManualMeasurement = true;
                WindowOpen();
            }
            break;
        case MENU_AVERAGING:
            SelectAveraging();
            break;
        case MENU_LASER_VIEW:
            SwitchTo(MeasurementDeviceType() == kMeasurementDeviceVeskGyr
                    ? CSTWindowManager::WINDOW_XY_VIEW_GYRENTA
                    : CSTWindowManager::WINDOW_XY_VIEW,
                QVariant());
            break;
        case MENU_SENSOR_SELECTION:
            ShowSensorSelection();
            break;
        case MENU_ZOOM_IN:
        case MENU_ZOOM_OUT:
        case MENU_VIEW_ALL:
            if (view) {
                if (id == MENU_ZOOM_IN)
                    view->ZoomIn();
                else if (id == MENU_ZOOM_OUT)
                    view->ZoomOut();
                else
                    view->ZoomViewAll();
            }
            // Zooming moves the focused point on screen, so the balloon arrow is realigned even
            // when no view exists.
            MoveBalloonArrow();
            break;
        default:
            CSTWindow::OnMenu(id);
            break;
        }
    }
    // Runs after every command, handled or not, since a command may start or end a measurement.
    UpdateNavigationLock();
}

// ---- life -----------------------------------------------------------------------

void CSTMeasurement::WindowCreated()
{
    // Indicator types are set before the base window setup runs.
    m_pExtendIndicator->SetType(CSTValueIndicator::TYPE_EXTEND);
    m_pAutoOffsetIndicator->SetType(CSTValueIndicator::TYPE_AUTO_OFFSET);
    CJXWindow::WindowCreated();
}

CWEViewController* CSTMeasurement::NavigationView() const
{
    return CWEViewSingleLine::GetInstance();
}

void CSTMeasurement::WindowOpen()
{
    CSTWindow::WindowOpen();
    // The two-axis sensor's horizontal result, with the dimension raised for it.
    const bool twoAxis = MeasurementDeviceType() == kMeasurementDeviceVeskGyr;
    // The horizontal result and the raised dimension go together. For the two-axis sensor the
    // offset is 30; for any other device it is 0.
    m_pResultH->setVisible(twoAxis);
    m_pLineControl->m_iDimensionOffset = twoAxis ? kMeasurementDimensionOffset : 0;
    // Reconnected on each open and disconnected only in the destructor.
    m_SensorController.ViewConnect(this);
    m_GyrentaController.ViewConnect(this);
    // Both guards are cleared so the adjustment pop-up can appear again after an earlier close or
    // an interrupted show.
    m_bPopupGuard = false;
    m_bClosing = false;
    StartAndShowMode();
    m_pAutoOffsetIndicator->Update();
    // Straightness holds the tubes off in manual mode only.
    if (s_bManualMeasurement)
        HoldTubesOff(m_bExtendWasEnabled);
    FollowNavigationView();
    m_pLineControl->UpdateViewportSize();
    m_pLineControl->setFocus(Qt::OtherFocusReason);
    m_pExtendIndicator->Update();
    // Results and balloon are refreshed after the mode and controller are settled, so they show
    // the current point under the current controller.
    UpdateResults();
    UpdatePointInfo();
    KeepAwake();
}

void CSTMeasurement::PrepareClose()
{
    // Blocks any adjustment pop-up requested from now on.
    m_bClosing = true;
    RestoreExtendByTube();
}

void CSTMeasurement::RestoreExtendByTube()
{
    // Does nothing unless the extension flag was set, and HoldTubesOff is the only call shown that
    // can set it.
    if (!m_bExtendWasEnabled)
        return;
    if (CBWMeasurementParameters* parameters = CSTMeasurementController::GetMeasurementParameters())
        parameters->SetExtendByTubeEnabled(true);
    // Once: a later close must not switch on tubes the user has switched off.
    m_bExtendWasEnabled = false;
}

void CSTMeasurement::OnLanguageChange()
{
    m_pResult->SetCaption(CITranslator::Str(5174));
    m_pResultH->SetCaption(QCoreApplication::translate("CSTMeasurement", "X="));
    // The title text depends on whether manual entry is active.
    SetTitle(CITranslator::Str(s_bManualMeasurement ? 5280 : 5175));
}

void CSTMeasurement::LimitWidgetSizes()
{
    // The horizontal result's minimum is taken from its background size before the base applies
    // its own limits.
    m_pResultH->setMinimumSize(m_pResultH->GetBackgroundSize());
    CLVMeasurementScreen::LimitWidgetSizes();
}

// ---- sensor ---------------------------------------------------------------------

void CSTMeasurement::PostLaserAdjustmentPopup()
{
    // A zero-delay single shot runs the slot from the event loop rather than inside the sensor
    // callback, and the slot checks MayAdjustLaserByItself again.
    QTimer::singleShot(0, this, SLOT(slotShowLaserAdjustmentPopup()));
}

void CSTMeasurement::SendUndefinedSpot()
{
    const int type = MeasurementDeviceType();
    // Two-axis device types get the four-value signal and other devices the two-value one. With no
    // device (-1) nothing is sent.
    if (type == kMeasurementDeviceVeskGyr || type == kMeasurementDeviceGyrenta)
        emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
    else if (type >= 0)
        emit signalValueChanged(UNDEFINED, UNDEFINED);
}

void CSTMeasurement::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    CLVSensorStatusView(*m_pLaserStatus, *m_pLaserPosition).ShowLaserPosition(int(position));
    CSTMeasurementController* controller = GetCurrentMeasurementController();
    const auto state = controller->GetState();
    // Position 1 sends undefined values to an open pop-up, or schedules the pop-up when not ready.
    // Positions 2 and 3 schedule it when not ready or ready. Position 6 schedules it only when not
    // ready.
    switch (int(position)) {
    case 1:
        if (controller->m_bLaserAdjustmentShown)
            SendUndefinedSpot();
        else if (state == CJXMeasurementController::SMS_NOT_READY)
            PostLaserAdjustmentPopup();
        break;
    case 2:
    case 3:
        if (state == CJXMeasurementController::SMS_NOT_READY || state == CJXMeasurementController::SMS_READY)
            PostLaserAdjustmentPopup();
        UpdateStatusMessage();
        break;
    case 6:
        if (state == CJXMeasurementController::SMS_NOT_READY)
            PostLaserAdjustmentPopup();
        break;
    default:
        break;
    }
    // Reaches an open pop-up's laser state slot.
    emit signalLaserStateChanged(position);
    UpdateStatusMessage();
}

void CSTMeasurement::SensorRestarting(CSTMeasurementController& controller)
{
    // Straightness starts its controller again with the sensor; flatness
    // only marks itself not ready.
    controller.MeasurementCancel();
    // Cancel, stop, then start: any running measurement ends before the controller restarts with
    // the sensor.
    controller.ControllerStop();
    controller.ControllerStart();
}

void CSTMeasurement::DeviceStatusShown(CSTMeasurementController& controller, int status)
{
    // Any status other than 40 sends undefined values, but only while the pop-up is shown.
    if (status != 40 && controller.m_bLaserAdjustmentShown)
        SendUndefinedSpot();
}

void CSTMeasurement::UpdatePointCoordinates(CMDSensorPointData point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    const double x0 = point.GetX(plane0);
    const double y0 = point.GetY(plane0);
    // An undefined plane-0 coordinate shows the spot as out of range, and nothing is emitted.
    if (x0 == UNDEFINED || y0 == UNDEFINED) {
        m_pLaserPosition->SetLaserPositionOutOfRange();
        return;
    }
    m_pLaserPosition->SetLaserPosition(x0, y0, CJXLaserPositionWidget::TRACINGCOLOR);
    // Spot values are emitted only while the adjustment pop-up is shown.
    if (!GetCurrentMeasurementController()->m_bLaserAdjustmentShown)
        return;
    if (MeasurementDeviceType() == kMeasurementDeviceVeskGyr) {
        const double x1 = point.GetX(plane1);
        const double y1 = point.GetY(plane1);
        // If any of the four coordinates equals the out-of-range mark exactly, all four go out as
        // undefined.
        if (x0 == OUT_OF_RANGE || y0 == OUT_OF_RANGE || x1 == OUT_OF_RANGE || y1 == OUT_OF_RANGE)
            emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
        else
            emit signalValueChanged(x0, y0, x1, y1);
    } else {
        emit signalValueChanged(x0, y0);
    }
}

void CSTMeasurement::UpdateSensorChanged(QString)
{
    // The device on the current measurement channel, whichever controller is current.
    ShowSensorOf(MeasurementChannelDevice());
}

void CSTMeasurement::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(
        objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

void CSTMeasurement::OnMeasurementPoint(const CMDSensorPointData& point)
{
    // The controller handles the point before the redraw, so the line, results and balloon already
    // show it.
    GetCurrentMeasurementController()->ProcessMeasuredPoint(point);
    m_pLineControl->update();
    UpdateResults();
    UpdatePointInfo();
    UpdateStatusMessage();
}

bool CSTMeasurement::SetBluetoothLed(bool on)
{
    // True also without the hardware unit; the flatness screen answers false.
    SwitchBluetoothLed(on, kMeasurementBluetoothLed);
    return true;
}

// ---- display --------------------------------------------------------------------

void CSTMeasurement::UpdateResults()
{
    double vertical = UNDEFINED;
    double horizontal = UNDEFINED;
    if (CBWPoint* point = CSTMeasurementController::GetCurrentPoint()) {
        // Y feeds the vertical result and X the horizontal one. Without a current point both stay
        // UNDEFINED.
        const CBWResultXy result = point->GetMeasuredResult(CBWResultsParameters::EResultType(2), true);
        vertical = result.GetY();
        horizontal = result.GetX();
    }
    m_pResult->SetValue(vertical);
    m_pResultH->SetValue(horizontal);
    m_pResult->update();
    m_pResultH->update();
}

void CSTMeasurement::MoveBalloonArrow()
{
    m_pPointInfo->SetArrowPosition(m_pLineControl->GetFocusedPointGlobalX());
}

void CSTMeasurement::UpdatePointInfo()
{
    m_pPointInfo->Clear();
    CBWPoint* point = CSTMeasurementController::GetCurrentPoint();
    // Shows "---" as the name when there is no current point.
    m_pPointInfo->AddItem(new CSTInfoBaloonItem(
        CITranslator::Str(5162), point ? point->GetName() : QStringLiteral("---"), QString()));
    MoveBalloonArrow();
}

void CSTMeasurement::SelectAveraging()
{
    // Straightness refreshes the status line while the selection still counts as open.
    SelectAveragingShown(false);
}

void CSTMeasurement::KeepAveraging(double value)
{
    // The value is stored first and then checked.
    CJXSensorApplication::Averaging(value);
    CJXSensorApplication::CheckAveraging();
}

void CSTMeasurement::RefreshSensorStates()
{
    // Both sensor controllers are refreshed, whichever is current. The manual controller has no
    // sensor state.
    m_SensorController.ForceSensorStateRefreshing();
    m_GyrentaController.ForceSensorStateRefreshing();
}

// ---- laser adjustment -------------------------------------------------------------

void CSTMeasurement::slotShowLaserAdjustmentPopup()
{
    if (MayAdjustLaserByItself())
        ShowLaserAdjustmentPopup(true);
}

void CSTMeasurement::ShowLaserAdjustmentPopup(bool automatic)
{
    // A nested request only clears the guard.
    if (m_bClosing || m_bPopupGuard) {
        m_bPopupGuard = false;
        return;
    }
    // The guard stays set through Show, so a request that arrives meanwhile returns early and
    // clears it.
    m_bPopupGuard = true;
    CSTMeasurementController* controller = GetCurrentMeasurementController();
    // No second pop-up while one is shown, and an automatic one is held back while a menu is open.
    if (controller->m_bLaserAdjustmentShown || (automatic && IsMenuShown())) {
        m_bPopupGuard = false;
        return;
    }
    // While this is true, spot updates and status changes are routed to the pop-up as signals.
    controller->m_bLaserAdjustmentShown = true;
    if (CMDDeviceInterface* device = controller->GetDeviceInterface()) {
        // The unique_ptr deletes the pop-up when this block ends. The two-axis device gets the
        // DORV view and others the prism view.
        std::unique_ptr<CJXPrismAdjustPopUp> popup(new CJXPrismAdjustPopUp(this,
            int(device->GetDeviceType()) == kMeasurementDeviceVeskGyr
                ? CJXPrismAdjustPopUp::VIEW_MODE_DORV
                : CJXPrismAdjustPopUp::VIEW_MODE_PRISM));
        // The popup scales the spot by the area: without it, it shows no way to turn and never closes by itself.
        popup->m_dXHalfRange = device->GetAreaWidth(CMDCommon::ELaserPosition(2)) / 2;
        popup->m_dYHalfRange = device->GetAreaHeight(CMDCommon::ELaserPosition(2)) / 2;
        // Both overloads are connected, because the device type decides which one
        // UpdatePointCoordinates emits.
        connect(this, SIGNAL(signalValueChanged(double, double)), popup.get(),
            SLOT(slotPositionChanged(double, double)));
        connect(this, SIGNAL(signalValueChanged(double, double, double, double)), popup.get(),
            SLOT(slotPositionChanged(double, double, double, double)));
        connect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), popup.get(),
            SLOT(slotLaserState(CMDCommon::ELaserPosition)));
        // For example, on the 578x703 design size the pop-up spans x 135 to 577 and y 22 to 680.
        popup->setGeometry(QRect(QPoint(135, 22), QPoint(width() - 1, height() - 23)));
        UpdateStatusMessage();
        popup->Show(automatic);
        // Cuts every connection from this screen to the pop-up before the unique_ptr deletes it.
        disconnect(this, nullptr, popup.get(), nullptr);
    }
    // Runs whether or not a device existed. The refresh then makes the controller report its
    // sensor state again.
    controller->m_bLaserAdjustmentShown = false;
    controller->ForceSensorStateRefreshing();
    UpdateStatusMessage();
    m_bPopupGuard = false;
}

void CSTMeasurement::slotPointSelectionChanged()
{
    // A new selection changes the current point, so its results and balloon are rebuilt.
    UpdateResults();
    UpdatePointInfo();
    update();
}

void CSTMeasurement::slotViewChanged()
{
    MoveBalloonArrow();
    update();
}

void CSTMeasurement::slotMeasurementStateChanged()
{
    // The signal comes just before the flag changes.
    m_pLineControl->m_bNavigationLocked = !m_ManualController.m_bEntryInProgress;
}
