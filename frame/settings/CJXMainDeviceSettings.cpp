/*
 * Shows device settings as rows of a properties table, kept current by a timer that calls
 * ReadSettings, which reads the hardware singletons, the application profile and the Bluetooth
 * flag. The table's signals and the timer are connected in WindowOpen and disconnected in
 * WindowClose, so reopening adds no duplicate connections. Enter on a row opens a radio-list popup
 * whose answer goes to the hardware and to a profile key; joystick left and right change the
 * brightness on its row. The start-up picture row loads a PNG from a USB stick, previews it full
 * screen and, if confirmed, saves the framebuffer as the new picture.
 */
#include "frame/settings/CJXMainDeviceSettings.h"

#include "common/CJXSingleton.h"
#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/settings/CJXMainConfiguration.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QThread>
#include <QVariant>

#include <cstdlib>

namespace {

// One table row by row number: slotUpdateToolbar shows its status text, and ShowBrightnessValue
// reuses the brightness row's picture.
struct SDeviceRow {
    long picture;
    int name;
    int status;
};

const SDeviceRow DEVICE_ROWS[CJXMainDeviceSettings::ROW_COUNT] = {
    { 0x3000015, K4_TEXT(1503), K4_TEXT(1512) },
    { 0x3000017, K4_TEXT(1504), K4_TEXT(1513) },
    { 0x3000018, K4_TEXT(1505), K4_TEXT(1514) },
    { 0x300004C, K4_TEXT(2451), K4_TEXT(2454) },
    { 0x300005F, K4_TEXT(2802), K4_TEXT(2808) },
    { 0x4005002, K4_TEXT(3458), K4_TEXT(3459) },
    { 0x300004B, K4_TEXT(2450), K4_TEXT(2453) },
};
// Status text for a current row outside DEVICE_ROWS, such as -1 when no cell is current.
const int DEVICE_OTHER_ROW_STATUS = K4_TEXT(1514);

// Power-scheme list items: text, hint and the power profile they select.
struct SDevicePowerItem {
    int text;
    int hint;
    int profile;
};
// List order differs from profile numbers: item 0 selects profile 2, item 1 profile 0, item 2
// profile 1 and item 3 profile 3, so DisplayPowerSchemePopup translates both ways through this
// table.
const SDevicePowerItem DEVICE_POWER_ITEMS[4] = {
    { K4_TEXT(1510), K4_TEXT(1517), 2 },
    { K4_TEXT(1508), K4_TEXT(1518), 0 },
    { K4_TEXT(1509), K4_TEXT(1519), 1 },
    { K4_TEXT(1594), K4_TEXT(1520), 3 },
};
// Row texts of the power profiles 0, 1 and 2; others show the fourth.
const int DEVICE_PROFILE_TEXTS[4] = K4_TEXTS(1508, 1509, 1510, 1594);

const int DEVICE_TABLE_WIDTH = 295;
const int DEVICE_TABLE_HEIGHT = 180;
const int DEVICE_FIRST_COLUMN = 160;
const int DEVICE_ROW_HEIGHT = 30;
const int DEVICE_POPUP_FONT = 12;
const int DEVICE_HINT_SECONDS = 10;
const int DEVICE_TITLE = K4_TEXT(1511);
const int DEVICE_COMMAND_TIMEOUT = 40000;
// Resume policy stored for the second resume option; any policy above zero is shown as that
// option.
const int DEVICE_RESUME_WITH_BACKUP = 4;

enum : int { DEVICE_MENU_CLOSE = 1, DEVICE_MENU_CONFIGURATION = 2 };
const long DEVICE_CLOSE_PICTURE = 0x3000026;
const long DEVICE_SETTINGS_PICTURE = 0x4002004;

// These singletons are null before creation, and each caller skips the profile or hardware work
// then.
CSAApplicationProfile* DeviceProfile()
{
    return CJXSingleton<CSAApplicationProfile>::CheckInstance()
        ? CJXSingleton<CSAApplicationProfile>::GetInstance()
        : nullptr;
}

CJXHardware* DeviceHardware()
{
    return CJXSingleton<CJXHardware>::CheckInstance() ? CJXSingleton<CJXHardware>::GetInstance() : nullptr;
}

// A path as one shell word: as it stands when it holds nothing the shell
// would read, else in single quotes.
QString DeviceShellWord(const QString& path)
{
    // Paths made only of letters, digits and _ . / + : - pass unchanged; an empty path fails the
    // match, because of the +, and comes back as two quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    // Each single quote becomes '\'' so it closes the quoted run, adds an escaped quote and
    // reopens it; for example a b's becomes 'a b'\''s'.
    quoted.replace('\'', QLatin1String("'\\''"));
    return "'" + quoted + "'";
}

// Each popup built with this checks the one item that matches the current state.
void DeviceAddRadio(CJXOptionList& list, int id, const QString& text, int hint, bool marked)
{
    CJXOptionListItem& item = list.AddItem(id, text, QIcon(), nullptr, 0, -1);
    item.m_strHint = CITranslator::Str(hint);
    item.m_bCheckable = true;
    item.m_eCheckState = marked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

QString CJXMainDeviceSettings::s_strLogoFile = QStringLiteral("/companylogo");
QString CJXMainDeviceSettings::s_strDirLogoFile = QStringLiteral("/data/companylogo.scr");
// Milliseconds SelectNewBootupScreen blocks after switching USB power on, and how long the preview
// stays before the question.
int CJXMainDeviceSettings::s_iUsbPowerWaitMs = 8000;
int CJXMainDeviceSettings::s_iPreviewWaitMs = 1000;

// Builds a one-column grid of an expanding spacer, the properties table and a second spacer, then
// resizes to at least the layout's minimum size hint.
void Ui_CJXMainDeviceSettings::setupUi(CJXWindow* CJXMainDeviceSettings)
{
    if (CJXMainDeviceSettings->objectName().isEmpty())
        CJXMainDeviceSettings->setObjectName(QStringLiteral("CJXMainDeviceSettings"));
    CJXMainDeviceSettings->resize(291, 238);
    gridLayout = new QGridLayout(CJXMainDeviceSettings);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    tableWidget = new CJXPropertiesTable(CJXMainDeviceSettings);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setFrameShape(QFrame::NoFrame);
    tableWidget->setFrameShadow(QFrame::Plain);
    tableWidget->setLineWidth(2);
    tableWidget->setMidLineWidth(2);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setIconSize(QSize(30, 30));
    tableWidget->setShowGrid(false);
    tableWidget->setGridStyle(Qt::NoPen);
    tableWidget->setRowCount(2);
    tableWidget->setColumnCount(2);
    gridLayout->addWidget(tableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(273, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    retranslateUi(CJXMainDeviceSettings);
    const QSize size = QSize(291, 238).expandedTo(CJXMainDeviceSettings->minimumSizeHint());
    CJXMainDeviceSettings->resize(size);
    QMetaObject::connectSlotsByName(CJXMainDeviceSettings);
}

void Ui_CJXMainDeviceSettings::retranslateUi(CJXWindow* CJXMainDeviceSettings)
{
    CJXMainDeviceSettings->setWindowTitle(QStringLiteral("MyWindow"));
}

CJXMainDeviceSettings::CJXMainDeviceSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    Init();
}

CJXMainDeviceSettings::~CJXMainDeviceSettings() = default;

void CJXMainDeviceSettings::Init()
{
    setupUi(this);
}

void CJXMainDeviceSettings::WindowCreated()
{
    // Each DEVICE_ROWS entry becomes one row; with seven rows, more than six, each gets 180 / 7 =
    // 25 pixels and SetRowsHeight makes its icon 25 by 20.
    tableWidget->setFixedSize(DEVICE_TABLE_WIDTH, DEVICE_TABLE_HEIGHT);
    // OnJoystick reads m_iCurrentRow, so it starts at row 0 until slotUpdateToolbar reports the
    // current cell.
    m_iCurrentRow = 0;
    tableWidget->setColumnCount(2);
    for (const SDeviceRow& row : DEVICE_ROWS)
        tableWidget->AddRow(CITranslator::Str(row.name), CDSDisplayScheme::GetPixmap(row.picture), QString());
    tableWidget->SetFirstColumnWidth(DEVICE_FIRST_COLUMN);
    const int rows = tableWidget->rowCount();
    SetRowsHeight(rows > 6 ? DEVICE_TABLE_HEIGHT / rows : DEVICE_ROW_HEIGHT);
    CJXWindow::WindowCreated();
}

void CJXMainDeviceSettings::SetRowsHeight(int height)
{
    if (!tableWidget)
        return;
    tableWidget->setIconSize(QSize(height, height * 4 / 5));
    for (int row = 0; row < tableWidget->rowCount(); ++row)
        tableWidget->setRowHeight(row, height);
}

void CJXMainDeviceSettings::WindowOpen()
{
    CJXWindow::WindowOpen();
    tableWidget->setFocus(Qt::OtherFocusReason);
    // WindowClose undoes these connections; otherwise Qt would add another connection on each
    // opening and run every slot more than once.
    connect(tableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainDeviceSettings::slotUserChoose);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainDeviceSettings::slotUpdateToolbar);
    m_UpdateTimer.setInterval(UPDATE_INTERVAL_MS);
    connect(&m_UpdateTimer, &QTimer::timeout, this, &CJXMainDeviceSettings::slotUpdateSlot);
    // From here ReadSettings runs every UPDATE_INTERVAL_MS for as long as the window is open.
    m_UpdateTimer.start();
    tableWidget->show();
    SetTitle(CITranslator::Str(DEVICE_TITLE));
    ReadSettings();
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
}

void CJXMainDeviceSettings::WindowClose()
{
    // The timer stops first so no refresh runs while the window closes.
    m_UpdateTimer.stop();
    CJXWindow::WindowClose();
    disconnect(
        tableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainDeviceSettings::slotUserChoose);
    disconnect(
        tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainDeviceSettings::slotUpdateToolbar);
    disconnect(&m_UpdateTimer, &QTimer::timeout, this, &CJXMainDeviceSettings::slotUpdateSlot);
}

void CJXMainDeviceSettings::OnLanguageChange()
{
    SetTitle(CITranslator::Str(DEVICE_TITLE));
    ReadSettings();
}

void CJXMainDeviceSettings::slotUpdateSlot()
{
    ReadSettings();
}

void CJXMainDeviceSettings::ReadSettings()
{
    // The beep, start-up picture, battery and power rows are refreshed only when the hardware
    // singleton exists; the brightness range and value also need the hardware unit and otherwise
    // keep their last values.
    if (CJXHardware* hardware = DeviceHardware()) {
        if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit()) {
            m_iBrightnessMin = CJXHardwareUnit::GetBrightnessMinValue();
            m_iBrightnessMax = CJXHardwareUnit::GetBrightnessMaxValue();
            unit->GetScreenBrightness(m_iBrightness);
            tableWidget->UpdateRow(ROW_KEY_BEEP, QPixmap(),
                CITranslator::Str(
                    CJXHardwareUnit::IsGlobalKeyboardBeepEnabled() ? K4_TEXT(1506) : K4_TEXT(1507)),
                CITranslator::Str(1504));
        }
        const bool ownScreen = QFile::exists(CJXPlatform::Path(s_strDirLogoFile));
        tableWidget->UpdateRow(ROW_BOOTUP, QPixmap(),
            CITranslator::Str(ownScreen ? K4_TEXT(2452) : K4_TEXT(2474)), CITranslator::Str(2450));
        tableWidget->UpdateRow(ROW_BATTERY, QPixmap(), GetBatteryLabel(), CITranslator::Str(2451));
        // Profiles 0 to 2 index DEVICE_PROFILE_TEXTS directly; any other profile shows the fourth
        // text.
        const int profile = hardware->GetCurrentPMProfile();
        tableWidget->UpdateRow(ROW_POWER, QPixmap(),
            CITranslator::Str(DEVICE_PROFILE_TEXTS[profile >= 0 && profile <= 2 ? profile : 3]),
            CITranslator::Str(1505));
    }
    CSAApplicationProfile* profile = DeviceProfile();
    // Without the profile the resume policy counts as 0; the resume and Bluetooth rows are written
    // even without hardware.
    const int policy = profile ? profile->GetResumePolicy() : 0;
    tableWidget->UpdateRow(ROW_RESUME, QPixmap(),
        CITranslator::Str(policy == 0 ? K4_TEXT(2803) : K4_TEXT(2807)), CITranslator::Str(2802));
    tableWidget->UpdateRow(ROW_BLUETOOTH, QPixmap(),
        CITranslator::Str(CJXSensorApplication::s_bIsBluetoothAllowed ? K4_TEXT(1506) : K4_TEXT(1507)),
        CITranslator::Str(3458));
    ShowBrightnessValue();
}

void CJXMainDeviceSettings::slotUpdateToolbar(int a_iRow, int, int, int)
{
    // Storing the row here is what tells OnJoystick whether the brightness row is current.
    m_iCurrentRow = a_iRow;
    ShowMessage(CITranslator::Str(
        a_iRow >= 0 && a_iRow < ROW_COUNT ? DEVICE_ROWS[a_iRow].status : DEVICE_OTHER_ROW_STATUS));
}

void CJXMainDeviceSettings::slotUserChoose(int a_iRow)
{
    // Battery switches to the battery-test window, and the start-up picture row goes on to
    // SelectNewBootupScreen only when its popup answers option 0; any other row, brightness
    // included, opens nothing.
    switch (a_iRow) {
    case ROW_KEY_BEEP:
        DisplayKeyboarBeepPopup();
        break;
    case ROW_POWER:
        DisplayPowerSchemePopup();
        break;
    case ROW_BATTERY:
        SwitchTo(CJXWindowManager::WINDOW_BATTERY_TEST, QVariant());
        break;
    case ROW_RESUME:
        DisplayResumeSchemePopup();
        break;
    case ROW_BLUETOOTH:
        DisplayBluetoothPopup();
        break;
    case ROW_BOOTUP:
        if (DisplayBootupPopup())
            SelectNewBootupScreen();
        break;
    default:
        break;
    }
    // All rows are read again after any choice so the table shows the new state at once.
    ReadSettings();
}

void CJXMainDeviceSettings::SetBrightness(int value)
{
    // Values outside the hardware range are dropped, not clamped: a step that would pass the
    // minimum or maximum leaves the brightness where it is.
    if (value < m_iBrightnessMin || value > m_iBrightnessMax)
        return;
    m_iBrightness = value;
    if (DeviceHardware()) {
        if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
            unit->SetScreenBrightness(value);
    }
    // The value is stored under SYS_SCREENBRIGHTNESS even when no hardware unit applied it.
    if (CSAApplicationProfile* profile = DeviceProfile())
        profile->SetParam("SYS_SCREENBRIGHTNESS", value);
    ShowBrightnessValue();
}

void CJXMainDeviceSettings::ShowBrightnessValue()
{
    // Before the hardware unit gave its range there is nothing to show.
    QString value;
    if (m_iBrightnessMax > m_iBrightnessMin) {
        // Percent of the hardware range, truncated toward zero: with range 10 to 110 and
        // brightness 60, (60 - 10) * 100.0 / 100 gives 50%.
        const int percent
            = int((m_iBrightness - m_iBrightnessMin) * 100.0 / (m_iBrightnessMax - m_iBrightnessMin));
        value = QString::number(percent) + "%";
    }
    // Unlike the other rows, the brightness row's picture is passed again with each update.
    tableWidget->UpdateRow(ROW_BRIGHTNESS, CDSDisplayScheme::GetPixmap(DEVICE_ROWS[ROW_BRIGHTNESS].picture),
        value, CITranslator::Str(1503));
}

QString CJXMainDeviceSettings::GetBatteryLabel()
{
    CJXHardwareUnit* unit = DeviceHardware() ? CJXHardware::GetHardwareUnit() : nullptr;
    if (!unit)
        return QString();
    int status = 0;
    int charge = 0;
    int full = 0;
    if (!unit->GetBatteryData(status, charge, full))
        return QString();
    // A full value of zero or less is taken as 100, so the charge is then read as a percentage,
    // and the result is clamped to 0 to 100. Example: charge 45 of full 60 gives 75.
    if (full <= 0)
        full = 100;
    double percent = charge * 100.0 / full;
    if (percent < 0.0)
        percent = 0.0;
    if (percent > 100.0)
        percent = 100.0;
    // While charging the figure is capped at 99, so a charging battery never reads 100; on
    // external supply without charging, the supply text replaces the number.
    if (status & CJXHardwareUnit::BATTERY_CHARGING) {
        if (percent >= 100.0)
            percent = 99.0;
        return CITranslator::Str(2354).arg(QString::number(percent, 'f', 0));
    }
    if (status & CJXHardwareUnit::BATTERY_EXTERNAL_SUPPLY)
        return CITranslator::Str(2651);
    return QString("%1 %").arg(QString::number(percent, 'f', 0));
}

void CJXMainDeviceSettings::DisplayKeyboarBeepPopup()
{
    if (!DeviceHardware() || !CJXHardware::GetHardwareUnit())
        return;
    // Option 0 means the beep is on, option 1 off.
    const int current = CJXHardwareUnit::IsGlobalKeyboardBeepEnabled() ? 0 : 1;
    CJXOptionList list;
    DeviceAddRadio(list, 0, CITranslator::Str(1506), K4_TEXT(1515), current == 0);
    DeviceAddRadio(list, 1, CITranslator::Str(1507) + " ", K4_TEXT(1516), current == 1);
    CJXListPopup popup(this);
    popup.SetPosition(200, 105);
    const int answer = popup.SelectOption(list, current);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    // A cancel changes nothing; any answer, even the current one, is applied and written to
    // JX_BEEPHARDKEYS.
    if (answer < 0)
        return;
    const bool on = answer == 0;
    CJXHardwareUnit::EnableGlobalKeyboardBeep(on);
    if (CSAApplicationProfile* profile = DeviceProfile())
        profile->SetParam("JX_BEEPHARDKEYS", on ? 1 : 0);
}

void CJXMainDeviceSettings::DisplayPowerSchemePopup()
{
    CJXHardware* hardware = DeviceHardware();
    if (!hardware || !CJXHardware::GetHardwareUnit())
        return;
    const int profile = hardware->GetCurrentPMProfile();
    // Finds the list item whose profile matches the hardware's; a profile not among the first
    // three items marks item 3. Example: profile 0 marks item 1.
    int current = 3;
    for (int item = 0; item < 3; ++item)
        if (DEVICE_POWER_ITEMS[item].profile == profile)
            current = item;
    CJXOptionList list;
    for (int item = 0; item < 4; ++item)
        DeviceAddRadio(list, item, CITranslator::Str(DEVICE_POWER_ITEMS[item].text),
            DEVICE_POWER_ITEMS[item].hint, item == current);
    CJXListPopup popup(this);
    popup.setFont(CDSDisplayScheme::GetFont(DEVICE_POPUP_FONT));
    popup.SetPosition(175, 105);
    const int answer = popup.SelectOption(list, current);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    CSAApplicationProfile* settings = DeviceProfile();
    // A cancel, an answer outside the four items or a missing profile object changes nothing;
    // otherwise the item's profile goes to the hardware and to SYS_SUSPEND_MODE.
    if (answer < 0 || answer > 3 || !settings)
        return;
    const int chosen = DEVICE_POWER_ITEMS[answer].profile;
    hardware->SetCurrentPMProfile(chosen);
    settings->SetParam("SYS_SUSPEND_MODE", chosen);
}

void CJXMainDeviceSettings::DisplayResumeSchemePopup()
{
    CSAApplicationProfile* profile = DeviceProfile();
    const int policy = profile ? profile->GetResumePolicy() : 0;
    // Any policy above zero shows as the backup option; the popup starts on position 1 for it and
    // on 0 otherwise.
    const int current = policy > 0 ? DEVICE_RESUME_WITH_BACKUP : 0;
    CJXOptionList list;
    DeviceAddRadio(list, 0, CITranslator::Str(2803), K4_TEXT(2809), current == 0);
    DeviceAddRadio(list, DEVICE_RESUME_WITH_BACKUP, CITranslator::Str(2816), K4_TEXT(2817),
        current == DEVICE_RESUME_WITH_BACKUP);
    CJXListPopup popup(this);
    popup.SetPosition(115, 115);
    const int answer = popup.SelectOption(list, current == DEVICE_RESUME_WITH_BACKUP ? 1 : 0);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    if (!profile || answer < 0)
        return;
    // An answer of 0 stores policy 0; any other non-negative answer stores
    // DEVICE_RESUME_WITH_BACKUP.
    profile->SetParam("SYS_RESUME_POLICY", answer == 0 ? 0 : DEVICE_RESUME_WITH_BACKUP);
}

void CJXMainDeviceSettings::DisplayBluetoothPopup()
{
    const int current = CJXSensorApplication::s_bIsBluetoothAllowed ? 0 : 1;
    CJXOptionList list;
    DeviceAddRadio(list, 0, CITranslator::Str(1506), K4_TEXT(3460), current == 0);
    DeviceAddRadio(list, 1, CITranslator::Str(1507) + " ", K4_TEXT(3461), current == 1);
    CJXListPopup popup(this);
    popup.SetPosition(200, 105);
    const int answer = popup.SelectOption(list, current);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    // A cancel, an unknown answer or the current state changes nothing.
    if (answer < 0 || answer > 1 || answer == current)
        return;
    // Allowing Bluetooth also ends any running hciattach and starts the k3cups.sh script through
    // the shell; disallowing only shows a warning.
    CJXSensorApplication::SetBluetoothAllowed(answer == 0);
    if (answer == 0) {
        // The script runs on in the background.
        const QString command
            = "killall hciattach ; " + DeviceShellWord(CJXPlatform::Path("/kantro/tools/k3cups.sh")) + " &";
        if (system(command.toLocal8Bit().constData()) == -1) { }
        CJXMessageBox::Info(this, CITranslator::Str(3462), -1, false);
    } else {
        CJXMessageBox::Warn(this, CITranslator::Str(3463), -1, false);
    }
}

bool CJXMainDeviceSettings::OnJoystick(int key)
{
    // Joystick keys change brightness only while the brightness row is current; returning false
    // leaves every other case to the caller.
    if (m_iCurrentRow != ROW_BRIGHTNESS)
        return false;
    if (key == WIDGET_KEY_LEFT) {
        // Each step moves by BRIGHTNESS_STEP, and SetBrightness ignores a step that would leave
        // the hardware range.
        SetBrightness(m_iBrightness - BRIGHTNESS_STEP);
        return true;
    }
    if (key == WIDGET_KEY_RIGHT) {
        SetBrightness(m_iBrightness + BRIGHTNESS_STEP);
        return true;
    }
    return false;
}

bool CJXMainDeviceSettings::OnHardKey(int key)
{
    if (key == WIDGET_KEY_BACK) {
        // Back always returns to the main configuration, whatever the menu's close entry does.
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}

void CJXMainDeviceSettings::keyReleaseEvent(QKeyEvent* event)
{
    KeyReleaseEventHandler(event);
}

void CJXMainDeviceSettings::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(DEVICE_MENU_CLOSE, CITranslator::Str(1593), CITranslator::Str(1469),
        QIcon(CDSDisplayScheme::GetPixmap(DEVICE_CLOSE_PICTURE)), DEVICE_CLOSE_PICTURE, -1);
    menu.AddItem(DEVICE_MENU_CONFIGURATION, CITranslator::Str(1470), CITranslator::Str(1471),
        QIcon(CDSDisplayScheme::GetPixmap(DEVICE_SETTINGS_PICTURE)), DEVICE_SETTINGS_PICTURE, -1);
    menu.SetDefaultItem(DEVICE_MENU_CLOSE);
}

void CJXMainDeviceSettings::OnMenuOption(int id)
{
    switch (id) {
    case DEVICE_MENU_CLOSE:
        // Like the other settings screens: back past the configuration.
        CJXMainConfiguration::LockScreen(true);
        SwitchToPrevious(QVariant());
        SwitchToPrevious(QVariant());
        break;
    case DEVICE_MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

// ---- Boot-up picture -------------------------------------------------------

bool CJXMainDeviceSettings::DisplayBootupPopup()
{
    // Device type 1 needs USB power for the stick; without it a hint is shown before the popup,
    // which then sits higher on the screen.
    const bool editionOne = CJXHardware::GetDeviceType() == 1;
    if (editionOne && !CJXHardwareUnit::GetUSBPower())
        ShowHintMessage(CITranslator::Str(3138), DEVICE_HINT_SECONDS);
    const QString file = CJXPlatform::Path(s_strDirLogoFile);
    const bool exists = QFile::exists(file);
    CJXOptionList list;
    DeviceAddRadio(list, 0, CITranslator::Str(2455), K4_TEXT(2456), exists);
    DeviceAddRadio(list, 1, CITranslator::Str(2474), K4_TEXT(2457), !exists);
    CJXListPopup popup(this);
    popup.SetPosition(200, editionOne ? 85 : 105);
    const int answer = popup.SelectOption(list, exists ? 0 : 1);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    // Option 0 asks for a new picture and returns true; option 1 deletes the saved start-up
    // picture; a cancel returns false and leaves the file alone.
    if (answer == 0)
        return true;
    if (answer == 1)
        QFile::remove(file);
    return false;
}

bool CJXMainDeviceSettings::TryToLoadImage(QPixmap& picture, const QString& path)
{
    if (!QFile::exists(path))
        return false;
    QPixmap loaded;
    loaded.load(path);
    // A failed load leaves a null pixmap of width 0, so this test rejects it along with images 14
    // pixels wide or narrower.
    if (loaded.width() <= 14)
        return false;
    // Scaled to exactly the window size, ignoring aspect ratio; on any failure picture is left
    // untouched.
    picture = loaded.scaled(WINDOW_WIDTH, WINDOW_HEIGHT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

QString CJXMainDeviceSettings::BootupScreenCommand()
{
    // The copy is made in a folder of its own, and the new file replaces the
    // old one only once it is complete.
    const QString folder = DeviceShellWord(CJXPlatform::Path("/tmp"));
    const QString frameBuffer = DeviceShellWord(CJXPlatform::Path("/dev/fb0"));
    const QString file = DeviceShellWord(CJXPlatform::Path(s_strDirLogoFile));
    const QString newFile = DeviceShellWord(CJXPlatform::Path(s_strDirLogoFile + ".new"));
    // The framebuffer dump is packed as screen.bin in a gzip tar at the .new path and then moved
    // over the picture file. The steps are joined with &&, so a failed temp folder, read or
    // archive skips the mv and the old picture stays; rm -rf after ; removes the temp folder
    // either way.
    return QString("sleep 1 ; d=$(mktemp -d %1/bootscreen.XXXXXX) && cat %2 > $d/screen.bin"
                   " && tar -cz -f %3 -C $d screen.bin && mv %3 %4 ; rm -rf $d")
        .arg(folder, frameBuffer, newFile, file);
}

void CJXMainDeviceSettings::SelectNewBootupScreen()
{
    CJXHardwarePendrive* stick = CJXHardware::GetHardwarePendrive();
    if (!stick)
        return;
    const bool editionOne = CJXHardware::GetDeviceType() == 1;
    bool powerWasOn = true;
    // Device type 1 switches USB power on for the stick; when it was off, processEvents draws the
    // hint and the thread then blocks for s_iUsbPowerWaitMs before mounting.
    if (editionOne) {
        powerWasOn = CJXHardwareUnit::GetUSBPower();
        CJXHardwareUnit::SetUSBPower(true);
        if (!powerWasOn) {
            ShowHintMessage(CITranslator::Str(3136), DEVICE_HINT_SECONDS);
            if (CJXApplication::GetApp())
                QCoreApplication::processEvents();
            QThread::msleep(static_cast<unsigned long>(s_iUsbPowerWaitMs));
        }
    }

    stick->Mount();
    // Mount reports through m_bMounted; an unmounted stick gets a message and no preview.
    if (!stick->m_bMounted) {
        CJXMessageBox::Info(this, CITranslator::Str(2460), -1, false);
    } else {
        QPixmap picture;
        const QString root = stick->m_strMountDirectory;
        // A subfolder of the stick is tried first, then the stick root; the stick is unmounted
        // before the preview.
        if (!TryToLoadImage(picture, root + "/LUMOVEX" + s_strLogoFile + ".png"))
            TryToLoadImage(picture, root + s_strLogoFile + ".png");
        stick->Unmount();
        // TryToLoadImage always scales to WINDOW_WIDTH, so any other width means neither file
        // loaded.
        if (picture.width() != WINDOW_WIDTH) {
            CJXMessageBox::Info(this, CITranslator::Str(2459), -1, false);
        } else {
            // The table, title, status message and hint are cleared so the preview fills the
            // screen.
            tableWidget->hide();
            SetTitle(QString());
            CJXStatusBarWidget::ShowMessage(QString());
            CJXStatusBarWidget::SetHintVisible(false);
            SetBackgroundPixmap(picture);
            if (CJXApplication::GetApp())
                QCoreApplication::processEvents();
            QThread::msleep(static_cast<unsigned long>(s_iPreviewWaitMs));
            // No time-out: the start-up picture is replaced only on an answer.
            const int answer
                = CJXMessageBox::YesNo(this, CITranslator::Str(2458), CJXMessageBox::BUTTON_YES, 0);
            if (answer == CJXMessageBox::BUTTON_YES) {
                if (CJXApplication::GetApp())
                    QCoreApplication::processEvents();
                QString output;
                QString errors;
                int exitCode = 0;
                // The command reads the framebuffer while the preview is still the background, so
                // the picture saved is the screen as shown; output, errors and exit code are not
                // acted on.
                CJXSystemCall().Execute(BootupScreenCommand().toLocal8Bit().constData(),
                    DEVICE_COMMAND_TIMEOUT, output, errors, &exitCode);
            }
            // The normal background, title, hint and table come back only after the command has
            // run.
            SetBackgroundPixmap(m_BackgroundPixmap);
            SetTitle(CITranslator::Str(DEVICE_TITLE));
            CJXStatusBarWidget::SetHintVisible(true);
            tableWidget->show();
            slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
        }
    }

    // USB power goes back off only if this method switched it on; the early return for a missing
    // stick never touched it.
    if (editionOne && !powerWasOn)
        CJXHardwareUnit::SetUSBPower(false);
}
