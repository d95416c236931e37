/*
 * Runs the firmware-update wizard for the DORV sensor as a step machine. The steps go
 * introduction, preparation, waiting, update, then finished or failed. Keys and MoveToNextStep
 * advance the steps; OnSensor starts the update once a cable-connected sensor answers and then
 * follows the update task to its end. Cable or Bluetooth is settled through the upgrade
 * controller, which is fetched again on each use. Texts, status-bar hints, LEDs and painting are
 * all derived from the step, the left or right selection and the started flag.
 */
#include "devscreens/CMSDORVSensorFirmwareUpgrade.h"

#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QtDebug>

namespace {

// Seconds that corner hints stay up: a short one for the refused menu key, a longer one otherwise.
const int DSU_MENU_HINT_SECONDS = 3;
const int DSU_HINT_SECONDS = 10;
// Display-scheme picture id, passed to the base wizard and used again for the title band.
const long DSU_BACKGROUND = 0x3001002;
// The top of the band behind the step title, as the other firmware wizard
// draws it.
const int DSU_TITLE_BAND_TOP = 20;

// Draws nothing when the scheme has no picture for the id or the picture is empty.
void DsuDraw(QPainter& painter, int x, int y, long id)
{
    QPixmap picture;
    if (CDSDisplayScheme::GetPixmap(id, picture) && !picture.isNull())
        painter.drawPixmap(x, y, picture);
}

// Gives a null pixmap when the id is unknown, so callers test isNull.
QPixmap DsuPicture(long id)
{
    QPixmap picture;
    if (!CDSDisplayScheme::GetPixmap(id, picture))
        return QPixmap();
    return picture;
}

} // namespace

// Creates both labels with no geometry; WindowCreated places them.
void Ui_CMSDORVSensorFirmwareUpgrade::setupUi(CJXWindow* CMSDORVSensorFirmwareUpgrade)
{
    if (CMSDORVSensorFirmwareUpgrade->objectName().isEmpty())
        CMSDORVSensorFirmwareUpgrade->setObjectName(QStringLiteral("CMSDORVSensorFirmwareUpgrade"));
    m_pLTitleMessage = new QLabel(CMSDORVSensorFirmwareUpgrade);
    m_pLTitleMessage->setObjectName(QStringLiteral("m_pLTitleMessage"));
    m_pLTitleMessage->setAlignment(Qt::AlignCenter);
    m_pLTitleMessage->setWordWrap(true);
    m_pLInformation = new QLabel(CMSDORVSensorFirmwareUpgrade);
    m_pLInformation->setObjectName(QStringLiteral("m_pLInformation"));
    m_pLInformation->setAlignment(Qt::AlignCenter);
    m_pLInformation->setWordWrap(true);
    // Sets placeholder texts; ShowStepTexts replaces them for each step.
    retranslateUi(CMSDORVSensorFirmwareUpgrade);
    QMetaObject::connectSlotsByName(CMSDORVSensorFirmwareUpgrade);
}

void Ui_CMSDORVSensorFirmwareUpgrade::retranslateUi(CJXWindow* CMSDORVSensorFirmwareUpgrade)
{
    CMSDORVSensorFirmwareUpgrade->setWindowTitle(
        QCoreApplication::translate("CMSDORVSensorFirmwareUpgrade", "MyWindow"));
    m_pLTitleMessage->setText(QCoreApplication::translate("CMSDORVSensorFirmwareUpgrade", "TextLabel"));
    m_pLInformation->setText(QCoreApplication::translate("CMSDORVSensorFirmwareUpgrade", "TextLabel"));
}

// A task id of -1 means no update task runs; OnSensor ignores task results while it is negative.
CMSDORVSensorFirmwareUpgrade::CMSDORVSensorFirmwareUpgrade(QWidget* parent)
    : CMSFirmwareWizard(parent, DSU_BACKGROUND)
    , m_iSelection(SELECTION_RIGHT)
    , m_bUpdateStarted(false)
    , m_bForceUpdate(false)
    , m_bForceQuestionAsked(false)
    , m_iAnimationFrame(0)
    , m_iUpdateTaskId(-1)
{
    Init();
}

CMSDORVSensorFirmwareUpgrade::~CMSDORVSensorFirmwareUpgrade() = default;

void CMSDORVSensorFirmwareUpgrade::Init()
{
    m_pController = CMSSensorUpgradeController::GetInstance();
    setupUi(this);
    // Hands the labels to the base wizard's title and information fields.
    m_pTitleLabel = m_pLTitleMessage;
    m_pInformationLabel = m_pLInformation;
    m_iUpdateTaskId = -1;
    m_iLedMask = 0;
}

// Fetches the singleton again on every call, so a replaced instance is picked up.
CMSSensorUpgradeController* CMSDORVSensorFirmwareUpgrade::Controller()
{
    m_pController = CMSSensorUpgradeController::GetInstance();
    return m_pController;
}

void CMSDORVSensorFirmwareUpgrade::WindowCreated()
{
    CMSFirmwareWizard::WindowCreated();
    // The window centres its background: the band goes at the top of a clear
    // picture that leaves DSU_TITLE_BAND_TOP lines above and below, so that
    // it lies behind the white title and not across the information below.
    const QPixmap band = DsuPicture(DSU_BACKGROUND);
    if (!band.isNull()) {
        QPixmap background(band.width(), WINDOW_HEIGHT - 2 * DSU_TITLE_BAND_TOP);
        background.fill(Qt::transparent);
        QPainter painter(&background);
        painter.drawPixmap(0, 0, band);
        painter.end();
        SetBackgroundPixmap(background);
    }
    // Placed by hand: this form has no layout.
    m_pLTitleMessage->setGeometry(155, 29, 155, 50);
    // Starts two lines below the title's bottom edge at 79.
    m_pLInformation->setGeometry(155, 81, 155, 100);
}

// Resets all per-run state before the base opens the window, so reopening starts again at the
// introduction.
void CMSDORVSensorFirmwareUpgrade::WindowOpen()
{
    m_iStep = STEP_INTRODUCTION;
    m_iSelection = SELECTION_RIGHT;
    m_bUpdateStarted = false;
    m_bSensorConnected = false;
    m_bForceUpdate = false;
    m_bForceQuestionAsked = false;
    m_iAnimationFrame = 0;
    m_iUpdateTaskId = -1;
    CJXWindow::WindowOpen();
    UpdateMemberVariableVersions();
    if (CMSSensorUpgradeController* controller = Controller()) {
        controller->BlockDORVBluetooth(false);
        CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(0);
        // Bluetooth updates are allowed when channel 0 has no device or that device's port is a
        // radio port.
        controller->AllowDORVBluetoothUpdate(
            !device || CJXPort::IsRadioPort(CJXPort::EPort(device->GetCommunicationPort())));
    }
    ReadSettings();
    setFocus(Qt::OtherFocusReason);
}

void CMSDORVSensorFirmwareUpgrade::WindowClose()
{
    CJXWindow::WindowClose();
}

// Both versions are cleared first, so with no controller they stay empty, which stops the version
// animation.
void CMSDORVSensorFirmwareUpgrade::UpdateMemberVariableVersions()
{
    m_strSensorVersion = QString();
    m_strFileVersion = QString();
    if (CMSSensorUpgradeController* controller = Controller()) {
        m_strSensorVersion = controller->GetDORVSensorFirmwareFromSensor();
        m_strFileVersion = controller->GetDORVSensorFirmwareFromFile();
    }
}

void CMSDORVSensorFirmwareUpgrade::ShowStepTexts()
{
    // Picks the Bluetooth variants of the waiting and failed information texts.
    const bool bluetooth = Controller()->IsDORVBluetoothUpdateAllowed();
    switch (m_iStep) {
    case STEP_INTRODUCTION:
        ShowIntroductionTexts();
        break;
    case STEP_PREPARATION:
        SetStepTexts(2599, 3551);
        break;
    case STEP_WAITING:
        m_pLTitleMessage->setText(CITranslator::Str(2601));
        m_pLInformation->setText(bluetooth ? CITranslator::Str(3552) : CITranslator::Str(2602));
        break;
    case STEP_UPDATE:
        SetStepTexts(2603, 3550);
        // Entering update marks the run as started, which from then on changes closing, the menu
        // key and the left caption.
        m_bUpdateStarted = true;
        break;
    case STEP_FINISHED:
        SetStepTexts(2605, 2606);
        break;
    case STEP_FAILED:
        m_pLTitleMessage->setText(CITranslator::Str(2609));
        m_pLInformation->setText(bluetooth ? CITranslator::Str(3555) : CITranslator::Str(2610));
        break;
    default:
        break;
    }
}

// Stays silent while a menu is shown. In update, any progress above 0 shows with one decimal, so
// 42.34 shows 42.3. Otherwise the text follows the step and the selection.
void CMSDORVSensorFirmwareUpgrade::UpdateStatusBarHint()
{
    if (IsMenuShown())
        return;
    int text = 0;
    if (m_iStep == STEP_UPDATE) {
        const double progress = Controller()->GetDORVProgress();
        if (progress > 0.0) {
            ShowMessage(CITranslator::Str(2614).arg(progress, 0, 'f', 1));
            return;
        }
        text = 2615;
    } else if (m_iStep == STEP_FINISHED) {
        text = 2619;
    } else if (m_iSelection == SELECTION_RIGHT) {
        text = m_iStep == STEP_FAILED ? 2617 : 2616;
    } else {
        text = m_bUpdateStarted ? 2619 : 2618;
    }
    ShowMessage(CITranslator::Str(text));
}

// A non-empty firmware string from the sensor counts as connected. It repaints on every connected
// check, and once when the connection is lost, so the waiting picture follows.
void CMSDORVSensorFirmwareUpgrade::CheckConnection()
{
    if (!Controller()->GetDORVSensorFirmwareFromSensor().isEmpty()) {
        repaint();
        m_bSensorConnected = true;
        return;
    }
    if (m_bSensorConnected)
        repaint();
    m_bSensorConnected = false;
}

// Shows the translated text in the bottom-left corner for the given seconds.
void CMSDORVSensorFirmwareUpgrade::ShowCornerHint(int text, int seconds)
{
    CJXHintWidget::ShowMessage(this, CITranslator::Str(text), Qt::BottomLeftCorner, seconds, false);
}

// Handles Next for the current step. In update it only informs; a failed run goes back to
// preparation with fresh versions and devices.
void CMSDORVSensorFirmwareUpgrade::MoveToNextStep()
{
    switch (m_iStep) {
    case STEP_INTRODUCTION:
        m_iStep = STEP_PREPARATION;
        ReadSettings();
        m_bSensorConnected = false;
        break;
    case STEP_PREPARATION:
        m_iStep = STEP_WAITING;
        ReadSettings();
        m_bSensorConnected = false;
        // The result is ignored here; the waiting step asks again on its next Next.
        Controller()->TakeDORVSensorStatus(true);
        break;
    case STEP_WAITING: {
        m_bSensorConnected = false;
        CMSSensorUpgradeController* controller = Controller();
        // A sensor status taken at once gets a hint; a Bluetooth sensor gets one of two questions,
        // depending on whether Bluetooth updates are allowed.
        if (controller->TakeDORVSensorStatus(true)) {
            ShowCornerHint(2221, DSU_HINT_SECONDS);
        } else if (controller->IsDORVSensorOnBluetooth()) {
            if (controller->IsDORVBluetoothUpdateAllowed())
                AskForSensorUpdateWirelessNotCable();
            else
                AskForSensorUpdateCableOrWireless();
        } else {
            ShowCornerHint(3554, DSU_HINT_SECONDS);
        }
        ReadSettings();
        break;
    }
    case STEP_UPDATE:
        CJXMessageBox::Info(this, CITranslator::Str(2612), -1, false);
        break;
    case STEP_FAILED:
        m_iStep = STEP_PREPARATION;
        if (m_pAnimation)
            m_pAnimation->stop();
        UpdateMemberVariableVersions();
        m_bForceQuestionAsked = false;
        m_iUpdateTaskId = -1;
        // Devices are reinitialised only when the application is the sensor application.
        if (auto* app = dynamic_cast<CJXSensorApplication*>(CJXApplication::GetApp())) {
            app->InitializeMeasurmentDevices();
            // The settings are read from the devices: defaults made afresh come in place.
            CJXSensorApplication::WaitForDevices();
        }
        ReadSettings();
        break;
    default:
        break;
    }
}

void CMSDORVSensorFirmwareUpgrade::AskForSensorUpdateCableOrWireless()
{
    // Returns at once if a box is already up, so repeated sensor events do not stack questions.
    if (CJXMessageBox::IsVisible())
        return;
    CMSSensorUpgradeController* controller = Controller();
    if (AskYes(3553)) {
        controller->AllowDORVBluetoothUpdate(true);
    } else {
        // The question may have waited on events that replaced the model.
        controller = Controller();
        controller->AllowDORVBluetoothUpdate(false);
        controller->BlockDORVBluetooth(true);
        controller->ForceDORVCableConnection();
    }
}

// Offers three ways on: stay wireless, which is the default, switch to cable, or force the update.
// The box is parented to the active window so it appears above whatever is on top.
void CMSDORVSensorFirmwareUpgrade::AskForSensorUpdateWirelessNotCable()
{
    if (CJXMessageBox::IsVisible())
        return;
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    CJXMessageBox box(parent);
    box.SetText(CITranslator::Str(3565));
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    // An empty hint, not a null one: these options have none.
    const QString noHint = QStringLiteral("");
    box.AddOption(ANSWER_STAY_WIRELESS, DsuPicture(0x4005003), CITranslator::Str(3567), noHint);
    box.AddOption(ANSWER_USE_CABLE, DsuPicture(0x4005006), CITranslator::Str(3566), noHint);
    box.AddOption(ANSWER_UPDATE_ANYWAY, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_4), CITranslator::Str(3568),
        noHint);
    box.SetTimeout(QUESTION_TIMEOUT_S);
    box.SetDefaultOption(ANSWER_STAY_WIRELESS);
    const int answer = box.Execute();
    CMSSensorUpgradeController* controller = Controller();
    switch (answer) {
    case ANSWER_STAY_WIRELESS:
        controller->AllowDORVBluetoothUpdate(true);
        break;
    case ANSWER_USE_CABLE:
        controller->AllowDORVBluetoothUpdate(false);
        controller->BlockDORVBluetooth(true);
        controller->ForceDORVCableConnection();
        break;
    case ANSWER_UPDATE_ANYWAY:
        ForceUpdateAnyway();
        break;
    default:
        break;
    }
}

// Skips waiting for a cable: sets the force flag, enters update, starts the animation and starts a
// forced upgrade.
void CMSDORVSensorFirmwareUpgrade::ForceUpdateAnyway()
{
    m_bForceUpdate = true;
    m_iStep = STEP_UPDATE;
    ReadSettings();
    if (m_pAnimation)
        m_pAnimation->start();
    UpdateSensorFirmwareProcedure(true);
}

// Clears the LED mask so UpdateLEDs lights each LED again, and keeps the task id that OnSensor
// matches results against.
void CMSDORVSensorFirmwareUpgrade::UpdateSensorFirmwareProcedure(bool force)
{
    m_iLedMask = 0;
    EnableFullPowerScheme();
    m_iUpdateTaskId = Controller()->UpgradeDORVSensor(force);
}

// In waiting, it decides how the update starts. In update, it maps the device status of the
// matching task to finished, failed or still running.
void CMSDORVSensorFirmwareUpgrade::OnSensor(long interfaceId, long taskId, CJXValueSet, bool done)
{
    CMSSensorUpgradeController* controller = Controller();
    if (m_iStep == STEP_WAITING) {
        if (controller->IsDORVSensorOnCable()) {
            CheckConnection();
            // Waits while a question is open or the sensor has not yet answered.
            if (CJXMessageBox::IsVisible() || !m_bSensorConnected)
                return;
            m_iStep = STEP_UPDATE;
            ReadSettings();
            if (m_pAnimation)
                m_pAnimation->start();
            UpdateSensorFirmwareProcedure(m_bForceUpdate);
        } else if (controller->IsDORVSensorOnBluetooth() && !controller->IsDORVBluetoothUpdateAllowed()) {
            AskForSensorUpdateCableOrWireless();
        } else if (controller->IsDORVSensorOnBluetooth()) {
            AskForSensorUpdateWirelessNotCable();
            ReadSettings();
        } else {
            // The force question is skipped only while a box is visible and the question was
            // already asked; once the box is gone it can be asked again.
            if (CJXMessageBox::IsVisible() && m_bForceQuestionAsked)
                return;
            m_bForceQuestionAsked = true;
            if (AskYes(3556))
                ForceUpdateAnyway();
            else
                ShowCornerHint(3554, DSU_HINT_SECONDS);
        }
        return;
    }
    // Ignores results of other tasks and any result before an update task exists.
    if (m_iStep != STEP_UPDATE || taskId != m_iUpdateTaskId || m_iUpdateTaskId < 0)
        return;
    CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromId(int(interfaceId));
    CMDUpdateStatus* record = CMDUpdateStatus::GetInstance();
    if (!device || !record)
        return;
    // The status starts clear and is filled only when the task reports a device status; a clear
    // status falls through to the idle check below.
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    if (device->GetMeasurementMask(int(taskId), 0).IsSet(JXCommonValues::MD_VALUE_DEVICE_STATUS))
        device->GetValue(status, int(taskId), JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF) || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
        // Off or ready ends the run as finished only when the task is done.
        m_iStep = done ? STEP_FINISHED : STEP_UPDATE;
        ReadSettings();
        ReadSettings();
    } else if (status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
        || record->m_iUpdateState.load() == CMDUpdateStatus::UPDATE_STATE_IDLE) {
        m_iStep = STEP_FAILED;
        ReadSettings();
    } else {
        ReadSettings();
    }
}

// Each call advances one frame. Frames 0 to 5 move the arrow from the sensor version to the file
// version: frame 2 shows all three parts, and frame 5 shows none. The next call resets to frame 0
// without output. With either version empty the outputs are left untouched.
void CMSDORVSensorFirmwareUpgrade::GetAnimatedProgressText(QString& first, QString& middle, QString& last)
{
    if (m_strSensorVersion.isEmpty() || m_strFileVersion.isEmpty()) {
        m_iAnimationFrame = 0;
        return;
    }
    const int frame = m_iAnimationFrame++;
    const QString arrow = QString::fromLatin1(VERSIONDECORATION);
    switch (frame) {
    case 0:
        first = m_strSensorVersion;
        break;
    case 1:
        first = m_strSensorVersion;
        middle = arrow;
        break;
    case 2:
        first = m_strSensorVersion;
        middle = arrow;
        last = m_strFileVersion;
        break;
    case 3:
        middle = arrow;
        last = m_strFileVersion;
        break;
    case 4:
        last = m_strFileVersion;
        break;
    case 5:
        break;
    default:
        m_iAnimationFrame = 0;
        break;
    }
}

// Thresholds are 0, 25, 50 and 75, so progress 60 lights the first three. The mask keeps each LED
// from being set twice, and progress above 100 lights none.
void CMSDORVSensorFirmwareUpgrade::UpdateLEDs()
{
    const double progress = Controller()->GetDORVProgress();
    const int leds[] = { 0x04, 0x08, 0x10, 0x40 };
    for (int i = 0; i < 4; ++i) {
        const double threshold = 25.0 * i;
        if (progress >= threshold && progress <= 100.0 && !(m_iLedMask & leds[i])) {
            SetLedsOn(CJXHardwareUnit::EJXLeds(leds[i]));
            m_iLedMask |= leds[i];
        }
    }
}

void CMSDORVSensorFirmwareUpgrade::SetLedsOn(CJXHardwareUnit::EJXLeds leds)
{
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SetLedsBlinking(leds);
}

bool CMSDORVSensorFirmwareUpgrade::CanClose()
{
    // Once started, closing only offers a reboot, with different questions for finished and
    // unfinished runs, and never closes the window directly.
    if (m_bUpdateStarted) {
        const bool finished = m_iStep == STEP_FINISHED;
        if (AskYes(finished ? 2642 : 2613, 0))
            RebootDevice(finished);
        return false;
    }
    switch (m_iStep) {
    case STEP_INTRODUCTION:
    case STEP_PREPARATION:
    case STEP_WAITING:
        // Before the update starts, closing needs a yes.
        return AskYes(2641);
    case STEP_UPDATE:
        CJXMessageBox::Info(this, CITranslator::Str(2612), -1, false);
        return false;
    default:
        CJXMessageBox::Info(this, CITranslator::Str(2613), -1, false);
        return false;
    }
}

void CMSDORVSensorFirmwareUpgrade::OnQuitApplication(bool immediately)
{
    if (immediately) {
        CJXWindow::OnQuitApplication(immediately);
        return;
    }
    // A running update refuses a normal quit with a short hint.
    if (m_iStep == STEP_UPDATE) {
        ShowCornerHint(2507, DSU_MENU_HINT_SECONDS);
        return;
    }
    if (m_iStep == STEP_FINISHED || m_iStep == STEP_FAILED || m_bUpdateStarted) {
        if (AskYes(2642, 0))
            RebootDevice(false);
        return;
    }
    CJXWindow::OnQuitApplication(immediately);
}

bool CMSDORVSensorFirmwareUpgrade::ExitApplication()
{
    qDebug("CMSDORVSensorFirmwareUpgrade::ExitApplication()");
    // Exiting is refused while the update runs.
    if (m_iStep == STEP_UPDATE)
        return false;
    return CJXWindow::ExitApplication();
}

// ---- keys -----------------------------------------------------------------------

bool CMSDORVSensorFirmwareUpgrade::OnJoystick(int key)
{
    // Left and right toggle the selection except in update and finished. The key is always
    // consumed.
    if ((key == WIDGET_KEY_LEFT || key == WIDGET_KEY_RIGHT) && m_iStep != STEP_UPDATE
        && m_iStep != STEP_FINISHED) {
        m_iSelection = m_iSelection == SELECTION_RIGHT ? SELECTION_LEFT : SELECTION_RIGHT;
        UpdateStatusBarHint();
        repaint();
    }
    return true;
}

bool CMSDORVSensorFirmwareUpgrade::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // Finished: Enter leaves the wizard, without powering off.
        if (m_iStep == STEP_FINISHED)
            ExitWizard();
        else
            ChooseOption(m_iSelection == SELECTION_RIGHT, m_bUpdateStarted);
        return true;
    case WIDGET_KEY_MENU:
        // The menu key is blocked in update, and after start it offers only a reboot.
        if (m_iStep == STEP_UPDATE) {
            ShowCornerHint(2507, DSU_MENU_HINT_SECONDS);
            return true;
        }
        if (m_bUpdateStarted) {
            if (AskYes(2642, 0))
                RebootDevice(false);
            return true;
        }
        break;
    default:
        break;
    }
    return CMSFirmwareWizard::OnHardKey(key);
}

bool CMSDORVSensorFirmwareUpgrade::OnNumericKey(int key)
{
    // A long press of 1 forces the next update, which starts from waiting with this flag.
    if (key == WIDGET_KEY_NUMERIC_LONG_ONE) {
        m_bForceUpdate = true;
        CJXMessageBox::Info(this, CITranslator::Str(9006), -1, false);
    }
    return CJXWindow::OnNumericKey(key);
}

// ---- painting -----------------------------------------------------------------

void CMSDORVSensorFirmwareUpgrade::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    const QString leftCaption = CITranslator::Str(m_bUpdateStarted ? 2595 : 2593);
    const bool right = m_iSelection == SELECTION_RIGHT;
    if (m_iStep != STEP_UPDATE) {
        // Key pictures sit at y 194 in every step but update; the left picture shows its other
        // form when finished or when left is selected.
        DsuDraw(painter, 5, 194, (m_iStep == STEP_FINISHED || !right) ? 0x3001004 : 0x3001003);
        if (m_iStep == STEP_FAILED)
            DsuDraw(painter, 203, 194, right ? 0x300100e : 0x300100d);
        else if (m_iStep != STEP_FINISHED)
            DsuDraw(painter, 203, 194, right ? 0x3001006 : 0x3001005);
    }
    painter.setFont(font());
    // The left key's caption box, 70 wide at the bottom left.
    const QRect leftBox(0, 194, 70, 20);
    switch (m_iStep) {
    case STEP_INTRODUCTION:
    case STEP_PREPARATION:
    case STEP_WAITING:
        DsuDraw(painter, 3, 20, m_iStep == STEP_WAITING ? 0x300101c : 0x300101d);
        if (m_iStep == STEP_WAITING)
            DsuDraw(painter, 3, 20, m_bSensorConnected ? 0x3001015 : 0x3001014);
        // Centred on the right key (203 to 293): a box from 245 to 315 put the
        // caption on the key's right border.
        painter.drawText(QRect(203, 194, 90, 20), Qt::AlignCenter, CITranslator::Str(2589));
        painter.drawText(leftBox, Qt::AlignCenter, leftCaption);
        break;
    case STEP_UPDATE: {
        DsuDraw(painter, 3, 20, 0x300101c);
        if (m_pAnimation) {
            const QPixmap frame = m_pAnimation->currentPixmap();
            if (!frame.isNull())
                painter.drawPixmap(3, 20, frame);
        }
        // Progress is read on each paint, and each paint also advances the version animation; the
        // text is drawn only while 0 < progress <= 100.
        const double progress = Controller()->GetDORVProgress();
        QString first;
        QString middle;
        QString last;
        GetAnimatedProgressText(first, middle, last);
        if (progress > 0.0 && progress <= 100.0) {
            DrawVersionText(painter, first, middle, last);
        }
        break;
    }
    case STEP_FINISHED:
        DsuDraw(painter, 3, 20, 0x300101a);
        painter.drawText(leftBox, Qt::AlignCenter, leftCaption);
        break;
    case STEP_FAILED:
        DsuDraw(painter, 3, 20, 0x300101b);
        // On the right key as Next: a box from 260 to 330 put the caption
        // past the key and the screen's edge.
        painter.drawText(QRect(203, 194, 90, 20), Qt::AlignCenter, CITranslator::Str(2591));
        painter.drawText(leftBox, Qt::AlignCenter, leftCaption);
        break;
    default:
        break;
    }
}
