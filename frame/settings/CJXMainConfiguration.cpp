/*
 * Shows the configuration entries as a grid of icons and as menu items; each entry either switches
 * to a settings window or opens the application details. The Enter key on a cell, the menu and the
 * numeric keys all lead to PerformEntry, which takes the entry's data from ConfigurationEntry. For
 * programs other than shaft alignment, the last entry is replaced by the details entry. The
 * application's language signal only sets a static flag, and the grid is rebuilt on the next
 * WindowOpen. CanOpen returns a static flag that LockScreen sets, so it applies to every instance.
 */
#include "frame/settings/CJXMainConfiguration.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXApplicationDetails.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXIconTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVariant>

namespace {

// caption and gridPicture feed the grid, the menu fields feed the menu, and hint goes to the
// status line. window is the target for SwitchTo, and 0 there means the details popup.
struct SConfigurationEntry {
    int caption;
    long gridPicture;
    int menuText;
    int menuHint;
    long menuPicture;
    int window;
    int hint;
};

// Entries 1 to 5 in grid order; the fifth is the shaft program's.
const SConfigurationEntry CONFIGURATION_ENTRIES[CJXMainConfiguration::ENTRY_COUNT] = {
    { K4_TEXT(1580), 0x3000000, K4_TEXT(1588), K4_TEXT(1589), 0x3000027,
        CJXWindowManager::WINDOW_DEVICE_SETTINGS, K4_TEXT(1463) },
    { K4_TEXT(1583), 0x3000003, K4_TEXT(1584), K4_TEXT(1585), 0x3000029,
        CJXWindowManager::WINDOW_LOCAL_SETTINGS, K4_TEXT(1591) },
    { K4_TEXT(2558), 0x300005B, K4_TEXT(2558), K4_TEXT(2559), 0x300005C,
        CJXWindowManager::WINDOW_APPLICATION_SETTINGS, K4_TEXT(2560) },
    { K4_TEXT(1582), 0x3000002, K4_TEXT(1461), K4_TEXT(1462), 0x300002A,
        CJXWindowManager::WINDOW_PRINTER_SETTINGS, K4_TEXT(1590) },
    { K4_TEXT(3229), 0x3000053, K4_TEXT(3229), K4_TEXT(3230), 0x3000059,
        CJXWindowManager::WINDOW_DETAILED_SETTINGS, K4_TEXT(3230) },
};
// The fifth entry of the other programs: the application details.
const SConfigurationEntry CONFIGURATION_DETAILS_ENTRY
    = { K4_TEXT(2355), 0x3000052, 0, 0, 0, 0, K4_TEXT(2561) };

// Fixed table size set in WindowCreated.
const int CONFIGURATION_TABLE_WIDTH = 305;
const int CONFIGURATION_TABLE_HEIGHT = 185;
const int CONFIGURATION_FONT = 265;
const int CONFIGURATION_TITLE = K4_TEXT(1592);

// An exact, case-sensitive comparison with the profile's application name.
bool ConfigurationIsShaftProgram()
{
    return CSAApplicationProfile::GetApplicationName() == QLatin1String("shaftalignment");
}

// entry is 1-based and not range-checked; every caller passes 1 to ENTRY_COUNT. Only the last
// entry depends on the program; any other entry reads CONFIGURATION_ENTRIES[entry - 1].
const SConfigurationEntry& ConfigurationEntry(int entry)
{
    if (entry == CJXMainConfiguration::ENTRY_COUNT && !ConfigurationIsShaftProgram())
        return CONFIGURATION_DETAILS_ENTRY;
    return CONFIGURATION_ENTRIES[entry - 1];
}

} // namespace

bool CJXMainConfiguration::s_bCanOpen = true;
bool CJXMainConfiguration::s_bChangeLanguage = false;

// The table sits in the middle cell, surrounded by expanding spacers that centre it.
void Ui_CJXMainConfiguration::setupUi(CJXWindow* CJXMainConfiguration)
{
    if (CJXMainConfiguration->objectName().isEmpty())
        CJXMainConfiguration->setObjectName(QStringLiteral("CJXMainConfiguration"));
    CJXMainConfiguration->resize(320, 240);
    gridLayout = new QGridLayout(CJXMainConfiguration);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 1, 1, 1);
    spacerItem1 = new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem1, 1, 0, 1, 1);
    tableWidget = new CJXIconTable(CJXMainConfiguration, "tableWidget");
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setRowCount(2);
    tableWidget->setColumnCount(3);
    tableWidget->setFrameShape(QFrame::NoFrame);
    tableWidget->setLineWidth(0);
    tableWidget->setMidLineWidth(0);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setAutoScroll(false);
    gridLayout->addWidget(tableWidget, 1, 1, 1, 1);
    spacerItem2 = new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem2, 1, 2, 1, 1);
    spacerItem3 = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem3, 2, 1, 1, 1);
    retranslateUi(CJXMainConfiguration);
    QMetaObject::connectSlotsByName(CJXMainConfiguration);
}

void Ui_CJXMainConfiguration::retranslateUi(CJXWindow* CJXMainConfiguration)
{
    CJXMainConfiguration->setWindowTitle(QStringLiteral("MyWindow"));
}

CJXMainConfiguration::CJXMainConfiguration(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    setupUi(this);
}

// Undoes the connection made in WindowCreated.
CJXMainConfiguration::~CJXMainConfiguration()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        disconnect(
            app, &CJXApplication::signalLanguageChanged, this, &CJXMainConfiguration::slotCheckLanguage);
}

// The base WindowCreated runs last, after the grid is filled and the table has focus.
void CJXMainConfiguration::WindowCreated()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        connect(app, &CJXApplication::signalLanguageChanged, this, &CJXMainConfiguration::slotCheckLanguage);
    connect(tableWidget, &CJXIconTable::signalReturnCell, this, &CJXMainConfiguration::slotUserChoose);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainConfiguration::slotUpdateToolBar);
    tableWidget->setFixedSize(CONFIGURATION_TABLE_WIDTH, CONFIGURATION_TABLE_HEIGHT);
    SetupAllIcons();
    tableWidget->setFont(CDSDisplayScheme::GetFont(CONFIGURATION_FONT));
    tableWidget->setFocus();
    CJXWindow::WindowCreated();
}

// Entry 3 gives "3. " followed by the text, so the number shown matches the numeric key for that
// entry.
QString CJXMainConfiguration::GetLabel(int textNumber, int entry)
{
    return QString("%1. %2").arg(entry).arg(CITranslator::Str(textNumber));
}

// Rebuilds the whole grid and puts the cursor on the first cell. The language flag is cleared here
// because the new captions are in the current language.
void CJXMainConfiguration::SetupAllIcons()
{
    tableWidget->RemoveAllPixmaps();
    for (int entry = 1; entry <= ENTRY_COUNT; ++entry) {
        const SConfigurationEntry& info = ConfigurationEntry(entry);
        tableWidget->AddPixmapWithName(
            CDSDisplayScheme::GetPixmap(info.gridPicture), GetLabel(info.caption, entry));
    }
    tableWidget->SetNumberOfColumns(COLUMN_COUNT);
    tableWidget->setCurrentCell(0, 0);
    s_bChangeLanguage = false;
}

void CJXMainConfiguration::WindowOpen()
{
    CJXWindow::WindowOpen();
    // Set by slotCheckLanguage, so captions and title are redone only after a language change.
    if (s_bChangeLanguage) {
        SetupAllIcons();
        OnLanguageChange();
    }
    // The bar comes to the screen only now: the hint of the current entry,
    // not the last screen's text.
    slotUpdateToolBar();
}

void CJXMainConfiguration::WindowClose()
{
    CJXWindow::WindowClose();
}

bool CJXMainConfiguration::CanOpen()
{
    return s_bCanOpen;
}

void CJXMainConfiguration::LockScreen(bool canOpen)
{
    s_bCanOpen = canOpen;
}

void CJXMainConfiguration::OnLanguageChange()
{
    SetTitle(CITranslator::Str(CONFIGURATION_TITLE));
    slotUpdateToolBar();
}

void CJXMainConfiguration::slotCheckLanguage()
{
    s_bChangeLanguage = true;
}

// With three columns, row 1 column 1 gives 1*3+1+1 = 5. Negative cells, columns past the last one,
// and cells beyond ENTRY_COUNT give 0, which callers ignore.
int CJXMainConfiguration::EntryOfCell(int row, int column)
{
    if (row < 0 || column < 0 || column >= COLUMN_COUNT)
        return 0;
    const int entry = row * COLUMN_COUNT + column + 1;
    return entry <= ENTRY_COUNT ? entry : 0;
}

// For a cell without an entry the status line keeps its previous text.
void CJXMainConfiguration::slotUpdateToolBar()
{
    const int entry = EntryOfCell(tableWidget->currentRow(), tableWidget->currentColumn());
    if (entry > 0)
        ShowMessage(CITranslator::Str(ConfigurationEntry(entry).hint));
}

void CJXMainConfiguration::slotUserChoose(int a_iRow, int a_iColumn)
{
    const int entry = EntryOfCell(a_iRow, a_iColumn);
    if (entry > 0)
        PerformEntry(entry);
}

// A window number goes to SwitchTo. Otherwise the details popup opens for the running application,
// and nothing happens if its name is empty. The popup is a local object and is destroyed when the
// method returns.
void CJXMainConfiguration::PerformEntry(int entry)
{
    const SConfigurationEntry& info = ConfigurationEntry(entry);
    if (info.window != 0) {
        SwitchTo(info.window, QVariant());
        return;
    }
    QString name = CSAApplicationProfile::GetApplicationName();
    if (name.isEmpty())
        return;
    CJXApplicationDetails details(this);
    details.SetApplication(name);
    details.Show();
}

void CJXMainConfiguration::OnMenuOption(int id)
{
    // Menu ids are entry numbers, as InitializeMenu adds them.
    if (id >= 1 && id <= ENTRY_COUNT)
        PerformEntry(id);
    else
        CJXWindow::OnMenuOption(id);
}

void CJXMainConfiguration::InitializeMenu(CJXMenu& menu)
{
    // Other programs get no menu item for the last entry, though their grid and numeric key still
    // reach it.
    const int entries = ConfigurationIsShaftProgram() ? ENTRY_COUNT : ENTRY_COUNT - 1;
    for (int entry = 1; entry <= entries; ++entry) {
        const SConfigurationEntry& info = ConfigurationEntry(entry);
        menu.AddItem(entry, CITranslator::Str(info.menuText), CITranslator::Str(info.menuHint),
            QIcon(CDSDisplayScheme::GetPixmap(info.menuPicture)), info.menuPicture, -1);
    }
    menu.SetDefaultItem(1);
}

bool CJXMainConfiguration::OnNumericKey(int key)
{
    // Key one gives entry 1. The matching cell is selected before the entry runs. Every numeric
    // key is reported as handled, including those without an entry.
    const int entry = key - WIDGET_KEY_NUMERIC_ONE + 1;
    if (entry >= 1 && entry <= ENTRY_COUNT) {
        tableWidget->setCurrentCell((entry - 1) / COLUMN_COUNT, (entry - 1) % COLUMN_COUNT);
        OnMenuOption(entry);
    }
    return true;
}

bool CJXMainConfiguration::OnHardKey(int key)
{
    if (key == WIDGET_KEY_BACK) {
        SwitchToPrevious(QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}
