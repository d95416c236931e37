/*
 * Holds the behavior the XY measurement windows share. That covers a measurement controller tied
 * to the view, a status lamp and list of position markers that subclasses fill, and a Setup with
 * the background picture, the other-family window id and the shared menu ids. Opening resets mode
 * and averaging, then connects and starts the controller. Sensor events go to the controller,
 * which calls back the update hooks here. Those hooks map laser, laser-status and device states to
 * lamp text, marker resets and cleared averages, using virtual hooks that the subclass provides.
 */
#include "devscreens/CMSXYViewBase.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QIcon>
#include <QVariant>

namespace {

// Sentinel for an undefined value, used for begin positions and for the controller's last
// averaging.
const double XYB_UNDEFINED = -999.666;
const int XYB_VERSION_HINT_SECONDS = 10;

} // namespace

CMSXYViewBase::CMSXYViewBase(QWidget* parent, Qt::WindowFlags flags, const Setup& setup)
    : CJXWindow(parent, flags)
    , m_Controller(this)
    , m_Setup(setup)
{
}

CMSXYViewBase::~CMSXYViewBase()
{
    // The view detaches itself from its controller when destroyed, whether or not the window was
    // closed first.
    m_Controller.ViewDisconnect(this);
}

CMSMeasurementController* CMSXYViewBase::GetCurrentController()
{
    return &m_Controller;
}

void CMSXYViewBase::ShowStatusBarMessage()
{
    ShowMessage(m_Controller.GetMessage());
}

void CMSXYViewBase::ShowAveragingOnce()
{
    // The averaging goes to the lamp once per opening. WindowOpen resets the flag, and a fixed
    // averaging sets it straight away.
    if (m_bAveragingShown)
        return;
    m_pLaserLamp->SetAveraging(CJXSensorApplication::Averaging());
    m_bAveragingShown = true;
}

void CMSXYViewBase::AnnounceAveraging(int text, double value)
{
    // The hint shows in the bottom-right corner for one second while the lamp's animation restarts
    // with the new averaging.
    ShowHintMessage(CITranslator::Str(text).arg(GetFormattedAveraging(value)), Qt::BottomRightCorner, 1);
    m_pLaserLamp->StopAnimation();
    m_pLaserLamp->SetAveraging(value);
    m_pLaserLamp->StartAnimation();
}

void CMSXYViewBase::ResetLasers()
{
    for (CJXVectorLaserPositionWidget* view : m_PositionViews)
        view->ResetLaser();
}

void CMSXYViewBase::SetDisplayRange(CMDDeviceInterface* device, double scale)
{
    if (!device)
        return;
    // Each marker's maximum is half the end-of-range area times the scale. For example, width 30
    // at scale 1.0 gives 15.
    const double width = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0 * scale;
    const double height = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0 * scale;
    for (CJXVectorLaserPositionWidget* view : m_PositionViews)
        view->SetDisplayMaxValues(width, height);
}

void CMSXYViewBase::MakePositionValues(double x, double y, int unit, CBValue& valueX, CBValue& valueY)
{
    valueX.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    valueY.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    valueX = x;
    valueY = y;
    int resolution = 0;
    // One more decimal is shown only for metric units, and only when the profile exists and its
    // resolution parameter reads exactly 1. Any other case keeps the default precision.
    if (unit == CJXUnit::SYSTEM_METRIC && CSAApplicationProfile::CheckInstance()
        && CSAApplicationProfile::GetInstance()->GetParam("JX_CURRENT_RESULTS_RESOLUTION", resolution)
        && resolution == 1) {
        valueX.SetPrecision(short(valueX.GetPrecision() + 1));
        valueY.SetPrecision(short(valueY.GetPrecision() + 1));
    }
}

// ---- window life ----------------------------------------------------------------

void CMSXYViewBase::WindowCreated()
{
    CJXWindow::WindowCreated();
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(m_Setup.backgroundPicture));
}

void CMSXYViewBase::WindowOpen()
{
    // The averaging event id and the controller's last averaging are reset before the base opening
    // runs.
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
    CMSXYViewController::SetLastAveraging(XYB_UNDEFINED);
    CJXWindow::WindowOpen();
    m_bAveragingShown = false;
    m_bAbsoluteMode = false;
    // Absolute mode always starts off, and the subclass forgets its begin positions.
    ForgetBeginPositions();
    // Cleared first: a hidden marker ignores begin positions.
    for (CJXVectorLaserPositionWidget* view : m_PositionViews) {
        view->SetBeginPosition(XYB_UNDEFINED, XYB_UNDEFINED);
        view->m_iBeginHidden = 1;
    }
    // The controller is started only after the subclass has prepared it, the view is attached and
    // the opening layout is drawn.
    PrepareController();
    m_Controller.ViewDisconnect(this);
    m_Controller.ViewConnect(this);
    ShowOpening();
    m_Controller.RequestSensorId();
    m_Controller.ControllerStart();
    ShowStatusBarMessage();
    UpdateSensorChanged(QString());
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);
    // This runs after UpdateSensorChanged has set the range at scale 1.0, so the opening scale is
    // the one that remains.
    SetDisplayRange(CJXSensorApplication::GetCurrentInterface(), m_dOpenRangeScale);
    // With averaging fixed, the lamp shows the fixed value and ShowAveragingOnce does nothing.
    // Otherwise the sensor gets the application's averaging, after an optional confirmation.
    if (!CMSXYViewController::IsAveragingChangeAllowed()) {
        m_bAveragingShown = true;
        m_pLaserLamp->SetAveraging(FIXED_AVERAGING);
    } else {
        if (m_bConfirmAveragingOnOpen)
            CJXSensorApplication::CheckAveraging();
        CMDSensorController::SetAveragingLevel(CJXSensorApplication::Averaging());
    }
}

void CMSXYViewBase::WindowClose()
{
    // Averages are cleared and the controller is stopped before the base closes. The view stays
    // attached unless the subclass has set disconnect-on-close.
    ClearAverages();
    m_Controller.ControllerStop();
    if (m_bDisconnectOnClose)
        m_Controller.ViewDisconnect(this);
    m_pLaserLamp->StopAnimation();
    CJXWindow::WindowClose();
    SetLedsOff();
}

bool CMSXYViewBase::CanOpen()
{
    return true;
}

bool CMSXYViewBase::CanClose()
{
    // Closing is never refused; the LEDs are switched off first.
    SetLedsOff();
    return true;
}

// ---- keys and menu --------------------------------------------------------------

bool CMSXYViewBase::OnJoystick(int)
{
    // Every joystick input is consumed and ignored.
    return true;
}

bool CMSXYViewBase::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // Enter toggles absolute mode, Clear only switches it off, and Back switches back.
        SetAbsoluteMode(!m_bAbsoluteMode);
        return true;
    case WIDGET_KEY_BACK:
        SwitchBack(*this);
        return true;
    case WIDGET_KEY_CLEAR:
        SetAbsoluteMode(false);
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

bool CMSXYViewBase::OnNumericKey(int key)
{
    // Only numeric key five is handled here: it shows the sensor firmware version as a hint for
    // ten seconds.
    if (key != WIDGET_KEY_NUMERIC_FIVE)
        return CJXWindow::OnHardKey(key);
    ShowSensorFirmwareVersion(*this, XYB_VERSION_HINT_SECONDS);
    return true;
}

void CMSXYViewBase::AddMenuItem(CJXMenu& menu, int id, int text, int hint, long picture, int position)
{
    menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), QIcon(CDSDisplayScheme::GetPixmap(picture)),
        picture, position);
}

void CMSXYViewBase::AddAbsoluteModeItem(CJXMenu& menu, int id, int position)
{
    // The item's text and picture depend on whether absolute mode is on when the menu is built.
    if (m_bAbsoluteMode)
        AddMenuItem(menu, id, K4_TEXT(2418), K4_TEXT(2419), 0x4007000, position);
    else
        AddMenuItem(menu, id, K4_TEXT(2420), K4_TEXT(2421), 0x4007001, position);
}

bool CMSXYViewBase::OnSharedMenu(int id)
{
    // Controller soft keys take precedence over the shared items. A false result means the
    // subclass must handle the id.
    if (m_Controller.OnSoftKey(id))
        return true;
    if (id == m_Setup.menuAveraging) {
        SelectAveraging();
    } else if (id == m_Setup.menuSensor) {
        CJXApplication* app = CJXApplication::GetApp();
        // The selection includes searching unless an application exists and allows sensors for
        // method 2.
        const bool withSearch = !(app && app->IsSensorAllowedForMeasurementMethod(2));
        const int chosen = SensorSelection(withSearch);
        // A result of -1 means no sensor was chosen, so the current one stays in place.
        if (chosen != -1) {
            ShowSensorChanging();
            ChangeSensor(chosen);
        }
    } else if (id == m_Setup.menuAbsoluteMode) {
        SetAbsoluteMode(!m_bAbsoluteMode);
    } else {
        return false;
    }
    return true;
}

void CMSXYViewBase::ShowSensorChanging()
{
    m_pLaserLamp->SetInitializing();
}

void CMSXYViewBase::OnSensor(long deviceId, long requestId, CJXValueSet values, bool done)
{
    // Autodetection events only update the autodetection status and never reach the controller.
    if (requestId == CJXSensorApplication::AutodetectionEventId()) {
        UpdateAutodetectionStatusChanged(requestId);
        return;
    }
    // The lamp's averaging icon is set from whether the event is empty, before the controller
    // processes the event.
    m_pLaserLamp->ShowAveragingIcon(IsSensorEventEmpty(deviceId, requestId, values));
    m_Controller.OnSensorEvent(deviceId, requestId, values, done);
}

void CMSXYViewBase::ChangeSensor(int id)
{
    // For a sensor of the other family, the sensor is selected and this window switches to the
    // other window. The parameter passed is the back target, or the previous window id when there
    // is no back target.
    if (IsOtherFamily(GetDeviceTypeWithId(id))) {
        CMSMeasurementView::ChangeSensor(id);
        int target = 0;
        if (!GetBackTarget(*this, target))
            target = CJXWindowManager::GetPreviousWindowId();
        SwitchTo(m_Setup.otherWindowId, QVariant(target));
        return;
    }
    // Choosing the current sensor again changes nothing.
    if (id == GetCurrentDeviceId())
        return;
    CMSMeasurementView::ChangeSensor(id);
    for (CJXVectorLaserPositionWidget* view : m_PositionViews)
        view->SetAutoSensorName();
    OnSensorReplaced();
}

// ---- measurement hooks ------------------------------------------------------------

void CMSXYViewBase::UpdateMeasurement(long)
{
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateMeasurementStateControls(long, long)
{
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateMeasurementData()
{
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    m_pLaserLamp->SetStatus(position, false);
    m_eLaserPosition = position;
    ShowAveragingOnce();
    // With the bad-angle text enabled, that state gets its own text and leaves markers and
    // averages untouched.
    if (position == CMDCommon::LASER_POSITION_BAD_ANGLE && m_bBadAngleText) {
        m_pLaserLamp->SetText(CITranslator::Str(3201), true);
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_BAD_ANGLE, true);
        ShowStatusBarMessage();
        return;
    }
    switch (position) {
    // Laser off, or a bad angle without its own text, resets markers and averages. The stored
    // m_eLaserPosition also makes later points clear the point average.
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        m_pLaserLamp->SetText(CITranslator::Str(183), true);
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        ResetLasers();
        ClearAverages();
        break;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        m_pLaserLamp->SetText(CITranslator::Str(270), m_bPositionTextsRedraw);
        break;
    case CMDCommon::LASER_POSITION_OK:
        m_pLaserLamp->SetText(CITranslator::Str(2235), m_bPositionTextsRedraw);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        m_pLaserLamp->SetText(CITranslator::Str(2234), m_bPositionTextsRedraw);
        break;
    // Any other position shows the lamp initializing.
    default:
        m_pLaserLamp->SetInitializing();
        break;
    }
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    ShowAveragingOnce();
    int text = 0;
    switch (status) {
    case CMDCommon::LASER_STATUS_LIGHT_ERROR:
        // A light error while the laser is off reads as laser off. Otherwise the lamp shows the
        // bright error and the markers reset, with no text.
        if (IsLaserOffState()) {
            text = K4_TEXT(183);
        } else {
            m_pLaserLamp->SetLaserBrightError();
            ResetLasers();
        }
        break;
    case CMDCommon::LASER_STATUS_ABMIENT_ERROR:
    case CMDCommon::LASER_STATUS_LASER_TOO_STRONG:
        text = K4_TEXT(1847);
        break;
    case CMDCommon::LASER_STATUS_TRANSMISSION_ERROR:
    case CMDCommon::LASER_STATUS_LASER_TOO_WEAK:
        text = K4_TEXT(2801);
        break;
    case CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR:
        text = K4_TEXT(1849);
        break;
    case CMDCommon::LASER_STATUS_END1_ERROR:
    case CMDCommon::LASER_STATUS_END2_ERROR:
        // With the flag set, range-end errors show as end of range and return before the averages
        // are cleared.
        if (m_bRangeEndErrorsAsEnd) {
            m_pLaserLamp->SetText(CITranslator::Str(270), true);
            m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_END, false);
            ShowStatusBarMessage();
            return;
        }
        text = K4_TEXT(183);
        break;
    case CMDCommon::LASER_STATUS_FLASH_ERROR:
    case CMDCommon::LASER_STATUS_LASER_OFF_ERROR:
    case CMDCommon::LASER_STATUS_WARN_ERROR:
    case CMDCommon::LASER_STATUS_OFF_WARNING:
    case CMDCommon::LASER_STATUS_INTERUPTED:
        text = K4_TEXT(183);
        break;
    default:
        // Statuses not listed leave the lamp text, markers, averages and status bar as they are.
        return;
    }
    if (text != 0) {
        m_pLaserLamp->SetText(CITranslator::Str(text), true);
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        ResetLasers();
    }
    // Every listed status clears the averages, whether or not it set a text.
    ClearAverages();
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementView::UpdateDeviceStatus(status);
    ShowAveragingOnce();
    // Shared error path: lamp off with the error text, markers reset and values optionally
    // cleared. The cases that use it return before the sensor identity is refreshed.
    auto showError = [this](int text, bool clear) {
        m_pLaserLamp->SetText(CITranslator::Str(text), false);
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        ResetLasers();
        if (clear)
            ClearValues();
        ShowStatusBarMessage();
    };
    switch (status) {
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY:
        // The delay is shown only on Bluetooth connections.
        if (IsBluetoothCommunication()) {
            m_pLaserLamp->SetCustomErrorStatus();
            m_pLaserLamp->SetText(CITranslator::Str(1850), false);
        }
        break;
    case CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING:
        m_pLaserLamp->ShowTemperatureWarning(true);
        // The temperature warning is set on the first marker only once, and the marker is
        // repainted; later warnings leave it alone.
        if (!m_PositionViews.isEmpty() && !m_PositionViews.first()->m_bWarningShown) {
            m_PositionViews.first()->m_bWarningShown = true;
            m_PositionViews.first()->update();
        }
        break;
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR:
    case CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR:
    case CMDCommon::DEVICE_STATUS_SENSOR_ERROR:
    case CMDCommon::DEVICE_STATUS_POWER_ERROR:
    case CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR:
        showError(K4_TEXT(1853), true);
        return;
    case CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR:
        ClearAngle();
        break;
    case CMDCommon::DEVICE_STATUS_COORDINATE_ERROR:
        ClearPositions();
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        break;
    case CMDCommon::DEVICE_STATUS_RANGE_END_ERROR:
        m_pLaserLamp->SetText(CITranslator::Str(270), false);
        m_pLaserLamp->SetStatus(CMDCommon::LASER_POSITION_END, false);
        break;
    case CMDCommon::DEVICE_STATUS_DEVICE_OFF:
        // Device off keeps the shown values when m_bDeviceOffKeepsValues is set.
        showError(K4_TEXT(1855), !m_bDeviceOffKeepsValues);
        return;
    case CMDCommon::DEVICE_STATUS_DEVICE_BOOTING:
    case CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION:
    case CMDCommon::DEVICE_STATUS_DEVICE_SETUP:
        m_pLaserLamp->SetInitializing();
        for (CJXVectorLaserPositionWidget* view : m_PositionViews)
            view->SetInitializing();
        ClearAverages();
        break;
    default:
        break;
    }
    // Every status that does not return above refreshes the sensor identity and the status bar.
    ShowSensorIdentity();
    ShowStatusBarMessage();
}

void CMSXYViewBase::UpdateSensorChanged(QString)
{
    // A new sensor resets the marker range at scale 1.0 from its interface. With no interface, the
    // range is kept as it was.
    SetDisplayRange(m_Controller.GetDeviceInterface(), 1.0);
    for (CJXVectorLaserPositionWidget* view : m_PositionViews)
        view->SetAutoSensorName();
}
