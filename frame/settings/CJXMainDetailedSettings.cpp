/*
 * Shows nine measurement settings as rows of a two-column properties table, each row backed by one
 * DETAILED_SETTINGS entry that gives its profile key, defaults, texts, picture and popup position.
 * WindowOpen rebuilds the rows and records in m_aiRowSetting which setting each row shows.
 * ReadSettings then reads every key from the application profile and writes the value text into
 * its row. Enter on a row runs Popup, which offers the setting's options, stores a changed choice
 * with SetParam and has the rows read again. Back leaves for the window given as a positive number
 * in the window parameter, or else for the main configuration.
 */
#include "frame/settings/CJXMainDetailedSettings.h"

#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QSize>
#include <QVariant>

namespace {

// rowDefault is the value assumed when the row text is read; popupDefault is the one assumed in
// Popup, where a negative value is used as it stands instead of asking the profile for the key's
// default.
struct SDetailedSetting {
    const char* key;
    int rowDefault;
    int popupDefault;
    int nameText;
    int openingNameText;
    long picture;
    int statusText;
    int x;
    int y;
};

// Indexed by setting number, which is both the row order WindowOpen builds and the case numbers in
// DetailedValueText and Popup, so entries must keep this order; x and y place the setting's popup.
const SDetailedSetting DETAILED_SETTINGS[CJXMainDetailedSettings::SETTING_COUNT] = {
    { "SH_DETAILS_SPACER_FORMAT", 0, 0, K4_TEXT(3231), K4_TEXT(3231), 0x8016002, K4_TEXT(3246), 120, 50 },
    { "SH_DETAILS_SHORTFLEX_FORMAT", 0, 0, K4_TEXT(3533), K4_TEXT(3533), 0x8016008, K4_TEXT(3534), 120, 70 },
    { "SYS_CARDAN_ANGLE_UNIT", 0, 0, K4_TEXT(3526), K4_TEXT(3522), 0x300005E, K4_TEXT(3084), 150, 90 },
    { "SH_DETAILS_RESULTS_OVERVIEW", 0, 0, K4_TEXT(3234), K4_TEXT(3234), 0x8016000, K4_TEXT(3249), 210, 103 },
    { "SH_DETAILS_MACHINE_SHAPES", 0, 0, K4_TEXT(3294), K4_TEXT(3294), 0x8016005, K4_TEXT(3248), 220, 45 },
    { "SH_DETAILS_TOLERANCE_ENVELOPES", 0, 0, K4_TEXT(3232), K4_TEXT(3232), 0x8016003, K4_TEXT(3247), 220, 65 },
    { "SH_USER_TOLERANCE_NONSYMMETRICAL", 0, -1, K4_TEXT(3525), K4_TEXT(3521), 0x300006C, K4_TEXT(3527), 150,
        90 },
    { "SH_DEFAULT_TOLERANCE_TABLE", -1, -1, K4_TEXT(2564), K4_TEXT(2564), 0x3000058, K4_TEXT(2567), 160, 120 },
    { "SH_DETAILS_SWEEP_AUTO_START", 0, 0, K4_TEXT(3245), K4_TEXT(3245), 0x8016006, K4_TEXT(3295), 220, 150 },
};

// Names for the setting numbers Popup treats specially; settings 3, 4, 5 and 8 are plain
// two-option settings handled by number.
enum : int {
    DETAILED_SPACER = 0,
    DETAILED_SHORTFLEX = 1,
    DETAILED_CARDAN = 2,
    DETAILED_USER_TOLERANCE = 6,
    DETAILED_TOLERANCE_TABLE = 7
};

// Spacer formats by value 0 to 6.
const int DETAILED_SPACER_TEXTS[7] = K4_TEXTS(3236, 3235, 3380, 3381, 14, 17, 18);
// Options 0 and 1 of the plain yes/no settings 3, 4, 5 and 8.
const int DETAILED_RESULTS_OVERVIEW_TEXTS[2] = K4_TEXTS(3242, 3241);
const int DETAILED_MACHINE_SHAPES_TEXTS[2] = K4_TEXTS(3240, 3239);
const int DETAILED_ENVELOPES_TEXTS[2] = K4_TEXTS(3238, 3237);
const int DETAILED_SWEEP_TEXTS[2] = K4_TEXTS(3244, 3243);

const QRect DETAILED_TABLE_GEOMETRY(5, 25, 315, 190);
const int DETAILED_FIRST_COLUMN = 170;
// With more than six rows the 190-pixel height is shared out; six or fewer rows get
// DETAILED_ROW_HEIGHT each.
const int DETAILED_TABLE_HEIGHT = 190;
const int DETAILED_ROW_HEIGHT = 30;
const int DETAILED_POPUP_FONT = 12;
// The only two values Popup stores for the tolerance-table key: option 0 stores 50, option 1
// stores 60.
const int DETAILED_TOLERANCE_50HZ = 50;
const int DETAILED_TOLERANCE_60HZ = 60;

enum : int { DETAILED_MENU_CLOSE = 1, DETAILED_MENU_CONFIGURATION = 2 };
const long DETAILED_CLOSE_PICTURE = 0x3000026;
const long DETAILED_SETTINGS_PICTURE = 0x4002004;

// The profile singleton, or null before it exists; ReadSettings and Popup then do nothing.
CSAApplicationProfile* DetailedProfile()
{
    return CJXSingleton<CSAApplicationProfile>::CheckInstance()
        ? CJXSingleton<CSAApplicationProfile>::GetInstance()
        : nullptr;
}

// Only a parameter that parses as an integer above zero counts as a window id, so a missing
// parameter or 0 gives false.
bool DetailedBackWindow(const QVariant& parameter, int& id)
{
    bool ok = false;
    id = parameter.toInt(&ok);
    return ok && id > 0;
}

// The text of the current distance unit for the cardan row and popup.
QString DetailedDistanceUnitText()
{
    // Unit values 2 and 3 have their own texts; every other value gets the third text.
    switch (int(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit())) {
    case 2:
        return CITranslator::Str(2476);
    case 3:
        return CITranslator::Str(2477);
    default:
        return CITranslator::Str(2758);
    }
}

// Only the value 1 selects the second text; 0, a negative default or any other value shows the
// first.
QString DetailedYesNoText(const int texts[2], int value)
{
    return CITranslator::Str(texts[value == 1 ? 1 : 0]);
}

// The value text of a setting's row for the value read.
QString DetailedValueText(int setting, int v)
{
    // Each case mirrors the option order Popup offers for the same setting, so the row shows the
    // text of the option that would be checked. Example: spacer value 4 shows
    // DETAILED_SPACER_TEXTS[4], while 0, 7 or -1 show entry 0; cardan stored 1 is its option 0.
    switch (setting) {
    case 0:
        return CITranslator::Str(v >= 1 && v <= 6 ? DETAILED_SPACER_TEXTS[v] : DETAILED_SPACER_TEXTS[0]);
    case 1:
        return v == 1 ? CITranslator::Str(16) : CITranslator::Str(21);
    case 2:
        return v == 1 ? CITranslator::Str(2757) : DetailedDistanceUnitText();
    case 3:
        return DetailedYesNoText(DETAILED_RESULTS_OVERVIEW_TEXTS, v);
    case 4:
        return DetailedYesNoText(DETAILED_MACHINE_SHAPES_TEXTS, v);
    case 5:
        return DetailedYesNoText(DETAILED_ENVELOPES_TEXTS, v);
    case 6:
        return v == 1 ? CITranslator::Str(3523) : CITranslator::Str(3524);
    case 7:
        // The shaft program takes a missing key for the 50 Hz table.
        return v == DETAILED_TOLERANCE_60HZ ? CITranslator::Str(192) : CITranslator::Str(191);
    case 8:
        return DetailedYesNoText(DETAILED_SWEEP_TEXTS, v);
    default:
        return QString();
    }
}

} // namespace

// Every row slot starts at -1 so SettingOfRow rejects rows until WindowOpen has filled the table;
// the table's signals are connected once, for the window's whole life.
CJXMainDetailedSettings::CJXMainDetailedSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    for (int& setting : m_aiRowSetting)
        setting = -1;
    m_pTable = new CJXPropertiesTable(this);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setColumnCount(2);
    m_pTable->setGeometry(DETAILED_TABLE_GEOMETRY);
    connect(m_pTable, &CJXPropertiesTable::signalReturnRow, this, &CJXMainDetailedSettings::slotUserChoose);
    connect(m_pTable, &QTableWidget::currentCellChanged, this, &CJXMainDetailedSettings::slotUpdateToolbar);
}

CJXMainDetailedSettings::~CJXMainDetailedSettings() = default;

void CJXMainDetailedSettings::WindowCreated()
{
    CJXWindow::WindowCreated();
}

void CJXMainDetailedSettings::WindowOpen()
{
    CJXWindow::WindowOpen();
    // Rows are rebuilt on each opening with the opening names and empty values; the values arrive
    // through OnLanguageChange below.
    m_pTable->RemoveAll();
    m_pTable->setColumnCount(2);
    m_pTable->SetFirstColumnWidth(DETAILED_FIRST_COLUMN);
    m_pTable->setGeometry(DETAILED_TABLE_GEOMETRY);
    for (int setting = 0; setting < SETTING_COUNT; ++setting) {
        const SDetailedSetting& info = DETAILED_SETTINGS[setting];
        const int row = m_pTable->GetFilledRowCount();
        m_pTable->AddRow(
            CITranslator::Str(info.openingNameText), CDSDisplayScheme::GetPixmap(info.picture), QString());
        // The row index is taken before AddRow, so it is the row the setting has just been added
        // as.
        m_aiRowSetting[row] = setting;
    }
    m_pTable->setFocus();
    m_pTable->show();
    const int rows = m_pTable->GetFilledRowCount();
    // Nine rows exceed six, so each row gets 190 / 9 = 21 pixels by integer division, and
    // SetRowsHeight makes the icons 21 by 24 * 21 / 30 = 16.
    SetRowsHeight(rows > 6 ? DETAILED_TABLE_HEIGHT / rows : DETAILED_ROW_HEIGHT);
    OnLanguageChange();
    slotUpdateToolbar(m_pTable->currentRow(), 0, 0, 0);
}

void CJXMainDetailedSettings::SetRowsHeight(int height)
{
    m_pTable->setIconSize(QSize(height, 24 * height / 30));
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        m_pTable->setRowHeight(row, height);
}

void CJXMainDetailedSettings::OnLanguageChange()
{
    SetTitle(CITranslator::Str(3596));
    ReadSettings();
}

int CJXMainDetailedSettings::SettingOfRow(int row) const
{
    // The row is bounded both by the filled rows and by the size of m_aiRowSetting, so a table
    // with more rows never reads past the array.
    if (row < 0 || row >= qMin(m_pTable->GetFilledRowCount(), SETTING_COUNT))
        return -1;
    const int setting = m_aiRowSetting[row];
    return setting >= 0 && setting < SETTING_COUNT ? setting : -1;
}

void CJXMainDetailedSettings::ReadSettings()
{
    CSAApplicationProfile* profile = DetailedProfile();
    if (!profile)
        return;
    for (int row = 0; row < m_pTable->GetFilledRowCount(); ++row) {
        const int setting = SettingOfRow(row);
        if (setting < 0)
            continue;
        const SDetailedSetting& info = DETAILED_SETTINGS[setting];
        // v starts at the profile's default for the key, falling back to rowDefault; GetParam may
        // then replace it with the stored value.
        int v = CSAApplicationProfile::GetDefaultInt(info.key, info.rowDefault);
        profile->GetParam(info.key, v);
        // The name passed is nameText, which for settings 2 and 6 differs from the openingNameText
        // used when the row was added.
        m_pTable->UpdateRow(row, QPixmap(), DetailedValueText(setting, v), CITranslator::Str(info.nameText));
    }
}

void CJXMainDetailedSettings::slotUserChoose(int a_iRow)
{
    const int setting = SettingOfRow(a_iRow);
    if (setting >= 0)
        Popup(setting);
    // Rows are read again whether or not the popup changed anything, so the table matches the
    // profile after each Enter.
    ReadSettings();
}

void CJXMainDetailedSettings::slotUpdateToolbar(int a_iRow, int, int, int)
{
    const int setting = SettingOfRow(a_iRow);
    // A row outside the settings leaves the status message as it was.
    if (setting >= 0)
        ShowMessage(CITranslator::Str(DETAILED_SETTINGS[setting].statusText));
}

void CJXMainDetailedSettings::Popup(int setting)
{
    CSAApplicationProfile* profile = DetailedProfile();
    if (!profile)
        return;
    const SDetailedSetting& info = DETAILED_SETTINGS[setting];
    // Without the key: the setting's default, or no choice at all.
    int v = info.popupDefault < 0 ? info.popupDefault
                                  : CSAApplicationProfile::GetDefaultInt(info.key, info.popupDefault);
    // GetParam may replace v with the stored value; a negative popupDefault left in v still ends
    // up as option 0 in the user-tolerance and tolerance-table cases below.
    profile->GetParam(info.key, v);

    QList<QString> texts;
    // preselected is where the popup starts and what the result is compared with; marked is the
    // option drawn as checked. Both start at the stored value, which for the spacer and the plain
    // yes/no settings is the option index itself.
    int preselected = v;
    int marked = v;
    switch (setting) {
    case DETAILED_SPACER:
        for (int text : DETAILED_SPACER_TEXTS)
            texts << CITranslator::Str(text);
        break;
    case DETAILED_SHORTFLEX:
        texts << CITranslator::Str(21) << CITranslator::Str(16);
        marked = v == 1 ? 1 : 0;
        break;
    case DETAILED_CARDAN:
        texts << CITranslator::Str(2757) << DetailedDistanceUnitText();
        // Example: stored cardan value 0 preselects and checks option 1, the distance unit; stored
        // 1 gives option 0.
        preselected = marked = v == 1 ? 0 : 1;
        break;
    case 3:
        texts << CITranslator::Str(3242) << CITranslator::Str(3241);
        break;
    case 4:
        texts << CITranslator::Str(3240) << CITranslator::Str(3239);
        break;
    case 5:
        texts << CITranslator::Str(3238) << CITranslator::Str(3237);
        break;
    case DETAILED_USER_TOLERANCE:
        texts << CITranslator::Str(3524) << CITranslator::Str(3523);
        preselected = marked = v == 1 ? 1 : 0;
        break;
    case DETAILED_TOLERANCE_TABLE:
        texts << CITranslator::Str(191) << CITranslator::Str(192);
        // Stored 60 gives option 1; 50, -1 or any other value gives option 0.
        preselected = marked = v == DETAILED_TOLERANCE_60HZ ? 1 : 0;
        break;
    default:
        // Reached for setting 8; the texts follow DETAILED_SWEEP_TEXTS, so value and option index
        // match.
        texts << CITranslator::Str(3244) << CITranslator::Str(3243);
        break;
    }

    CJXOptionList list;
    for (int id = 0; id < texts.size(); ++id) {
        CJXOptionListItem& item = list.AddItem(id, texts.at(id), QIcon(), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(1478);
        item.m_bCheckable = true;
        // Only the item whose id equals marked is checked; a stored value outside the ids, such as
        // a spacer value of 9, checks none.
        item.m_eCheckState = id == marked ? Qt::Checked : Qt::Unchecked;
    }
    CJXListPopup popup(this);
    popup.move(info.x, info.y);
    popup.setFont(CDSDisplayScheme::GetFont(DETAILED_POPUP_FONT));
    const int result = popup.SelectOption(list, preselected);

    // A cancel (negative result) or the option already preselected stores nothing.
    if (result >= 0 && result != preselected) {
        int stored = result;
        // The option index is stored as it is, except that the cardan unit inverts it (option 0
        // stores 1) and the tolerance table stores 50 or 60.
        if (setting == DETAILED_CARDAN)
            stored = result == 0 ? 1 : 0;
        else if (setting == DETAILED_TOLERANCE_TABLE)
            stored = result == 0 ? DETAILED_TOLERANCE_50HZ : DETAILED_TOLERANCE_60HZ;
        profile->SetParam(info.key, stored);
        // A changed cardan unit or user-tolerance type is passed on to the application's business
        // settings; a changed tolerance table only shows a hint for HINT_SECONDS.
        if (setting == DETAILED_CARDAN || setting == DETAILED_USER_TOLERANCE) {
            if (CJXApplication* app = CJXApplication::GetApp())
                app->ChangeBusinessSettings();
        } else if (setting == DETAILED_TOLERANCE_TABLE) {
            ShowHintMessage(CITranslator::Str(2675), HINT_SECONDS);
        }
    }
    // The current row's status text is shown again after the popup.
    slotUpdateToolbar(m_pTable->currentRow(), 0, 0, 0);
}

// Each Popup method opens the popup of one fixed setting number.
void CJXMainDetailedSettings::PopupSpacerFormat()
{
    Popup(0);
}

void CJXMainDetailedSettings::PopupShortFlexFormat()
{
    Popup(1);
}

void CJXMainDetailedSettings::PopupCardanUnits()
{
    Popup(2);
}

void CJXMainDetailedSettings::PopupResultsOverview()
{
    Popup(3);
}

void CJXMainDetailedSettings::PopupMachinesInResults()
{
    Popup(4);
}

void CJXMainDetailedSettings::PopupToleranceEnvelopes()
{
    Popup(5);
}

void CJXMainDetailedSettings::PopupUserToleranceType()
{
    Popup(6);
}

void CJXMainDetailedSettings::PopupToleranceTable()
{
    Popup(7);
}

void CJXMainDetailedSettings::PopupSweepAutoStart()
{
    Popup(8);
}

bool CJXMainDetailedSettings::OnHardKey(int key)
{
    if (key == WIDGET_KEY_BACK) {
        int id = 0;
        // A positive window parameter names the screen Back returns to; otherwise Back goes to the
        // main configuration.
        SwitchTo(DetailedBackWindow(GetParameter(), id) ? id : CJXWindowManager::WINDOW_MAIN_CONFIGURATION,
            QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}

bool CJXMainDetailedSettings::OnNumericKey(int)
{
    // Digit keys are taken and ignored, so the base window never handles them here.
    return true;
}

void CJXMainDetailedSettings::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(DETAILED_MENU_CLOSE, CITranslator::Str(1593), CITranslator::Str(1469),
        QIcon(CDSDisplayScheme::GetPixmap(DETAILED_CLOSE_PICTURE)), DETAILED_CLOSE_PICTURE, -1);
    bool ok = false;
    const int parameter = GetParameter().toInt(&ok);
    // The configuration entry is left out only for a numeric parameter of zero or less; a
    // parameter that is not a number keeps it.
    if (!(ok && parameter <= 0))
        menu.AddItem(DETAILED_MENU_CONFIGURATION, CITranslator::Str(1470), CITranslator::Str(1471),
            QIcon(CDSDisplayScheme::GetPixmap(DETAILED_SETTINGS_PICTURE)), DETAILED_SETTINGS_PICTURE, -1);
    menu.SetDefaultItem(DETAILED_MENU_CLOSE);
}

void CJXMainDetailedSettings::OnMenuOption(int id)
{
    switch (id) {
    case DETAILED_MENU_CLOSE: {
        int window = 0;
        if (DetailedBackWindow(GetParameter(), window)) {
            SwitchTo(window, QVariant());
        } else {
            // Without a back window, close steps back twice through the window history.
            SwitchToPrevious(QVariant());
            SwitchToPrevious(QVariant());
        }
        break;
    }
    case DETAILED_MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}
