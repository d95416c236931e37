/*
 * Runs the local settings screen: language, units, time zone, date, time and the date and time
 * formats. WindowCreated adds one row per LOCAL_ROWS entry, ReadSettings fills the values from the
 * application profile, and a timer created in WindowOpen and deleted in WindowClose redraws the
 * date and time rows each second. Pressing a row reaches slotUserChoose, which opens that row's
 * popup and then rereads every row. Most popups stop the timer while open, write their choice to
 * the profile and restart it. Time zones are kept as half-hour offsets, stored as "GMT" text with
 * the opposite sign, parsed back by ParseStoredTimeZone and applied through a zone file suffix.
 */
#include "frame/settings/CJXMainLocalSettings.h"

#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLocale>
#include <QMutexLocker>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace {

// One table row: the picture id given to CDSDisplayScheme::GetPixmap, the text id of its name, and
// the text id shown in the message line while the row is current.
struct SLocalRow {
    long picture;
    int name;
    int status;
};

// The order here is the table's row order, because WindowCreated appends the rows in this order
// and slotUpdateToolbar indexes this array by row, so the ROW_ constants must name the same
// positions.
const SLocalRow LOCAL_ROWS[CJXMainLocalSettings::ROW_COUNT] = {
    { 0x300000B, K4_TEXT(394), K4_TEXT(1482) },
    { 0x300000A, K4_TEXT(395), K4_TEXT(1479) },
    { 0x300002F, K4_TEXT(2341), K4_TEXT(2342) },
    { 0x3000008, K4_TEXT(396), K4_TEXT(1480) },
    { 0x3000009, K4_TEXT(397), K4_TEXT(1481) },
    { 0x3000055, K4_TEXT(2571), K4_TEXT(2573) },
};
// Status text for a row outside the table, such as the -1 that currentRow gives when no row is
// current.
const int LOCAL_OTHER_ROW_STATUS = K4_TEXT(1481);
// Names of the three unit choices, indexed by the 0, 1 or 2 that CheckUnits returns.
const int LOCAL_UNIT_TEXTS[3] = K4_TEXTS(1472, 1473, 1474);

// The zones of the list: offset in half hours and description.
struct SLocalTimeZone {
    // Offset in half hours with the sign as shown in the list; FormatTimeZoneFromInt flips it only
    // for the stored form.
    int offset;
    int text;
};
// The popup lists these zones in this order, and InitTimeZones copies them in the same order, so a
// popup answer is an index here. Most offsets are whole hours; -7, 7, 11 and 19 are odd and so end
// in half an hour. All lie within LOCAL_MOST_HALF_HOURS.
const SLocalTimeZone LOCAL_TIME_ZONES[] = {
    { -24, K4_TEXT(2304) },
    { -22, K4_TEXT(2305) },
    { -20, K4_TEXT(2306) },
    { -18, K4_TEXT(2307) },
    { -16, K4_TEXT(2308) },
    { -14, K4_TEXT(2309) },
    { -12, K4_TEXT(2310) },
    { -10, K4_TEXT(2311) },
    { -8, K4_TEXT(2312) },
    { -7, K4_TEXT(2313) },
    { -6, K4_TEXT(2314) },
    { -4, K4_TEXT(2315) },
    { -2, K4_TEXT(2316) },
    { 0, K4_TEXT(2317) },
    { 2, K4_TEXT(2318) },
    { 4, K4_TEXT(2319) },
    { 6, K4_TEXT(2320) },
    { 7, K4_TEXT(2321) },
    { 8, K4_TEXT(2322) },
    { 10, K4_TEXT(2323) },
    { 11, K4_TEXT(2324) },
    { 12, K4_TEXT(2325) },
    { 14, K4_TEXT(2326) },
    { 16, K4_TEXT(2327) },
    { 18, K4_TEXT(2328) },
    { 19, K4_TEXT(2329) },
    { 20, K4_TEXT(2330) },
    { 22, K4_TEXT(2331) },
    { 24, K4_TEXT(2332) },
};
// Returned when no usable zone is stored; -1 is not among the table's offsets, so it cannot be
// taken for a zone.
const int LOCAL_NO_TIME_ZONE = -1;
// 24 hours, the largest offset a zone may have.
const int LOCAL_MOST_HALF_HOURS = 48;

// Keys of the application profile that this screen reads and writes.
const char* const LOCAL_KEY_LANGUAGE = "SYS_USELANGUAGE";
const char* const LOCAL_KEY_LENGTH_UNIT = "JX_CURRENT_LENGTH_UNIT";
const char* const LOCAL_KEY_TEMPERATURE_UNIT = "JX_CURRENT_TEMPERATURE_UNIT";
const char* const LOCAL_KEY_RPM = "SH_DEFAULT_RPM_VALUE";
const char* const LOCAL_KEY_DIAMETER = "SH_DEFAULT_DIAMETER_VALUE";
const char* const LOCAL_KEY_TOLERANCE_TABLE = "SH_DEFAULT_TOLERANCE_TABLE";
const char* const LOCAL_KEY_TIME_ZONE = "SYS_TIME_ZONE";
const char* const LOCAL_KEY_SHORT_DATE = "SYS_SHORTDATEFORMAT";
const char* const LOCAL_KEY_LONG_DATE = "SYS_LONGDATEFORMAT";
const char* const LOCAL_KEY_TIME = "SYS_TIMEFORMAT";
// Qt format strings, stored verbatim under the profile keys and compared verbatim to decide which
// format entry carries the mark.
const char* const LOCAL_TIME_AMPM = "h:mm:ss ap";
const char* const LOCAL_TIME_24 = "hh:mm:ss";
const char* const LOCAL_LONG_DAY_FIRST = "dd-MMMM-yyyy";

// A default is converted only when it lies within 0.1 of the stock value for the old units, so a
// value the user set is left alone.
const double LOCAL_NEAR = 0.1;
// Stock defaults per unit system: rpm 1500 metric or 1800 inch, diameter 100 metric or Inch2Mm(10)
// inch, tolerance table 50 or 60.
const double LOCAL_RPM_METRIC = 1500.0;
const double LOCAL_RPM_INCH = 1800.0;
const double LOCAL_DIAMETER_METRIC = 100.0;
const int LOCAL_TOLERANCE_METRIC = 50;
const int LOCAL_TOLERANCE_INCH = 60;

const int LOCAL_TABLE_WIDTH = 295;
const int LOCAL_TABLE_HEIGHT = 180;
const int LOCAL_FIRST_COLUMN = 160;
const int LOCAL_POPUP_FONT = 12;
const int LOCAL_TITLE = K4_TEXT(1477);
const int LOCAL_OPTION_HINT = K4_TEXT(1478);

// Menu ids passed to CJXMenu::AddItem and handed back to OnMenuOption.
enum : int { LOCAL_MENU_CLOSE = 1, LOCAL_MENU_CONFIGURATION = 2 };
const long LOCAL_CLOSE_PICTURE = 0x3000026;
const long LOCAL_SETTINGS_PICTURE = 0x4002004;
const long LOCAL_DATE_PICTURE = 0x3000008;
const long LOCAL_TIME_PICTURE = 0x3000009;

// Asks CheckInstance first so GetInstance runs only when a profile exists; every caller treats
// null as no profile and skips its work.
CSAApplicationProfile* LocalProfile()
{
    return CJXSingleton<CSAApplicationProfile>::CheckInstance()
        ? CJXSingleton<CSAApplicationProfile>::GetInstance()
        : nullptr;
}

// Creates the shared translator under its lock on first use, so concurrent first calls make only
// one; the result is never null.
CITranslator* LocalTranslator()
{
    QMutexLocker lock(&CITranslator::s_LockPrivate);
    if (!CITranslator::s_pInstancePrivate)
        CITranslator::s_pInstancePrivate = new CITranslator(nullptr, nullptr);
    return CITranslator::s_pInstancePrivate;
}

// Reads the time from CJXSystemClock in milliseconds since the epoch; the date and time rows and
// the format previews all use it.
QDateTime LocalNow()
{
    return QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs());
}

// True within 0.1 either way, e.g. 1499.95 is near 1500 but 1499.8 is not.
bool LocalNear(double value, double target)
{
    return std::fabs(value - target) < LOCAL_NEAR;
}

// The zone file's suffix of an offset: "00", "+05", "-03:30".
QString LocalZoneSuffix(int offset)
{
    if (offset == 0)
        return QStringLiteral("00");
    // Hours come from the magnitude and are padded to two digits: offset 10 gives "+05", offset -7
    // gives "-" then 7 / 2 = 3, "-03".
    QString suffix
        = QString(offset > 0 ? "+" : "-") + QString::number(std::abs(offset) / 2).rightJustified(2, '0');
    // The test is != 0 and not == 1 because -7 % 2 is -1 in C++; both 7 and -7 get ":30", e.g.
    // "-03:30".
    if (offset % 2 != 0)
        suffix += ":30";
    return suffix;
}

// Linear search of the zone table; rejects parsed offsets that no list entry has.
bool LocalIsTableZone(int offset)
{
    for (const SLocalTimeZone& zone : LOCAL_TIME_ZONES)
        if (zone.offset == offset)
            return true;
    return false;
}

// Adds a checkable entry with the common hint, marked when marked is true. Callers use the list
// position as the id, so an answer can index their own arrays.
void LocalAddRadio(CJXOptionList& list, int id, const QString& text, bool marked)
{
    CJXOptionListItem& item = list.AddItem(id, text, QIcon(), nullptr, 0, -1);
    item.m_strHint = CITranslator::Str(LOCAL_OPTION_HINT);
    item.m_bCheckable = true;
    item.m_eCheckState = marked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

// Builds a one-column grid: an expanding spacer, the table, and a second expanding spacer, so the
// table sits between them. WindowCreated adds the real rows later.
void Ui_CJXMainLocalSettings::setupUi(CJXWindow* CJXMainLocalSettings)
{
    if (CJXMainLocalSettings->objectName().isEmpty())
        CJXMainLocalSettings->setObjectName(QStringLiteral("CJXMainLocalSettings"));
    CJXMainLocalSettings->resize(291, 238);
    gridLayout = new QGridLayout(CJXMainLocalSettings);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    tableWidget = new CJXPropertiesTable(CJXMainLocalSettings);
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
    retranslateUi(CJXMainLocalSettings);
    const QSize size = QSize(291, 238).expandedTo(CJXMainLocalSettings->minimumSizeHint());
    CJXMainLocalSettings->resize(size);
    QMetaObject::connectSlotsByName(CJXMainLocalSettings);
}

void Ui_CJXMainLocalSettings::retranslateUi(CJXWindow* CJXMainLocalSettings)
{
    // OnLanguageChange sets the translated title through SetTitle.
    CJXMainLocalSettings->setWindowTitle(QStringLiteral("MyWindow"));
}

// The timer pointer stays null until WindowOpen. Pressing a row calls slotUserChoose; moving the
// cursor calls slotUpdateToolbar, which takes currentCellChanged's four ints but uses only the new
// row.
CJXMainLocalSettings::CJXMainLocalSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    setupUi(this);
    m_pUpdateTimer = nullptr;
    tableWidget->setFixedSize(LOCAL_TABLE_WIDTH, LOCAL_TABLE_HEIGHT);
    connect(tableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainLocalSettings::slotUserChoose);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainLocalSettings::slotUpdateToolbar);
}

// Deleting a null pointer does nothing, so a window that was closed, or never opened, is fine
// here.
CJXMainLocalSettings::~CJXMainLocalSettings()
{
    disconnect(
        tableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainLocalSettings::slotUserChoose);
    disconnect(
        tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainLocalSettings::slotUpdateToolbar);
    delete m_pUpdateTimer;
}

// Rows start with an empty value; ReadSettings fills them when the window opens. The base class is
// called only after the rows exist.
void CJXMainLocalSettings::WindowCreated()
{
    tableWidget->setColumnCount(2);
    for (const SLocalRow& row : LOCAL_ROWS)
        tableWidget->AddRow(CITranslator::Str(row.name), CDSDisplayScheme::GetPixmap(row.picture), QString());
    tableWidget->SetFirstColumnWidth(LOCAL_FIRST_COLUMN);
    CJXWindow::WindowCreated();
}

// Any earlier timer is deleted before a new one is made, so opening twice without closing does not
// leave a timer behind. ReadSettings runs before the timer starts, so every row is filled at once
// rather than after the first second; the message line then gets the current row's status.
void CJXMainLocalSettings::WindowOpen()
{
    CJXWindow::WindowOpen();
    delete m_pUpdateTimer;
    m_pUpdateTimer = new QTimer();
    tableWidget->setFocus(Qt::OtherFocusReason);
    tableWidget->show();
    ReadSettings();
    m_pUpdateTimer->start(UPDATE_INTERVAL_MS);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CJXMainLocalSettings::slotUpdateTimer);
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
}

// Disconnects, stops and deletes the timer and nulls the pointer, so later StopUpdateTimer,
// RestartUpdateTimer and the destructor do nothing.
void CJXMainLocalSettings::WindowClose()
{
    CJXWindow::WindowClose();
    if (!m_pUpdateTimer)
        return;
    disconnect(m_pUpdateTimer, &QTimer::timeout, this, &CJXMainLocalSettings::slotUpdateTimer);
    if (m_pUpdateTimer->isActive())
        m_pUpdateTimer->stop();
    delete m_pUpdateTimer;
    m_pUpdateTimer = nullptr;
}

// Does nothing while the window is closed and the timer does not exist.
void CJXMainLocalSettings::StopUpdateTimer()
{
    if (m_pUpdateTimer)
        m_pUpdateTimer->stop();
}

// Starts the timer again with the full one-second interval.
void CJXMainLocalSettings::RestartUpdateTimer()
{
    if (m_pUpdateTimer)
        m_pUpdateTimer->start(UPDATE_INTERVAL_MS);
}

// Row values hold translated texts, so they are reread along with the title.
void CJXMainLocalSettings::OnLanguageChange()
{
    SetTitle(CITranslator::Str(LOCAL_TITLE));
    ReadSettings();
}

// Fills the language, units, time zone and formats rows, then the date and time rows through
// slotUpdateTimer.
void CJXMainLocalSettings::ReadSettings()
{
    const int choice = CheckUnits();
    QString language;
    if (CSAApplicationProfile* profile = LocalProfile()) {
        profile->GetParam(LOCAL_KEY_LANGUAGE, language);
        CITranslator* translator = LocalTranslator();
        const QString current = translator->GetCurrentLanguageName();
        // A translator without a language has nothing to repair the key with.
        if (!current.isEmpty() && language.compare(current, Qt::CaseInsensitive) != 0) {
            // The profile takes the translator's name with its first letter raised, e.g. "english"
            // becomes "English"; current is not empty, so index 0 exists.
            language = current;
            language[0] = language.at(0).toUpper();
            profile->SetParam(LOCAL_KEY_LANGUAGE, language);
        }
    }
    tableWidget->UpdateRow(ROW_LANGUAGE, QPixmap(), language, CITranslator::Str(395));
    // choice is -1 with no profile and 2 for any unit other than 2 or 3; both show the third unit
    // text.
    tableWidget->UpdateRow(ROW_UNITS, QPixmap(),
        CITranslator::Str(choice == 0 || choice == 1 ? LOCAL_UNIT_TEXTS[choice] : LOCAL_UNIT_TEXTS[2]),
        CITranslator::Str(394));
    // No zone stored: nothing to show (the text form of -1 would name a zone).
    const int zone = CurrentTimeZone();
    tableWidget->UpdateRow(ROW_TIME_ZONE, QPixmap(),
        zone == LOCAL_NO_TIME_ZONE ? QString() : FormatTimeZoneFromInt(zone, false), CITranslator::Str(2341));
    tableWidget->UpdateRow(ROW_FORMATS, QPixmap(), CITranslator::Str(2572), CITranslator::Str(2571));
    slotUpdateTimer();
}

// Runs each second while open. Without a profile the translator's default format texts are used.
// QLocale::c() keeps names such as those from MMMM in the C locale whatever the interface
// language.
void CJXMainLocalSettings::slotUpdateTimer()
{
    QString dateFormat;
    QString timeFormat;
    if (CSAApplicationProfile* profile = LocalProfile()) {
        profile->GetParam(LOCAL_KEY_SHORT_DATE, dateFormat);
        profile->GetParam(LOCAL_KEY_TIME, timeFormat);
    } else {
        dateFormat = CITranslator::Str(1475);
        timeFormat = CITranslator::Str(1476);
    }
    const QDateTime now = LocalNow();
    tableWidget->UpdateRow(
        ROW_DATE, QPixmap(), QLocale::c().toString(now.date(), dateFormat), CITranslator::Str(396));
    tableWidget->UpdateRow(
        ROW_TIME, QPixmap(), QLocale::c().toString(now.time(), timeFormat), CITranslator::Str(397));
}

// Any row outside 0 to ROW_COUNT - 1, including -1, shows LOCAL_OTHER_ROW_STATUS.
void CJXMainLocalSettings::slotUpdateToolbar(int a_iRow, int, int, int)
{
    ShowMessage(CITranslator::Str(
        a_iRow >= 0 && a_iRow < ROW_COUNT ? LOCAL_ROWS[a_iRow].status : LOCAL_OTHER_ROW_STATUS));
}

// ReadSettings runs after every case, also after a cancelled popup or an unknown row.
void CJXMainLocalSettings::slotUserChoose(int a_iRow)
{
    switch (a_iRow) {
    case ROW_UNITS:
        DisplayUnitPopup();
        break;
    case ROW_LANGUAGE:
        DisplayLangugagePopup();
        break;
    case ROW_TIME_ZONE:
        DisplayTimeZonePopup();
        break;
    case ROW_DATE:
        DisplayDatePopup();
        break;
    case ROW_TIME:
        DisplayTimePopup();
        break;
    case ROW_FORMATS:
        DisplayDateTimeFormat();
        break;
    default:
        break;
    }
    ReadSettings();
}

// Maps the stored length unit 2 to 0, 3 to 1 and anything else, a missing key included, to 2; -1
// is returned only without a profile.
int CJXMainLocalSettings::CheckUnits()
{
    CSAApplicationProfile* profile = LocalProfile();
    if (!profile)
        return -1;
    int unit = -1;
    profile->GetParam(LOCAL_KEY_LENGTH_UNIT, unit);
    return unit == 2 ? 0 : unit == 3 ? 1 : 2;
}

void CJXMainLocalSettings::DisplayUnitPopup()
{
    CSAApplicationProfile* profile = LocalProfile();
    if (!profile)
        return;
    StopUpdateTimer();
    int current = CheckUnits();
    if (current < 0)
        current = 2;
    CJXOptionList list;
    for (int i = 0; i < 3; ++i)
        LocalAddRadio(list, i, CITranslator::Str(LOCAL_UNIT_TEXTS[i]), i == current);
    CJXListPopup popup(this);
    popup.setFont(CDSDisplayScheme::GetFont(LOCAL_POPUP_FONT));
    popup.SetPosition(170, 25);
    const int answer = popup.SelectOption(list, current);

    // Nothing is written when the popup is cancelled, gives an answer out of range, or repeats the
    // current choice.
    if (answer >= 0 && answer <= 2 && answer != current) {
        // Indexed by the answer: 0 stores length 2 and temperature 5, 1 stores 3 and 5, 2 stores 1
        // and 4.
        static const int LENGTH_UNITS[3] = { 2, 3, 1 };
        static const int TEMPERATURE_UNITS[3] = { 5, 5, 4 };
        profile->SetParam(LOCAL_KEY_LENGTH_UNIT, LENGTH_UNITS[answer]);
        profile->SetParam(LOCAL_KEY_TEMPERATURE_UNIT, TEMPERATURE_UNITS[answer]);
        if (CJXApplication* app = CJXApplication::GetApp())
            app->ChangeBusinessSettings();

        // The inch default diameter, expressed in millimetres.
        const double inchDiameter = CJXUnit::Inch2Mm(10);
        bool changed = false;
        double rpm = 0.0;
        double diameter = 0.0;
        int table = 0;
        const bool hasRpm = profile->GetParam(LOCAL_KEY_RPM, rpm);
        const bool hasDiameter = profile->GetParam(LOCAL_KEY_DIAMETER, diameter);
        const bool hasTable = profile->GetParam(LOCAL_KEY_TOLERANCE_TABLE, table);
        // Leaving choice 2 converts the diameter for either new choice, but rpm and the tolerance
        // table only for choice 0. Reaching 2 from 0 or 1 converts all three back. Moving between
        // 0 and 1 changes no defaults. Example: from 2 to 1 with diameter 100.0 and rpm 1500, the
        // diameter becomes Inch2Mm(10) and rpm stays 1500.
        if (current == 2) {
            if (answer == 0 && hasRpm && LocalNear(rpm, LOCAL_RPM_METRIC)) {
                profile->SetParam(LOCAL_KEY_RPM, LOCAL_RPM_INCH);
                changed = true;
            }
            if (hasDiameter && LocalNear(diameter, LOCAL_DIAMETER_METRIC)) {
                profile->SetParam(LOCAL_KEY_DIAMETER, inchDiameter);
                changed = true;
            }
            if (answer == 0 && hasTable && table == LOCAL_TOLERANCE_METRIC) {
                profile->SetParam(LOCAL_KEY_TOLERANCE_TABLE, LOCAL_TOLERANCE_INCH);
                changed = true;
            }
        } else if (answer == 2) {
            if (hasRpm && LocalNear(rpm, LOCAL_RPM_INCH)) {
                profile->SetParam(LOCAL_KEY_RPM, LOCAL_RPM_METRIC);
                changed = true;
            }
            if (hasDiameter && LocalNear(diameter, inchDiameter)) {
                profile->SetParam(LOCAL_KEY_DIAMETER, LOCAL_DIAMETER_METRIC);
                changed = true;
            }
            if (hasTable && table == LOCAL_TOLERANCE_INCH) {
                profile->SetParam(LOCAL_KEY_TOLERANCE_TABLE, LOCAL_TOLERANCE_METRIC);
                changed = true;
            }
        }
        // The hint appears only when at least one default was rewritten.
        if (changed)
            ShowHintMessage(CITranslator::Str(2755), HINT_SECONDS);
    }
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    RestartUpdateTimer();
}

void CJXMainLocalSettings::DisplayLangugagePopup()
{
    CSAApplicationProfile* profile = LocalProfile();
    if (!profile)
        return;
    const QStringList languages = profile->GetInstalledLanguageList();
    QString current;
    profile->GetParam(LOCAL_KEY_LANGUAGE, current);
    StopUpdateTimer();
    // -1 when the stored language is not installed; then no entry is marked.
    const int currentIndex = languages.indexOf(current);

    CJXOptionList list;
    for (int i = 0; i < languages.size(); ++i) {
        CJXOptionListItem& item = list.AddItemWithNumericalShortcut(i, languages.at(i), QIcon(), nullptr, 0);
        item.m_strHint = CITranslator::Str(LOCAL_OPTION_HINT);
        item.m_bCheckable = true;
        item.m_eCheckState = i == currentIndex ? Qt::Checked : Qt::Unchecked;
    }
    CJXListPopup popup(this);
    popup.SetShortcutForSelectionOnly();
    popup.SetPosition(120, 25);
    popup.setFont(CDSDisplayScheme::GetFont(LOCAL_POPUP_FONT));
    const int answer = popup.SelectOption(list, currentIndex);

    if (answer >= 0 && answer < languages.size()) {
        const QString chosen = languages.at(answer);
        bool apply = true;
        // Choosing the language already stored skips loading but still leaves apply true, so
        // OnLanguageChange runs anyway.
        if (chosen != current) {
            CITranslator* translator = LocalTranslator();
            // The language is checked and loaded by its lowercase name; on failure a message is
            // shown, nothing is stored and OnLanguageChange is skipped.
            if (translator && !translator->CheckAndLoadLanguage(chosen.toLower())) {
                CJXMessageBox::Info(this, CITranslator::Str(3445), -1, false);
                apply = false;
            } else {
                profile->SetParam(LOCAL_KEY_LANGUAGE, chosen);
                if (translator)
                    translator->SetCurrentLanguage(CSAApplicationProfile::GetLanguage());
                // Only a language with its own configuration asks the question, with Yes as the
                // default button.
                if (profile->IfLanguageHaveOwnConfiguration(chosen)
                    && CJXMessageBox::YesNo(this, CITranslator::Str(2030), CJXMessageBox::BUTTON_YES, -1)
                        == CJXMessageBox::BUTTON_YES) {
                    int oldUnit = -1;
                    profile->GetParam(LOCAL_KEY_LENGTH_UNIT, oldUnit);
                    profile->SetNewLanguageWithSettings(chosen);
                    int newUnit = -1;
                    profile->GetParam(LOCAL_KEY_LENGTH_UNIT, newUnit);
                    // The language's settings may bring another length unit; the diameter default
                    // follows it: units 2 and 3 take the inch value from 100, any other unit takes
                    // 100 from the inch value.
                    if (newUnit != oldUnit) {
                        const double inchDiameter = CJXUnit::Inch2Mm(10);
                        double diameter = 0.0;
                        if (profile->GetParam(LOCAL_KEY_DIAMETER, diameter)) {
                            if ((newUnit == 2 || newUnit == 3) && LocalNear(diameter, LOCAL_DIAMETER_METRIC))
                                profile->SetParam(LOCAL_KEY_DIAMETER, inchDiameter);
                            else if (newUnit != 2 && newUnit != 3 && LocalNear(diameter, inchDiameter))
                                profile->SetParam(LOCAL_KEY_DIAMETER, LOCAL_DIAMETER_METRIC);
                        }
                    }
                    if (CJXApplication* app = CJXApplication::GetApp())
                        app->ChangeBusinessSettings();
                }
            }
        }
        if (apply) {
            if (CJXApplication* app = CJXApplication::GetApp())
                app->OnLanguageChange();
        }
    }
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    RestartUpdateTimer();
}

// Once Show returns, the calibration guardian's data is cleared every time, whether or not the
// date was changed.
void CJXMainLocalSettings::DisplayDatePopup()
{
    CJXEditDate editor(this);
    StopUpdateTimer();
    editor.move(70, 25);
    editor.Show();
    if (CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance())
        guardian->ClearAllData();
    RestartUpdateTimer();
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    update();
}

// Same sequence as the date editor, with the guardian's data cleared after every use.
void CJXMainLocalSettings::DisplayTimePopup()
{
    CJXEditTime editor(this);
    StopUpdateTimer();
    editor.Show();
    if (CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance())
        guardian->ClearAllData();
    RestartUpdateTimer();
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    update();
}

// Asks in two steps: first date or time, then one of two formats shown as previews of the current
// moment. The first popup sits in its own block so it is destroyed before the second one is built.
void CJXMainLocalSettings::DisplayDateTimeFormat()
{
    CSAApplicationProfile* profile = LocalProfile();
    if (!profile)
        return;
    CJXOptionList list;
    CJXOptionListItem& date = list.AddItem(
        0, CITranslator::Str(2574), QIcon(CDSDisplayScheme::GetPixmap(LOCAL_DATE_PICTURE)), nullptr, 0, -1);
    date.m_strHint = CITranslator::Str(2575);
    CJXOptionListItem& time = list.AddItem(
        1, CITranslator::Str(2576), QIcon(CDSDisplayScheme::GetPixmap(LOCAL_TIME_PICTURE)), nullptr, 0, -1);
    time.m_strHint = CITranslator::Str(2577);
    int kind = -1;
    {
        CJXListPopup popup(this);
        popup.setFont(CDSDisplayScheme::GetFont(LOCAL_POPUP_FONT));
        popup.SetPosition(170, 135);
        kind = popup.SelectOption(list, 0);
    }
    if (kind == 0 || kind == 1) {
        const QDateTime now = LocalNow();
        // The list built for the first question is emptied and reused for the second.
        list.m_items.clear();
        int preselected = 1;
        QString stored;
        if (kind == 1) {
            profile->GetParam(LOCAL_KEY_TIME, stored);
            // The entry marked is the AM/PM one only when the stored time format equals it
            // exactly; a missing or other format marks the 24-hour entry.
            preselected = stored == QLatin1String(LOCAL_TIME_AMPM) ? 0 : 1;
            list.AddItem(0, QLocale::c().toString(now.time(), LOCAL_TIME_AMPM), QIcon(), nullptr, 0, -1);
            list.AddItem(1, QLocale::c().toString(now.time(), LOCAL_TIME_24), QIcon(), nullptr, 0, -1);
        } else {
            profile->GetParam(LOCAL_KEY_LONG_DATE, stored);
            preselected = stored == QLatin1String(LOCAL_LONG_DAY_FIRST) ? 0 : 1;
            list.AddItem(0, QLocale::c().toString(now.date(), "dd-MM-yyyy"), QIcon(), nullptr, 0, -1);
            list.AddItem(1, QLocale::c().toString(now.date(), "MM/dd/yyyy"), QIcon(), nullptr, 0, -1);
        }
        for (int i = 0; i < list.m_items.size(); ++i) {
            CJXOptionListItem& item = list.m_items[i];
            item.m_strHint = CITranslator::Str(kind == 1 ? K4_TEXT(2579) : K4_TEXT(2578));
            // Only the format in use carries the mark.
            item.m_bCheckable = i == preselected;
            item.m_eCheckState = i == preselected ? Qt::Checked : Qt::Unchecked;
        }
        CJXListPopup popup(this);
        popup.setFont(CDSDisplayScheme::GetFont(LOCAL_POPUP_FONT));
        popup.SetPosition(130, 135);
        const int answer = popup.SelectOption(list, preselected);
        // A date choice writes both the long and the short format; a time choice writes one key; a
        // cancelled or out-of-range answer writes nothing.
        if (kind == 0 && answer == 0) {
            profile->SetParam(LOCAL_KEY_LONG_DATE, LOCAL_LONG_DAY_FIRST);
            profile->SetParam(LOCAL_KEY_SHORT_DATE, "dd-MM-yyyy");
        } else if (kind == 0 && answer == 1) {
            profile->SetParam(LOCAL_KEY_LONG_DATE, "MMMM/dd/yyyy");
            profile->SetParam(LOCAL_KEY_SHORT_DATE, "MM/dd/yyyy");
        } else if (kind == 1 && answer == 0) {
            profile->SetParam(LOCAL_KEY_TIME, LOCAL_TIME_AMPM);
        } else if (kind == 1 && answer == 1) {
            profile->SetParam(LOCAL_KEY_TIME, LOCAL_TIME_24);
        }
    }
    ReadSettings();
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
}

bool CJXMainLocalSettings::OnHardKey(int key)
{
    // Back goes to the main configuration window, not to the previous window.
    if (key == WIDGET_KEY_BACK) {
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}

void CJXMainLocalSettings::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(LOCAL_MENU_CLOSE, CITranslator::Str(1593), CITranslator::Str(1469),
        QIcon(CDSDisplayScheme::GetPixmap(LOCAL_CLOSE_PICTURE)), LOCAL_CLOSE_PICTURE, -1);
    menu.AddItem(LOCAL_MENU_CONFIGURATION, CITranslator::Str(1470), CITranslator::Str(1471),
        QIcon(CDSDisplayScheme::GetPixmap(LOCAL_SETTINGS_PICTURE)), LOCAL_SETTINGS_PICTURE, -1);
    // The close entry is the menu's default.
    menu.SetDefaultItem(LOCAL_MENU_CLOSE);
}

void CJXMainLocalSettings::OnMenuOption(int id)
{
    switch (id) {
    case LOCAL_MENU_CLOSE:
        SwitchToPrevious(QVariant());
        SwitchToPrevious(QVariant());
        break;
    case LOCAL_MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

// ---- Time zones ------------------------------------------------------------

void CJXMainLocalSettings::InitTimeZones()
{
    // Rebuilds three containers in table order: offsets and texts are read by list index, file
    // suffixes by offset. Clearing first keeps repeated calls from adding duplicates.
    m_TimeZoneTexts.clear();
    m_TimeZoneOffsets.clear();
    m_TimeZoneFileNames.clear();
    for (const SLocalTimeZone& zone : LOCAL_TIME_ZONES) {
        m_TimeZoneOffsets.append(zone.offset);
        m_TimeZoneTexts.append(CITranslator::Str(zone.text));
        m_TimeZoneFileNames.insert(zone.offset, LocalZoneSuffix(zone.offset));
    }
}

// Hours and minutes come from the magnitude, and the sign from the value, flipped when stored is
// true. Example: 7 gives "GMT+3:30" for display and "GMT-3:30" for storage; 10 gives "GMT+5:00"; 0
// gives "GMT00" in both forms. Hours are not padded, minutes are.
QString CJXMainLocalSettings::FormatTimeZoneFromInt(int halfHours, bool stored)
{
    const int hours = std::abs(halfHours) / 2;
    const int minutes = halfHours % 2 != 0 ? 30 : 0;
    int v = stored ? -halfHours : halfHours;
    if (v == 0)
        return QStringLiteral("GMT00");
    QString text = QString(v > 0 ? "+" : "-") + QString::number(hours) + ":";
    if (minutes <= 9)
        text += "0";
    text += QString::number(minutes);
    return QString("GMT%1").arg(text, 0, QChar(' '));
}

// Returns -1 without a profile, without the key, or when the text does not parse to an offset in
// the table.
int CJXMainLocalSettings::CurrentTimeZone()
{
    CSAApplicationProfile* profile = LocalProfile();
    QString stored;
    if (!profile || !profile->GetParam(LOCAL_KEY_TIME_ZONE, stored))
        return LOCAL_NO_TIME_ZONE;
    return ReadStoredTimeZone(stored);
}

int CJXMainLocalSettings::ReadStoredTimeZone(const QString& stored)
{
    int zone = 0;
    return ParseStoredTimeZone(stored, zone) && LocalIsTableZone(zone) ? zone : LOCAL_NO_TIME_ZONE;
}

// Accepts "GMT00" or an optional "GMT", spaces, an optional sign, one or two hour digits and two
// minute digits. Example: "GMT-5:30" gives v = 2 * 5 + 1 = 11 and returns +11; "GMT+3:00" returns
// -6; with no sign the offset comes out negative, as for "+".
bool CJXMainLocalSettings::ParseStoredTimeZone(const QString& stored, int& halfHours)
{
    if (stored == QLatin1String("GMT00")) {
        halfHours = 0;
        return true;
    }
    QString s = stored;
    if (s.startsWith(QLatin1String("GMT")))
        s.remove(0, 3);
    if (s.startsWith(' '))
        s.remove(0, 1);
    s.remove(' ');
    // The sign comes from the text, so "-0:30" is not taken for "+0:30".
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d{1,2}):(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(s);
    if (!match.hasMatch())
        return false;
    const int minutes = match.captured(3).toInt();
    if (minutes != 0 && minutes != 30)
        return false;
    const int v = 2 * match.captured(2).toInt() + minutes / 30;
    // Beyond a day from UTC the C library takes no offset.
    if (v > LOCAL_MOST_HALF_HOURS)
        return false;
    // The stored sign is the POSIX one: "GMT-5:00" lies east.
    halfHours = match.captured(1) == QLatin1String("-") ? v : -v;
    return true;
}

bool CJXMainLocalSettings::IsTableTimeZone(int halfHours)
{
    return LocalIsTableZone(halfHours);
}

// The zone tables are built before the profile check. With no table zone stored, no entry is
// marked and the cursor opens on the second entry. While the popup is open each highlighted entry
// shows its hint.
void CJXMainLocalSettings::DisplayTimeZonePopup()
{
    CJXOptionList list;
    CSAApplicationProfile* profile = LocalProfile();
    InitTimeZones();
    if (!profile)
        return;
    CJXListPopup popup(this);
    const int current = CurrentTimeZone();
    int preselect = m_TimeZoneOffsets.indexOf(current);
    StopUpdateTimer();
    connect(&popup, &CJXListPopup::signalActiveElementChanged, this,
        &CJXMainLocalSettings::slotUpdateTimeZoneHint);
    for (int i = 0; i < m_TimeZoneOffsets.size(); ++i)
        LocalAddRadio(list, i, FormatTimeZoneFromInt(m_TimeZoneOffsets.at(i), false), i == preselect);
    if (preselect == -1)
        preselect = 1;
    popup.SetPosition(190, 12);
    popup.setFont(CDSDisplayScheme::GetFont(LOCAL_POPUP_FONT));
    const int answer = popup.SelectOption(list, preselect);
    disconnect(&popup, &CJXListPopup::signalActiveElementChanged, this,
        &CJXMainLocalSettings::slotUpdateTimeZoneHint);

    // Compared with the zone stored, not with where the list opened: without
    // a zone of the list the opening entry is a choice like any other.
    if (answer >= 0 && answer < m_TimeZoneOffsets.size() && m_TimeZoneOffsets.at(answer) != current) {
        // Stored with the flipped sign, then applied through ApplyTimeZoneChanges.
        profile->SetParam(LOCAL_KEY_TIME_ZONE, FormatTimeZoneFromInt(m_TimeZoneOffsets.at(answer), true));
        ApplyTimeZoneChanges();
    }
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
    RestartUpdateTimer();
}

// Ignores an index outside either list. The hint reads, e.g., "GMT+5:30" on one line and the
// zone's description on the next.
void CJXMainLocalSettings::slotUpdateTimeZoneHint(int a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= m_TimeZoneOffsets.size() || a_iIndex >= m_TimeZoneTexts.size())
        return;
    const QString text = QString("%1\n%2")
                             .arg(FormatTimeZoneFromInt(m_TimeZoneOffsets.at(a_iIndex), false), 0, QChar(' '))
                             .arg(m_TimeZoneTexts.at(a_iIndex), 0, QChar(' '));
    ShowHintMessage(text, Qt::BottomLeftCorner, HINT_SECONDS);
}

// Applies the zone read back from the profile, so only a stored zone that parses and is in the
// table reaches the hardware; a parsed zone is always a key of m_TimeZoneFileNames. Example:
// offset 11 uses the suffix "+05:30".
void CJXMainLocalSettings::ApplyTimeZoneChanges()
{
    const int zone = CurrentTimeZone();
    if (zone == LOCAL_NO_TIME_ZONE)
        return;
    if (m_TimeZoneFileNames.isEmpty())
        InitTimeZones();
    CJXHardwareUnit::ApplyTimeZoneFile(m_TimeZoneFileNames.value(zone));
}
