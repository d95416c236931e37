/*
 * Runs the flatness measurement screen: it builds the form, switches between the sensor controller
 * and the manual-entry controller, and routes keys, menu commands and sensor events to whichever
 * one GetCurrentMeasurementController picks. WindowOpen connects the sensor controller to this
 * view, starts the current mode and holds the tubes off. The mode switch and the closing path both
 * call RestoreTubeExtension first. While a laser adjustment popup is open, each sensor coordinate
 * is also sent to it through signalValueChanged. After each menu command the surface's navigation
 * lock is set again from whether the current controller is measuring.
 */
#include "apps/flat/measure/CFLMeasurement.h"

#include "apps/flat/app/CFLWindowManager.h"
#include "apps/flat/views/CFLResultWidget.h"
#include "apps/flat/views/CFLRouteControl.h"
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"
#include "apps/level/measure/CLVLaserColumnForm.h"
#include "apps/level/measure/CLVSensorStatusView.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

namespace {

// Passed to SwitchBluetoothLed as this screen's LED selector.
const int kFlatScreenBluetoothLed = 0x20;
// Qt's largest widget size; as a maximum it puts no limit on that direction.
const int kFlatScreenSizeMax = 16777215;

// The route picture and the value field: at least their form size, 30 high
// at most.
void FlatScreenBottomRow(QWidget* widget, int minimumWidth)
{
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Only the two directions are replaced; the widget keeps its own height-for-width setting.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
    widget->setMinimumSize(QSize(minimumWidth, 36));
    widget->setMaximumSize(QSize(kFlatScreenSizeMax, 30));
}

} // namespace

// Builds a two-column grid: the left column holds the surface above a row with the route picture
// and the result field, and the right column holds the laser column.
void Ui_CFLMeasurement::setupUi(QWidget* CFLMeasurement)
{
    if (CFLMeasurement->objectName().isEmpty())
        CFLMeasurement->setObjectName(QStringLiteral("CFLMeasurement"));
    gridLayout = new QGridLayout(CFLMeasurement);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pSurfaceControl = new CFLSurfaceMeasurementWidget(CFLMeasurement);
    m_pSurfaceControl->setObjectName(QStringLiteral("m_pSurfaceControl"));
    m_pSurfaceControl->setMaximumSize(QSize(kFlatScreenSizeMax, kFlatScreenSizeMax));
    vboxLayout->addWidget(m_pSurfaceControl);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_pRouteControl = new CFLRouteControl(CFLMeasurement);
    m_pRouteControl->setObjectName(QStringLiteral("m_pRouteControl"));
    FlatScreenBottomRow(m_pRouteControl, 41);
    hboxLayout->addWidget(m_pRouteControl);
    m_pResult = new CFLResultWidget(CFLMeasurement);
    m_pResult->setObjectName(QStringLiteral("m_pResult"));
    FlatScreenBottomRow(m_pResult, 133);
    hboxLayout->addWidget(m_pResult);
    vboxLayout->addLayout(hboxLayout);
    gridLayout->addLayout(vboxLayout, 0, 0, 1, 1);

    // Right of the surface; the spot view may widen, without stretch.
    CLVSetUpLaserColumn(*this, CFLMeasurement, QSizePolicy::Minimum, 0);
    // vboxLayout1 is only filled by the CLVSetUpLaserColumn call, so this line has to come after
    // it.
    gridLayout->addLayout(vboxLayout1, 0, 1, 1, 1);

    retranslateUi(CFLMeasurement);
    // The form's size of 319 by 238, grown to the minimum size hint if the widgets need more room.
    CFLMeasurement->resize(QSize(319, 238).expandedTo(CFLMeasurement->minimumSizeHint()));
    // Auto-connects slots named on_<object>_<signal>, which only works because the object names
    // are set above.
    QMetaObject::connectSlotsByName(CFLMeasurement);
}

void Ui_CFLMeasurement::retranslateUi(QWidget* CFLMeasurement)
{
    CFLMeasurement->setWindowTitle(QCoreApplication::translate("CFLMeasurement", "MyWindow"));
}

CFLMeasurement::CFLMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CLVMeasurementScreen(parent, flags)
    , m_Controller(this)
    , m_ManualController(this)
    , m_bTubeExtensionSuspended(false)
{
    // Init needs both controllers, because GetCurrentMeasurementController may be called soon
    // after; they are built first in the initializer list.
    Init();
}

CFLMeasurement::~CFLMeasurement()
{
    // Undoes the ViewConnect made in WindowOpen. Only the sensor controller is ever connected.
    m_Controller.ViewDisconnect(this);
}

void CFLMeasurement::Init()
{
    setupUi(this);
    // Each newly built screen starts in sensor mode.
    s_bManualMeasurement = false;
    m_bTubeExtensionSuspended = false;
    m_bSelectionOpen = false;
    // The manual-entry picture is loaded once and starts hidden.
    CDSDisplayScheme::GetPixmap(0x09012001, m_ManualPixmap);
    m_pManualPixmap->setPixmap(m_ManualPixmap);
    m_pManualPixmap->hide();
}

CFLMeasurementController* CFLMeasurement::GetCurrentMeasurementController()
{
    // The manual controller is only used while the manual mode flag is set; otherwise the sensor
    // controller is used.
    if (s_bManualMeasurement)
        return &m_ManualController;
    return &m_Controller;
}

void CFLMeasurement::UpdateNavigationLock()
{
    // While a point is being measured, the surface's focus must not move away from it.
    m_pSurfaceControl->m_bNavigationFrozen = GetCurrentMeasurementController()->IsMeasurementInProgress();
}

// ---- keys and menu --------------------------------------------------------------

void CFLMeasurement::InitializeMenu(CJXMenu& menu)
{
    // Flatness's items take their ids as shortcuts.
    const PointMenu items { { MENU_CANCEL, 0, -1 }, { MENU_TAKE_POINT, 0x08009017, -1 },
        { MENU_TABLE, 0x0900E02D, -1 }, { MENU_MODE, 0x0900E035, -1 }, MENU_MODE_SENSOR, MENU_MODE_MANUAL };
    // The point items depend on whether a point has the focus.
    const bool point = GetCurrentMeasurementController()->GetSelectedPoint() != nullptr;
    // When AddPointMenuItems returns false, none of the later items is added, and neither is the
    // base window's menu.
    if (!AddPointMenuItems(menu, items, point))
        return;
    AddMenuItem(menu, { MENU_ROUTING, 0x0900E003, -1 }, 5392, 5393, 0x0900E003);
    AddSensorMenuItems(
        menu, { { MENU_SENSOR, 0, -1 }, MENU_AVERAGING, MENU_LASER_VIEW, MENU_SENSOR_SELECTION, 0x0900E02E });
    CFLWindow::InitializeMenu(menu);
}

void CFLMeasurement::OnMenu(int command)
{
    // The current controller gets the command first (take point, cancel and measuring commands).
    // Only commands it does not handle reach the switch below.
    if (!GetCurrentMeasurementController()->OnControllerMenuOption(command)) {
        switch (command) {
        case MENU_TABLE:
            SwitchTo(CFLWindowManager::WINDOW_MEASUREMENT_TABLE, QVariant());
            break;
        case MENU_ROUTING:
            SwitchTo(CFLWindowManager::WINDOW_AUTO_ROUTING_OPTIONS, QVariant());
            break;
        case MENU_MODE_SENSOR:
        case MENU_MODE_MANUAL: {
            const bool manual = command == MENU_MODE_MANUAL;
            // Choosing the mode that is already active does nothing.
            if (manual != s_bManualMeasurement) {
                // The old mode's controller stops before the other one starts,
                // so no sensor events keep running behind a manual entry.
                GetCurrentMeasurementController()->ControllerStop();
                RestoreTubeExtension();
                s_bManualMeasurement = manual;
                // WindowOpen runs again so the newly chosen controller is started, shown and the
                // tubes held off.
                WindowOpen();
            }
            break;
        }
        case MENU_AVERAGING:
            SelectAveraging();
            break;
        case MENU_LASER_VIEW:
            SwitchTo(CFLWindowManager::WINDOW_XY_VIEW, QVariant());
            break;
        case MENU_SENSOR_SELECTION:
            ShowSensorSelection();
            break;
        default:
            CFLWindow::OnMenu(command);
            break;
        }
    }
    // Runs after every command, handled or not, because a command may have started or ended a
    // measurement.
    UpdateNavigationLock();
}

// ---- life -----------------------------------------------------------------------

CWEViewController* CFLMeasurement::NavigationView() const
{
    return CWEViewRectangular::GetInstance();
}

void CFLMeasurement::WindowOpen()
{
    CJXWindow::WindowOpen();
    // Only the sensor controller is connected, in both modes. The manual controller is reached
    // through GetCurrentMeasurementController.
    m_Controller.ViewConnect(this);
    StartAndShowMode();
    // Flatness holds the tubes off while the screen is open, in both modes.
    HoldTubesOff(m_bTubeExtensionSuspended);
    FollowNavigationView();
    m_pSurfaceControl->InitializeViewport();
    m_pSurfaceControl->setFocus(Qt::OtherFocusReason);
    UpdateResultValue();
    KeepAwake();
}

void CFLMeasurement::PrepareClose()
{
    RestoreTubeExtension();
}

void CFLMeasurement::RestoreTubeExtension()
{
    if (!m_bTubeExtensionSuspended)
        return;
    // Without measurement parameters nothing is restored.
    if (CBWMeasurementParameters* parameters = CFLMeasurementController::GetMeasurementParameters())
        parameters->SetExtendByTubeEnabled(true);
}

void CFLMeasurement::OnLanguageChange()
{
    m_pResult->SetText(CITranslator::Str(5394));
    SetTitle(CITranslator::Str(5175));
}

// ---- sensor ---------------------------------------------------------------------

void CFLMeasurement::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    // The status and position widgets are both given the new laser position.
    CLVSensorStatusView(*m_pLaserStatus, *m_pLaserPosition).ShowLaserPosition(int(position));
    UpdateStatusMessage();
}

void CFLMeasurement::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    // Unlike straightness, a negative status is passed over here.
    if (int(status) < 0)
        CMSMeasurementView::UpdateLaserStatus(status);
    else
        CLVMeasurementScreen::UpdateLaserStatus(status);
}

void CFLMeasurement::SensorRestarting(CFLMeasurementController&)
{
    // The sensor starts up again; flatness keeps its controller running.
}

void CFLMeasurement::UpdatePointCoordinates(CMDSensorPointData point)
{
    const auto plane = CMDSensorPointData::PLANE_NUMBER_0;
    const double x = point.GetX(plane);
    const double y = point.GetY(plane);
    // If either coordinate is undefined, the spot is shown as out of range and nothing reaches the
    // adjustment popup.
    if (x == UNDEFINED || y == UNDEFINED) {
        m_pLaserPosition->SetLaserPositionOutOfRange();
        return;
    }
    m_pLaserPosition->SetLaserPosition(x, y, CJXLaserPositionWidget::TRACINGCOLOR);
    // The signal is only sent while an adjustment popup is open, since that popup is its only
    // receiver.
    if (GetCurrentMeasurementController()->m_bLaserAdjustmentActive)
        emit signalValueChanged(x, y);
}

void CFLMeasurement::UpdateSensorChanged(QString)
{
    // The current controller's device: none in manual mode.
    ShowSensorOf(GetCurrentMeasurementController()->GetDeviceInterface());
}

void CFLMeasurement::OnMeasurementPoint(const CMDSensorPointData& point)
{
    GetCurrentMeasurementController()->ProcessMeasuredPoint(point);
    m_pSurfaceControl->update();
    UpdateResultValue();
    UpdateStatusMessage();
}

bool CFLMeasurement::SetBluetoothLed(bool on)
{
    // False without the hardware unit; the straightness screen answers true.
    return SwitchBluetoothLed(on, kFlatScreenBluetoothLed);
}

// ---- display --------------------------------------------------------------------

void CFLMeasurement::UpdateResultValue()
{
    double value = UNDEFINED;
    // With no focused point the field shows UNDEFINED. Otherwise it shows the Y part of that
    // point's measured result.
    if (CBWPoint* point = GetCurrentMeasurementController()->GetSelectedPoint())
        value = point->GetMeasuredResult(CBWResultsParameters::EResultType(2), true).GetY();
    m_pResult->SetValue(value);
    m_pResult->update();
}

void CFLMeasurement::SelectAveraging()
{
    // Flatness refreshes the status line once the selection is closed.
    SelectAveragingShown(true);
}

void CFLMeasurement::RefreshSensorStates()
{
    // Only the sensor controller's states are refreshed, whatever the current mode is.
    m_Controller.ForceSensorStateRefreshing();
}

// ---- laser adjustment -------------------------------------------------------------

void CFLMeasurement::slotShowLaserAdjustmentPopup()
{
    if (MayAdjustLaserByItself())
        ShowLaserAdjustment(true);
}

void CFLMeasurement::ShowLaserAdjustment(bool automatic)
{
    CFLMeasurementController* controller = GetCurrentMeasurementController();
    // Does nothing if an adjustment is already open. An automatic request also does nothing while
    // a menu is shown.
    if (controller->m_bLaserAdjustmentActive || (automatic && IsMenuShown()))
        return;
    // Set before the popup opens so that UpdatePointCoordinates forwards positions to it.
    controller->m_bLaserAdjustmentActive = true;
    if (CMDDeviceInterface* device = controller->GetDeviceInterface()) {
        std::unique_ptr<CJXPrismAdjustPopUp> popup(new CJXPrismAdjustPopUp(this));
        // The popup's range is half the detector's width and half its height.
        popup->m_dXHalfRange = device->GetAreaWidth(CMDCommon::ELaserPosition(2)) / 2;
        popup->m_dYHalfRange = device->GetAreaHeight(CMDCommon::ELaserPosition(2)) / 2;
        connect(this, SIGNAL(signalValueChanged(double, double)), popup.get(),
            SLOT(slotPositionChanged(double, double)));
        // Placed right of x 135. For the form's 319 by 238 it spans from (135,22) to (318,215).
        popup->setGeometry(QRect(QPoint(135, 22), QPoint(width() - 1, height() - 23)));
        UpdateStatusMessage();
        popup->Show(automatic);
        // Positions stop going to the popup once Show returns; the unique_ptr then deletes it at
        // the end of this block.
        disconnect(this, nullptr, popup.get(), nullptr);
    }
    // The flag is cleared and the sensor state is refreshed even when there was no device and no
    // popup.
    controller->m_bLaserAdjustmentActive = false;
    controller->ForceSensorStateRefreshing();
    UpdateStatusMessage();
}

void CFLMeasurement::slotPointSelectionChanged()
{
    UpdateResultValue();
    update();
}

// Flatness does nothing when the view changes.
void CFLMeasurement::slotViewChanged() { }

// Only the manual controller's entry state affects the navigation lock here. The negation gives
// the value the flag is about to take.
void CFLMeasurement::slotMeasurementStateChanged()
{
    // The signal comes just before the flag changes.
    m_pSurfaceControl->m_bNavigationFrozen = !m_ManualController.m_bEntryInProgress;
}
