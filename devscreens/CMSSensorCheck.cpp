/*
 * Builds and runs a sensor check screen that shows the current sensor's type, port, serial number,
 * firmware version and calibration date, with a picture and a recommendation. On open it connects
 * itself to its controller, asks for the sensor id and starts the controller. From then on, device
 * status reports pick the picture, the type line and the recommendation. Once the sensor is ready,
 * a delayed check compares the sensor's firmware with the one in the file and requests the
 * linearization date; the answer to that request decides between the in-order picture and the
 * upgrade picture. Three flags link these steps: m_bSensorReady, m_bFirmwareUpToDate and
 * m_iCalibrationDateRequest, and ResetScreenState puts them back to their start values.
 */
#include "devscreens/CMSSensorCheck.h"

#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSWindowManager.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QVariant>

#include <cmath>

namespace {

// Font ids passed to CDSDisplayScheme::GetFont, and the duration argument for the unknown-sensor
// warning hint.
const int SCK_TITLE_FONT = 265;
const int SCK_FONT = 9;
const int SCK_WARNING_SECONDS = 5;

// The label is a Qt child of parent, which owns and deletes it; the object name is what
// connectSlotsByName matches against.
QLabel* SckLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// When the scheme has no pixmap for id, this gives an empty icon, so the menu entry is still
// added, just without a picture.
QIcon SckIcon(long id)
{
    QPixmap picture;
    return CDSDisplayScheme::GetPixmap(id, picture) ? QIcon(picture) : QIcon();
}

// Today on the system clock, which tests can move.
QDate SckToday()
{
    // Turns the clock's milliseconds since the epoch into a local date, so calibration ages follow
    // the clock rather than the real date.
    return QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()).date();
}

} // namespace

void Ui_CMSSensorCheck::setupUi(QWidget* CMSSensorCheck)
{
    // A name already set by the caller is kept.
    if (CMSSensorCheck->objectName().isEmpty())
        CMSSensorCheck->setObjectName(QStringLiteral("CMSSensorCheck"));
    // WindowCreated sets these same geometries again and also fixes the sizes, so a layout change
    // must be made in both places.
    m_pLSensorType = SckLabel(CMSSensorCheck, "m_pLSensorType", QRect(160, 30, 150, 45));
    m_pLPort = SckLabel(CMSSensorCheck, "m_pLPort", QRect(153, 84, 52, 17));
    m_pLEditPort = SckLabel(CMSSensorCheck, "m_pLEditPort", QRect(207, 84, 100, 17));
    m_pLSerialNumber = SckLabel(CMSSensorCheck, "m_pLSerialNumber", QRect(153, 111, 52, 17));
    m_pLEditSerialNumber = SckLabel(CMSSensorCheck, "m_pLEditSerialNumber", QRect(207, 111, 100, 17));
    m_pLVersion = SckLabel(CMSSensorCheck, "m_pLVersion", QRect(153, 137, 52, 17));
    m_pLEditVersion = SckLabel(CMSSensorCheck, "m_pLEditVersion", QRect(207, 137, 100, 17));
    m_pLCalibration = SckLabel(CMSSensorCheck, "m_pLCalibration", QRect(153, 163, 52, 17));
    m_pLEditCalibration = SckLabel(CMSSensorCheck, "m_pLEditCalibration", QRect(207, 163, 100, 17));
    m_pLSensorView = SckLabel(CMSSensorCheck, "m_pLSensorView", QRect(3, 22, 150, 170));
    m_pLRecommendation = SckLabel(CMSSensorCheck, "m_pLRecommendation", QRect(5, 173, 300, 51));
    retranslateUi(CMSSensorCheck);
    QMetaObject::connectSlotsByName(CMSSensorCheck);
}

void Ui_CMSSensorCheck::retranslateUi(QWidget* CMSSensorCheck)
{
    // Placeholder texts only; ReadSettings and ClearValues replace them when the window opens.
    CMSSensorCheck->setWindowTitle(QCoreApplication::translate("CMSSensorCheck", "MyWindow"));
    for (QLabel* label : { m_pLSensorType, m_pLPort, m_pLEditPort, m_pLSerialNumber, m_pLEditSerialNumber, m_pLVersion,
             m_pLEditVersion, m_pLCalibration, m_pLEditCalibration, m_pLSensorView, m_pLRecommendation })
        label->setText(QCoreApplication::translate("CMSSensorCheck", "TextLabel"));
}

// m_iCalibrationDateRequest of -1 means no date request is pending; the firmware counts as up to
// date until a check says otherwise.
CMSSensorCheck::CMSSensorCheck(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
    , m_bSensorReady(false)
    , m_Controller(this)
    , m_iCalibrationDateRequest(-1)
    , m_bFirmwareUpToDate(true)
    , m_lShownPicture(0)
{
    Init();
}

CMSSensorCheck::~CMSSensorCheck()
{
    m_Controller.ViewDisconnect(this);
}

void CMSSensorCheck::Init()
{
    // ResetScreenState only touches flags, so it can run before setupUi has created the labels.
    ResetScreenState();
    setupUi(this);
}

CMSMeasurementController* CMSSensorCheck::GetCurrentController()
{
    return &m_Controller;
}

// This screen shows no measurements or laser state, so these reports are ignored.
void CMSSensorCheck::UpdateMeasurement(long) { }
void CMSSensorCheck::UpdateMeasurementStateControls(long, long) { }
void CMSSensorCheck::UpdateMeasurementData() { }
void CMSSensorCheck::UpdateLaserPosition(CMDCommon::ELaserPosition) { }
void CMSSensorCheck::UpdateLaserStatus(CMDCommon::ELaserStatus) { }
void CMSSensorCheck::UpdateSensorChanged(QString) { }

void CMSSensorCheck::WindowCreated()
{
    CJXWindow::WindowCreated();
    m_pLSensorType->setGeometry(160, 30, 150, 45);
    m_pLSensorType->setFixedSize(150, 45);
    m_pLSensorType->setFont(CDSDisplayScheme::GetFont(SCK_TITLE_FONT));
    QPalette palette = m_pLSensorType->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, Qt::white);
    m_pLSensorType->setPalette(palette);
    m_pLSensorType->setAlignment(Qt::AlignCenter);
    m_pLSensorType->setWordWrap(true);
    struct Row {
        QLabel* label;
        int x;
        int y;
        int width;
    };
    // Each caption sits at x 153 with width 52 and its value at x 207 with width 100, on the same
    // y, so the two form one row.
    const Row rows[] = { { m_pLPort, 153, 84, 52 }, { m_pLEditPort, 207, 84, 100 }, { m_pLSerialNumber, 153, 111, 52 },
        { m_pLEditSerialNumber, 207, 111, 100 }, { m_pLVersion, 153, 137, 52 }, { m_pLEditVersion, 207, 137, 100 },
        { m_pLCalibration, 153, 163, 52 }, { m_pLEditCalibration, 207, 163, 100 },
        { m_pLRecommendation, 5, 173, 300 } };
    for (const Row& row : rows) {
        row.label->move(row.x, row.y);
        row.label->setFixedWidth(row.width);
        row.label->setFont(CDSDisplayScheme::GetFont(SCK_FONT));
        row.label->setAlignment(Qt::AlignCenter);
    }
    m_pLRecommendation->setWordWrap(true);
    m_pLSensorView->setGeometry(3, 22, 150, 170);
    m_pLSensorView->setFixedSize(150, 170);
    m_pLSensorView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPixmap background;
    // The background is set only when the scheme has the picture; otherwise the window keeps its
    // default.
    if (CDSDisplayScheme::GetPixmap(BACKGROUND_PICTURE, background))
        SetBackgroundPixmap(background);
}

void CMSSensorCheck::WindowOpen()
{
    CJXWindow::WindowOpen();
    // Resetting before ClearValues means the type line starts with the not-ready text 3017 rather
    // than 3016.
    ResetScreenState();
    ClearValues();
    // The view is connected before the id request and the start, so the answers to them can reach
    // it.
    m_Controller.ViewConnect(this);
    m_Controller.RequestSensorId();
    m_Controller.ControllerStart();
    ShowPicture(PICTURE_NO_RESULT);
    OnLanguageChange();
}

void CMSSensorCheck::WindowClose()
{
    // Disconnecting comes before the stop, so reports sent while the controller stops are not
    // delivered to a closed screen.
    CJXWindow::WindowClose();
    m_Controller.ViewDisconnect(this);
    m_Controller.ControllerStop();
}

void CMSSensorCheck::OnLanguageChange()
{
    ReadSettings();
}

void CMSSensorCheck::ReadSettings()
{
    // Text 3252 or 3251, depending on readiness, replaces whatever type line ClearValues or a
    // status set before.
    SensorTypeLine(m_bSensorReady ? 3252 : 3251);
    m_pLPort->setText(CITranslator::Str(3018));
    m_pLSerialNumber->setText(CITranslator::Str(3019));
    m_pLVersion->setText(CITranslator::Str(3020));
    m_pLCalibration->setText(CITranslator::Str(3021));
    m_pLRecommendation->setText(CITranslator::Str(3022));
    SetTitle(CITranslator::Str(3023));
    repaint();
}

void CMSSensorCheck::SensorTypeLine(int argument)
{
    // Text 3015 is a template whose %1 is filled with the translated text of argument.
    m_pLSensorType->setText(CITranslator::Str(3015).arg(CITranslator::Str(argument)));
}

void CMSSensorCheck::ShowPicture(long id)
{
    m_lShownPicture = id;
    m_pLSensorView->setPixmap(CDSDisplayScheme::GetPixmap(id));
}

void CMSSensorCheck::ShowStatus(int text)
{
    // While the menu is open no status message is shown; it is dropped, not queued.
    if (!IsMenuShown())
        ShowMessage(CITranslator::Str(text));
}

void CMSSensorCheck::ClearValues()
{
    SensorTypeLine(m_bSensorReady ? 3016 : 3017);
    ShowPicture(PICTURE_NO_RESULT);
    // The port is read afresh from the current channel's device, so it is empty when no device is
    // there.
    m_pLEditPort->setText(GetSensorPort());
    m_pLEditSerialNumber->clear();
    m_pLEditVersion->clear();
    m_pLEditCalibration->clear();
    m_pLRecommendation->setText(CITranslator::Str(3022));
}

void CMSSensorCheck::ResetScreenState()
{
    m_bFirmwareUpToDate = true;
    m_iCalibrationDateRequest = -1;
    m_bSensorReady = false;
}

QString CMSSensorCheck::GetSensorPort()
{
    // A missing device gives an empty port text.
    CMDDeviceInterface* device
        = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel());
    if (!device)
        return QString();
    const int port = device->GetCommunicationPort();
    // The 16 radio ports, PORT_RADIO_FIRST through PORT_RADIO_FIRST + 15, show text 2582 with the
    // last 8 characters of the Bluetooth name (for example "Sensor-AB12CD34" gives "AB12CD34");
    // any other port shows text 938.
    if (port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_FIRST + 15)
        return CITranslator::Str(2582).arg(device->GetBluetoothName().right(8));
    return CITranslator::Str(938);
}

void CMSSensorCheck::Refresh()
{
    // The fields are filled from what the controller currently holds, which may still be the
    // values from before this request is answered.
    m_Controller.RequestSensorId();
    m_pLEditSerialNumber->setText(m_Controller.GetCurrentSerialNumber());
    m_pLEditVersion->setText(m_Controller.GetCurrentVersion());
    m_pLEditPort->setText(GetSensorPort());
}

void CMSSensorCheck::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    switch (status) {
    // The sensor is gone, so the flags are reset as well as the values; that stops Enter from
    // offering an upgrade for a sensor that has left.
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR:
    case CMDCommon::DEVICE_STATUS_POWER_ERROR:
    case CMDCommon::DEVICE_STATUS_DEVICE_OFF:
        ResetScreenState();
        ClearValues();
        m_pLRecommendation->setText(CITranslator::Str(3022));
        ShowPicture(PICTURE_NO_RESULT);
        ShowStatus(2497);
        break;
    // The flags stay as they are; only the texts and the picture mark the sensor as unusable.
    case CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR:
        m_pLRecommendation->setText(CITranslator::Str(3022));
        ShowStatus(2497);
        ShowPicture(PICTURE_NO_RESULT);
        SensorTypeLine(3026);
        break;
    // A sensor error is treated as outdated firmware: the sensor counts as ready but not up to
    // date, which is exactly the state in which Enter offers the upgrade.
    case CMDCommon::DEVICE_STATUS_SENSOR_ERROR:
        m_pLRecommendation->setText(CITranslator::Str(3027));
        ShowPicture(PICTURE_UPGRADE);
        SensorTypeLine(3016);
        ShowStatus(3028);
        m_bFirmwareUpToDate = false;
        m_bSensorReady = true;
        break;
    case CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR:
        m_pLRecommendation->setText(CITranslator::Str(3022));
        ShowStatus(2497);
        ShowPicture(PICTURE_NO_RESULT);
        SensorTypeLine(3026);
        CJXHintWidget::ShowWarning(this, CITranslator::Str(2649), false, SCK_WARNING_SECONDS, false);
        break;
    // While the device is starting, the fields are refreshed and the picture is left unchanged.
    case CMDCommon::DEVICE_STATUS_DEVICE_BOOTING:
    case CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION:
    case CMDCommon::DEVICE_STATUS_DEVICE_SETUP:
        SensorTypeLine(3016);
        Refresh();
        break;
    // The timer fires from the event loop only after this case has finished, so the slot always
    // sees m_bSensorReady already set to true.
    case CMDCommon::DEVICE_STATUS_DEVICE_READY:
        ShowPicture(PICTURE_CHECKING);
        ShowStatus(2497);
        m_pLRecommendation->setText(CITranslator::Str(3025));
        QTimer::singleShot(CHECK_DELAY_MS, this, &CMSSensorCheck::slotCheckStatusAndUpdatePixmap);
        m_bSensorReady = true;
        SensorTypeLine(3016);
        Refresh();
        break;
    default:
        break;
    }
}

void CMSSensorCheck::slotCheckStatusAndUpdatePixmap()
{
    // The sensor may have dropped out between scheduling and firing, since a later report can
    // reset the flag.
    if (!m_bSensorReady)
        return;
    CMDDeviceInterface* device
        = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel());
    const QString version = m_Controller.GetCurrentVersion();
    // The major part is the integer part of the version read as a number, and the minor part is
    // the last two characters; for example "2.01" gives 2 and 1, which compare as 201. A version
    // that does not parse gives 0 and 0.
    const int sensorMajor = int(std::trunc(version.toDouble()));
    const int sensorMinor = version.right(2).toInt();
    int fileMajor = -1;
    int fileMinor = -1;
    CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(fileMajor, fileMinor);
    // Major and minor together, as the wizard and the offer judge them:
    // a sensor 2.01 is newer than a file 1.05.
    m_bFirmwareUpToDate = fileMajor * 100 + fileMinor <= sensorMajor * 100 + sensorMinor;
    // Only one date request is in flight at a time; OnSensor recognises the answer by the id
    // stored here.
    if (device && m_iCalibrationDateRequest == -1) {
        CJXValueSet values;
        values << JXCommonValues::MD_VALUE_LINEARIZATION_DATE;
        m_iCalibrationDateRequest = device->TakeValue(values, 0);
    }
}

void CMSSensorCheck::OnSensor(long deviceId, long requestId, CJXValueSet values, bool done)
{
    // The calibration date answer is handled here and never passed on to the controller; every
    // other event goes to the controller.
    if (requestId == m_iCalibrationDateRequest) {
        OnCalibrationDate(requestId);
        return;
    }
    m_Controller.OnSensorEvent(deviceId, requestId, values, done);
}

void CMSSensorCheck::OnCalibrationDate(long requestId)
{
    CMDDeviceInterface* device
        = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel());
    QString text;
    // GetValue returning 0 counts as success; on any other result the field and the picture stay
    // unchanged.
    if (device
        && device->GetValue(text, int(requestId), JXCommonValues::MD_VALUE_LINEARIZATION_DATE, 1, 0) == 0) {
        m_pLEditCalibration->setText(text);
        const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        // A date that does not parse as dd.MM.yyyy counts as not old. For an old date no picture
        // is set here, so the checking picture stays shown.
        const bool old = date.isValid() && date.daysTo(SckToday()) > CALIBRATION_DAYS;
        if (!old) {
            if (m_bFirmwareUpToDate) {
                ShowPicture(PICTURE_IN_ORDER);
            } else {
                ShowStatus(3028);
                m_pLRecommendation->setText(CITranslator::Str(3027));
                ShowPicture(PICTURE_UPGRADE);
            }
        }
    }
    // The request id is cleared whatever the result, so the next ready check can send a new
    // request.
    m_iCalibrationDateRequest = -1;
}

// ---- keys and menu --------------------------------------------------------------

bool CMSSensorCheck::OnJoystick(int)
{
    // Joystick input is consumed and has no effect on this screen.
    return true;
}

bool CMSSensorCheck::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // The upgrade is offered only for a ready sensor with outdated firmware; the question is
        // parented to the active window, or to this screen when there is none.
        if (m_bSensorReady && !m_bFirmwareUpToDate) {
            QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : this;
            if (CJXMessageBox::YesNo(parent, CITranslator::Str(2638), CJXMessageBox::BUTTON_YES, -1)
                == CJXMessageBox::BUTTON_YES)
                CJXWindowManager::SwitchTo(CMSWindowManager::WINDOW_FIRMWARE_UPGRADE, QVariant());
        }
        return true;
    case WIDGET_KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

void CMSSensorCheck::InitializeMenu(CJXMenu& menu)
{
    // The same id is used for the icon and as the item's picture argument.
    const long sensorPicture = GetSensorSelectionPixmapId();
    menu.AddItem(MENU_SENSOR, CITranslator::Str(1834), CITranslator::Str(1835), SckIcon(sensorPicture), sensorPicture, -1);
    menu.AddItem(MENU_FIRMWARE_UPGRADE, CITranslator::Str(2583), CITranslator::Str(2584), SckIcon(UPGRADE_MENU_PICTURE),
        UPGRADE_MENU_PICTURE, -1);
}

void CMSSensorCheck::OnMenuOption(int id)
{
    switch (id) {
    case MENU_SENSOR: {
        // A result of -1 means nothing is to change. Otherwise the flags and values are reset
        // before the change, so values from the previous sensor do not remain.
        const int index = SensorSelection(false);
        if (index != -1) {
            ResetScreenState();
            ClearValues();
            ChangeSensor(index);
        }
        break;
    }
    case MENU_FIRMWARE_UPGRADE:
        // Unlike Enter, the menu switches to the upgrade without asking first and whatever the
        // firmware state.
        SwitchTo(CMSWindowManager::WINDOW_FIRMWARE_UPGRADE, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}
