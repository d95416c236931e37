/*
 * Runs the move screen of the straightness program. The layout has the laser status and spot
 * position on the left, and the move info, line view and current result on the right. Keys, menu
 * items and sensor events go to m_Controller first; the screen then mirrors its state, message and
 * result. m_iPlane picks the shown result part: 1 for Y, 0 for X. Laser position changes can open
 * a laser adjustment popup. While that popup is open, m_Controller.m_bLaserAdjustmentShown is set
 * and spot coordinates are forwarded to it through signalValueChanged.
 */
#include "apps/straight/measure/CSTMove.h"

#include "apps/level/measure/CLVSensorStatusView.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/views/CSTLineMoveWidget.h"
#include "apps/straight/views/CSTMoveInfoWidget.h"
#include "apps/straight/views/CSTResultWidget.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWResultXy.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

// Gives the static constant the storage it needs for ODR-use under language standards before
// C++17.
constexpr double CSTMove::OUT_OF_RANGE;

namespace {

// Device types compared with GetDeviceType. The VeskGyr type reports a spot on two planes, and so
// does the Gyrenta type in SendUndefinedSpot.
const int kMoveScreenDeviceVeskGyr = 14;
const int kMoveScreenDeviceGyrenta = 2;
// How long the hint stays up after a new averaging level is chosen.
const int kMoveScreenAveragingHintSeconds = 10;
const int kMoveScreenBluetoothLed = 0x20;
// The largest width the result widget may take.
const int kMoveScreenSizeMax = 16777215;

CMDDeviceInterface* MoveScreenDevice()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Gives the device on the current measurement channel, or null when there is no sensor model.
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
}

void MoveScreenFixed(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Keeps the widget's own height-for-width setting when the policy is made fixed.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void MoveScreenAddItem(CJXMenu& menu, int id, int text, int hint, long picture, long value)
{
    // The value is passed apart from the picture, so an item can carry a value other than its
    // picture id.
    menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), QIcon(CDSDisplayScheme::GetPixmap(picture)),
        value, -1);
}

void MoveScreenAddSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
{
    menu.AddSubItem(id, parent, CITranslator::Str(text), CITranslator::Str(hint),
        QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
}

} // namespace

void Ui_CSTMove::setupUi(QWidget* CSTMove)
{
    if (CSTMove->objectName().isEmpty())
        CSTMove->setObjectName(QStringLiteral("CSTMove"));
    // The left column holds the laser status and spot position; the right column holds the move
    // info, the line view and the result line.
    hboxLayout = new QHBoxLayout(CSTMove);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(9, 9, 9, 9);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));

    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pLaserStatus = new CJXLaserStatusWidget(CSTMove);
    m_pLaserStatus->setObjectName(QStringLiteral("m_pLaserStatus"));
    MoveScreenFixed(m_pLaserStatus);
    vboxLayout->addWidget(m_pLaserStatus);
    m_pLaserPosition = new CJXLaserPositionWidget(CSTMove);
    m_pLaserPosition->setObjectName(QStringLiteral("m_pLaserPosition"));
    MoveScreenFixed(m_pLaserPosition);
    m_pLaserPosition->setMinimumSize(QSize(90, 0));
    vboxLayout->addWidget(m_pLaserPosition);
    hboxLayout->addLayout(vboxLayout);

    vboxLayout1 = new QVBoxLayout();
    vboxLayout1->setSpacing(0);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    m_pMoveInfo = new CSTMoveInfoWidget(CSTMove);
    m_pMoveInfo->setObjectName(QStringLiteral("m_pMoveInfo"));
    MoveScreenFixed(m_pMoveInfo);
    vboxLayout1->addWidget(m_pMoveInfo);
    m_pLineControl = new CSTLineMoveWidget(CSTMove);
    m_pLineControl->setObjectName(QStringLiteral("m_pLineControl"));
    MoveScreenFixed(m_pLineControl);
    m_pLineControl->setMinimumSize(QSize(100, 100));
    m_pLineControl->setMaximumSize(QSize(174, 134));
    vboxLayout1->addWidget(m_pLineControl);
    m_pResult = new CSTResultWidget(CSTMove, Qt::WindowFlags());
    m_pResult->setObjectName(QStringLiteral("m_pResult"));
    MoveScreenFixed(m_pResult);
    m_pResult->setMinimumSize(QSize(0, 32));
    m_pResult->setMaximumSize(QSize(kMoveScreenSizeMax, 30));
    vboxLayout1->addWidget(m_pResult);
    hboxLayout->addLayout(vboxLayout1);

    retranslateUi(CSTMove);
    // Uses the larger of 578 by 513 and the minimum size the layouts need.
    CSTMove->resize(QSize(578, 513).expandedTo(CSTMove->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CSTMove);
}

void Ui_CSTMove::retranslateUi(QWidget* CSTMove)
{
    CSTMove->setWindowTitle(QCoreApplication::translate("CSTMove", "MyWindow"));
}

CSTMove::CSTMove(QWidget* pParent, Qt::WindowFlags flags)
    : CLVSensorScreen(pParent, flags)
    , m_Controller(this)
    , m_bAutoPopupBlocked(false)
    , m_iPlane(1)
{
    setupUi(this);
    m_bAutoPopupBlocked = false;
    m_iPlane = 1;
}

CSTMove::~CSTMove()
{
    // Undoes the ViewConnect made in WindowOpen.
    m_Controller.ViewDisconnect(this);
}

CSTMoveController* CSTMove::GetCurrentMeasurementController()
{
    return &m_Controller;
}

void CSTMove::UpdateNavigationLock()
{
    // The line view's navigation stays locked for as long as the controller is measuring.
    m_pLineControl->m_bNavigationLocked = m_Controller.IsMeasurementInProgress();
}

// ---- plane and values --------------------------------------------------------------

void CSTMove::SetPlane(int a_iPlane)
{
    m_iPlane = a_iPlane;
    m_pLineControl->SetPlane(a_iPlane);
}

void CSTMove::SetPlaneAndRefresh(int a_iPlane)
{
    SetPlane(a_iPlane);
    UpdateMoveState();
    OnLanguageChange();
    m_pLineControl->AdjustViewport();
    // Makes the line view redraw its layers for the new plane.
    m_pLineControl->m_bRedrawLayers = true;
    UpdateResultValue();
}

void CSTMove::UpdateResultValue()
{
    const CBWResultXy result = m_Controller.GetCurrentResult();
    // Plane 1 shows the result's Y part. Any other plane shows the X part. The line view gets the
    // same value as the result line.
    const double value = m_iPlane == 1 ? result.GetY() : result.GetX();
    m_pResult->SetValue(value);
    m_pLineControl->m_dCurrentValue = value;
    m_pResult->update();
    m_pLineControl->update();
}

void CSTMove::UpdateMoveState()
{
    // While a menu is open, the message line is left alone.
    if (!IsMenuShown())
        ShowMessage(m_Controller.GetMessage());
    // The move info state is 1 when no measurement runs. During a measurement it is 3 if the
    // sensor state is ok and 2 if it is not.
    int state = 1;
    if (m_Controller.IsMeasurementInProgress())
        state = m_Controller.IsSensorStateOk() ? 3 : 2;
    m_pMoveInfo->SetState(state, true);
    m_pMoveInfo->update();
}

// ---- keys and menu --------------------------------------------------------------

bool CSTMove::OnJoystickLong(int key)
{
    if (CSTApplication::IsVeskGyrSensor() && (key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN)) {
        // A long up or down press switches between planes 1 and 0 with a two-axis VeskGyr sensor;
        // any plane other than 1 becomes 1.
        SetPlaneAndRefresh(m_iPlane == 1 ? 0 : 1);
        return true;
    }
    return CSTWindow::OnJoystickLong(key);
}

bool CSTMove::OnHardKey(int key)
{
    // The controller gets the key first. Only keys it does not take reach the window's default
    // handling.
    if (m_Controller.OnHardKey(key)) {
        UpdateNavigationLock();
        // A cancelled move leaves the live value behind: show the point's own.
        UpdateResultValue();
        UpdateMoveState();
        return true;
    }
    return CSTWindow::OnHardKey(key);
}

bool CSTMove::OnNumericKey(int key)
{
    if (key == WIDGET_KEY_NUMERIC_ZERO && CSTApplication::IsVeskGyrSensor()) {
        SetPlaneAndRefresh(m_iPlane == 1 ? 0 : 1);
        return true;
    }
    // Other keys fall back to the sensor screen's handling, not to the window's.
    return CLVSensorScreen::OnNumericKey(key);
}

void CSTMove::InitializeMenu(CJXMenu& menu)
{
    // During a measurement the menu offers only the store item.
    if (m_Controller.IsMeasurementInProgress()) {
        MoveScreenAddItem(menu, MENU_STORE, 5059, 5061, 0x8009018, 0x8009018);
        return;
    }
    const bool point = CSTMoveController::GetSelectedPoint() != nullptr;
    // Starting needs a selected point and a sensor state the controller accepts. The table item
    // needs only a point.
    if (point && m_Controller.IsSensorStateOk())
        MoveScreenAddItem(menu, MENU_START, 5062, 5066, 0x8009017, 0x8009017);
    if (point)
        MoveScreenAddItem(menu, MENU_TABLE, 5177, 5178, 0x900E02D, 0x900E02D);
    const long selection = GetSensorSelectionPixmapId();
    // The sensor item carries the value 0, not its picture id. Its two sub-items get shortcuts 1
    // and 2.
    MoveScreenAddItem(menu, MENU_SENSOR, 5181, 5068, selection, 0);
    MoveScreenAddSubItem(menu, MENU_LASER_VIEW, MENU_SENSOR, 2344, 5070, 0x8009021, 1);
    MoveScreenAddSubItem(menu, MENU_SENSOR_SELECTION, MENU_SENSOR, 1834, 1835, selection, 2);
}

void CSTMove::OnMenu(int id)
{
    // Items the controller handles only refresh the shown result; the rest are dispatched here.
    if (m_Controller.OnSoftKey(id)) {
        UpdateResultValue();
    } else {
        switch (id) {
        case MENU_TABLE:
            SwitchTo(CSTWindowManager::WINDOW_MEASUREMENT_TABLE, QVariant());
            break;
        case MENU_AVERAGING:
            SelectAveraging();
            break;
        case MENU_LASER_VIEW: {
            CMDDeviceInterface* device = MoveScreenDevice();
            // A VeskGyr device gets the two-plane laser view window; any other device, or no
            // device, gets the plain one.
            const bool veskGyr = device && int(device->GetDeviceType()) == kMoveScreenDeviceVeskGyr;
            SwitchTo(veskGyr ? CSTWindowManager::WINDOW_XY_VIEW_GYRENTA : CSTWindowManager::WINDOW_XY_VIEW,
                QVariant());
            break;
        }
        case MENU_SENSOR_SELECTION:
            ShowSensorSelection();
            break;
        default:
            CSTWindow::OnMenu(id);
            break;
        }
    }
    // Runs after every item, because an item may start or end a measurement.
    UpdateMoveState();
    UpdateNavigationLock();
}

// ---- life -----------------------------------------------------------------------

void CSTMove::ConnectView(bool connectAgain)
{
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    if (!view)
        return;
    // Disconnecting first means that repeated calls never leave the slot connected twice. Passing
    // false only disconnects.
    disconnect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointSelectionChanged()));
    if (connectAgain)
        connect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointSelectionChanged()));
}

void CSTMove::WindowOpen()
{
    // Each opening starts on plane 1, the Y results.
    SetPlane(1);
    CJXWindow::WindowOpen();
    m_Controller.ViewConnect(this);
    m_Controller.ControllerStart();
    m_pLaserStatus->SetInitializing();
    // The controller starts at the sensor's minimum averaging level, the same value the status
    // widget shows.
    const double averaging = GetMinimumAveragingLevel();
    m_pLaserStatus->SetAveraging(averaging);
    m_Controller.m_dAveraging = averaging;
    m_pLaserPosition->SetInitializing();
    UpdateMoveState();
    UpdateSensorChanged(QString());
    OnLanguageChange();
    if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance()) {
        // Lets the line view zoom out without limit while a point is moved.
        view->m_bZoomOutLimited = false;
        ConnectView(true);
    }
    m_pLineControl->AdjustViewport();
    m_pLineControl->setFocus(Qt::OtherFocusReason);
    m_pLineControl->m_bRedrawLayers = true;
    // Resets the move info state; UpdateMoveState sets the live one.
    m_pMoveInfo->SetState(0, true);
    UpdateResultValue();
    ShowHorizontalResultsHint();
    // The instrument stays awake while a point is moved.
    KeepAwake();
}

void CSTMove::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5058));
    // The caption follows the plane: the translated Y caption for plane 1, "H=" otherwise.
    m_pResult->SetCaption(m_iPlane == 1 ? CITranslator::Str(5238) : QCoreApplication::translate("CSTMove", "H="));
}

// ---- sensor ---------------------------------------------------------------------

void CSTMove::OnSensor(long a, long b, CJXValueSet values, bool flag)
{
    // The averaging icon is shown according to whether the sensor event is empty.
    m_pLaserStatus->ShowAveragingIcon(IsSensorEventEmpty(a, b, values));
    m_Controller.OnSensorEvent(a, b, values, flag);
    // The live result follows the sensor only while a measurement runs; otherwise the point's own
    // result stays shown.
    if (m_Controller.IsMeasurementInProgress())
        UpdateResultValue();
    if (!IsMenuShown())
        ShowMessage(m_Controller.GetMessage());
    UpdateNavigationLock();
}

void CSTMove::SendUndefinedSpot()
{
    CMDDeviceInterface* device = MoveScreenDevice();
    if (!device)
        return;
    const int type = int(device->GetDeviceType());
    if (type == kMoveScreenDeviceVeskGyr || type == kMoveScreenDeviceGyrenta)
        emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
    else
        emit signalValueChanged(UNDEFINED, UNDEFINED);
}

void CSTMove::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    CLVSensorStatusView(*m_pLaserStatus, *m_pLaserPosition).ShowLaserPosition(int(position));
    const auto state = m_Controller.GetState();
    switch (int(position)) {
    // For positions 1 and 6 in the not-ready state, the popup is queued through a zero timer. It
    // opens from the event loop once this handler has returned, and the slot checks the block flag
    // and the measurement again before opening.
    case 1:
    case 6:
        if (state == CJXMeasurementController::SMS_NOT_READY)
            QTimer::singleShot(0, this, SLOT(slotShowLaserAdjustmentPopup()));
        break;
    case 2:
    case 3:
        // For positions 2 and 3, the popup opens at once when the controller is not ready or
        // ready.
        if (state == CJXMeasurementController::SMS_NOT_READY || state == CJXMeasurementController::SMS_READY)
            ShowLaserAdjustmentPopup(true);
        UpdateMoveState();
        break;
    default:
        break;
    }
    // Passes the position on to an open adjustment popup.
    emit signalLaserStateChanged(position);
    UpdateMoveState();
}

void CSTMove::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    CLVSensorStatusView view(*m_pLaserStatus, *m_pLaserPosition);
    // Stops when the status view reports nothing to refresh.
    if (!view.ShowLaserStatus(int(status), IsLaserOffState()))
        return;
    UpdateMoveState();
}

void CSTMove::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementView::UpdateDeviceStatus(status);
    // The controller sees the status before the screen reacts to it.
    m_Controller.ProcessDeviceStatus(status);
    const int s = int(status);
    // The move screen leaves the spot's temperature mark alone.
    CLVSensorStatusView view(*m_pLaserStatus, *m_pLaserPosition);
    if (view.ShowDeviceStatus(s, IsBluetoothCommunication(), false)) {
        // The point keeps its readings; the move starts again later.
        m_Controller.m_bMoveActive = false;
        m_Controller.MeasurementCancel();
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
    }
    // Statuses 37 to 39 put the laser status widget back to its initializing look.
    if (s >= 37 && s <= 39)
        m_pLaserStatus->SetInitializing();
    // While the adjustment popup is open, any status other than 40 clears the spot the popup
    // shows.
    if (s != 40 && m_Controller.m_bLaserAdjustmentShown)
        SendUndefinedSpot();
    UpdateMoveState();
}

void CSTMove::UpdatePointCoordinates(CMDSensorPointData point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    const double x0 = point.GetX(plane0);
    const double y0 = point.GetY(plane0);
    // An undefined plane-0 spot, or the measuring-not-ready state, leaves the spot display and the
    // popup unchanged.
    if (x0 == UNDEFINED || y0 == UNDEFINED
        || m_Controller.IsMeasurementState(CJXMeasurementController::SMS_MEASURING_NOT_READY))
        return;
    m_pLaserPosition->SetLaserPosition(x0, y0, CJXLaserPositionWidget::TRACINGCOLOR);
    // Coordinates are forwarded only while the adjustment popup is open.
    if (!m_Controller.m_bLaserAdjustmentShown)
        return;
    CMDDeviceInterface* device = m_Controller.GetDeviceInterface();
    if (device && int(device->GetDeviceType()) == kMoveScreenDeviceVeskGyr) {
        const double x1 = point.GetX(plane1);
        const double y1 = point.GetY(plane1);
        // For a VeskGyr device, an out-of-range value in any of the four coordinates makes all
        // four undefined, so the popup never shows one plane without the other.
        if (x0 == OUT_OF_RANGE || y0 == OUT_OF_RANGE || x1 == OUT_OF_RANGE || y1 == OUT_OF_RANGE)
            emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
        else
            emit signalValueChanged(x0, y0, x1, y1);
    } else {
        emit signalValueChanged(x0, y0);
    }
}

void CSTMove::UpdateSensorChanged(QString)
{
    // The display range is half the area's width and height, measured each way from the centre.
    // For example, an area 20 wide gives a maximum of 10.
    if (CMDDeviceInterface* device = m_Controller.GetDeviceInterface())
        m_pLaserPosition->SetDisplayMaxValues(device->GetAreaWidth(CMDCommon::ELaserPosition(2)) / 2,
            device->GetAreaHeight(CMDCommon::ELaserPosition(2)) / 2);
    // A new sensor starts again at its minimum averaging level.
    const double averaging = GetMinimumAveragingLevel();
    m_pLaserStatus->SetAveraging(averaging);
    m_Controller.m_dAveraging = averaging;
}

void CSTMove::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

void CSTMove::UpdateAutodetectionStatusChanged(long)
{
}

void CSTMove::ShowSensorSelection()
{
    // Blocks the queued adjustment popup from opening while the selection dialog is open.
    m_bAutoPopupBlocked = true;
    const int id = SensorSelection(true);
    // An id of -1 means nothing was chosen, so the sensor stays unchanged.
    if (CMDSensorModel::GetInstance() && id != -1) {
        m_pLaserStatus->SetInitializing();
        ChangeSensor(id);
    }
    if (!IsMenuShown())
        ShowMessage(m_Controller.GetMessage());
    m_bAutoPopupBlocked = false;
}

bool CSTMove::SetBluetoothLed(bool on)
{
    return SwitchBluetoothLed(on, kMoveScreenBluetoothLed);
}

void CSTMove::SelectAveraging()
{
    m_bAutoPopupBlocked = true;
    const double value = AveragingSelection(false);
    // UNDEFINED means the selection was left without a value, and the current level stays.
    if (value != UNDEFINED) {
        m_Controller.m_dAveraging = value;
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetAveraging(value);
        m_pLaserStatus->StartAnimation();
        ShowHintMessage(CITranslator::Str(1955), kMoveScreenAveragingHintSeconds);
        // Makes the controller evaluate the sensor state again under the new averaging level.
        m_Controller.ForceSensorStateRefreshing();
    }
    ShowMessage(m_Controller.GetMessage());
    m_bAutoPopupBlocked = false;
}

// ---- laser adjustment -------------------------------------------------------------

void CSTMove::slotShowLaserAdjustmentPopup()
{
    // The queued popup opens only if no measurement has started and no selection dialog is open.
    if (!m_Controller.IsMeasurementInProgress() && !m_bAutoPopupBlocked)
        ShowLaserAdjustmentPopup(true);
}

void CSTMove::ShowLaserAdjustmentPopup(bool a_bCheckMenu)
{
    // The flag keeps a second popup from opening while one is shown. With a_bCheckMenu, an open
    // menu also prevents it.
    if (m_Controller.m_bLaserAdjustmentShown || (a_bCheckMenu && IsMenuShown()))
        return;
    // Set before Show so that UpdatePointCoordinates forwards spots to the popup and further laser
    // events do not open another one.
    m_Controller.m_bLaserAdjustmentShown = true;
    CMDDeviceInterface* device = m_Controller.GetDeviceInterface();
    // Without a device there is nothing to adjust, so the flag is cleared again.
    if (!device) {
        m_Controller.m_bLaserAdjustmentShown = false;
        m_Controller.ForceSensorStateRefreshing();
        UpdateMoveState();
        return;
    }
    std::unique_ptr<CJXPrismAdjustPopUp> popup(new CJXPrismAdjustPopUp(this,
        int(device->GetDeviceType()) == kMoveScreenDeviceVeskGyr ? CJXPrismAdjustPopUp::VIEW_MODE_DORV
                                                                 : CJXPrismAdjustPopUp::VIEW_MODE_PRISM));
    // Both signal forms are connected, so the popup gets the spot whichever form SendUndefinedSpot
    // or UpdatePointCoordinates emits.
    connect(this, SIGNAL(signalValueChanged(double, double)), popup.get(), SLOT(slotPositionChanged(double, double)));
    connect(this, SIGNAL(signalValueChanged(double, double, double, double)), popup.get(),
        SLOT(slotPositionChanged(double, double, double, double)));
    connect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), popup.get(),
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    // The popup covers the screen from x 135 and y 22 to the right edge, stopping 23 pixels short
    // of the bottom.
    popup->setGeometry(QRect(QPoint(135, 22), QPoint(width() - 1, height() - 23)));
    UpdateMoveState();
    popup->Show(a_bCheckMenu);
    // The connections are removed before the popup is deleted, and the flag is cleared afterwards,
    // so no further spots are sent to it.
    disconnect(this, nullptr, popup.get(), nullptr);
    popup.reset();
    m_Controller.m_bLaserAdjustmentShown = false;
    m_Controller.ForceSensorStateRefreshing();
    UpdateMoveState();
}

void CSTMove::slotPointSelectionChanged()
{
    // The controller takes the result of the newly focused point before it is shown.
    m_Controller.RefreshPointResult();
    UpdateResultValue();
    if (!IsMenuShown())
        ShowMessage(m_Controller.GetMessage());
    update();
}
