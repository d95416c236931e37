/*
 * Shows the two measuring planes of a Gyrenta sensor live. Each plane has a position view and X
 * and Y labels, a red line joins the two dots, and the sensor's temperature and angle are shown as
 * well. The shared base runs opening, closing, keys and reports, and calls the hooks filled in
 * here. A reading flows through UpdatePointCoordinates into ShowPlane once per plane and ends in
 * UpdateBlendLine. In absolute mode the four begin positions hold each plane's first defined
 * reading, and later texts are shown relative to it; SetAbsoluteMode, ForgetBeginPositions and
 * ShowPlane reset or fill these fields.
 */
#include "devscreens/CMSXYViewGyrenta.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devscreens/CMSMeasurementController.h"
#include "devscreens/CMSWindowManager.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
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
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cmath>

namespace {

const double XYG_UNDEFINED = -999.666;
// What the sensor reports for a coordinate it could not measure.
const double XYG_NO_COORDINATE = -8.192;
const int XYG_FONT = 265;
const int XYG_VERSION_HINT_SECONDS = 10;
const int XYG_MODE_HINT_SECONDS = 2;
const int XYG_WARNING_SECONDS = 5;
const int XYG_NO_DOT = -100;

// A coordinate counts as missing if it is the undefined marker, the sensor's no-coordinate value,
// infinite or NaN.
bool XygUndefined(double value)
{
    return value == XYG_UNDEFINED || value == XYG_NO_COORDINATE || !std::isfinite(value);
}

// The coordinate a position view is given.
double XygDisplay(double value)
{
    // Maps only the no-coordinate value to the undefined marker, so a view gets one marker for
    // both cases; NaN passes through unchanged.
    return value == XYG_NO_COORDINATE ? XYG_UNDEFINED : value;
}

// Labels on this screen are placed by absolute geometry rather than by layouts. Values are
// right-aligned so that their ends line up.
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

// View 2 sits 150 pixels right of and 26 pixels higher than view 1; UpdateBlendLine reads these
// offsets back from the views' geometry.
CMSXYViewGyrenta::CMSXYViewGyrenta(QWidget* parent, Qt::WindowFlags flags)
    : CMSXYViewBase(parent, flags,
        { BACKGROUND_PICTURE, CMSWindowManager::WINDOW_XY_VIEW, MENU_AVERAGING, MENU_SENSOR,
            MENU_ABSOLUTE_MODE })
    , m_bGeometricalApplication(false)
    , m_dBeginPositionX1(XYG_UNDEFINED)
    , m_dBeginPositionY1(XYG_UNDEFINED)
    , m_dBeginPositionX2(XYG_UNDEFINED)
    , m_dBeginPositionY2(XYG_UNDEFINED)
{
    m_pLaserPosition1 = new CJXVectorLaserPositionWidget(this);
    m_pLaserPosition1->setGeometry(16, 56, 134, 134);
    m_pLaserPosition2 = new CJXVectorLaserPositionWidget(this);
    m_pLaserPosition2->setGeometry(166, 30, 134, 134);
    // Only the first view is set to show the sensor name.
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
    m_pLBlendLine->setObjectName(QStringLiteral("m_pLBlendLine"));
    // The line label spans from view 1's left and view 2's top to view 2's right and view 1's
    // bottom, that is from (16,30) to (299,189), covering both views.
    m_pLBlendLine->setGeometry(
        QRect(QPoint(view1.left(), view2.top()), QPoint(view2.right(), view1.bottom())));
    m_pLBlendLine->setScaledContents(false);
    // The overlay lets mouse events through to the views beneath it.
    m_pLBlendLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The pixmap matches the label in size, and scaled contents are off, so each pixel drawn is
    // one pixel shown.
    m_BlendPixmap = QPixmap(m_pLBlendLine->width(), m_pLBlendLine->height());
    m_BlendPixmap.fill(Qt::transparent);

    // The base class reaches the lamp and the views only through these fields.
    m_pLaserLamp = m_pLaserStatus;
    m_PositionViews = { m_pLaserPosition1, m_pLaserPosition2 };
    // The sensor's own rules for this line: a wider view when opened, the
    // averaging confirmed by the sensor, blinking position texts, a text of
    // its own for a bad angle, range ends that are no laser-off, and the
    // last values kept while the sensor is off.
    m_dOpenRangeScale = 1.1;
    m_bConfirmAveragingOnOpen = true;
    m_bPositionTextsRedraw = true;
    m_bBadAngleText = true;
    m_bRangeEndErrorsAsEnd = true;
    m_bDeviceOffKeepsValues = true;
}

CMSXYViewGyrenta::~CMSXYViewGyrenta() = default;

bool CMSXYViewGyrenta::IsOtherFamily(int deviceType) const
{
    // Brixel sensors belong to the other screen, whose window id is given in the setup.
    return deviceType == CMDCommon::DEVICE_TYPE_BRIXEL;
}

void CMSXYViewGyrenta::ShowMessage(const QString& text)
{
    // While the menu is open, messages are dropped.
    if (!IsMenuShown())
        CJXWindow::ShowMessage(text);
}

void CMSXYViewGyrenta::ShowStatusBarMessage()
{
    ShowMessage(m_Controller.GetMessage());
}

QString CMSXYViewGyrenta::EmptyDistance() const
{
    // The placeholder keeps the unit visible: the empty-value string, a space and the results unit
    // name.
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

void CMSXYViewGyrenta::EmptyPositionLabels()
{
    const QString empty = EmptyDistance();
    for (QLabel* label : { m_pLX1Value, m_pLY1Value, m_pLX2Value, m_pLY2Value })
        label->setText(empty);
}

void CMSXYViewGyrenta::ClearPositions()
{
    // The line follows the views' dots, so it is redrawn together with them.
    EmptyPositionLabels();
    UpdateBlendLine();
}

void CMSXYViewGyrenta::ClearAngle()
{
    m_pLAngle->setText(EmptyAngle());
}

void CMSXYViewGyrenta::ClearValues()
{
    EmptyPositionLabels();
    m_pLTemperature->setText(EmptyTemperature());
    m_pLAngle->setText(EmptyAngle());
    UpdateBlendLine();
}

// ---- window life ----------------------------------------------------------------

void CMSXYViewGyrenta::ForgetBeginPositions()
{
    // Undefined begins make the next defined reading in ShowPlane become the new begin.
    m_dBeginPositionX1 = XYG_UNDEFINED;
    m_dBeginPositionY1 = XYG_UNDEFINED;
    m_dBeginPositionX2 = XYG_UNDEFINED;
    m_dBeginPositionY2 = XYG_UNDEFINED;
}

void CMSXYViewGyrenta::PrepareController()
{
    // Passes the screen's geometrical flag, which this screen keeps false.
    m_Controller.SetGeometricalApplication(m_bGeometricalApplication);
}

void CMSXYViewGyrenta::ShowOpening()
{
    m_pLaserStatus->SetInitializing();
    m_pLaserPosition1->SetInitializing();
    m_pLaserPosition1->SetAutoSensorName();
    // The second view is only reset; unlike the first, it is not put into its waiting state.
    m_pLaserPosition2->ResetLaser();
    m_pLaserPosition2->SetAutoSensorName();
}

// The name labels are retranslated, and the values return to placeholders until the next reading
// arrives.
void CMSXYViewGyrenta::OnLanguageChange()
{
    SetTitle(CITranslator::Str(2238));
    CJXWindow::OnLanguageChange();
    m_pLX1Name->setText(CITranslator::Str(3477));
    m_pLY1Name->setText(CITranslator::Str(3478));
    m_pLX2Name->setText(CITranslator::Str(3479));
    m_pLY2Name->setText(CITranslator::Str(3480));
    EmptyPositionLabels();
    m_pLTemperature->setText(EmptyTemperature());
    m_pLAngle->setText(EmptyAngle());
    UpdateBlendLine();
}

// ---- keys and menu --------------------------------------------------------------

void CMSXYViewGyrenta::InitializeMenu(CJXMenu& menu)
{
    // Each entry sits at the position after its id, so the menu order follows the id order.
    auto add = [this, &menu](int id, int text, int hint, long picture) {
        AddMenuItem(menu, id, text, hint, picture, id + 1);
    };
    if (CMSXYViewController::IsAveragingChangeAllowed())
        add(MENU_AVERAGING, K4_TEXT(1832), K4_TEXT(1833), 0x800901b);
    CMDDeviceInterface* current = CJXSensorApplication::GetCurrentInterface();
    const bool dorv = current && current->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR;
    // The sensor entry's picture depends on whether the current interface is a VESKGYR device;
    // without an interface the other picture is used.
    add(MENU_SENSOR, K4_TEXT(1834), K4_TEXT(1835), dorv ? 0x400500a : 0x4005009);
    AddAbsoluteModeItem(menu, MENU_ABSOLUTE_MODE, MENU_ABSOLUTE_MODE + 1);
}

void CMSXYViewGyrenta::OnMenu(int id)
{
    // Entries both screens share go to the base; any other entry goes to the window.
    if (!OnSharedMenu(id))
        CJXWindow::OnMenu(id);
}

void CMSXYViewGyrenta::ShowMenu(bool secondForm)
{
    // The controller is stopped around each timing change. It runs with MENU_EVENTS_TIMING during
    // the menu call, and the default timing is restored afterwards.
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
    // The sensor answers an averaging request with the averaging it took.
    if (requestId != CJXSensorApplication::AutodetectionEventId()
        && requestId == CJXSensorApplication::AveragingEventId()) {
        CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
        const double averaging = CJXSensorApplication::CheckAveraging();
        // An undefined confirmation leaves the averaging level untouched.
        if (averaging != XYG_UNDEFINED) {
            AnnounceAveraging(K4_TEXT(3394), averaging);
            CMDSensorController::SetAveragingLevel(averaging);
            m_Controller.ForceSensorStateRefreshing();
        }
    }
    CMSXYViewBase::OnSensor(deviceId, requestId, values, done);
}

// ---- operations -----------------------------------------------------------------

void CMSXYViewGyrenta::UpdateBlendLine()
{
    // Each dot starts as XYG_NO_DOT. If a view leaves any coordinate at that value, only the
    // cleared pixmap is shown, so no line appears.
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
        // Taking each dot as relative to its own view, the offsets between the views' corners move
        // it into the pixmap. With the constructor's geometry, a dot at (67,67) in both views
        // gives a line from (67,93) to (217,67).
        painter.drawLine(
            QPoint(x1, y1 + view1.top() - view2.top()), QPoint(x2 + view2.left() - view1.left(), y2));
    }
    // The pixmap is set even when it is empty, which erases any earlier line.
    m_pLBlendLine->setPixmap(m_BlendPixmap);
}

void CMSXYViewGyrenta::SelectAveraging()
{
    // On the undefined marker the method stops without touching the sensor.
    const double value = AveragingSelection(false);
    if (value == XYG_UNDEFINED)
        return;
    CJXSensorApplication::Averaging(value);
    // The averaging is stored as the last one only after the sensor confirms a defined value;
    // otherwise only the status message is refreshed.
    const double confirmed = CJXSensorApplication::CheckAveraging();
    if (confirmed == XYG_UNDEFINED) {
        ShowStatusBarMessage();
        return;
    }
    CMSXYViewController::SetLastAveraging(value);
    AnnounceAveraging(K4_TEXT(3393), value);
    m_Controller.ForceSensorStateRefreshing();
    ShowStatusBarMessage();
}

void CMSXYViewGyrenta::SetAbsoluteMode(bool on)
{
    // A call with the current mode leaves the begins and texts alone.
    if (on == m_bAbsoluteMode)
        return;
    m_bAbsoluteMode = on;
    // Forgetting the begins makes the first reading after the switch the new reference.
    m_dBeginPositionX1 = XYG_UNDEFINED;
    m_dBeginPositionY1 = XYG_UNDEFINED;
    m_dBeginPositionX2 = XYG_UNDEFINED;
    m_dBeginPositionY2 = XYG_UNDEFINED;
    for (CJXVectorLaserPositionWidget* view : { m_pLaserPosition1, m_pLaserPosition2 }) {
        if (!on) {
            // Leaving absolute mode hides and clears each view's begin mark; entering it leaves
            // the mark for ShowPlane to set.
            view->m_iBeginHidden = 1;
            view->SetBeginPosition(XYG_UNDEFINED, XYG_UNDEFINED);
        }
        view->ResetLaser();
    }
    EmptyPositionLabels();
    m_pLX1Name->setText(CITranslator::Str(on ? 3481 : 3477));
    m_pLY1Name->setText(CITranslator::Str(on ? 3482 : 3478));
    m_pLX2Name->setText(CITranslator::Str(on ? 3483 : 3479));
    m_pLY2Name->setText(CITranslator::Str(on ? 3484 : 3480));
    UpdateBlendLine();
    SetTitle(CITranslator::Str(on ? 2424 : 2238));
    ShowHintMessage(CITranslator::Str(on ? 2436 : 2437), XYG_MODE_HINT_SECONDS);
}

void CMSXYViewGyrenta::ShowPlane(double x, double y, QLabel* xLabel, QLabel* yLabel,
    CJXVectorLaserPositionWidget* view, double& beginX, double& beginY)
{
    const double displayX = XygDisplay(x);
    // The view gets Y with its sign flipped, as the texts do: y = 2.5 is drawn and shown as -2.5.
    // The markers are kept, not negated.
    const double displayY = y == XYG_NO_COORDINATE ? XYG_UNDEFINED : (y == XYG_UNDEFINED ? y : -y);
    // Both texts are emptied if either coordinate is missing, but the view below is still updated.
    if (XygUndefined(x) || XygUndefined(y)) {
        xLabel->setText(EmptyDistance());
        yLabel->setText(EmptyDistance());
    } else {
        double shownX = x;
        double shownY = -y;
        bool show = true;
        if (m_bAbsoluteMode) {
            // In absolute mode the first defined reading becomes the begin. It is marked in the
            // view, and its labels keep their previous texts. Later readings are shown relative to
            // it: begin (1.0, -2.0) with x = 1.3 and y = 2.4 gives 0.3 and -0.4.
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
            const int unit = GetCurrentDistanceUnit();
            CBValue valueX;
            CBValue valueY;
            MakePositionValues(shownX, shownY, unit, valueX, valueY);
            const QString unitName = CJXUnit::GetResultsUnit(unit);
            xLabel->setText(valueX.GetString(true) + ' ' + unitName);
            yLabel->setText(valueY.GetString(true) + ' ' + unitName);
        }
    }
    // TRACINGCOLOR is used for every reading, whether defined or not.
    view->SetLaserPosition(displayX, displayY, CJXLaserPositionWidget::TRACINGCOLOR);
}

void CMSXYViewGyrenta::UpdatePointCoordinates(CMDSensorPointData point)
{
    // Each reading first lets the base show the averaging, which it does only once.
    ShowAveragingOnce();
    const double temperature = point.GetTemperature(CMDSensorPointData::PLANE_NUMBER_0);
    if (temperature == XYG_UNDEFINED) {
        m_pLTemperature->setText(EmptyTemperature());
    } else {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
        value.SetPrecision(0);
        // Floored before display, so 23.7 shows as 23 and -0.5 as -1. A value that ends up
        // undefined leaves the old text in place.
        value = std::floor(temperature);
        if (value.IsDefined())
            m_pLTemperature->setText(value.GetString(true) + ' ' + CJXUnit::GetUnit(value.SelectUnit()));
    }
    ShowPlane(point.GetX(CMDSensorPointData::PLANE_NUMBER_0), point.GetY(CMDSensorPointData::PLANE_NUMBER_0),
        m_pLX1Value, m_pLY1Value, m_pLaserPosition1, m_dBeginPositionX1, m_dBeginPositionY1);
    ShowPlane(point.GetX(CMDSensorPointData::PLANE_NUMBER_1), point.GetY(CMDSensorPointData::PLANE_NUMBER_1),
        m_pLX2Value, m_pLY2Value, m_pLaserPosition2, m_dBeginPositionX2, m_dBeginPositionY2);
    // The line is drawn after both planes have moved their dots.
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
    // Same flooring as the temperature: 12.9 degrees shows as 12.
    value = std::floor(angle);
    if (value.IsDefined())
        m_pLAngle->setText(value.GetString(true) + ' ' + CJXUnit::GetUnit(value.SelectUnit()));
}

void CMSXYViewGyrenta::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    // The base handles every status first; the extra handling here applies only to an unknown
    // sensor.
    CMSXYViewBase::UpdateDeviceStatus(status);
    if (status != CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR)
        return;
    CJXHintWidget::ShowWarning(this, CITranslator::Str(2649), false, XYG_WARNING_SECONDS, false);
    CMSMeasurementController* controller = GetCurrentController();
    // The warning is always shown. A cable probe follows only when neither autodetection nor a
    // measurement is running and no message box or modal window is open.
    if (CJXSensorApplication::CableAutodetectionInProgress() || (controller && controller->IsMeasurementInProgress()))
        return;
    if (!CJXMessageBox::IsVisible() && !CJXModalWindow::IsModalWindowInUse())
        ProbeCableDevice();
}
