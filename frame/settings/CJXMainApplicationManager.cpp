/*
 * Runs the start screen, which lists the applications and a configuration row. WindowCreated fills
 * the table and maps each row to an application name. WindowOpen loads the pictures for each name
 * and calls ReadSettings, which refreshes row texts, icons and the window background of the
 * selected row. Choosing a row, or Enter, runs the named application: it switches to it, or goes
 * to the first screen when the selected row names the running application. The menu key opens a
 * small popup of common commands.
 */
#include "frame/settings/CJXMainApplicationManager.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVariant>

namespace {

// Picture ids for one application: the icon of its table row and the window background shown while
// its row is selected.
struct SAppManagerPictures {
    const char* name;
    long icon;
    long background;
};

// Row pictures by application name; the configuration row last.
const SAppManagerPictures APP_MANAGER_PICTURES[] = {
    { "shaftalignment", 0x300003E, 0x300003C },
    { "straightness", 0x300003F, 0x300003D },
    { "flatness", 0x3000045, 0x3000046 },
    { "drovak", 0x3000048, 0x3000047 },
    { "configuration", 0x3000041, 0x3000040 },
};

// The table is 210x155, cut to 120 high when it holds 6 or more rows so the arrow labels fit above
// and below it.
const int APP_MANAGER_TABLE_WIDTH = 210;
const int APP_MANAGER_TABLE_HEIGHT = 155;
const int APP_MANAGER_SCROLLING_TABLE_HEIGHT = 120;
const int APP_MANAGER_ROWS_WITHOUT_ARROWS = 6;

// Screen menu items and the common commands they run.
enum : int { APP_MANAGER_MENU_OPEN = 0, APP_MANAGER_MENU_SETTINGS = 2, APP_MANAGER_MENU_TURN_OFF = 3 };

const QColor APP_MANAGER_TEXT_COLOUR(0, 0, 0, 255);
const int APP_MANAGER_TITLE = K4_TEXT(2191);

// The signals a window hears from the application while it is open.
const int APP_MANAGER_SIGNAL_MASK = 31;

// The profile gives the text id of the name, which is then translated.
QString AppManagerDisplayName(const QString& name)
{
    return CITranslator::Str(CSAApplicationProfile::GetDisplayNameText(name));
}

} // namespace

// These strings are also the keys of the row map and the picture maps, and must match the names in
// APP_MANAGER_PICTURES for a row to get its pictures.
const QString CJXMainApplicationManager::SHAFTALIGNMENT = QStringLiteral("shaftalignment");
const QString CJXMainApplicationManager::STRAIGHTNESS = QStringLiteral("straightness");
const QString CJXMainApplicationManager::FLATNESS = QStringLiteral("flatness");
const QString CJXMainApplicationManager::DROVAK = QStringLiteral("drovak");
const QString CJXMainApplicationManager::CONFIGURATION_APP = QStringLiteral("configuration");

// Builds a grid whose column 1 holds, from top to bottom, a fixed spacer, the up arrow, the table
// and the down arrow, with an expanding spacer to the left of the table.
void Ui_CJXMainApplicationManager::setupUi(CJXWindow* CJXMainApplicationManager)
{
    if (CJXMainApplicationManager->objectName().isEmpty())
        CJXMainApplicationManager->setObjectName(QStringLiteral("CJXMainApplicationManager"));
    CJXMainApplicationManager->resize(430, 490);
    gridLayout = new QGridLayout(CJXMainApplicationManager);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(31, 38, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gridLayout->addItem(spacerItem, 0, 1, 1, 1);
    m_pLArrowUp = new QLabel(CJXMainApplicationManager);
    m_pLArrowUp->setObjectName(QStringLiteral("m_pLArrowUp"));
    m_pLArrowUp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(m_pLArrowUp, 1, 1, 1, 1);
    spacerItem1 = new QSpacerItem(41, 51, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    tableWidget = new CJXSelectionTable(CJXMainApplicationManager);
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
    tableWidget->setColumnCount(1);
    gridLayout->addWidget(tableWidget, 2, 1, 1, 1);
    m_pLArrowDown = new QLabel(CJXMainApplicationManager);
    m_pLArrowDown->setObjectName(QStringLiteral("m_pLArrowDown"));
    m_pLArrowDown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(m_pLArrowDown, 3, 1, 1, 1);
    retranslateUi(CJXMainApplicationManager);
    // The window keeps 430x490 unless its minimum size hint is larger in either direction.
    const QSize size = QSize(430, 490).expandedTo(CJXMainApplicationManager->minimumSizeHint());
    CJXMainApplicationManager->resize(size);
    QMetaObject::connectSlotsByName(CJXMainApplicationManager);
}

// Placeholder texts; slotUpdateArrows later gives the arrow labels pixmaps.
void Ui_CJXMainApplicationManager::retranslateUi(CJXWindow* CJXMainApplicationManager)
{
    CJXMainApplicationManager->setWindowTitle(QStringLiteral("MyWindow"));
    m_pLArrowUp->setText(QStringLiteral("TextLabel"));
    m_pLArrowDown->setText(QStringLiteral("TextLabel"));
}

CJXMainApplicationManager::CJXMainApplicationManager(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    Init();
}

// Drops the two connections made in Init; the arrow connection belongs to the open window and is
// dropped in WindowClose.
CJXMainApplicationManager::~CJXMainApplicationManager()
{
    disconnect(tableWidget, &CJXSelectionTable::signalReturnRow, this,
        &CJXMainApplicationManager::slotUserChoose);
    disconnect(tableWidget, &QTableWidget::currentCellChanged, this,
        &CJXMainApplicationManager::slotUpdateScreen);
}

// The flag is cleared before the table exists, so the configuration row is added once, by
// WindowCreated or by ReadSettings.
void CJXMainApplicationManager::Init()
{
    m_bConfigurationRowAdded = false;
    setupUi(this);
    connect(tableWidget, &CJXSelectionTable::signalReturnRow, this, &CJXMainApplicationManager::slotUserChoose);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainApplicationManager::slotUpdateScreen);
}

void CJXMainApplicationManager::keyReleaseEvent(QKeyEvent* event)
{
    // Accepts the event only when a hook used the key.
    KeyReleaseEventHandler(event);
}

bool CJXMainApplicationManager::OnJoystick(int)
{
    return false;
}

bool CJXMainApplicationManager::OnHardKey(int key)
{
    switch (key) {
    // Enter on a row outside the map does nothing. On the configuration row RunByName fails and a
    // hint shows for HINT_SECONDS.
    case WIDGET_KEY_ENTER: {
        const int row = tableWidget->currentRow();
        if (!m_mapRowApplication.contains(row))
            return true;
        if (!RunByName(m_mapRowApplication.value(row)))
            ShowHintMessage(CITranslator::Str(2174), HINT_SECONDS);
        return true;
    }
    case WIDGET_KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        // The menu key toggles: while the menu popup is open it closes the popup with -1, a result
        // DisplayMenu ignores.
        if (!m_pMenuPopup) {
            DisplayMenu();
        } else {
            m_pMenuPopup->ModalExit(-1);
            m_pMenuPopup = nullptr;
        }
        return true;
    // Clear is consumed here and not passed on to the base window.
    case WIDGET_KEY_CLEAR:
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

void CJXMainApplicationManager::WindowCreated()
{
    tableWidget->setFixedWidth(APP_MANAGER_TABLE_WIDTH);
    tableWidget->setFixedHeight(APP_MANAGER_TABLE_HEIGHT);
    m_pixArrowUp = CDSDisplayScheme::GetPixmap(ARROW_UP_PICTURE);
    m_pixArrowDown = CDSDisplayScheme::GetPixmap(ARROW_DOWN_PICTURE);
    m_pixArrowUpSelected = CDSDisplayScheme::GetPixmap(ARROW_UP_SELECTED_PICTURE);
    m_pixArrowDownSelected = CDSDisplayScheme::GetPixmap(ARROW_DOWN_SELECTED_PICTURE);

    // Rows 0 to 3 get the four applications and row 4 the configuration entry, with no pictures
    // yet; ReadSettings adds the pictures once the picture maps are loaded.
    m_lApplications = { SHAFTALIGNMENT, STRAIGHTNESS, FLATNESS, DROVAK };
    int row = 0;
    for (const QString& name : m_lApplications) {
        m_mapRowApplication[row] = name;
        ++row;
        tableWidget->AddRow(AppManagerDisplayName(name), QPixmap(), APP_MANAGER_TEXT_COLOUR);
    }
    m_mapRowApplication[row] = CONFIGURATION_APP;
    m_bConfigurationRowAdded = true;
    tableWidget->AddRow(CITranslator::Str(1470), QPixmap(), APP_MANAGER_TEXT_COLOUR);
    tableWidget->SetColumnWidth(APP_MANAGER_TABLE_WIDTH);

    // With the fixed five rows this branch runs: the margins grow to 9 and both arrows are hidden.
    // Six or more rows would keep the arrows and the shorter table.
    if (tableWidget->rowCount() < APP_MANAGER_ROWS_WITHOUT_ARROWS) {
        gridLayout->setContentsMargins(9, 9, 9, 9);
        m_pLArrowUp->hide();
        m_pLArrowDown->hide();
    } else {
        m_pLArrowUp->setFixedSize(m_pixArrowUp.size());
        m_pLArrowDown->setFixedSize(m_pixArrowDown.size());
        tableWidget->setFixedHeight(APP_MANAGER_SCROLLING_TABLE_HEIGHT);
        slotUpdateArrows();
    }
    CJXWindow::WindowCreated();
}

void CJXMainApplicationManager::WindowOpen()
{
    m_mapIcons.clear();
    m_mapBackgrounds.clear();
    // UniqueConnection keeps repeated openings from stacking the arrow connection, which
    // WindowClose removes.
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CJXMainApplicationManager::slotUpdateArrows,
        Qt::UniqueConnection);
    for (const SAppManagerPictures& pictures : APP_MANAGER_PICTURES) {
        const QString name = QString::fromLatin1(pictures.name);
        m_mapIcons[name] = CDSDisplayScheme::GetPixmap(pictures.icon);
        m_mapBackgrounds[name] = CDSDisplayScheme::GetPixmap(pictures.background);
    }
    // Clears any menu pointer left from an earlier opening.
    m_pMenuPopup = nullptr;
    CJXWindow::WindowOpen();
    tableWidget->setFocus();
    tableWidget->show();
    ShowMessage(QString());
    // Runs last because it does nothing until the icon map above is filled.
    ReadSettings();
}

void CJXMainApplicationManager::WindowClose()
{
    disconnect(tableWidget, &QTableWidget::currentCellChanged, this,
        &CJXMainApplicationManager::slotUpdateArrows);
    CJXWindow::WindowClose();
}

void CJXMainApplicationManager::OnLanguageChange()
{
    // Titled as the menu entry that opens the screen.
    SetTitle(CITranslator::Str(APP_MANAGER_TITLE));
    // Rebuilds the row texts in the new language.
    ReadSettings();
}

void CJXMainApplicationManager::OnMenuOption(int id)
{
    CJXWindow::OnMenuOption(id);
}

void CJXMainApplicationManager::OnBattery(int) { }

void CJXMainApplicationManager::InitializeMenu(CJXMenu&) { }

void CJXMainApplicationManager::ReadSettings()
{
    // Before the first WindowOpen the icon map is empty, so nothing is refreshed.
    if (m_mapIcons.isEmpty())
        return;
    for (int i = 0; i < m_lApplications.size(); ++i) {
        const QString& name = m_lApplications.at(i);
        tableWidget->UpdateRow(i, AppManagerDisplayName(name), QPixmap());
        if (m_mapIcons.contains(name))
            tableWidget->UpdatePixmap(i, m_mapIcons.value(name));
    }
    // The configuration row follows the applications, at index 4 with the fixed list, and gets its
    // text, icon and map entry here.
    const int k = m_lApplications.size();
    if (!m_bConfigurationRowAdded) {
        m_bConfigurationRowAdded = true;
        tableWidget->AddRow(CITranslator::Str(1470), QPixmap(), APP_MANAGER_TEXT_COLOUR);
    }
    tableWidget->UpdateRow(k, CITranslator::Str(1470), QPixmap());
    tableWidget->UpdatePixmap(k, m_mapIcons.value(CONFIGURATION_APP));
    m_mapRowApplication[k] = CONFIGURATION_APP;

    // A row whose name has no background leaves the current background in place.
    const int current = tableWidget->currentRow();
    if (m_mapRowApplication.contains(current)) {
        const QString name = m_mapRowApplication.value(current);
        if (m_mapBackgrounds.contains(name))
            SetBackgroundPixmap(m_mapBackgrounds.value(name));
    }
}

void CJXMainApplicationManager::DisplayMenu()
{
    CJXOptionList list;
    list.AddItem(APP_MANAGER_MENU_OPEN, CITranslator::Str(1603), QIcon(CDSDisplayScheme::GetPixmap(0x4002000)),
        nullptr, -1, -1);
    list.AddItem(APP_MANAGER_MENU_SETTINGS, CITranslator::Str(1609),
        QIcon(CDSDisplayScheme::GetPixmap(0x4002004)), nullptr, -1, -1);
    list.AddItem(APP_MANAGER_MENU_TURN_OFF, CITranslator::Str(1611),
        QIcon(CDSDisplayScheme::GetPixmap(0x4002005)), nullptr, -1, -1);

    // The popup lives on the stack; m_pMenuPopup points to it only while SelectOption runs, so
    // that OnHardKey can close it.
    CJXListPopup popup(this);
    popup.SetPosition(MENU_X, MENU_Y);
    m_pMenuPopup = &popup;
    const int result = popup.SelectOption(list, 0);
    m_pMenuPopup = nullptr;

    // Results other than the three ids, such as -1 when the popup is closed by the menu key, do
    // nothing.
    switch (result) {
    case APP_MANAGER_MENU_OPEN:
        OnMenu(MENU_OPEN_FILE);
        break;
    case APP_MANAGER_MENU_SETTINGS:
        OnMenu(MENU_CONFIGURATION);
        break;
    case APP_MANAGER_MENU_TURN_OFF:
        // The status-bar hint is hidden while the exit command runs and shown again once it
        // returns.
        CJXStatusBarWidget::SetHintVisible(false);
        OnMenu(MENU_EXIT);
        CJXStatusBarWidget::SetHintVisible(true);
        break;
    default:
        break;
    }
}

bool CJXMainApplicationManager::RunByName(const QString& name)
{
    // Returns false for any other name, the configuration row's included.
    if (name == SHAFTALIGNMENT)
        RunShaftalignment();
    else if (name == STRAIGHTNESS)
        RunStraightness();
    else if (name == FLATNESS)
        RunFlatness();
    else if (name == DROVAK)
        RunDrovak();
    else
        return false;
    return true;
}

void CJXMainApplicationManager::RunShaftalignment()
{
    Run(SHAFTALIGNMENT);
}

void CJXMainApplicationManager::RunStraightness()
{
    Run(STRAIGHTNESS);
}

void CJXMainApplicationManager::RunFlatness()
{
    Run(FLATNESS);
}

void CJXMainApplicationManager::RunDrovak()
{
    Run(DROVAK);
}

// Does nothing without an application object.
void CJXMainApplicationManager::Run(const QString& name)
{
    CJXApplication* app = CJXApplication::GetApp();
    if (!app)
        return;
    const int row = tableWidget->currentRow();
    const QString current = m_mapRowApplication.contains(row) ? m_mapRowApplication.value(row) : QString();
    // The selected row's name, not the requested one, is compared with the running application. If
    // they differ the application switches to the requested name; if they match the screen goes to
    // the running application's first screen.
    if (current != QString::fromLatin1(app->GetInternalName()))
        app->SwitchApplication(name);
    else
        slotGoApplicationFirstScreen();
}

void CJXMainApplicationManager::slotUserChoose(int row)
{
    CJXApplication* app = CJXApplication::GetApp();
    CJXFileController* files = CJXFileController::GetInstance();
    // Needs both the application and the file controller; an unmapped row is ignored.
    if (!app || !files || !m_mapRowApplication.contains(row))
        return;
    const QString name = m_mapRowApplication.value(row);
    if (m_lApplications.contains(name)) {
        // With unsaved changes the user is asked first, and declining keeps this screen.
        if (files->IsModified()) {
            CJXStatusBarWidget::SetHintVisible(false);
            const bool goOn = AskAboutFileSaving(CITranslator::Str(2634));
            CJXStatusBarWidget::SetHintVisible(true);
            if (!goOn)
                return;
        }
        RunByName(name);
    } else if (name == CONFIGURATION_APP) {
        // The table is refreshed after the switch to the configuration window.
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        ReadSettings();
    } else {
        ReadSettings();
    }
}

void CJXMainApplicationManager::slotUpdateScreen(int, int, int, int)
{
    ReadSettings();
}

void CJXMainApplicationManager::slotGoApplicationFirstScreen()
{
    // Clears the cached window stack and stops this window from hearing the application before
    // showing the dimensions window.
    CJXWindowManager::ClearWindowStackCache();
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Disconnect(this, APP_MANAGER_SIGNAL_MASK);
    SwitchTo(CJXWindowManager::WINDOW_DIMENSIONS, QVariant());
}

void CJXMainApplicationManager::slotUpdateArrows()
{
    QScrollBar* bar = tableWidget->verticalScrollBar();
    // Without a scroll range the labels keep the pixmaps they have.
    if (!bar || bar->maximum() <= bar->minimum())
        return;
    // Each arrow shows its selected picture while the list can still scroll that way: with a range
    // of 0 to 3 and a value of 0, the up arrow is plain and the down arrow selected.
    m_pLArrowUp->setPixmap(bar->value() > bar->minimum() ? m_pixArrowUpSelected : m_pixArrowUp);
    m_pLArrowDown->setPixmap(bar->value() < bar->maximum() ? m_pixArrowDownSelected : m_pixArrowDown);
}
