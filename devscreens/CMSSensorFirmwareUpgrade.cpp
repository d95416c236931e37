/*
 * Runs the sensor firmware-upgrade wizard as a step machine held in m_iStep. Enter, the menu and
 * timers move it from introduction through connecting and download to finished, failed or stopped.
 * While the connection step is shown, the connection timer polls whether the sensor answers with a
 * firmware version. During the download, the progress timer polls the CMSSensorUpgradeController
 * singleton to update the hint, the LEDs and a progress bar. Once the download step's texts have
 * been shown, closing only offers a reboot. Each move ends in ReadSettings, and PaintWidget draws
 * whatever picture set the current step and selection call for.
 */
#include "devscreens/CMSSensorFirmwareUpgrade.h"

#include "platform/CJXPlatform.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QPainter>
#include <QRect>
#include <QSizePolicy>
#include <QSpacerItem>

namespace {

// The animated version text repeats after this many frames.
const int SFU_ANIMATION_FRAMES = 18;

// Picture ids looked up through CDSDisplayScheme; the background id goes to the wizard base in the
// constructor.
const long SFU_FRAME = 0x3001002;
const long SFU_BACKGROUND = 0x3001000;

// A failed lookup leaves a null pixmap rather than stale content, so SfuDraw later skips that
// picture instead of drawing garbage.
void SfuLoad(long id, QPixmap& picture)
{
    if (!CDSDisplayScheme::GetPixmap(id, picture))
        picture = QPixmap();
}

// A missing picture is simply not drawn, so the window still paints when the display scheme lacks
// an id.
void SfuDraw(QPainter& painter, int x, int y, const QPixmap& picture)
{
    if (!picture.isNull())
        painter.drawPixmap(x, y, picture);
}

// Gives an empty icon when the id is unknown, so a menu item is still added, just without a
// picture.
QIcon SfuIcon(long id)
{
    QPixmap picture;
    return CDSDisplayScheme::GetPixmap(id, picture) ? QIcon(picture) : QIcon();
}

} // namespace

// When a file exists at this path, resolved through CJXPlatform::Path, ContinueFromConnection
// skips both the version and the battery check.
const char* const CMSSensorFirmwareUpgrade::FORCE_MARKER = "/data/force_sensor_firmware_upgrade";

void Ui_CMSSensorFirmwareUpgrade::setupUi(CJXWindow* CMSSensorFirmwareUpgrade)
{
    if (CMSSensorFirmwareUpgrade->objectName().isEmpty())
        CMSSensorFirmwareUpgrade->setObjectName(QStringLiteral("CMSSensorFirmwareUpgrade"));
    CMSSensorFirmwareUpgrade->resize(320, 240);
    gridLayout = new QGridLayout(CMSSensorFirmwareUpgrade);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The fixed 150-pixel spacer in column 0 keeps the texts in the right-hand column, clear of
    // the pictures painted on the left.
    spacerItem = new QSpacerItem(150, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    gridLayout1 = new QGridLayout();
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(0, 0, 0, 0);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    m_pLTitleMessage = new QLabel(CMSSensorFirmwareUpgrade);
    m_pLTitleMessage->setObjectName(QStringLiteral("m_pLTitleMessage"));
    m_pLTitleMessage->setAlignment(Qt::AlignCenter);
    m_pLTitleMessage->setWordWrap(true);
    gridLayout1->addWidget(m_pLTitleMessage, 0, 0, 1, 1);
    m_pLInformation = new QLabel(CMSSensorFirmwareUpgrade);
    m_pLInformation->setObjectName(QStringLiteral("m_pLInformation"));
    m_pLInformation->setAlignment(Qt::AlignCenter);
    m_pLInformation->setWordWrap(true);
    gridLayout1->addWidget(m_pLInformation, 1, 0, 1, 1);
    gridLayout->addLayout(gridLayout1, 0, 1, 1, 1);
    // The expanding spacer under the text grid holds the title and information labels at the top
    // of the window.
    spacerItem1 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 1, 1, 1, 1);
    retranslateUi(CMSSensorFirmwareUpgrade);
    QMetaObject::connectSlotsByName(CMSSensorFirmwareUpgrade);
}

void Ui_CMSSensorFirmwareUpgrade::retranslateUi(CJXWindow* CMSSensorFirmwareUpgrade)
{
    // Placeholder texts only; Init passes both labels to the wizard base as its title and
    // information labels.
    CMSSensorFirmwareUpgrade->setWindowTitle(QCoreApplication::translate("CMSSensorFirmwareUpgrade", "MyWindow"));
    m_pLTitleMessage->setText(QCoreApplication::translate("CMSSensorFirmwareUpgrade", "TextLabel"));
    m_pLInformation->setText(QCoreApplication::translate("CMSSensorFirmwareUpgrade", "TextLabel"));
}

CMSSensorFirmwareUpgrade::CMSSensorFirmwareUpgrade(QWidget* parent)
    : CMSFirmwareWizard(parent, SFU_BACKGROUND)
    , m_iSelectedOption(OPTION_RIGHT)
    , m_bUpgradeStarted(false)
    , m_iAnimationCounter(0)
    , m_bSkipChecks(false)
{
    // The intervals are set here, but each timer is started with its interval again when its phase
    // begins.
    m_ProgressTimer.setInterval(PROGRESS_INTERVAL_MS);
    m_ConnectionTimer.setInterval(CONNECTION_INTERVAL_MS);
    Init();
}

CMSSensorFirmwareUpgrade::~CMSSensorFirmwareUpgrade() = default;

void CMSSensorFirmwareUpgrade::Init()
{
    // Init resets the same state as WindowOpen, but it also builds the form, so it runs only once,
    // from the constructor.
    m_pController = CMSSensorUpgradeController::GetInstance();
    m_iStep = STEP_INTRODUCTION;
    m_iSelectedOption = OPTION_RIGHT;
    m_bUpgradeStarted = false;
    m_bSensorConnected = false;
    m_iAnimationCounter = 0;
    m_iLedMask = 0;
    m_bSkipChecks = false;
    setupUi(this);
    // Points the wizard base at the form's labels; without this the step texts would have no
    // labels to land in.
    m_pTitleLabel = m_pLTitleMessage;
    m_pInformationLabel = m_pLInformation;
}

void CMSSensorFirmwareUpgrade::WindowCreated()
{
    CMSFirmwareWizard::WindowCreated();
    // Every picture is loaded once per window creation, not on each open, so paints never wait on
    // scheme lookups.
    SfuLoad(SFU_FRAME, m_Frame);
    SfuLoad(0x300100b, m_IntroductionPicture);
    SfuLoad(0x300100a, m_ConnectionPicture);
    SfuLoad(0x3001015, m_ConnectedPicture);
    SfuLoad(0x3001014, m_NotConnectedPicture);
    SfuLoad(0x3001001, m_ProgressFramePicture);
    SfuLoad(0x300100c, m_ProgressFillPicture);
    SfuLoad(0x3001008, m_FinishedPicture);
    SfuLoad(0x3001016, m_FailedPicture);
    SfuLoad(0x3001009, m_StoppedPicture);
    SfuLoad(0x3001003, m_LeftKey);
    SfuLoad(0x3001004, m_LeftKeySelected);
    SfuLoad(0x3001005, m_RightKey);
    SfuLoad(0x3001006, m_RightKeySelected);
    SfuLoad(0x300100d, m_AgainKey);
    SfuLoad(0x300100e, m_AgainKeySelected);
}

// The state is reset before the base open and before ReadSettings, so a window reopened after a
// failed or finished run starts again at the introduction with the right key selected.
void CMSSensorFirmwareUpgrade::WindowOpen()
{
    m_bSkipChecks = false;
    m_iStep = STEP_INTRODUCTION;
    m_iSelectedOption = OPTION_RIGHT;
    m_bUpgradeStarted = false;
    m_iAnimationCounter = 0;
    m_bSensorConnected = false;
    CJXWindow::WindowOpen();
    // Reads the sensor's version before anything is shown, so the version strings used by the
    // download animation start fresh.
    UpdateMemberVariableVersions();
    ReadSettings();
    setFocus(Qt::OtherFocusReason);
    // UniqueConnection keeps repeated opens from stacking duplicate timeout connections;
    // WindowClose removes them again.
    connect(&m_ProgressTimer, &QTimer::timeout, this, &CMSSensorFirmwareUpgrade::slotUpdateProgress,
        Qt::UniqueConnection);
    connect(&m_ConnectionTimer, &QTimer::timeout, this, &CMSSensorFirmwareUpgrade::slotCheckConnection,
        Qt::UniqueConnection);
}

void CMSSensorFirmwareUpgrade::WindowClose()
{
    disconnect(&m_ProgressTimer, &QTimer::timeout, this, &CMSSensorFirmwareUpgrade::slotUpdateProgress);
    disconnect(&m_ConnectionTimer, &QTimer::timeout, this, &CMSSensorFirmwareUpgrade::slotCheckConnection);
    CJXWindow::WindowClose();
}

// Formats version 1.7 as "1.7"; the minor part has no padding, so 1.12 gives "1.12".
QString CMSSensorFirmwareUpgrade::VersionText(int major, int minor)
{
    return QString::number(major) + '.' + QString::number(minor);
}

void CMSSensorFirmwareUpgrade::UpdateMemberVariableVersions()
{
    m_strSensorVersion.clear();
    m_strFileVersion.clear();
    int major = -1;
    int minor = -1;
    // When the sensor does not answer, neither version is read, so both strings stay empty and the
    // animated version text is suppressed.
    if (!CMSSensorUpgradeController::GetSensorFirmwareFromSensor(major, minor))
        return;
    m_strSensorVersion = VersionText(major, minor);
    int fileMajor = -1;
    int fileMinor = -1;
    if (CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(fileMajor, fileMinor))
        m_strFileVersion = VersionText(fileMajor, fileMinor);
}

void CMSSensorFirmwareUpgrade::ShowStepTexts()
{
    switch (m_iStep) {
    case STEP_INTRODUCTION:
        ShowIntroductionTexts();
        break;
    case STEP_CONNECT:
        SetStepTexts(2599, 2600);
        break;
    case STEP_CONNECTION:
        SetStepTexts(2601, 2602);
        break;
    case STEP_DOWNLOAD:
        SetStepTexts(2603, 2604);
        // The started flag is set when the download texts are shown, not when the download ends;
        // from then on CanClose and the menu offer only the reboot paths.
        m_bUpgradeStarted = true;
        break;
    case STEP_FINISHED:
        SetStepTexts(2605, 2606);
        break;
    case STEP_FAILED:
        SetStepTexts(2607, 2608);
        break;
    case STEP_STOPPED:
        SetStepTexts(2609, 2610);
        break;
    default:
        break;
    }
}

// The first check runs at once, so the connected or not-connected picture is right without waiting
// for the first three-second tick.
void CMSSensorFirmwareUpgrade::StartConnectionChecks()
{
    m_iStep = STEP_CONNECTION;
    m_ConnectionTimer.start(CONNECTION_INTERVAL_MS);
    slotCheckConnection();
}

void CMSSensorFirmwareUpgrade::MoveToNextStep()
{
    switch (m_iStep) {
    case STEP_INTRODUCTION:
        m_iStep = STEP_CONNECT;
        break;
    case STEP_CONNECT:
        StartConnectionChecks();
        break;
    case STEP_CONNECTION:
        if (!ContinueFromConnection())
            return;
        break;
    case STEP_DOWNLOAD:
        CJXMessageBox::Info(this, CITranslator::Str(2612), -1, false);
        return;
    case STEP_FINISHED:
        return;
    case STEP_FAILED:
    case STEP_STOPPED:
        // A failed or stopped run goes back to connection checking; the animation is stopped first
        // so it does not keep playing over the connection pictures.
        if (m_pAnimation)
            m_pAnimation->stop();
        StartConnectionChecks();
        break;
    default:
        return;
    }
    // Only reached after the step changed; the early returns leave the screen as it is.
    ReadSettings();
}

bool CMSSensorFirmwareUpgrade::ContinueFromConnection()
{
    // The polling stops before the checks, whatever their outcome.
    m_ConnectionTimer.stop();
    int major = -1;
    int minor = -1;
    // If the sensor stops answering at this point, the wizard goes to the failed step, and true is
    // returned so the caller redraws for it.
    if (!CMSSensorUpgradeController::GetSensorFirmwareFromSensor(major, minor)) {
        m_iStep = STEP_FAILED;
        return true;
    }
    // Only major versions 0 and 1 are upgraded here; a newer sensor gets an information box and
    // the step stays put.
    if (major > 1 || major == -1) {
        CJXMessageBox::Info(this, CITranslator::Str(2649), -1, false);
        return false;
    }
    double charge = 0.0;
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit()) {
        int status = 0;
        int level = 0;
        int fullScale = 0;
        // Charge as a percentage, e.g. level 30 of full scale 60 gives 50. With no hardware unit,
        // a failed read or a full scale of zero, the charge stays 0 and fails the battery check.
        if (unit->GetBatteryData(status, level, fullScale) && fullScale != 0)
            charge = double(level) / fullScale * 100.0;
    }
    m_strSensorVersion = VersionText(major, minor);
    // Versions are compared as major * 100 + minor, so sensor 1.7 gives 107 and file 1.12 gives
    // 112, and 107 < 112 lets the upgrade go on.
    const int sensorNumber = major * 100 + minor;
    int fileNumber = -1;
    int fileMajor = -1;
    int fileMinor = -1;
    if (CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(fileMajor, fileMinor)) {
        m_strFileVersion = VersionText(fileMajor, fileMinor);
        // If the file version cannot be read, fileNumber stays -1, so any sensor number counts as
        // up to date below.
        fileNumber = fileMajor * 100 + fileMinor;
        m_iAnimationCounter = 0;
    }
    if (!QFileInfo::exists(CJXPlatform::Path(FORCE_MARKER))) {
        // With the skip flag set, an up-to-date sensor still gets the information box but is
        // upgraded anyway.
        if (sensorNumber >= fileNumber) {
            CJXMessageBox::Info(this, CITranslator::Str(2749), -1, false);
            if (!m_bSkipChecks)
                return false;
        }
        // The battery check is also skipped by the long-1 key; the marker file bypasses both
        // checks, and then neither box is shown.
        if (!m_bSkipChecks && charge < MIN_BATTERY_PERCENT) {
            CJXMessageBox::Info(this, CITranslator::Str(2750), -1, false);
            return false;
        }
    }
    m_iStep = STEP_DOWNLOAD;
    if (m_pAnimation)
        m_pAnimation->start();
    UpdateSensorFirmwareProcedure();
    return true;
}

void CMSSensorFirmwareUpgrade::UpdateSensorFirmwareProcedure()
{
    // The LED mask is cleared so every progress LED lights once for this run; the controller
    // starts the transfer after the timer, so the first tick finds it in progress.
    m_ProgressTimer.start(PROGRESS_INTERVAL_MS);
    m_iLedMask = 0;
    EnableFullPowerScheme();
    m_pController = CMSSensorUpgradeController::GetInstance();
    m_pController->UpgradeSensor();
}

void CMSSensorFirmwareUpgrade::slotUpdateProgress()
{
    // While the controller reports progress, each 200 ms tick only refreshes hint, LEDs and
    // picture; the step does not change.
    m_pController = CMSSensorUpgradeController::GetInstance();
    if (m_pController->IsInProgress()) {
        UpdateStatusBarHint();
        UpdateLEDs();
        repaint();
        return;
    }
    m_ProgressTimer.stop();
    if (m_iStep == STEP_DOWNLOAD) {
        const int progress = int(m_pController->GetProgress());
        // When the download ends, its result is read from the progress value: -2 means stopped;
        // -1, -3 and 0 mean failed; anything else means finished, with the left key (reboot)
        // selected.
        if (progress == -2) {
            m_iStep = STEP_STOPPED;
        } else if (progress == -1 || progress == -3 || progress == 0) {
            // Nothing was sent (no file, or an empty one): not a success.
            m_iStep = STEP_FAILED;
        } else {
            m_iStep = STEP_FINISHED;
            m_iSelectedOption = OPTION_LEFT;
        }
    }
    // Runs for any ending step, so the texts and menu follow the new state.
    ReadSettings();
}

void CMSSensorFirmwareUpgrade::slotCheckConnection()
{
    int major = -1;
    int minor = -1;
    const bool connected = CMSSensorUpgradeController::GetSensorFirmwareFromSensor(major, minor);
    // Only a change in the answer repaints, so a steady state does not redraw the window every
    // three seconds.
    const bool changed = connected != m_bSensorConnected;
    m_bSensorConnected = connected;
    if (changed)
        repaint();
}

void CMSSensorFirmwareUpgrade::GetAnimatedProgressText(QString& sensor, QString& arrow, QString& file)
{
    // The animation needs both versions; if either is empty, all three strings stay empty and
    // nothing is drawn.
    if (m_strSensorVersion.isEmpty() || m_strFileVersion.isEmpty())
        return;
    const int counter = m_iAnimationCounter++;
    if (counter >= SFU_ANIMATION_FRAMES) {
        m_iAnimationCounter = 0;
        return;
    }
    // Each of six frames lasts three paints: frame 0 shows the sensor version, 1 adds the arrow, 2
    // shows all three, 3 drops the sensor version, 4 shows only the file version, 5 shows nothing.
    // The nineteenth call resets the counter and shows nothing.
    const int frame = counter / 3;
    if (frame <= 2)
        sensor = m_strSensorVersion;
    if (frame >= 1 && frame <= 3)
        arrow = QString::fromLatin1(VERSIONDECORATION);
    if (frame >= 2 && frame <= 4)
        file = m_strFileVersion;
}

void CMSSensorFirmwareUpgrade::UpdateStatusBarHint()
{
    // An open menu owns the status bar, so the hint is not written over it.
    if (IsMenuShown())
        return;
    int text = 0;
    if (m_iStep == STEP_DOWNLOAD) {
        const double progress = CMSSensorUpgradeController::GetInstance()->GetProgress();
        if (progress > 0.0) {
            // Progress is shown with one decimal, e.g. 42.5; before the first progress arrives, a
            // fixed waiting text is shown instead.
            ShowMessage(CITranslator::Str(2614).arg(progress, 0, 'f', 1));
            return;
        }
        text = 2615;
    } else if (m_iSelectedOption == OPTION_RIGHT) {
        // The right key reads as Again in the failed and stopped steps and as Next before them,
        // hence the two hints.
        text = (m_iStep == STEP_FAILED || m_iStep == STEP_STOPPED) ? 2617 : 2616;
    } else {
        text = m_bUpgradeStarted ? 2619 : 2618;
    }
    ShowMessage(CITranslator::Str(text));
}

void CMSSensorFirmwareUpgrade::UpdateLEDs()
{
    const double progress = CMSSensorUpgradeController::GetInstance()->GetProgress();
    // Values outside 0 to 100 include the negative end codes, so no LED is lit on a stop or
    // failure.
    if (progress < 0.0 || progress > 100.0)
        return;
    struct Threshold {
        double from;
        CJXHardwareUnit::EJXLeds led;
    };
    // The LEDs light cumulatively: at 60 percent the 0, 25 and 50 entries have all been switched
    // on, each only once because the mask records it.
    const Threshold thresholds[] = { { 0.0, CJXHardwareUnit::EJXLeds(0x04) }, { 25.0, CJXHardwareUnit::EJXLeds(0x08) },
        { 50.0, CJXHardwareUnit::EJXLeds(0x10) }, { 75.0, CJXHardwareUnit::EJXLeds(0x40) } };
    for (const Threshold& threshold : thresholds) {
        if (progress >= threshold.from && !(m_iLedMask & threshold.led)) {
            SetLedsOn(threshold.led);
            m_iLedMask |= threshold.led;
        }
    }
}

void CMSSensorFirmwareUpgrade::SetLedsOn(CJXHardwareUnit::EJXLeds leds)
{
    // The Bluetooth LED is always masked out, so the upgrade never drives it.
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SetLedsBlinking(leds & ~CJXHardwareUnit::LED_BLUETOOTH);
}

bool CMSSensorFirmwareUpgrade::CanClose()
{
    // After the download has started, the window never closes here: the user is only asked whether
    // to reboot, with a different question once finished.
    if (m_bUpgradeStarted) {
        if (AskYes(m_iStep == STEP_FINISHED ? 2642 : 2613, 0))
            RebootDevice(false);
        return false;
    }
    return AskYes(2641);
}

// ---- keys and menu --------------------------------------------------------------

bool CMSSensorFirmwareUpgrade::OnJoystick(int key)
{
    // Left and right swap between the two on-screen keys, except during download and after
    // finishing, when there is no choice to make.
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        if (m_iStep == STEP_DOWNLOAD || m_iStep == STEP_FINISHED)
            return false;
        m_iSelectedOption = m_iSelectedOption == OPTION_RIGHT ? OPTION_LEFT : OPTION_RIGHT;
        UpdateStatusBarHint();
        repaint();
        return true;
    case WIDGET_KEY_UP:
    // Up and down are consumed so that they do nothing on this screen.
    case WIDGET_KEY_DOWN:
        return true;
    default:
        return CJXWindow::OnJoystick(key);
    }
}

bool CMSSensorFirmwareUpgrade::OnHardKey(int key)
{
    if (key != WIDGET_KEY_ENTER)
        return CMSFirmwareWizard::OnHardKey(key);
    // Enter acts on the selected key; the started flag tells the wizard base whether the left key
    // means cancel or reboot.
    ChooseOption(m_iSelectedOption == OPTION_RIGHT, m_bUpgradeStarted);
    return true;
}

bool CMSSensorFirmwareUpgrade::OnNumericKey(int key)
{
    // A long press on 1 sets the skip flag for this run; WindowOpen clears it again.
    if (key == WIDGET_KEY_NUMERIC_LONG_ONE) {
        m_bSkipChecks = true;
        CJXMessageBox::Info(this, CITranslator::Str(3447), -1, false);
        return CJXWindow::OnHardKey(key);
    }
    return CJXWindow::OnNumericKey(key);
}

void CMSSensorFirmwareUpgrade::InitializeMenu(CJXMenu& menu)
{
    // The ordering of EStep matters here: Next exists only up to the connection step, Again only
    // after a failure or stop.
    if (m_iStep <= STEP_CONNECTION)
        menu.AddItem(MENU_NEXT, CITranslator::Str(2589), CITranslator::Str(2590), SfuIcon(0x3001010), 0x3001010, -1);
    if (m_iStep == STEP_FAILED || m_iStep == STEP_STOPPED)
        menu.AddItem(MENU_AGAIN, CITranslator::Str(2591), CITranslator::Str(2592), SfuIcon(0x3001011), 0x3001011, -1);
    if (!m_bUpgradeStarted)
        menu.AddItem(MENU_CANCEL, CITranslator::Str(2593), CITranslator::Str(2594), SfuIcon(0x3000026), 0x3000026, -1);
    // After the download, stopping means a reboot, since the sensor may hold unfinished firmware.
    if (m_bUpgradeStarted && m_iStep != STEP_DOWNLOAD)
        menu.AddItem(MENU_STOP, CITranslator::Str(2595), CITranslator::Str(2596), SfuIcon(0x3001013), 0x3001013, -1);
    if (m_iStep == STEP_DOWNLOAD)
        menu.AddItem(MENU_CANCEL_DOWNLOAD, CITranslator::Str(1544), CITranslator::Str(2639), SfuIcon(0x3001012),
            0x3001012, -1);
    // MENU_NEXT is named as the default whenever the step comes before finished.
    if (m_iStep < STEP_FINISHED)
        menu.SetDefaultItem(MENU_NEXT);
}

void CMSSensorFirmwareUpgrade::OnMenuOption(int id)
{
    switch (id) {
    case MENU_NEXT:
    case MENU_AGAIN:
        MoveToNextStep();
        break;
    case MENU_CANCEL:
        ExitWizard();
        break;
    case MENU_STOP:
        RebootDevice(true);
        break;
    case MENU_CANCEL_DOWNLOAD:
        // A confirmed cancel sets the stopped step at once; the progress timer may still see the
        // end of the transfer later.
        if (AskYes(2640)) {
            CMSSensorUpgradeController::GetInstance()->CancelUpgrade();
            m_iStep = STEP_STOPPED;
            repaint();
        }
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

// ---- painting -----------------------------------------------------------------

void CMSSensorFirmwareUpgrade::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    // The frame is drawn first; step pictures are drawn after it at nearly the same spot so they
    // layer on top.
    SfuDraw(painter, 5, 20, m_Frame);

    const bool rightSelected = m_iSelectedOption == OPTION_RIGHT;
    if (m_iStep != STEP_DOWNLOAD) {
        // Key pictures are chosen by selection: with the right key selected, the left key is drawn
        // plain and the right one highlighted; during the download no keys are drawn.
        SfuDraw(painter, 5, 194, rightSelected ? m_LeftKey : m_LeftKeySelected);
        if (m_iStep <= STEP_CONNECTION)
            SfuDraw(painter, 203, 194, rightSelected ? m_RightKeySelected : m_RightKey);
        else if (m_iStep == STEP_FAILED || m_iStep == STEP_STOPPED)
            SfuDraw(painter, 203, 194, rightSelected ? m_AgainKeySelected : m_AgainKey);
    }

    switch (m_iStep) {
    case STEP_INTRODUCTION:
    case STEP_CONNECT:
        SfuDraw(painter, 3, 20, m_IntroductionPicture);
        break;
    case STEP_CONNECTION:
        SfuDraw(painter, 3, 20, m_ConnectionPicture);
        // The connected or not-connected picture overlays the connection picture, following the
        // last poll result.
        SfuDraw(painter, 3, 20, m_bSensorConnected ? m_ConnectedPicture : m_NotConnectedPicture);
        break;
    case STEP_DOWNLOAD: {
        SfuDraw(painter, 3, 20, m_ConnectionPicture);
        SfuDraw(painter, 6, 25, m_ProgressFramePicture);
        if (m_pAnimation)
            SfuDraw(painter, 3, 20, m_pAnimation->currentPixmap());
        const double progress = CMSSensorUpgradeController::GetInstance()->GetProgress();
        if (progress > 0.0 && progress <= 100.0) {
            // The fill is cropped to the progress share of its width, e.g. a 200-pixel fill at
            // 37.5 percent draws its left 75 pixels.
            const int width = int(m_ProgressFillPicture.width() * progress / 100.0);
            if (width > 0 && !m_ProgressFillPicture.isNull())
                painter.drawPixmap(6, 25, m_ProgressFillPicture, 0, 0, width, m_ProgressFillPicture.height());
            QString sensor;
            QString arrow;
            QString file;
            // The version animation advances on each paint of the download step, so its pace
            // follows the repaint rate of the progress timer.
            GetAnimatedProgressText(sensor, arrow, file);
            DrawVersionText(painter, sensor, arrow, file);
        }
        break;
    }
    case STEP_FINISHED:
        SfuDraw(painter, 3, 20, m_FinishedPicture);
        break;
    case STEP_FAILED:
        SfuDraw(painter, 3, 20, m_ConnectionPicture);
        SfuDraw(painter, 3, 20, m_FailedPicture);
        break;
    case STEP_STOPPED:
        SfuDraw(painter, 3, 20, m_StoppedPicture);
        break;
    default:
        break;
    }

    // The left caption reads as stop once the download has started and as cancel before.
    const QString leftCaption = CITranslator::Str(m_bUpgradeStarted ? 2595 : 2593);
    painter.setFont(font());
    if (m_iStep == STEP_FINISHED) {
        painter.drawText(QRect(5, 194, 70, 20), Qt::AlignCenter, leftCaption);
    } else if (m_iStep != STEP_DOWNLOAD) {
        const int right = m_iStep <= STEP_CONNECTION ? 2589 : 2591;
        // Centred on the right key (203 to 293): a box from 245 to 315 put the
        // caption on the key's right border.
        painter.drawText(QRect(203, 194, 90, 20), Qt::AlignCenter, CITranslator::Str(right));
        painter.drawText(QRect(0, 194, 70, 20), Qt::AlignCenter, leftCaption);
    }
}
