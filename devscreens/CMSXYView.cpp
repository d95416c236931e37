/*
 * Drives the live laser-position window. It builds its form of status lamp, position marker and
 * value panel, then turns each point and angle reading from its controller into averaged,
 * unit-formatted text and a marker position. Readings pass through two sliding averages, which are
 * cleared when the laser goes off, the sensor changes, or the mode or averaging changes. Absolute
 * mode keeps the first defined averaged point as a begin position and shows later points relative
 * to it. The menu adds laser adjustment, firmware upgrade and sensor check on top of the shared
 * items that the base view handles.
 */
#include "devscreens/CMSXYView.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devscreens/CMSWindowManager.h"
#include "devscreens/CMSXYViewControl.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <cmath>

namespace {

// Sentinel for a missing value. Begin positions and averaged coordinates hold it until a real
// reading arrives.
const double XYV_UNDEFINED = -999.666;
const int XYV_MODE_HINT_SECONDS = 10;

// A value counts as defined only when it is neither NaN nor infinite and is not the sentinel.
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
    // The three widgets are placed side by side here. ShowOpening later moves and resizes them to
    // the layout used while the window is open.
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
    : CMSXYViewBase(parent, flags,
        { BACKGROUND_PICTURE, CMSWindowManager::WINDOW_XY_VIEW_GYRENTA, MENU_AVERAGING, MENU_SENSOR,
            MENU_ABSOLUTE_MODE })
    , m_dBeginPositionX(XYV_UNDEFINED)
    , m_dBeginPositionY(XYV_UNDEFINED)
{
    // Init builds the form and hands its widgets to the base class as its lamp and its list of
    // position views, which the base's handlers use.
    Init();
    // Its controller serves it only while it is open.
    m_bDisconnectOnClose = true;
}

CMSXYView::~CMSXYView() = default;

void CMSXYView::Init()
{
    setupUi(this);
    m_pStatus->SetVisibilityMask(VISIBLE_ROWS);
    m_pLaserLamp = m_pLaserStatus;
    m_PositionViews = { m_pLaserPosition };
}

void CMSXYView::SelectCurrentController()
{
    // The view is detached before it is attached again, the same order WindowOpen uses.
    m_Controller.ViewDisconnect(this);
    m_Controller.ViewConnect(this);
}

void CMSXYView::ClearAverages()
{
    m_PointAverage.ClearHistory();
    m_AngleAverage.ClearHistory();
}

void CMSXYView::ClearValues()
{
    ClearAverages();
    m_pStatus->ResetContent();
    // No reading yet: the positions and the angle read as undefined, as the
    // sensor's identity does.
    ClearPositions();
    ClearAngle();
}

void CMSXYView::ClearPositions()
{
    // Only the values go blank; the unit labels keep their text.
    m_pStatus->m_pLXPositionValue->setText(CBBaseValue::EMPTY_STRING);
    m_pStatus->m_pLYPositionValue->setText(CBBaseValue::EMPTY_STRING);
}

void CMSXYView::ClearAngle()
{
    m_pStatus->m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
}

void CMSXYView::ShowSensorIdentity()
{
    m_pStatus->m_pLSerialNumberValue->setText(m_Controller.GetCurrentSerialNumber());
    m_pStatus->m_pLSoftwareVersionValue->setText(m_Controller.GetCurrentVersion());
}

void CMSXYView::ShowSensorChanging()
{
    // Both averages are dropped, so no reading of the old sensor is mixed with the new one. The
    // lamp goes back to its initializing look.
    ClearAverages();
    m_pLaserStatus->SetInitializing();
    m_pStatus->ResetContent();
}

void CMSXYView::OnSensorReplaced()
{
    // Only the position history is dropped here. The angle average keeps its history when a sensor
    // of the same family replaces the current one.
    m_PointAverage.ClearHistory();
}

bool CMSXYView::IsOtherFamily(int deviceType) const
{
    // These two types belong to the other window, so the base's ChangeSensor switches screens for
    // them.
    return deviceType == CMDCommon::DEVICE_TYPE_GYRENTA || deviceType == CMDCommon::DEVICE_TYPE_VESKGYR;
}

// ---- window life ----------------------------------------------------------------

void CMSXYView::ForgetBeginPositions()
{
    m_dBeginPositionX = XYV_UNDEFINED;
    m_dBeginPositionY = XYV_UNDEFINED;
}

void CMSXYView::PrepareController()
{
    InitializeMeasurementView();
}

void CMSXYView::ShowOpening()
{
    // Sets the opening layout: status lamp top left, position marker below it, and the value panel
    // to the right.
    setFixedWidth(WINDOW_WIDTH);
    m_pLaserStatus->move(5, 24);
    m_pLaserPosition->move(3, 64);
    m_pStatus->setFixedSize(170, 157);
    m_pStatus->move(146, 34);
    m_pLaserStatus->SetInitializing();
    m_pLaserPosition->SetInitializing();
    m_pLaserPosition->SetAutoSensorName();
    ClearValues();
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

void CMSXYView::InitializeMenu(CJXMenu& menu)
{
    // Each item's position in the menu equals its id.
    auto add = [this, &menu](int id, int text, int hint, long picture) {
        AddMenuItem(menu, id, text, hint, picture, id);
    };
    add(MENU_LASER_ADJUSTMENT, K4_TEXT(1826), K4_TEXT(1827), 0x8009016);
    // The averaging item appears only when the controller allows averaging changes; otherwise the
    // averaging is fixed.
    if (CMSXYViewController::IsAveragingChangeAllowed())
        add(MENU_AVERAGING, K4_TEXT(1832), K4_TEXT(1833), 0x800901b);
    add(MENU_SENSOR, K4_TEXT(1834), K4_TEXT(1835), 0x4005000);
    AddAbsoluteModeItem(menu, MENU_ABSOLUTE_MODE, MENU_ABSOLUTE_MODE);
    add(MENU_FIRMWARE_UPGRADE, K4_TEXT(2583), K4_TEXT(2584), 0x300100f);
    add(MENU_SENSOR_CHECK, K4_TEXT(3013), K4_TEXT(3014), 0x3001018);
}

void CMSXYView::OnMenu(int id)
{
    // Controller soft keys and the averaging, sensor and absolute-mode items are handled by the
    // base first.
    if (OnSharedMenu(id))
        return;
    switch (id) {
    case MENU_LASER_ADJUSTMENT:
        ShowLaserAdjustment();
        break;
    case MENU_FIRMWARE_UPGRADE:
        // The generic upgrade id is switched to, and the window manager turns it into the wizard
        // that fits the current sensor.
        SwitchTo(CMSWindowManager::WINDOW_FIRMWARE_UPGRADE, QVariant());
        break;
    case MENU_SENSOR_CHECK:
        SwitchTo(CMSWindowManager::WINDOW_SENSOR_CHECK, QVariant());
        break;
    default:
        CJXWindow::OnMenu(id);
        break;
    }
}

// ---- operations -----------------------------------------------------------------

void CMSXYView::ShowLaserAdjustment()
{
    // Sensor state is refreshed both before and after the popup, and the status bar is updated
    // after each refresh.
    m_Controller.ForceSensorStateRefreshing();
    if (CMDDeviceInterface* device = m_Controller.GetDeviceInterface()) {
        CJXPrismAdjustPopUp* popup = new CJXPrismAdjustPopUp(this);
        // The popup's half ranges come from the device's end-of-range area. For example, an area
        // width of 20 gives an X half range of 10.
        popup->m_dXHalfRange = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0;
        popup->m_dYHalfRange = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0;
        // The popup receives every position this view emits from here until the disconnect below.
        connect(this, SIGNAL(signalValueChanged(double, double)), popup,
            SLOT(slotPositionChanged(double, double)));
        // The popup covers the window to the right of x 135, leaving 22 pixels at the top and at
        // the bottom.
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
    // When the selection yields the undefined value, averaging stays unchanged and only the status
    // bar is refreshed.
    if (value == XYV_UNDEFINED) {
        ShowStatusBarMessage();
        return;
    }
    // The value is stored for the controller and the application, then announced. Both histories
    // are cleared before the value is sent to the sensor, so no sample from the old averaging time
    // remains.
    CMSXYViewController::SetLastAveraging(value);
    CJXSensorApplication::Averaging(value);
    AnnounceAveraging(K4_TEXT(3394), value);
    ClearAverages();
    CMDSensorController::SetAveragingLevel(value);
    m_Controller.ForceSensorStateRefreshing();
    ShowStatusBarMessage();
}

void CMSXYView::SetAbsoluteMode(bool on)
{
    // Selecting the mode that is already active changes nothing, so the begin positions survive.
    if (on == m_bAbsoluteMode)
        return;
    m_bAbsoluteMode = on;
    // Switching either way forgets the begin position. The next defined average after switching on
    // becomes the new one.
    m_dBeginPositionX = XYV_UNDEFINED;
    m_dBeginPositionY = XYV_UNDEFINED;
    if (!on) {
        m_pLaserPosition->SetBeginPosition(XYV_UNDEFINED, XYV_UNDEFINED);
        // Switching off also hides the begin marker on the position widget.
        m_pLaserPosition->m_iBeginHidden = 1;
    }
    m_pLaserPosition->ResetLaser();
    ClearPositions();
    m_pStatus->m_pLXPositionName->setText(CITranslator::Str(on ? 2422 : 2239));
    m_pStatus->m_pLYPositionName->setText(CITranslator::Str(on ? 2423 : 2240));
    SetTitle(CITranslator::Str(on ? 2424 : 2238));
    ShowHintMessage(CITranslator::Str(on ? 2436 : 2437), Qt::TopLeftCorner, XYV_MODE_HINT_SECONDS);
    ClearAverages();
}

void CMSXYView::UpdatePointCoordinates(CMDSensorPointData point)
{
    ShowAveragingOnce();
    const double averaging = CJXSensorApplication::Averaging();
    double ax = XYV_UNDEFINED;
    double ay = XYV_UNDEFINED;
    const double x = point.GetX(CMDSensorPointData::PLANE_NUMBER_0);
    const double y = point.GetY(CMDSensorPointData::PLANE_NUMBER_0);
    // An undefined coordinate, or a laser that is off, drops the point history, so the next valid
    // point starts a fresh average.
    if (!XyvDefined(x) || !XyvDefined(y) || m_eLaserPosition == CMDCommon::LASER_POSITION_OFF) {
        m_PointAverage.ClearHistory();
    } else {
        m_PointAverage.AddPoint(point, CMDSensorPointData::PLANE_NUMBER_0, JUMP_THRESHOLD);
        // Samples older than the averaging time are removed after the new point is added, so the
        // average covers only that time window.
        m_PointAverage.RemoveOutdated(averaging);
        const CMDSensorPointData average = m_PointAverage.GetAveragePoint();
        ax = average.GetX(CMDSensorPointData::PLANE_NUMBER_0);
        ay = average.GetY(CMDSensorPointData::PLANE_NUMBER_0);
    }
    // If either coordinate is undefined, both are marked undefined, so the marker and the signal
    // get the sentinel pair.
    const bool defined = XyvDefined(ax) && XyvDefined(ay);
    if (!defined) {
        ax = XYV_UNDEFINED;
        ay = XYV_UNDEFINED;
    }
    // The marker and the signal always get the averaged absolute coordinates. Only the panel text
    // is shown relative in absolute mode.
    const double rawX = ax;
    const double rawY = ay;

    bool showCoordinates = true;
    double shownX = ax;
    double shownY = ay;
    if (m_bAbsoluteMode && defined) {
        // The first defined average after absolute mode starts becomes the begin position and is
        // drawn as the begin marker. That reading shows no coordinates, so the panel keeps its
        // previous text.
        if (!XyvDefined(m_dBeginPositionX) || !XyvDefined(m_dBeginPositionY)) {
            m_dBeginPositionX = ax;
            m_dBeginPositionY = ay;
            m_pLaserPosition->m_iBeginHidden = 0;
            m_pLaserPosition->SetBeginPosition(ax, ay);
            showCoordinates = false;
        } else {
            // For example, begin 2.0, -1.0 and average 2.6, -0.4 give 0.6 and 0.6, which are shown
            // as 0.3 and 0.3 after the halving below.
            shownX = ax - m_dBeginPositionX;
            shownY = ay - m_dBeginPositionY;
        }
    }

    if (showCoordinates) {
        if (!defined) {
            m_pStatus->m_pLXPositionValue->setText(CBBaseValue::EMPTY_STRING);
            m_pStatus->m_pLYPositionValue->setText(CBBaseValue::EMPTY_STRING);
        } else {
            const int unit = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
            CBValue valueX;
            CBValue valueY;
            // Coordinates are halved before formatting, matching the half-distance representation
            // that MakePositionValues sets.
            MakePositionValues(shownX * 0.5, shownY * 0.5, unit, valueX, valueY);
            m_pStatus->m_pLXPositionValue->setText(valueX.GetString(true));
            m_pStatus->m_pLYPositionValue->setText(valueY.GetString(true));
            // Both unit labels show at most four characters of the results unit name.
            const QString unitName = CJXUnit::GetResultsUnit(unit).left(4);
            m_pStatus->m_pLXPositionUnit->setText(unitName);
            m_pStatus->m_pLYPositionUnit->setText(unitName);
        }
    }

    // When averaging changes are not allowed, the panel shows the fixed averaging instead of the
    // application's value.
    const double shownAveraging
        = CMSXYViewController::IsAveragingChangeAllowed() ? averaging : FIXED_AVERAGING;
    m_pStatus->m_pLAveragingValue->setText(
        QString("%1%2").arg(GetFormattedAveraging(shownAveraging), CITranslator::Str(1954)));

    m_pLaserPosition->SetLaserPosition(rawX, rawY, CJXLaserPositionWidget::TRACINGCOLOR);
    emit signalValueChanged(rawX, rawY);
}

void CMSXYView::UpdateSensorAngle(double angle)
{
    // An undefined angle drops the angle history and blanks the value, keeping the unit label.
    if (!XyvDefined(angle)) {
        m_AngleAverage.ClearHistory();
        m_pStatus->m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
        return;
    }
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    m_pStatus->m_pLAngleUnit->setText(CJXUnit::GetEnglishUnit(settings->GetCurrentAngleUnit()));
    CMDSensorPointData point;
    // The angle is stored both as the sample's X and as its angle, and the average is read back
    // with GetAverageAngle.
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
    // The average is rounded down and shown with no decimals. For example, 12.7 shows 12 and -0.3
    // shows -1.
    value = std::floor(average);
    m_pStatus->m_pLAngleValue->setText(value.GetString(true));
}

void CMSXYView::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    // The window's object name is passed along with the sensor and laser data to the base check.
    CheckCalibrationDate(
        objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}
