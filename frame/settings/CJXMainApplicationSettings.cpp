/*
 * Builds the settings screen: a two-column table of default values kept in the application
 * profile, one row per setting, with the rows chosen by the running program's name. CreateTable,
 * called from WindowCreated, fills m_aiRowSetting, which maps each table row to its setting
 * number. ReadSettings, slotUserChoose, slotUpdateToolbar and OnNumericKey all look rows up
 * through that map, capped at the filled row count. Choosing a row opens a popup that reads the
 * stored key, offers options or an editor, and writes the choice back with SetParam; ReadSettings
 * then rewrites every row's text from the profile. The back key and the menu leave to the window
 * id given as parameter, or to a fallback.
 */
#include "frame/settings/CJXMainApplicationSettings.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValidator.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditorPopup.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPoint>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVariant>

#include <cmath>

namespace {

// One entry per setting. nameText and statusText are text numbers passed to CITranslator::Str, and
// picture is passed to CDSDisplayScheme::GetPixmap for the row's icon.
struct SAppSettingsRow {
    int nameText;
    long picture;
    int statusText;
};

// Name, picture and status text by setting number.
const SAppSettingsRow APP_SETTINGS_ROWS[CJXMainApplicationSettings::SETTING_COUNT] = {
    { K4_TEXT(2562), 0x3000057, K4_TEXT(2565) },
    { K4_TEXT(2563), 0x3000056, K4_TEXT(2566) },
    { K4_TEXT(2432), 0x8016004, K4_TEXT(2435) },
    { K4_TEXT(3250), 0x8016001, K4_TEXT(3253) },
    { K4_TEXT(2680), 0x300005D, K4_TEXT(2682) },
    { K4_TEXT(3464), 0x8016007, K4_TEXT(3465) },
    { K4_TEXT(3034), 0x3000069, K4_TEXT(3040) },
    { K4_TEXT(3035), 0x3000068, K4_TEXT(3041) },
};

// Profile keys read with GetParam and written with SetParam. The sensor has two keys: the first is
// used in shaft-alignment mode, the _GEO one otherwise.
const char* const APP_SETTINGS_RPM_KEY = "SH_DEFAULT_RPM_VALUE";
const char* const APP_SETTINGS_DIAMETER_KEY = "SH_DEFAULT_DIAMETER_VALUE";
const char* const APP_SETTINGS_RESOLUTION_KEY = "JX_CURRENT_RESULTS_RESOLUTION";
const char* const APP_SETTINGS_SENSOR_KEY = "SYS_DETAILS_DEFAULT_SENSOR";
const char* const APP_SETTINGS_SENSOR_GEO_KEY = "SYS_DETAILS_DEFAULT_SENSOR_GEO";
const char* const APP_SETTINGS_WORKFLOW_KEY = "SYS_WORKFLOWASSISTANT";
const char* const APP_SETTINGS_MEASUREMENT_MODE_KEY = "SH_DEFAULT_MEASUREMENT_MODE";
const char* const APP_SETTINGS_SIGN_HORIZONTAL_KEY = "DROVAK_SIGN_CONVENTION_HORIZONTAL";
const char* const APP_SETTINGS_SIGN_VERTICAL_KEY = "DROVAK_SIGN_CONVENTION_VERTICAL";
const char* const APP_SETTINGS_ASK_VERSION_KEY = "DROVAK_ASK_ABOUT_VERSION";
const char* const APP_SETTINGS_VERSION_MODE_KEY = "DROVAK_CURRENT_VERSION_MODE";
const char* const APP_SETTINGS_MARINE = "marine";

// Preset into a variable before GetParam, so a missing key leaves this exact value behind. The RPM
// row and PopupDefaultRPM compare against it.
const double APP_SETTINGS_UNDEFINED = -999.666;
// Passed to CDSDisplayScheme::GetFont for popups that ask for a font. APP_SETTINGS_HINT_TEXT is
// the shared hint for options that have no hint of their own.
const int APP_SETTINGS_POPUP_FONT = 12;
const int APP_SETTINGS_HINT_TEXT = K4_TEXT(1478);
// The constructor fixes the table to this size after setupUi. SetFirstColumnWidth gives the name
// column this width in WindowCreated.
const int APP_SETTINGS_TABLE_WIDTH = 295;
const int APP_SETTINGS_TABLE_HEIGHT = 180;
const int APP_SETTINGS_FIRST_COLUMN = 160;

// Ids of the screen menu items. OnMenuOption switches on these same ids, and any other id goes to
// CJXWindow::OnMenuOption.
enum : int { APP_SETTINGS_MENU_CLOSE = 1, APP_SETTINGS_MENU_CONFIGURATION = 2 };
const long APP_SETTINGS_CLOSE_PICTURE = 0x3000026;
const long APP_SETTINGS_SETTINGS_PICTURE = 0x4002004;

// Sign-convention combinations by option id: text and hint.
const int APP_SETTINGS_SIGN_TEXTS[4][2] = {
    { K4_TEXT(3036), K4_TEXT(3043) },
    { K4_TEXT(3082), K4_TEXT(3085) },
    { K4_TEXT(3083), K4_TEXT(3086) },
    { K4_TEXT(3081), K4_TEXT(3045) },
};

// Measurement modes by stored value 1 to 4.
const int APP_SETTINGS_MODE_TEXTS[4] = K4_TEXTS(1413, 1415, 1414, 1416);

// CheckInstance is asked first, so GetInstance is only called when an instance exists. Otherwise
// the result is null, and every caller except ShownDefaultSensor tests for that.
CSAApplicationProfile* AppSettingsProfile()
{
    return CJXSingleton<CSAApplicationProfile>::CheckInstance()
        ? CJXSingleton<CSAApplicationProfile>::GetInstance()
        : nullptr;
}

// The drovak-only rows (sign convention and application mode) are skipped in ReadSettings and
// slotUpdateToolbar unless this holds.
bool AppSettingsIsDrovak()
{
    return CSAApplicationProfile::GetApplicationName() == QLatin1String("drovak");
}

// A positive window id in the window parameter.
bool AppSettingsBackWindow(const QVariant& parameter, int& id)
{
    // id is written even when the result is false. For example, "7" gives 7 and true, while 0, a
    // negative number or a non-numeric value gives false.
    bool ok = false;
    id = parameter.toInt(&ok);
    return ok && id > 0;
}

// A radio option of a settings list.
void AppSettingsAddOption(CJXOptionList& list, int id, const QString& text, int hintText, bool marked)
{
    // The hint is translated once, when the option is built. Each option is checkable, and only
    // the one whose id matches the stored value starts checked.
    CJXOptionListItem& item = list.AddItem(id, text, QIcon(), nullptr, 0, -1);
    item.m_strHint = CITranslator::Str(hintText);
    item.m_bCheckable = true;
    item.m_eCheckState = marked ? Qt::Checked : Qt::Unchecked;
}

// The popup lives on the stack for the one selection. The callers compare the returned value with
// option ids and treat a negative value as no choice.
int AppSettingsSelect(CJXWindow* window, const CJXOptionList& list, int position, const QPoint& at, bool font)
{
    CJXListPopup popup(window);
    popup.SetPosition(at.x(), at.y());
    if (font)
        popup.setFont(CDSDisplayScheme::GetFont(APP_SETTINGS_POPUP_FONT));
    return popup.SelectOption(list, position);
}

// The stored diameter in the display unit, as the row and the editor show it.
void AppSettingsDiameterValue(CSAApplicationProfile* profile, CBValue& value)
{
    double stored = APP_SETTINGS_UNDEFINED;
    profile->GetParam(APP_SETTINGS_DIAMETER_KEY, stored);
    // The stored number goes in while no representation is set, and the distance representation is
    // switched on only afterwards, for the text and unit that the row and editor show.
    value.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    value.SetValueAndString(stored, QString());
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
}

// The workflow-assistant level as an option: 2 is option 0, 1 option 1,
// anything else option 2.
int AppSettingsWorkflowOption(int level)
{
    // PopupWorkflowAssistant turns the option back into a level as 2 minus the option, so level 2
    // maps to option 0, 1 to 1, and 0 to 2. A stored level such as 5 shows option 2, and saving a
    // different choice then overwrites it.
    return level == 2 ? 0 : level == 1 ? 1 : 2;
}

} // namespace

// Shared by every instance and true until SetShaftAlignmentMode changes it. It decides which
// sensor key is read and written, and whether the sensor popup offers option 1.
bool CJXMainApplicationSettings::s_bShaftAlignmentMode = true;

void Ui_CJXMainApplicationSettings::setupUi(CJXWindow* CJXMainApplicationSettings)
{
    // Form setup for the settings window. The table starts with 2 rows and 2 columns, and rows are
    // added later by CreateTable.
    if (CJXMainApplicationSettings->objectName().isEmpty())
        CJXMainApplicationSettings->setObjectName(QStringLiteral("CJXMainApplicationSettings"));
    CJXMainApplicationSettings->resize(291, 238);
    gridLayout = new QGridLayout(CJXMainApplicationSettings);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    m_pTableWidget = new CJXPropertiesTable(CJXMainApplicationSettings);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    m_pTableWidget->setFrameShape(QFrame::NoFrame);
    m_pTableWidget->setFrameShadow(QFrame::Plain);
    m_pTableWidget->setLineWidth(2);
    m_pTableWidget->setMidLineWidth(2);
    m_pTableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTableWidget->setIconSize(QSize(30, 30));
    m_pTableWidget->setShowGrid(false);
    m_pTableWidget->setGridStyle(Qt::NoPen);
    m_pTableWidget->setRowCount(2);
    m_pTableWidget->setColumnCount(2);
    gridLayout->addWidget(m_pTableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(273, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    retranslateUi(CJXMainApplicationSettings);
    // The window keeps 291 x 238 unless the layout's minimum size hint needs more in either
    // direction.
    const QSize size = QSize(291, 238).expandedTo(CJXMainApplicationSettings->minimumSizeHint());
    CJXMainApplicationSettings->resize(size);
    QMetaObject::connectSlotsByName(CJXMainApplicationSettings);
}

void Ui_CJXMainApplicationSettings::retranslateUi(CJXWindow* CJXMainApplicationSettings)
{
    CJXMainApplicationSettings->setWindowTitle(QStringLiteral("MyWindow"));
}

CJXMainApplicationSettings::CJXMainApplicationSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    setupUi(this);
    // setupUi must run first, because m_pTableWidget is created there.
    m_pTableWidget->setFixedSize(APP_SETTINGS_TABLE_WIDTH, APP_SETTINGS_TABLE_HEIGHT);
    // Confirming a row opens that setting's editor, and moving the current cell shows that row's
    // status text.
    connect(m_pTableWidget, &CJXPropertiesTable::signalReturnRow, this,
        &CJXMainApplicationSettings::slotUserChoose);
    connect(m_pTableWidget, &QTableWidget::currentCellChanged, this,
        &CJXMainApplicationSettings::slotUpdateToolbar);
}

CJXMainApplicationSettings::~CJXMainApplicationSettings() = default;

void CJXMainApplicationSettings::SetShaftAlignmentMode(bool shaftAlignment)
{
    s_bShaftAlignmentMode = shaftAlignment;
}

void CJXMainApplicationSettings::WindowCreated()
{
    // All row entries are zeroed before CreateTable fills the first rows. Lookups never read past
    // the filled row count, so the zeros left in unused entries are never acted on.
    for (int& setting : m_aiRowSetting)
        setting = 0;
    CreateTable();
    m_pTableWidget->SetFirstColumnWidth(APP_SETTINGS_FIRST_COLUMN);
    CJXWindow::WindowCreated();
}

void CJXMainApplicationSettings::WindowOpen()
{
    // The base class is opened first. OnLanguageChange then sets the title and all row values, and
    // the status text of the current row is shown last.
    CJXWindow::WindowOpen();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->show();
    OnLanguageChange();
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::OnLanguageChange()
{
    // UpdateRow is passed the translated name again, so a language change renames the rows as well
    // as refreshing their values.
    SetTitle(CITranslator::Str(3595));
    ReadSettings();
}

void CJXMainApplicationSettings::CreateTable()
{
    // These four rows are always shown. Shaft alignment adds two rows and drovak adds three,
    // making six or seven in all. Any other program name, or no profile at all, keeps the four.
    QList<int> settings { SETTING_RPM, SETTING_DIAMETER, SETTING_PRECISION, SETTING_SENSOR };
    if (AppSettingsProfile()) {
        const QString name = CSAApplicationProfile::GetApplicationName();
        if (name == QLatin1String("shaftalignment"))
            settings << SETTING_WORKFLOW << SETTING_MEASUREMENT_MODE;
        else if (name == QLatin1String("drovak"))
            settings << SETTING_WORKFLOW << SETTING_SIGN_CONVENTION << SETTING_APPLICATION_MODE;
    }
    for (int setting : settings) {
        // The row index is the table's filled row count taken before each AddRow, so
        // m_aiRowSetting[row] records the setting just added to that row. The loop stops once
        // SETTING_COUNT rows are filled.
        const int row = m_pTableWidget->GetFilledRowCount();
        if (row >= SETTING_COUNT)
            break;
        const SAppSettingsRow& info = APP_SETTINGS_ROWS[setting];
        m_pTableWidget->AddRow(
            CITranslator::Str(info.nameText), CDSDisplayScheme::GetPixmap(info.picture), QString());
        m_aiRowSetting[row] = setting;
    }
}

int CJXMainApplicationSettings::RowOfSetting(int setting) const
{
    // Searches the filled rows in order and returns the first one holding the setting. It returns
    // -1 for a setting this program's table does not show.
    const int rows = qMin(m_pTableWidget->GetFilledRowCount(), int(SETTING_COUNT));
    for (int row = 0; row < rows; ++row)
        if (m_aiRowSetting[row] == setting)
            return row;
    return -1;
}

int CJXMainApplicationSettings::ShownDefaultSensor()
{
    // The profile is used without a null test. Both callers return early when AppSettingsProfile
    // is null.
    CSAApplicationProfile* profile = AppSettingsProfile();
    int value = 0;
    if (s_bShaftAlignmentMode) {
        profile->GetParam(APP_SETTINGS_SENSOR_KEY, value);
    } else {
        // The straightness program takes 1, -1 and a missing key for 2.
        value = 2;
        // The preset 2 stays when the key is missing. For example, a stored 1 or -1 also becomes
        // 2, and on device type 1 any 2 then shows as 0.
        profile->GetParam(APP_SETTINGS_SENSOR_GEO_KEY, value);
        if (value == 1 || value == -1)
            value = 2;
    }
    if (CJXHardware::GetDeviceType() == 1 && value == 2)
        value = 0;
    return value;
}

void CJXMainApplicationSettings::ReadSettings()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    const bool drovak = AppSettingsIsDrovak();
    // Every setting is visited, but RowOfSetting returns -1 for settings not in the table, so only
    // shown rows are updated.
    for (int setting = 0; setting < SETTING_COUNT; ++setting) {
        if (!drovak && (setting == SETTING_SIGN_CONVENTION || setting == SETTING_APPLICATION_MODE))
            continue;
        QString text;
        switch (setting) {
        case SETTING_RPM: {
            double rpm = APP_SETTINGS_UNDEFINED;
            profile->GetParam(APP_SETTINGS_RPM_KEY, rpm);
            // No speed set is shown as the diameter row shows no diameter,
            // not as the number that stands for it.
            text = rpm == APP_SETTINGS_UNDEFINED ? CBBaseValue::EMPTY_STRING : QString::number(rpm, 'g', 6);
            break;
        }
        case SETTING_DIAMETER: {
            CBValue value(nullptr, nullptr);
            AppSettingsDiameterValue(profile, value);
            // The value string is followed by a space and the English name of the unit that
            // SelectUnit picks.
            text = value.GetString(true) + " " + CJXUnit::GetEnglishUnit(value.SelectUnit());
            break;
        }
        case SETTING_PRECISION: {
            int resolution = 0;
            profile->GetParam(APP_SETTINGS_RESOLUTION_KEY, resolution);
            // A resolution of 1 gets one text, and any other value, including a missing key, gets
            // the other.
            text = resolution == 1 ? CITranslator::Str(2433) : CITranslator::Str(2434);
            break;
        }
        case SETTING_SENSOR: {
            const int sensor = ShownDefaultSensor();
            text = sensor == 1 ? CITranslator::Str(3251)
                : sensor == 2  ? CITranslator::Str(3558)
                               : CITranslator::Str(3252);
            break;
        }
        case SETTING_WORKFLOW: {
            int level = 0;
            profile->GetParam(APP_SETTINGS_WORKFLOW_KEY, level);
            text = level == 2 ? CITranslator::Str(1506)
                : level == 1  ? CITranslator::Str(2681)
                              : CITranslator::Str(1507);
            break;
        }
        case SETTING_MEASUREMENT_MODE: {
            int mode = 0;
            profile->GetParam(APP_SETTINGS_MEASUREMENT_MODE_KEY, mode);
            // Values 1 to 4 index the mode texts at mode - 1. For example, 3 shows
            // APP_SETTINGS_MODE_TEXTS[2], while 0 or a missing key shows "---".
            text = mode >= 1 && mode <= 4 ? CITranslator::Str(APP_SETTINGS_MODE_TEXTS[mode - 1])
                                          : QStringLiteral("---");
            break;
        }
        case SETTING_SIGN_CONVENTION: {
            int horizontal = 0;
            int vertical = 0;
            profile->GetParam(APP_SETTINGS_SIGN_HORIZONTAL_KEY, horizontal);
            profile->GetParam(APP_SETTINGS_SIGN_VERTICAL_KEY, vertical);
            // Two flags become one option: horizontal adds 1 and vertical adds 2. For example,
            // horizontal 1 and vertical 0 give option 1, and both give option 3.
            const int option = (horizontal == 1 ? 1 : 0) + (vertical == 1 ? 2 : 0);
            text = CITranslator::Str(APP_SETTINGS_SIGN_TEXTS[option][0]);
            break;
        }
        case SETTING_APPLICATION_MODE: {
            int ask = 0;
            QString mode;
            profile->GetParam(APP_SETTINGS_ASK_VERSION_KEY, ask);
            profile->GetParam(APP_SETTINGS_VERSION_MODE_KEY, mode);
            // A stored ask value of 1 takes precedence over the stored mode. Only when asking is
            // off does "marine" or any other mode decide the text.
            text = ask == 1 ? CITranslator::Str(3037)
                : mode == QLatin1String(APP_SETTINGS_MARINE) ? CITranslator::Str(3038)
                                                             : CITranslator::Str(3039);
            break;
        }
        default:
            break;
        }
        const int row = RowOfSetting(setting);
        if (row >= 0)
            m_pTableWidget->UpdateRow(
                row, QPixmap(), text, CITranslator::Str(APP_SETTINGS_ROWS[setting].nameText));
    }
}

void CJXMainApplicationSettings::slotUserChoose(int a_iRow)
{
    // -1 is passed to the editors, meaning no key to forward. Whether or not a popup ran,
    // ReadSettings afterwards refreshes every row from the profile.
    if (a_iRow >= 0 && a_iRow < qMin(m_pTableWidget->GetFilledRowCount(), int(SETTING_COUNT))) {
        switch (m_aiRowSetting[a_iRow]) {
        case SETTING_RPM:
            PopupDefaultRPM(-1);
            break;
        case SETTING_DIAMETER:
            PopupReferenceDiameter(-1);
            break;
        case SETTING_PRECISION:
            PopupPrecision();
            break;
        case SETTING_SENSOR:
            PopupDefaultSensor();
            break;
        case SETTING_WORKFLOW:
            PopupWorkflowAssistant();
            break;
        case SETTING_MEASUREMENT_MODE:
            PopupDefaultMeasurementMode();
            break;
        case SETTING_SIGN_CONVENTION:
            PopupSignConvention();
            break;
        case SETTING_APPLICATION_MODE:
            PopupApplicationMode();
            break;
        default:
            break;
        }
    }
    ReadSettings();
}

void CJXMainApplicationSettings::slotUpdateToolbar(int a_iRow, int, int, int)
{
    // Both the row and the setting it maps to must be in range. The drovak-only rows show no
    // status text in other programs.
    if (a_iRow < 0 || a_iRow >= qMin(m_pTableWidget->GetFilledRowCount(), int(SETTING_COUNT)))
        return;
    const int setting = m_aiRowSetting[a_iRow];
    if (setting < 0 || setting >= SETTING_COUNT)
        return;
    if ((setting == SETTING_SIGN_CONVENTION || setting == SETTING_APPLICATION_MODE) && !AppSettingsIsDrovak())
        return;
    ShowMessage(CITranslator::Str(APP_SETTINGS_ROWS[setting].statusText));
}

bool CJXMainApplicationSettings::OnHardKey(int key)
{
    // The back key is consumed here. It goes to the window id passed as parameter, or to the main
    // configuration window when there is no positive id.
    if (key == WIDGET_KEY_BACK) {
        int id = 0;
        if (AppSettingsBackWindow(GetParameter(), id))
            SwitchTo(id, QVariant());
        else
            SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}

bool CJXMainApplicationSettings::OnNumericKey(int key)
{
    // Only the RPM and diameter rows react, and the key is passed on to the editor as its first
    // keystroke. Every numeric key is reported as handled, including on rows that ignore it.
    const int row = m_pTableWidget->currentRow();
    if (row >= 0 && row < qMin(m_pTableWidget->GetFilledRowCount(), int(SETTING_COUNT))) {
        if (m_aiRowSetting[row] == SETTING_RPM) {
            PopupDefaultRPM(key);
            ReadSettings();
        } else if (m_aiRowSetting[row] == SETTING_DIAMETER) {
            PopupReferenceDiameter(key);
            ReadSettings();
        }
    }
    return true;
}

void CJXMainApplicationSettings::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(APP_SETTINGS_MENU_CLOSE, CITranslator::Str(1593), CITranslator::Str(1469),
        QIcon(CDSDisplayScheme::GetPixmap(APP_SETTINGS_CLOSE_PICTURE)), APP_SETTINGS_CLOSE_PICTURE, -1);
    bool ok = false;
    // The configuration item is left out only when the parameter is a number of 0 or less. For
    // example, parameter 0 omits it, while 5 or an empty parameter keeps it.
    const int parameter = GetParameter().toInt(&ok);
    if (!(ok && parameter <= 0))
        menu.AddItem(APP_SETTINGS_MENU_CONFIGURATION, CITranslator::Str(1470), CITranslator::Str(1471),
            QIcon(CDSDisplayScheme::GetPixmap(APP_SETTINGS_SETTINGS_PICTURE)), APP_SETTINGS_SETTINGS_PICTURE,
            -1);
    menu.SetDefaultItem(APP_SETTINGS_MENU_CLOSE);
}

void CJXMainApplicationSettings::OnMenuOption(int id)
{
    switch (id) {
    case APP_SETTINGS_MENU_CLOSE: {
        int window = 0;
        // With a positive window id the menu's close goes straight there. Otherwise
        // SwitchToPrevious is called twice, unlike the back key, which falls back to the main
        // configuration window.
        if (AppSettingsBackWindow(GetParameter(), window)) {
            SwitchTo(window, QVariant());
        } else {
            SwitchToPrevious(QVariant());
            SwitchToPrevious(QVariant());
        }
        break;
    }
    case APP_SETTINGS_MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

void CJXMainApplicationSettings::PopupPrecision()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    int current = 0;
    profile->GetParam(APP_SETTINGS_RESOLUTION_KEY, current);
    CJXOptionList list;
    // Option ids equal the stored resolution values 0 and 1, so the selected id is written as it
    // stands.
    AppSettingsAddOption(list, 0, CITranslator::Str(2434), APP_SETTINGS_HINT_TEXT, current == 0);
    AppSettingsAddOption(list, 1, CITranslator::Str(2433), APP_SETTINGS_HINT_TEXT, current == 1);
    const int result = AppSettingsSelect(this, list, list.IndexById(current), QPoint(120, 30), true);
    if (result >= 0 && result != current)
        profile->SetParam(APP_SETTINGS_RESOLUTION_KEY, result);
    // ChangeBusinessSettings is called after the popup whether or not anything was saved.
    if (CJXApplication* app = CJXApplication::GetApp())
        app->ChangeBusinessSettings();
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupDefaultSensor()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    // Row and popup read the key alike, so the marked option is the one shown.
    const int current = ShownDefaultSensor();
    // A shown value other than 1 or 2 marks option 0. A negative value starts the popup at the
    // first option, and any other value starts it at the marked option.
    const int marked = current == 1 || current == 2 ? current : 0;
    CJXOptionList list;
    AppSettingsAddOption(list, 0, CITranslator::Str(3252), K4_TEXT(3254), marked == 0);
    if (s_bShaftAlignmentMode)
        AppSettingsAddOption(list, 1, CITranslator::Str(3251), K4_TEXT(3255), marked == 1);
    if (CJXHardware::GetDeviceType() != 1)
        AppSettingsAddOption(list, 2, CITranslator::Str(3558), K4_TEXT(3559), marked == 2);
    const int position = current < 0 ? 0 : list.IndexById(marked);
    int result = AppSettingsSelect(this, list, position, QPoint(120, 60), true);
    if (result >= 0 && result != current) {
        // Outside shaft-alignment mode, any nonzero choice is stored as 2. After a save, a sensor
        // application also sets its default device from the updated profile.
        if (!s_bShaftAlignmentMode && result != 0)
            result = 2;
        profile->SetParam(s_bShaftAlignmentMode ? APP_SETTINGS_SENSOR_KEY : APP_SETTINGS_SENSOR_GEO_KEY, result);
        if (auto* app = qobject_cast<CJXSensorApplication*>(CJXApplication::GetApp()))
            app->SetDefaultDeviceInDataSetAccordingToProfile();
    }
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupWorkflowAssistant()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    int level = 0;
    profile->GetParam(APP_SETTINGS_WORKFLOW_KEY, level);
    const int current = AppSettingsWorkflowOption(level);
    CJXOptionList list;
    AppSettingsAddOption(list, 0, CITranslator::Str(1506), K4_TEXT(2683), current == 0);
    AppSettingsAddOption(list, 1, CITranslator::Str(2681), K4_TEXT(2684), current == 1);
    AppSettingsAddOption(list, 2, CITranslator::Str(1507) + " ", K4_TEXT(2685), current == 2);
    const int result = AppSettingsSelect(this, list, list.IndexById(current), QPoint(50, 70), true);
    if (result >= 0 && result != current)
        profile->SetParam(APP_SETTINGS_WORKFLOW_KEY, 2 - result);
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupDefaultMeasurementMode()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    int current = 0;
    if (profile)
        profile->GetParam(APP_SETTINGS_MEASUREMENT_MODE_KEY, current);
    // Unlike the other popups, this one still opens without a profile, showing the status text. It
    // only saves when a profile exists.
    ShowMessage(CITranslator::Str(3465));
    CJXOptionList list;
    for (int id = 1; id <= 4; ++id)
        AppSettingsAddOption(
            list, id, CITranslator::Str(APP_SETTINGS_MODE_TEXTS[id - 1]), APP_SETTINGS_HINT_TEXT, current == id);
    // Option ids are the stored modes 1 to 4. qMax keeps the start position at least 0 when
    // IndexById gives a negative for a stored value outside that range.
    const int position = qMax(list.IndexById(current), 0);
    const int result = AppSettingsSelect(this, list, position, QPoint(60, 80), false);
    if (profile && result > 0 && result != current) {
        profile->SetParam(APP_SETTINGS_MEASUREMENT_MODE_KEY, result);
        ReadSettings();
    }
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupSignConvention()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    int horizontal = 0;
    int vertical = 0;
    profile->GetParam(APP_SETTINGS_SIGN_HORIZONTAL_KEY, horizontal);
    profile->GetParam(APP_SETTINGS_SIGN_VERTICAL_KEY, vertical);
    const int current = (horizontal == 1 ? 1 : 0) + (vertical == 1 ? 2 : 0);
    CJXOptionList list;
    for (int id = 0; id < 4; ++id)
        AppSettingsAddOption(list, id, CITranslator::Str(APP_SETTINGS_SIGN_TEXTS[id][0]),
            APP_SETTINGS_SIGN_TEXTS[id][1], current == id);
    const int result = AppSettingsSelect(this, list, list.IndexById(current), QPoint(120, 30), true);
    if (result >= 0 && result != current) {
        // Writes the option back as two flags. For example, option 2 saves vertical 1 and
        // horizontal 0, and option 3 saves both as 1.
        profile->SetParam(APP_SETTINGS_SIGN_VERTICAL_KEY, result >= 2 ? 1 : 0);
        profile->SetParam(APP_SETTINGS_SIGN_HORIZONTAL_KEY, result % 2 == 1 ? 1 : 0);
    }
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupApplicationMode()
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    int ask = -1;
    QString mode;
    profile->GetParam(APP_SETTINGS_ASK_VERSION_KEY, ask);
    profile->GetParam(APP_SETTINGS_VERSION_MODE_KEY, mode);
    // ask starts at -1, so a missing key never counts as asking. Option 2 is chosen only for the
    // stored mode "marine", and option 1 for any other mode.
    const int current = ask == 1 ? 0 : mode == QLatin1String(APP_SETTINGS_MARINE) ? 2 : 1;
    CJXOptionList list;
    AppSettingsAddOption(list, 0, CITranslator::Str(3037), K4_TEXT(3046), current == 0);
    AppSettingsAddOption(list, 1, CITranslator::Str(3039), K4_TEXT(3047), current == 1);
    AppSettingsAddOption(list, 2, CITranslator::Str(3048), K4_TEXT(3049), current == 2);
    const int result = AppSettingsSelect(this, list, list.IndexById(current), QPoint(120, 30), true);
    if (result >= 0 && result != current) {
        // Option 0 only turns asking on and leaves the stored mode as it was. Options 1 and 2 turn
        // asking off and store an empty mode or "marine".
        if (result == 0) {
            profile->SetParam(APP_SETTINGS_ASK_VERSION_KEY, QStringLiteral("1"));
        } else {
            profile->SetParam(APP_SETTINGS_ASK_VERSION_KEY, QStringLiteral("0"));
            profile->SetParam(APP_SETTINGS_VERSION_MODE_KEY,
                result == 1 ? CBBaseValue::EMPTY_STRING : QString::fromLatin1(APP_SETTINGS_MARINE));
        }
    }
    slotUpdateToolbar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainApplicationSettings::PopupDefaultRPM(int key)
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    double stored = APP_SETTINGS_UNDEFINED;
    profile->GetParam(APP_SETTINGS_RPM_KEY, stored);
    // A damaged number must not overflow the editor's integer.
    if (!std::isfinite(stored))
        stored = APP_SETTINGS_UNDEFINED;
    // The value is clamped into the int range before truncating. For example, the undefined value
    // becomes -999 in the editor, and 1500.9 becomes 1500.
    int number = int(std::trunc(qBound(-2147483647.0, stored, 2147483647.0)));
    CJXEditorPopup editor(this);
    // A key other than -1 is sent to the editor before editing starts, so a digit typed on the row
    // becomes its first input.
    editor.move(166, 46);
    if (key != -1)
        CJXWidgetInterface::SendKeyEvent(&editor, key, 1);
    // An entry that is no whole number stores nothing.
    if (!editor.EditNumber(number, CITranslator::Str(2568)))
        return;
    QString message;
    // Only numbers from 0 to DIMENSION_MAX are saved. A rejected entry shows the message that
    // IsInRange filled in, and the profile is left unchanged.
    if (CBValidator::IsInRange(double(number), 0.0, CBValidator::DIMENSION_MAX, message, false, false,
            CBBaseValue::REPRESENTATION_NONE)) {
        profile->SetParam(APP_SETTINGS_RPM_KEY, number);
        ShowHintMessage(CITranslator::Str(2675), HINT_SECONDS);
    } else {
        CJXMessageBox::Warn(this, message, -1, false);
    }
}

void CJXMainApplicationSettings::PopupReferenceDiameter(int key)
{
    CSAApplicationProfile* profile = AppSettingsProfile();
    if (!profile)
        return;
    CBValue value(nullptr, nullptr);
    AppSettingsDiameterValue(profile, value);
    CJXBDimensionsEditorPopup editor(this, false);
    editor.ShowUnitsLabel(true);
    editor.move(150, 80);
    if (key != -1)
        CJXWidgetInterface::SendKeyEvent(&editor, key, 1);
    if (!editor.EditValue(value, CITranslator::Str(2569), false))
        return;
    // Checked against the millimetre limits whatever unit it was entered in
    // (the limits go into the display unit with the entry); also an entry
    // made when no diameter was stored before.
    const double millimetres = value.GetValue();
    QString message;
    if (CBValidator::IsInRange(value.GetUnitValue(), CBValidator::DIMENSION_MIN_POSITIVE, CBValidator::DIMENSION_MAX,
            message, true, true, CBBaseValue::REPRESENTATION_DISTANCE)) {
        // The range test uses the unit value, but the profile gets the value from GetValue, the
        // same form that AppSettingsDiameterValue reads back.
        profile->SetParam(APP_SETTINGS_DIAMETER_KEY, millimetres);
        ShowHintMessage(CITranslator::Str(2675), HINT_SECONDS);
    } else {
        CJXMessageBox::Warn(this, message, -1, false);
    }
}
