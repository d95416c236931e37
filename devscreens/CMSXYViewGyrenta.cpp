#include "devscreens/CMSXYViewGyrenta.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVariant>

#include <cmath>

namespace {

const double XYG_UNDEFINED = -999.666;
// What the sensor reports for a coordinate it could not measure.
const double XYG_NO_COORDINATE = -8.192;
const int XYG_FONT = 265;
const int XYG_VERSION_KEY = 0x3013;
const int XYG_VERSION_HINT_SECONDS = 10;
const int XYG_MODE_HINT_SECONDS = 2;
const int XYG_WARNING_SECONDS = 5;
const int XYG_NO_DOT = -100;

bool XygUndefined(double value)
{
    return value == XYG_UNDEFINED || value == XYG_NO_COORDINATE || !std::isfinite(value);
}

// The coordinate a position view is given.
double XygDisplay(double value)
{
    return value == XYG_NO_COORDINATE ? XYG_UNDEFINED : value;
}

QLabel* XygLabel(QWidget* parent, const QRect& geometry, bool right)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(CDSDisplayScheme::GetFont(XYG_FONT));
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CMSXYViewGyrenta::CMSXYViewGyrenta(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
    , m_Controller(this)
    , m_bGeometricalApplication(false)
    , m_bAveragingShown(false)
    , m_bAbsoluteMode(false)
    , m_dBeginPositionX1(XYG_UNDEFINED)
    , m_dBeginPositionY1(XYG_UNDEFINED)
    , m_dBeginPositionX2(XYG_UNDEFINED)
    , m_dBeginPositionY2(XYG_UNDEFINED)
{
    m_pLaserPosition1 = new CJXVectorLaserPositionWidget(this);
    m_pLaserPosition1->setGeometry(16, 56, 134, 134);
    m_pLaserPosition2 = new CJXVectorLaserPositionWidget(this);
    m_pLaserPosition2->setGeometry(166, 30, 134, 134);
    m_pLaserPosition2->m_bShowSensorName = false;
    m_pLaserStatus = new CJXLaserStatusWidget(this);
    m_pLaserStatus->move(18, 23);
    m_pLX1Name = XygLabel(this, QRect(27, 185, 55, 17), false);
    m_pLX1Value = XygLabel(this, QRect(43, 185, 95, 17), true);
    m_pLX2Name = XygLabel(this, QRect(176, 159, 55, 17), false);
    m_pLX2Value = XygLabel(this, QRect(192, 159, 95, 17), true);
    m_pLY1Name = XygLabel(this, QRect(27, 198, 55, 17), false);
    m_pLY1Value = XygLabel(this, QRect(43, 198, 95, 17), true);
    m_pLY2Name = XygLabel(this, QRect(176, 172, 55, 17), false);
    m_pLY2Value = XygLabel(this, QRect(192, 172, 95, 17), true);
    m_pLTemperature = XygLabel(this, QRect(240, 195, 55, 17), true);
    m_pLAngle = XygLabel(this, QRect(180, 195, 55, 17), true);
    // Last, so that the line lies above the views and the labels.
    const QRect view1 = m_pLaserPosition1->geometry();
    const QRect view2 = m_pLaserPosition2->geometry();
    m_pLBlendLine = new QLabel(this);
    m_pLBlendLine->setGeometry(
        QRect(QPoint(view1.left(), view2.top()), QPoint(view2.right(), view1.bottom())));
    m_pLBlendLine->setScaledContents(false);
    m_pLBlendLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_BlendPixmap = QPixmap(m_pLBlendLine->width(), m_pLBlendLine->height());
    m_BlendPixmap.fill(Qt::transparent);
}

CMSXYViewGyrenta::~CMSXYViewGyrenta()
{
    m_Controller.ViewDisconnect(this);
}

CMSMeasurementController* CMSXYViewGyrenta::GetCurrentController()
{
    return &m_Controller;
}

void CMSXYViewGyrenta::ShowMessage(const QString& text)
{
    if (!IsMenuShown())
        CJXWindow::ShowMessage(text);
}

void CMSXYViewGyrenta::ShowStatusBarMessage()
{
    ShowMessage(m_Controller.GetMessage());
}

void CMSXYViewGyrenta::ShowAveragingOnce()
{
    if (m_bAveragingShown)
        return;
    m_pLaserStatus->SetAveraging(CJXSensorApplication::Averaging());
    m_bAveragingShown = true;
}

QString CMSXYViewGyrenta::EmptyDistance() const
{
    return CBBaseValue::EMPTY_STRING + ' ' + CJXUnit::GetResultsUnit(GetCurrentDistanceUnit());
}

QString CMSXYViewGyrenta::EmptyTemperature() const
{
    return CBBaseValue::EMPTY_STRING + ' ' + CJXUnit::GetUnit(GetCurrentTemperatureUnit());
}

QString CMSXYViewGyrenta::EmptyAngle() const
{
    return CBBaseValue::EMPTY_STRING + ' ' + CJXUnit::GetUnit(GetCurrentAngleUnit());
}

void CMSXYViewGyrenta::ClearPositions()
{
    const QString empty = EmptyDistance();
    for (QLabel* label : { m_pLX1Value, m_pLY1Value, m_pLX2Value, m_pLY2Value })
        label->setText(empty);
}

// ---- window life ----------------------------------------------------------------

void CMSXYViewGyrenta::WindowCreated()
{
    CJXWindow::WindowCreated();
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(BACKGROUND_PICTURE));
}

void CMSXYViewGyrenta::WindowOpen()
{
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
    CMSXYViewController::SetLastAveraging(XYG_UNDEFINED);
    CJXWindow::WindowOpen();
    m_bAveragingShown = false;
    m_bAbsoluteMode = false;
    m_dBeginPositionX1 = XYG_UNDEFINED;
    m_dBeginPositionY1 = XYG_UNDEFINED;
    m_dBeginPositionX2 = XYG_UNDEFINED;
    m_dBeginPositionY2 = XYG_UNDEFINED;
    for (CJXVectorLaserPositionWidget* view : { m_pLaserPosition1, m_pLaserPosition2 }) {
        view->SetBeginPosition(XYG_UNDEFINED, XYG_UNDEFINED);
        view->m_iBeginHidden = 1;
    }
    m_Controller.SetGeometricalApplication(m_bGeometricalApplication);
    m_Controller.ViewDisconnect(this);
    m_Controller.ViewConnect(this);
    m_pLaserStatus->SetInitializing();
    m_pLaserPosition1->SetInitializing();
    m_pLaserPosition1->SetAutoSensorName();
    m_pLaserPosition2->ResetLaser();
    m_pLaserPosition2->SetAutoSensorName();
    m_Controller.RequestSensorId();
    m_Controller.ControllerStart();
    ShowStatusBarMessage();
    UpdateSensorChanged(QString());
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);
    if (CMDDeviceInterface* device = CJXSensorApplication::GetCurrentInterface()) {
        const double width = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0 * 1.1;
        const double height = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0 * 1.1;
        m_pLaserPosition1->SetDisplayMaxValues(width, height);
        m_pLaserPosition2->SetDisplayMaxValues(width, height);
    }
    if (!CMSXYViewController::IsAveragingChangeAllowed()) {
        m_bAveragingShown = true;
        m_pLaserStatus->SetAveraging(FIXED_AVERAGING);
    } else {
        CJXSensorApplication::CheckAveraging();
        CMDSensorController::SetAveragingLevel(CJXSensorApplication::Averaging());
    }
}

void CMSXYViewGyrenta::WindowClose()
{
    m_Controller.ControllerStop();
    m_pLaserStatus->StopAnimation();
    CJXWindow::WindowClose();
    SetLedsOff();
}

bool CMSXYViewGyrenta::CanOpen()
{
    return true;
}

bool CMSXYViewGyrenta::CanClose()
{
    SetLedsOff();
    return true;
}

void CMSXYViewGyrenta::OnLanguageChange()
{
    SetTitle(CITranslator::Str(2238));
    CJXWindow::OnLanguageChange();
    m_pLX1Name->setText(CITranslator::Str(3477));
    m_pLY1Name->setText(CITranslator::Str(3478));
    m_pLX2Name->setText(CITranslator::Str(3479));
    m_pLY2Name->setText(CITranslator::Str(3480));
    ClearPositions();
    m_pLTemperature->setText(EmptyTemperature());
    m_pLAngle->setText(EmptyAngle());
    UpdateBlendLine();
}

// ---- keys and menu --------------------------------------------------------------

bool CMSXYViewGyrenta::OnJoystick(int)
{
    return true;
}

bool CMSXYViewGyrenta::OnHardKey(int key)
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

bool CMSXYViewGyrenta::OnNumericKey(int key)
{
    if (key != XYG_VERSION_KEY)
        return CJXWindow::OnHardKey(key);
    ShowSensorFirmwareVersion(*this, XYG_VERSION_HINT_SECONDS);
    return true;
}

void CMSXYViewGyrenta::InitializeMenu(CJXMenu& menu)
{
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, id + 1);
    };
    if (CMSXYViewController::IsAveragingChangeAllowed())
        add(MENU_AVERAGING, K4_TEXT(1832), K4_TEXT(1833), 0x800901b);
    CMDDeviceInterface* current = CJXSensorApplication::GetCurrentInterface();
    const bool dorv = current && current->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR;
    add(MENU_SENSOR, K4_TEXT(1834), K4_TEXT(1835), dorv ? 0x400500a : 0x4005009);
    if (m_bAbsoluteMode)
        add(MENU_ABSOLUTE_MODE, K4_TEXT(2418), K4_TEXT(2419), 0x4007000);
    else
        add(MENU_ABSOLUTE_MODE, K4_TEXT(2420), K4_TEXT(2421), 0x4007001);
}

void CMSXYViewGyrenta::OnMenu(int id)
{
    if (m_Controller.OnSoftKey(id))
        return;
    switch (id) {
    case MENU_AVERAGING:
        SelectAveraging();
        break;
    case MENU_SENSOR: {
        CJXApplication* app = CJXApplication::GetApp();
        const bool withSearch = !(app && app->IsSensorAllowedForMeasurementMethod(2));
        const int chosen = SensorSelection(withSearch);
        if (chosen == -1)
            break;
        m_pLaserStatus->SetInitializing();
        ChangeSensor(chosen);
        break;
    }
    case MENU_ABSOLUTE_MODE:
        SetAbsoluteMode(!m_bAbsoluteMode);
        break;
    default:
        CJXWindow::OnMenu(id);
        break;
    }
}

void CMSXYViewGyrenta::ShowMenu(bool secondForm)
{
    m_Controller.ControllerStop();
    m_Controller.SetAutoEventsTiming(MENU_EVENTS_TIMING);
    m_Controller.ControllerStart();
    CJXWindow::ShowMenu(secondForm);
    ShowStatusBarMessage();
    m_Controller.ControllerStop();
    m_Controller.SetDefaultAutoEventsTiming();
    m_Controller.ControllerStart();
}

void CMSXYViewGyrenta::OnSensor(long deviceId, long requestId, CJXValueSet values, bool done)
{
    if (requestId == CJXSensorApplication::AutodetectionEventId()) {
        UpdateAutodetectionStatusChanged(requestId);
        return;
    }
    if (requestId == CJXSensorApplication::AveragingEventId()) {
        CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
        const double averaging = CJXSensorApplication::CheckAveraging();
        if (averaging != XYG_UNDEFINED) {
            ShowHintMessage(
                CITranslator::Str(3394).arg(GetFormattedAveraging(averaging)), Qt::BottomRightCorner, 1);
            m_pLaserStatus->StopAnimation();
            m_pLaserStatus->SetAveraging(averaging);
            m_pLaserStatus->StartAnimation();
            CMDSensorController::SetAveragingLevel(averaging);
            m_Controller.ForceSensorStateRefreshing();
        }
    }
    m_pLaserStatus->ShowAveragingIcon(IsSensorEventEmpty(deviceId, requestId, values));
    m_Controller.OnSensorEvent(deviceId, requestId, values, done);
}

// ---- operations -----------------------------------------------------------------

void CMSXYViewGyrenta::UpdateBlendLine()
{
    int x1 = XYG_NO_DOT;
    int y1 = XYG_NO_DOT;
    int x2 = XYG_NO_DOT;
    int y2 = XYG_NO_DOT;
    m_pLaserPosition1->GetLaserDotPosition(x1, y1);
    m_pLaserPosition2->GetLaserDotPosition(x2, y2);
    m_BlendPixmap.fill(Qt::transparent);
    if (x1 != XYG_NO_DOT && y1 != XYG_NO_DOT && x2 != XYG_NO_DOT && y2 != XYG_NO_DOT) {
        const QRect view1 = m_pLaserPosition1->geometry();
        const QRect view2 = m_pLaserPosition2->geometry();
        QPainter painter(&m_BlendPixmap);
        painter.setPen(QPen(QColor(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(
            QPoint(x1, y1 + view1.top() - view2.top()), QPoint(x2 + view2.left() - view1.left(), y2));
    }
    m_pLBlendLine->setPixmap(m_BlendPixmap);
}

void CMSXYViewGyrenta::SelectAveraging()
{
    const double value = AveragingSelection(false);
    if (value == XYG_UNDEFINED)
        return;
    CJXSensorApplication::Averaging(value);
    const double confirmed = CJXSensorApplication::CheckAveraging();
    if (confirmed == XYG_UNDEFINED) {
        ShowStatusBarMessage();
        return;
    }
    ShowHintMessage(CITranslator::Str(3393).arg(GetFormattedAveraging(value)), Qt::BottomRightCorner, 1);
    CMSXYViewController::SetLastAveraging(value);
    m_pLaserStatus->StopAnimation();
    m_pLaserStatus->SetAveraging(value);
    m_pLaserStatus->StartAnimation();
    m_Controller.ForceSensorStateRefreshing();
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::SetAbsoluteMode(bool on)
{
    if (on == m_bAbsoluteMode)
        return;
    m_bAbsoluteMode = on;
    m_dBeginPositionX1 = XYG_UNDEFINED;
    m_dBeginPositionY1 = XYG_UNDEFINED;
    m_dBeginPositionX2 = XYG_UNDEFINED;
    m_dBeginPositionY2 = XYG_UNDEFINED;
    for (CJXVectorLaserPositionWidget* view : { m_pLaserPosition1, m_pLaserPosition2 }) {
        if (!on) {
            view->m_iBeginHidden = 1;
            view->SetBeginPosition(XYG_UNDEFINED, XYG_UNDEFINED);
        }
        view->ResetLaser();
    }
    ClearPositions();
    m_pLX1Name->setText(CITranslator::Str(on ? 3481 : 3477));
    m_pLY1Name->setText(CITranslator::Str(on ? 3482 : 3478));
    m_pLX2Name->setText(CITranslator::Str(on ? 3483 : 3479));
    m_pLY2Name->setText(CITranslator::Str(on ? 3484 : 3480));
    UpdateBlendLine();
    SetTitle(CITranslator::Str(on ? 2424 : 2238));
    ShowHintMessage(CITranslator::Str(on ? 2436 : 2437), XYG_MODE_HINT_SECONDS);
}

void CMSXYViewGyrenta::ChangeSensor(int id)
{
    if (GetDeviceTypeWithId(id) == CMDCommon::DEVICE_TYPE_BRIXEL) {
        CMSMeasurementView::ChangeSensor(id);
        int target = 0;
        if (!GetBackTarget(*this, target))
            target = CJXWindowManager::GetPreviousWindowId();
        SwitchTo(BRIXEL_WINDOW_ID, QVariant(target));
        return;
    }
    if (id == GetCurrentDeviceId())
        return;
    CMSMeasurementView::ChangeSensor(id);
    m_pLaserPosition1->SetAutoSensorName();
    m_pLaserPosition2->SetAutoSensorName();
}

// ---- measurement hooks ------------------------------------------------------------

void CMSXYViewGyrenta::UpdateMeasurement(long)
{
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::UpdateMeasurementStateControls(long, long)
{
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::UpdateMeasurementData()
{
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::ShowPlane(double x, double y, QLabel* xLabel, QLabel* yLabel,
    CJXVectorLaserPositionWidget* view, double& beginX, double& beginY)
{
    const double displayX = XygDisplay(x);
    const double displayY = y == XYG_NO_COORDINATE ? XYG_UNDEFINED : (y == XYG_UNDEFINED ? y : -y);
    if (XygUndefined(x) || XygUndefined(y)) {
        xLabel->setText(EmptyDistance());
        yLabel->setText(EmptyDistance());
    } else {
        double shownX = x;
        double shownY = -y;
        bool show = true;
        if (m_bAbsoluteMode) {
            if (beginX == XYG_UNDEFINED || beginY == XYG_UNDEFINED) {
                beginX = shownX;
                beginY = shownY;
                view->m_iBeginHidden = 0;
                view->SetBeginPosition(beginX, beginY);
                show = false;
            } else {
                shownX -= beginX;
                shownY -= beginY;
            }
        }
        if (show) {
            CBValue valueX;
            CBValue valueY;
            valueX.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
            valueY.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
            valueX = shownX;
            valueY = shownY;
            const int unit = GetCurrentDistanceUnit();
            int resolution = 0;
            if (unit == CJXUnit::SYSTEM_METRIC && CSAApplicationProfile::CheckInstance()
                && CSAApplicationProfile::GetInstance()->GetParam("JX_CURRENT_RESULTS_RESOLUTION", resolution)
                && resolution == 1) {
                valueX.SetPrecision(short(valueX.GetPrecision() + 1));
                valueY.SetPrecision(short(valueY.GetPrecision() + 1));
            }
            const QString unitName = CJXUnit::GetResultsUnit(unit);
            xLabel->setText(valueX.GetString(true) + ' ' + unitName);
            yLabel->setText(valueY.GetString(true) + ' ' + unitName);
        }
    }
    view->SetLaserPosition(displayX, displayY, CJXLaserPositionWidget::TRACINGCOLOR);
}

void CMSXYViewGyrenta::UpdatePointCoordinates(CMDSensorPointData point)
{
    ShowAveragingOnce();
    const double temperature = point.GetTemperature(CMDSensorPointData::PLANE_NUMBER_0);
    if (temperature == XYG_UNDEFINED) {
        m_pLTemperature->setText(EmptyTemperature());
    } else {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
        value.SetPrecision(0);
        value = std::floor(temperature);
        if (value.IsDefined())
            m_pLTemperature->setText(value.GetString(true) + ' ' + CJXUnit::GetUnit(value.SelectUnit()));
    }
    ShowPlane(point.GetX(CMDSensorPointData::PLANE_NUMBER_0), point.GetY(CMDSensorPointData::PLANE_NUMBER_0),
        m_pLX1Value, m_pLY1Value, m_pLaserPosition1, m_dBeginPositionX1, m_dBeginPositionY1);
    ShowPlane(point.GetX(CMDSensorPointData::PLANE_NUMBER_1), point.GetY(CMDSensorPointData::PLANE_NUMBER_1),
        m_pLX2Value, m_pLY2Value, m_pLaserPosition2, m_dBeginPositionX2, m_dBeginPositionY2);
    UpdateBlendLine();
}

void CMSXYViewGyrenta::UpdateSensorAngle(double angle)
{
    if (angle == XYG_UNDEFINED) {
        m_pLAngle->setText(EmptyAngle());
        return;
    }
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    value.SetPrecision(0);
    value = std::floor(angle);
    if (value.IsDefined())
        m_pLAngle->setText(value.GetString(true) + ' ' + CJXUnit::GetUnit(value.SelectUnit()));
}

void CMSXYViewGyrenta::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    m_pLaserStatus->SetStatus(position, false);
    ShowAveragingOnce();
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
        m_pLaserStatus->SetText(CITranslator::Str(183), true);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        m_pLaserPosition1->ResetLaser();
        m_pLaserPosition2->ResetLaser();
        break;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        m_pLaserStatus->SetText(CITranslator::Str(270), true);
        break;
    case CMDCommon::LASER_POSITION_OK:
        m_pLaserStatus->SetText(CITranslator::Str(2235), true);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        m_pLaserStatus->SetText(CITranslator::Str(2234), true);
        break;
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        m_pLaserStatus->SetText(CITranslator::Str(3201), true);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_BAD_ANGLE, true);
        break;
    default:
        m_pLaserStatus->SetInitializing();
        break;
    }
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::UpdateLaserStatus(CMDCommon::ELaserStatus status)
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
            m_pLaserPosition1->ResetLaser();
            m_pLaserPosition2->ResetLaser();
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
        m_pLaserStatus->SetText(CITranslator::Str(270), true);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        ShowStatusBarMessage();
        return;
    case CMDCommon::LASER_STATUS_FLASH_ERROR:
    case CMDCommon::LASER_STATUS_LASER_OFF_ERROR:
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
        m_pLaserPosition1->ResetLaser();
        m_pLaserPosition2->ResetLaser();
    }
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::ClearAllValues()
{
    m_pLaserStatus->SetText(CITranslator::Str(1853), false);
    m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
    m_pLaserPosition1->ResetLaser();
    m_pLaserPosition2->ResetLaser();
    ClearPositions();
    m_pLTemperature->setText(EmptyTemperature());
    m_pLAngle->setText(EmptyAngle());
    UpdateBlendLine();
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementView::UpdateDeviceStatus(status);
    ShowAveragingOnce();
    switch (status) {
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY:
        if (IsBluetoothCommunication()) {
            m_pLaserStatus->SetCustomErrorStatus();
            m_pLaserStatus->SetText(CITranslator::Str(1850), false);
        }
        break;
    case CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING:
        m_pLaserStatus->ShowTemperatureWarning(true);
        if (!m_pLaserPosition1->m_bWarningShown) {
            m_pLaserPosition1->m_bWarningShown = true;
            m_pLaserPosition1->update();
        }
        break;
    case CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR:
        m_pLAngle->setText(EmptyAngle());
        break;
    case CMDCommon::DEVICE_STATUS_COORDINATE_ERROR:
        ClearPositions();
        UpdateBlendLine();
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        break;
    case CMDCommon::DEVICE_STATUS_RANGE_END_ERROR:
        m_pLaserStatus->SetText(CITranslator::Str(270), false);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        break;
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR:
    case CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR:
    case CMDCommon::DEVICE_STATUS_SENSOR_ERROR:
    case CMDCommon::DEVICE_STATUS_POWER_ERROR:
        ClearAllValues();
        return;
    case CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR: {
        ClearAllValues();
        CJXHintWidget::ShowWarning(this, CITranslator::Str(2649), false, XYG_WARNING_SECONDS, false);
        CMSMeasurementController* controller = GetCurrentController();
        if (CJXSensorApplication::CableAutodetectionInProgress()
            || (controller && controller->IsMeasurementInProgress()))
            return;
        if (!CJXMessageBox::IsVisible() && !CJXModalWindow::IsModalWindowInUse())
            ProbeCableDevice();
        return;
    }
    case CMDCommon::DEVICE_STATUS_DEVICE_OFF:
        m_pLaserStatus->SetText(CITranslator::Str(1855), false);
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        m_pLaserPosition1->ResetLaser();
        m_pLaserPosition2->ResetLaser();
        ShowStatusBarMessage();
        return;
    case CMDCommon::DEVICE_STATUS_DEVICE_BOOTING:
    case CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION:
    case CMDCommon::DEVICE_STATUS_DEVICE_SETUP:
        m_pLaserStatus->SetInitializing();
        m_pLaserPosition1->SetInitializing();
        m_pLaserPosition2->SetInitializing();
        break;
    default:
        break;
    }
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::UpdateSensorChanged(QString)
{
    if (CMDDeviceInterface* device = m_Controller.GetDeviceInterface()) {
        const double width = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0;
        const double height = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0;
        m_pLaserPosition1->SetDisplayMaxValues(width, height);
        m_pLaserPosition2->SetDisplayMaxValues(width, height);
    }
    m_pLaserPosition1->SetAutoSensorName();
    m_pLaserPosition2->SetAutoSensorName();
}
