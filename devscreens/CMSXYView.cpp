#include "devscreens/CMSXYView.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSXYViewControl.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <cmath>

namespace {

const double XYV_UNDEFINED = -999.666;
const int XYV_MODE_HINT_SECONDS = 10;
const int XYV_VERSION_KEY = 0x3013;

bool XyvDefined(double value)
{
    return std::isfinite(value) && value != XYV_UNDEFINED;
}

} // namespace

void Ui_CMSXYView::setupUi(QWidget* CMSXYView)
{
    if (CMSXYView->objectName().isEmpty())
        CMSXYView->setObjectName(QStringLiteral("CMSXYView"));
    CMSXYView->resize(259, 219);
    m_pLaserPosition = new CJXVectorLaserPositionWidget(CMSXYView);
    m_pLaserPosition->setObjectName(QStringLiteral("m_pLaserPosition"));
    m_pLaserPosition->setGeometry(QRect(0, 97, 118, 96));
    m_pLaserStatus = new CJXLaserStatusWidget(CMSXYView);
    m_pLaserStatus->setObjectName(QStringLiteral("m_pLaserStatus"));
    m_pLaserStatus->setGeometry(QRect(0, 0, 118, 97));
    m_pStatus = new CMSXYViewControl(CMSXYView);
    m_pStatus->setObjectName(QStringLiteral("m_pStatus"));
    m_pStatus->setGeometry(QRect(118, 0, 118, 193));
    retranslateUi(CMSXYView);
    CMSXYView->resize(QSize(259, 219).expandedTo(CMSXYView->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CMSXYView);
}

void Ui_CMSXYView::retranslateUi(QWidget* CMSXYView)
{
    CMSXYView->setWindowTitle(QCoreApplication::translate("CMSXYView", "MyWindow"));
}

CMSXYView::CMSXYView(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
    , m_Controller(this)
    , m_eLaserPosition(CMDCommon::LASER_POSITION_NONE)
    , m_bAveragingShown(false)
    , m_bAbsoluteMode(false)
    , m_dBeginPositionX(XYV_UNDEFINED)
    , m_dBeginPositionY(XYV_UNDEFINED)
{
    Init();
}

CMSXYView::~CMSXYView()
{
    m_Controller.ViewDisconnect(this);
}

void CMSXYView::Init()
{
    setupUi(this);
    m_pStatus->SetVisibilityMask(VISIBLE_ROWS);
}

CMSMeasurementController* CMSXYView::GetCurrentController()
{
    return &m_Controller;
}

void CMSXYView::SelectCurrentController()
{
    m_Controller.ViewDisconnect(this);
    m_Controller.ViewConnect(this);
}

void CMSXYView::ShowStatusBarMessage()
{
    ShowMessage(m_Controller.GetMessage());
}

void CMSXYView::ClearAverages()
{
    m_PointAverage.ClearHistory();
    m_AngleAverage.ClearHistory();
}

void CMSXYView::ShowAveragingOnce()
{
    if (m_bAveragingShown)
        return;
    m_pLaserStatus->SetAveraging(CJXSensorApplication::Averaging());
    m_bAveragingShown = true;
}

void CMSXYView::SetDisplayRangeFrom(CMDDeviceInterface* device)
{
    if (!device)
        return;
    m_pLaserPosition->SetDisplayMaxValues(device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0,
        device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0);
}

// ---- window life ----------------------------------------------------------------

void CMSXYView::WindowCreated()
{
    CJXWindow::WindowCreated();
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(BACKGROUND_PICTURE));
}

void CMSXYView::WindowOpen()
{
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
    CMSXYViewController::SetLastAveraging(XYV_UNDEFINED);
    CJXWindow::WindowOpen();
    InitializeMeasurementView();
    m_bAveragingShown = false;
    m_bAbsoluteMode = false;
    m_dBeginPositionX = XYV_UNDEFINED;
    m_dBeginPositionY = XYV_UNDEFINED;
    // Cleared first: a hidden marker ignores begin positions.
    m_pLaserPosition->SetBeginPosition(XYV_UNDEFINED, XYV_UNDEFINED);
    m_pLaserPosition->m_iBeginHidden = 1;
    SelectCurrentController();
    setFixedWidth(WINDOW_WIDTH);
    m_pLaserStatus->move(5, 24);
    m_pLaserPosition->move(3, 64);
    m_pStatus->setFixedSize(170, 157);
    m_pStatus->move(146, 34);
    m_pLaserStatus->SetInitializing();
    m_pLaserPosition->SetInitializing();
    m_pLaserPosition->SetAutoSensorName();
    ClearAverages();
    m_pStatus->ResetContent();
    m_Controller.RequestSensorId();
    m_Controller.ControllerStart();
    ShowStatusBarMessage();
    UpdateSensorChanged(QString());
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);
    SetDisplayRangeFrom(CJXSensorApplication::GetCurrentInterface());
    if (!CMSXYViewController::IsAveragingChangeAllowed()) {
        m_bAveragingShown = true;
        m_pLaserStatus->SetAveraging(FIXED_AVERAGING);
    } else {
        CMDSensorController::SetAveragingLevel(CJXSensorApplication::Averaging());
    }
}

void CMSXYView::WindowClose()
{
    ClearAverages();
    m_Controller.CMSMeasurementController::ControllerStop();
    m_Controller.ViewDisconnect(this);
    m_pLaserStatus->StopAnimation();
    CJXWindow::WindowClose();
    SetLedsOff();
}

bool CMSXYView::CanOpen()
{
    return true;
}

bool CMSXYView::CanClose()
{
    SetLedsOff();
    return true;
}

void CMSXYView::OnLanguageChange()
{
    SetTitle(CITranslator::Str(2238));
    CJXWindow::OnLanguageChange();
    m_pStatus->m_pLXPositionName->setText(CITranslator::Str(2239));
    m_pStatus->m_pLYPositionName->setText(CITranslator::Str(2240));
    m_pStatus->m_pLAngleName->setText(CITranslator::Str(2241));
    m_pStatus->m_pLTemperatureName->setText(CITranslator::Str(2242));
    m_pStatus->m_pLSerialNumberName->setText(CITranslator::Str(2243));
    m_pStatus->m_pLCalibrationDateName->setText(CITranslator::Str(2244));
    m_pStatus->m_pLSoftwareVersionName->setText(CITranslator::Str(2245));
    m_pStatus->m_pLAveragingName->setText(CITranslator::Str(5096));
}

// ---- keys and menu --------------------------------------------------------------

bool CMSXYView::OnJoystick(int)
{
    return true;
}

bool CMSXYView::OnHardKey(int key)
{
    switch (key) {
    case 0x3008: // Enter
        SetAbsoluteMode(!m_bAbsoluteMode);
        return true;
    case 0x3009: // Back
        SwitchBack(*this);
        return true;
    case 0x300E: // Clear
        SetAbsoluteMode(false);
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

bool CMSXYView::OnNumericKey(int key)
{
    if (key != XYV_VERSION_KEY)
        return CJXWindow::OnHardKey(key);
    ShowSensorFirmwareVersion(*this, XYV_MODE_HINT_SECONDS);
    return true;
}

void CMSXYView::InitializeMenu(CJXMenu& menu)
{
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, id);
    };
    add(MENU_LASER_ADJUSTMENT, K4_TEXT(1826), K4_TEXT(1827), 0x8009016);
    if (CMSXYViewController::IsAveragingChangeAllowed())
        add(MENU_AVERAGING, K4_TEXT(1832), K4_TEXT(1833), 0x800901b);
    add(MENU_SENSOR, K4_TEXT(1834), K4_TEXT(1835), 0x4005000);
    if (m_bAbsoluteMode)
        add(MENU_ABSOLUTE_MODE, K4_TEXT(2418), K4_TEXT(2419), 0x4007000);
    else
        add(MENU_ABSOLUTE_MODE, K4_TEXT(2420), K4_TEXT(2421), 0x4007001);
    add(MENU_FIRMWARE_UPGRADE, K4_TEXT(2583), K4_TEXT(2584), 0x300100f);
    add(MENU_SENSOR_CHECK, K4_TEXT(3013), K4_TEXT(3014), 0x3001018);
}

void CMSXYView::OnMenu(int id)
{
    if (m_Controller.OnSoftKey(id))
        return;
    switch (id) {
    case MENU_LASER_ADJUSTMENT:
        ShowLaserAdjustment();
        break;
    case MENU_AVERAGING:
        SelectAveraging();
        break;
    case MENU_SENSOR: {
        CJXApplication* app = CJXApplication::GetApp();
        const bool withSearch = !(app && app->IsSensorAllowedForMeasurementMethod(2));
        const int chosen = SensorSelection(withSearch);
        if (chosen == -1)
            break;
        ClearAverages();
        m_pLaserStatus->SetInitializing();
        m_pStatus->ResetContent();
        ChangeSensor(chosen);
        break;
    }
    case MENU_ABSOLUTE_MODE:
        SetAbsoluteMode(!m_bAbsoluteMode);
        break;
    case MENU_FIRMWARE_UPGRADE:
        SwitchTo(UPGRADE_WINDOW_ID, QVariant());
        break;
    case MENU_SENSOR_CHECK:
        SwitchTo(CHECK_WINDOW_ID, QVariant());
        break;
    default:
        CJXWindow::OnMenu(id);
        break;
    }
}

void CMSXYView::OnSensor(long deviceId, long requestId, CJXValueSet values, bool done)
{
    if (requestId == CJXSensorApplication::AutodetectionEventId()) {
        UpdateAutodetectionStatusChanged(requestId);
        return;
    }
    m_pLaserStatus->ShowAveragingIcon(IsSensorEventEmpty(deviceId, requestId, values));
    m_Controller.OnSensorEvent(deviceId, requestId, values, done);
}

// ---- operations -----------------------------------------------------------------

void CMSXYView::ShowLaserAdjustment()
{
    m_Controller.ForceSensorStateRefreshing();
    if (CMDDeviceInterface* device = m_Controller.GetDeviceInterface()) {
        CJXPrismAdjustPopUp* popup = new CJXPrismAdjustPopUp(this);
        popup->m_dXHalfRange = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0;
        popup->m_dYHalfRange = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0;
        connect(this, SIGNAL(signalValueChanged(double, double)), popup,
            SLOT(slotPositionChanged(double, double)));
        popup->setGeometry(QRect(135, 22, width() - 135, height() - 22 - 22));
        ShowStatusBarMessage();
        popup->Show(false);
        disconnect(this, SIGNAL(signalValueChanged(double, double)), popup,
            SLOT(slotPositionChanged(double, double)));
        delete popup;
    }
    m_Controller.ForceSensorStateRefreshing();
    ShowStatusBarMessage();
}

void CMSXYView::SelectAveraging()
{
    const double value = AveragingSelection(false);
    if (value == XYV_UNDEFINED) {
        ShowStatusBarMessage();
        return;
    }
    CMSXYViewController::SetLastAveraging(value);
    CJXSensorApplication::Averaging(value);
    ShowHintMessage(CITranslator::Str(3394).arg(GetFormattedAveraging(value)), Qt::BottomRightCorner, 1);
    m_pLaserStatus->StopAnimation();
    m_pLaserStatus->SetAveraging(value);
    m_pLaserStatus->StartAnimation();
    ClearAverages();
    CMDSensorController::SetAveragingLevel(value);
    m_Controller.ForceSensorStateRefreshing();
    ShowStatusBarMessage();
}

void CMSXYView::SetAbsoluteMode(bool on)
{
    if (on == m_bAbsoluteMode)
        return;
    m_bAbsoluteMode = on;
    m_dBeginPositionX = XYV_UNDEFINED;
    m_dBeginPositionY = XYV_UNDEFINED;
    if (!on) {
        m_pLaserPosition->SetBeginPosition(XYV_UNDEFINED, XYV_UNDEFINED);
        m_pLaserPosition->m_iBeginHidden = 1;
    }
    m_pLaserPosition->ResetLaser();
    m_pStatus->m_pLXPositionValue->setText(CBBaseValue::EMPTY_STRING);
    m_pStatus->m_pLYPositionValue->setText(CBBaseValue::EMPTY_STRING);
    m_pStatus->m_pLXPositionName->setText(CITranslator::Str(on ? 2422 : 2239));
    m_pStatus->m_pLYPositionName->setText(CITranslator::Str(on ? 2423 : 2240));
    SetTitle(CITranslator::Str(on ? 2424 : 2238));
    ShowHintMessage(CITranslator::Str(on ? 2436 : 2437), Qt::TopLeftCorner, XYV_MODE_HINT_SECONDS);
    ClearAverages();
}

void CMSXYView::ChangeSensor(int id)
{
    const int type = GetDeviceTypeWithId(id);
    if (type == CMDCommon::DEVICE_TYPE_GYRENTA || type == CMDCommon::DEVICE_TYPE_VESKGYR) {
        CMSMeasurementView::ChangeSensor(id);
        int target = 0;
        if (!GetBackTarget(*this, target))
            target = CJXWindowManager::GetPreviousWindowId();
        SwitchTo(GYRENTA_WINDOW_ID, QVariant(target));
        return;
    }
    if (id == GetCurrentDeviceId())
        return;
    CMSMeasurementView::ChangeSensor(id);
    m_pLaserPosition->SetAutoSensorName();
    m_PointAverage.ClearHistory();
}

// ---- measurement hooks ------------------------------------------------------------

void CMSXYView::UpdateMeasurement(long)
{
    ShowStatusBarMessage();
}

void CMSXYView::UpdateMeasurementStateControls(long, long)
{
    ShowStatusBarMessage();
}

void CMSXYView::UpdateMeasurementData()
{
    ShowStatusBarMessage();
}

void CMSXYView::UpdatePointCoordinates(CMDSensorPointData point)
{
    ShowAveragingOnce();
    const double averaging = CJXSensorApplication::Averaging();
    double ax = XYV_UNDEFINED;
    double ay = XYV_UNDEFINED;
    const double x = point.GetX(CMDSensorPointData::PLANE_NUMBER_0);
    const double y = point.GetY(CMDSensorPointData::PLANE_NUMBER_0);
    if (!XyvDefined(x) || !XyvDefined(y) || m_eLaserPosition == CMDCommon::LASER_POSITION_OFF) {
        m_PointAverage.ClearHistory();
    } else {
        m_PointAverage.AddPoint(point, CMDSensorPointData::PLANE_NUMBER_0, JUMP_THRESHOLD);
        m_PointAverage.RemoveOutdated(averaging);
        const CMDSensorPointData average = m_PointAverage.GetAveragePoint();
        ax = average.GetX(CMDSensorPointData::PLANE_NUMBER_0);
        ay = average.GetY(CMDSensorPointData::PLANE_NUMBER_0);
    }
    const bool defined = XyvDefined(ax) && XyvDefined(ay);
    if (!defined) {
        ax = XYV_UNDEFINED;
        ay = XYV_UNDEFINED;
    }
    const double rawX = ax;
    const double rawY = ay;

    bool showCoordinates = true;
    double shownX = ax;
    double shownY = ay;
    if (m_bAbsoluteMode && defined) {
        if (!XyvDefined(m_dBeginPositionX) || !XyvDefined(m_dBeginPositionY)) {
            m_dBeginPositionX = ax;
            m_dBeginPositionY = ay;
            m_pLaserPosition->m_iBeginHidden = 0;
            m_pLaserPosition->SetBeginPosition(ax, ay);
            showCoordinates = false;
        } else {
            shownX = ax - m_dBeginPositionX;
            shownY = ay - m_dBeginPositionY;
        }
    }

    if (showCoordinates) {
        if (!defined) {
            m_pStatus->m_pLXPositionValue->setText(CBBaseValue::EMPTY_STRING);
            m_pStatus->m_pLYPositionValue->setText(CBBaseValue::EMPTY_STRING);
        } else {
            CBValue valueX;
            CBValue valueY;
            valueX.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
            valueY.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
            valueX = shownX * 0.5;
            valueY = shownY * 0.5;
            const int unit = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
            int resolution = 0;
            if (unit == CJXUnit::SYSTEM_METRIC && CSAApplicationProfile::CheckInstance()
                && CSAApplicationProfile::GetInstance()->GetParam("JX_CURRENT_RESULTS_RESOLUTION", resolution)
                && resolution == 1) {
                valueX.SetPrecision(short(valueX.GetPrecision() + 1));
                valueY.SetPrecision(short(valueY.GetPrecision() + 1));
            }
            m_pStatus->m_pLXPositionValue->setText(valueX.GetString(true));
            m_pStatus->m_pLYPositionValue->setText(valueY.GetString(true));
            const QString unitName = CJXUnit::GetResultsUnit(unit).left(4);
            m_pStatus->m_pLXPositionUnit->setText(unitName);
            m_pStatus->m_pLYPositionUnit->setText(unitName);
        }
    }

    const double shownAveraging
        = CMSXYViewController::IsAveragingChangeAllowed() ? averaging : FIXED_AVERAGING;
    m_pStatus->m_pLAveragingValue->setText(
        QString("%1%2").arg(GetFormattedAveraging(shownAveraging), CITranslator::Str(1954)));

    m_pLaserPosition->SetLaserPosition(rawX, rawY, CJXLaserPositionWidget::TRACINGCOLOR);
    emit signalValueChanged(rawX, rawY);
}

void CMSXYView::UpdateSensorAngle(double angle)
{
    if (!XyvDefined(angle)) {
        m_AngleAverage.ClearHistory();
        m_pStatus->m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
        return;
    }
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    m_pStatus->m_pLAngleUnit->setText(CJXUnit::GetEnglishUnit(settings->GetCurrentAngleUnit()));
    CMDSensorPointData point;
    point.SetX(angle, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetAngle(angle, CMDSensorPointData::PLANE_NUMBER_0);
    m_AngleAverage.AddPoint(point);
    m_AngleAverage.RemoveOutdated(CJXSensorApplication::Averaging());
    const double average = m_AngleAverage.GetAverageAngle();
    if (!XyvDefined(average)) {
        m_pStatus->m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
        return;
    }
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    value.SetPrecision(0);
    value = std::floor(average);
    m_pStatus->m_pLAngleValue->setText(value.GetString(true));
}

void CMSXYView::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    m_pLaserStatus->SetStatus(position, false);
    m_eLaserPosition = position;
    ShowAveragingOnce();
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        m_pLaserStatus->SetText(CITranslator::Str(183), true);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        m_pLaserPosition->ResetLaser();
        ClearAverages();
        break;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        m_pLaserStatus->SetText(CITranslator::Str(270), false);
        break;
    case CMDCommon::LASER_POSITION_OK:
        m_pLaserStatus->SetText(CITranslator::Str(2235), false);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        m_pLaserStatus->SetText(CITranslator::Str(2234), false);
        break;
    default:
        m_pLaserStatus->SetInitializing();
        break;
    }
    ShowStatusBarMessage();
}

void CMSXYView::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    ShowAveragingOnce();
    int text = 0;
    switch (status) {
    case CMDCommon::LASER_STATUS_LIGHT_ERROR:
        if (IsLaserOffState()) {
            text = K4_TEXT(183);
        } else {
            m_pLaserStatus->SetLaserBrightError();
            m_pLaserPosition->ResetLaser();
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
    case CMDCommon::LASER_STATUS_FLASH_ERROR:
    case CMDCommon::LASER_STATUS_LASER_OFF_ERROR:
    case CMDCommon::LASER_STATUS_END1_ERROR:
    case CMDCommon::LASER_STATUS_END2_ERROR:
    case CMDCommon::LASER_STATUS_WARN_ERROR:
    case CMDCommon::LASER_STATUS_OFF_WARNING:
    case CMDCommon::LASER_STATUS_INTERUPTED:
        text = K4_TEXT(183);
        break;
    default:
        return;
    }
    if (text != 0) {
        m_pLaserStatus->SetText(CITranslator::Str(text), true);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        m_pLaserPosition->ResetLaser();
    }
    ClearAverages();
    ShowStatusBarMessage();
}

void CMSXYView::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementView::UpdateDeviceStatus(status);
    ShowAveragingOnce();
    auto showError = [this](int text) {
        m_pLaserStatus->SetText(CITranslator::Str(text), false);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        m_pLaserPosition->ResetLaser();
        ClearAverages();
        m_pStatus->ResetContent();
        ShowStatusBarMessage();
    };
    switch (status) {
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY:
        if (IsBluetoothCommunication()) {
            m_pLaserStatus->SetCustomErrorStatus();
            m_pLaserStatus->SetText(CITranslator::Str(1850), false);
        }
        break;
    case CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING:
        m_pLaserStatus->ShowTemperatureWarning(true);
        if (!m_pLaserPosition->m_bWarningShown) {
            m_pLaserPosition->m_bWarningShown = true;
            m_pLaserPosition->update();
        }
        break;
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR:
    case CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR:
    case CMDCommon::DEVICE_STATUS_SENSOR_ERROR:
    case CMDCommon::DEVICE_STATUS_POWER_ERROR:
    case CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR:
        showError(K4_TEXT(1853));
        return;
    case CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR:
        m_pStatus->m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
        break;
    case CMDCommon::DEVICE_STATUS_COORDINATE_ERROR:
        m_pStatus->m_pLXPositionValue->setText(CBBaseValue::EMPTY_STRING);
        m_pStatus->m_pLYPositionValue->setText(CBBaseValue::EMPTY_STRING);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        break;
    case CMDCommon::DEVICE_STATUS_RANGE_END_ERROR:
        m_pLaserStatus->SetText(CITranslator::Str(270), false);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        break;
    case CMDCommon::DEVICE_STATUS_DEVICE_OFF:
        showError(K4_TEXT(1855));
        return;
    case CMDCommon::DEVICE_STATUS_DEVICE_BOOTING:
    case CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION:
    case CMDCommon::DEVICE_STATUS_DEVICE_SETUP:
        m_pLaserStatus->SetInitializing();
        m_pLaserPosition->SetInitializing();
        ClearAverages();
        break;
    default:
        break;
    }
    m_pStatus->m_pLSerialNumberValue->setText(m_Controller.GetCurrentSerialNumber());
    m_pStatus->m_pLSoftwareVersionValue->setText(m_Controller.GetCurrentVersion());
    ShowStatusBarMessage();
}

void CMSXYView::UpdateSensorChanged(QString)
{
    SetDisplayRangeFrom(m_Controller.GetDeviceInterface());
    m_pLaserPosition->SetAutoSensorName();
}

void CMSXYView::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(
        objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}
