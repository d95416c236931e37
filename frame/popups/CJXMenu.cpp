/*
 * Builds and runs a modal menu: a row of three function-key pictures above a column of entries, an
 * icon strip below them, and a side popup for an entry's sub-items. Callers add entries with
 * AddItem and AddSubItem. Show then appends the common entry with a freshly built sub-list, sizes
 * both lists, limits the column to whole rows above the status line and runs ModalExec. A
 * selection change in the column opens a CJXMenuPopup beside the entry when it has sub-items.
 * OnJoystick moves focus between row, column and popup and grays the numeric shortcuts of lists
 * without focus, while activation or a hard key ends the run with an id or -1.
 */
#include "frame/popups/CJXMenu.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenuPopup.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QShowEvent>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

// Display-scheme picture ids and translator string ids for the common entry and the corner
// pictures.
const long MENU_COMMON_ENTRY_PICTURE = 0x4000031;
const int MENU_COMMON_ENTRY_TEXT = 1601;
const int MENU_COMMON_ENTRY_HINT = 1602;
const long MENU_CORNER_PICTURE = 0x4000001;
const long MENU_TOP_RIGHT_PICTURE = 0x4000009;

struct MenuHorizontalEntry {
    int id;
    int hint;
    long picture;
};
// The three function-key pictures of the row, each with its hint string id.
const MenuHorizontalEntry MENU_HORIZONTAL_ENTRIES[] = {
    { CJXMenu::ID_FIRST_FUNCTION_KEY, 1597, 0x4000020 },
    { CJXMenu::ID_SECOND_FUNCTION_KEY, 1598, 0x4000021 },
    { CJXMenu::ID_THIRD_FUNCTION_KEY, 1599, 0x4000022 },
};

// When a common entry appears: always; only with a file controller; only when the controller was
// not just initialised; or only with a controller that is modified or just initialised.
enum MenuCommonPresence { MENU_ALWAYS, MENU_WITH_CONTROLLER, MENU_NOT_JUST_INITIALISED, MENU_CHANGED };
struct MenuCommonEntry {
    int id;
    int text;
    int hint;
    long picture;
    int shortcut;
    MenuCommonPresence presence;
};
// The shortcut is the keypad digit, 1 to 9 then 0. GetCommonSubmenuItem also stores the picture id
// as the item's value, so it leads the status-bar hint.
const MenuCommonEntry MENU_COMMON_ENTRIES[] = {
    { 1352, 1603, 1604, 0x4002000, 1, MENU_WITH_CONTROLLER },
    { 1351, 1605, 1606, 0x4002001, 2, MENU_WITH_CONTROLLER },
    { 1356, 2189, 2190, 0x400200A, 3, MENU_NOT_JUST_INITIALISED },
    { 1357, 3078, 1880, 0x8009010, 4, MENU_CHANGED },
    { 1359, 3373, 3374, 0x4002003, 5, MENU_ALWAYS },
    { 1353, 1607, 1608, 0x4002002, 6, MENU_ALWAYS },
    { 1354, 1609, 1610, 0x4002004, 7, MENU_ALWAYS },
    { 1358, 2355, 2356, 0x3000032, 8, MENU_ALWAYS },
    { 1355, 2191, 2195, 0x3000042, 9, MENU_ALWAYS },
    { 1350, 1611, 1612, 0x4002005, 0, MENU_ALWAYS },
};

} // namespace

void Ui_FJXMenu::setupUi(QWidget* FJXMenu)
{
    if (FJXMenu->objectName().isEmpty())
        FJXMenu->setObjectName(QStringLiteral("FJXMenu"));
    // A left stretch pushes the column to the right. The column holds the row list, the entry
    // list, a 3-pixel gap, the icon strip and a bottom stretch that keeps them at the top.
    hboxLayout = new QHBoxLayout(FJXMenu);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    spacerItem = new QSpacerItem(380, 171, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacerItem);
    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pTWHorizontalMenu = new CJXListWidget(FJXMenu);
    m_pTWHorizontalMenu->setObjectName(QStringLiteral("m_pTWHorizontalMenu"));
    vboxLayout->addWidget(m_pTWHorizontalMenu);
    m_pTWVerticalMenu = new CJXListWidget(FJXMenu);
    m_pTWVerticalMenu->setObjectName(QStringLiteral("m_pTWVerticalMenu"));
    vboxLayout->addWidget(m_pTWVerticalMenu);
    spacerItem1 = new QSpacerItem(20, 3, QSizePolicy::Minimum, QSizePolicy::Fixed);
    vboxLayout->addItem(spacerItem1);
    m_pFIconBox = new QFrame(FJXMenu);
    m_pFIconBox->setObjectName(QStringLiteral("m_pFIconBox"));
    m_pFIconBox->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum));
    m_pFIconBox->setFrameShape(QFrame::NoFrame);
    m_pFIconBox->setFrameShadow(QFrame::Raised);
    vboxLayout->addWidget(m_pFIconBox);
    spacerItem2 = new QSpacerItem(20, 271, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout->addItem(spacerItem2);
    hboxLayout->addLayout(vboxLayout);
    retranslateUi(FJXMenu);
}

void Ui_FJXMenu::retranslateUi(QWidget* FJXMenu)
{
    FJXMenu->setWindowTitle(QCoreApplication::translate("FJXMenu", "Form"));
}

CJXMenu::CJXMenu(QWidget* parent)
    : CJXModalWindow(parent, Qt::WindowFlags())
{
}

CJXMenu::~CJXMenu() = default;

void CJXMenu::Init()
{
    // Per-run state is reset on every call. The rest runs only while m_pTWVerticalMenu is null, so
    // the widgets are built once.
    m_iDefaultItem = 0;
    m_pSubMenu = nullptr;
    m_bBackgroundValid = false;
    if (m_pTWVerticalMenu)
        return;
    setupUi(this);
    setFixedSize(320, 240);
    connect(m_pTWHorizontalMenu, &CJXListWidget::signalItemActivated, this,
        &CJXMenu::slotHorizontalMenuActivated);
    connect(
        m_pTWVerticalMenu, &CJXListWidget::signalItemActivated, this, &CJXMenu::slotVerticalMenuActivated);
    connect(m_pTWVerticalMenu, &CJXListWidget::signalSelectionChanged, this, &CJXMenu::slotSelectionChanged);
    // The three function-key entries are added together with the widgets, once.
    InitializeHorizontalMenuItems(m_horizontalOptions);
    CJXPixmapBar large;
    large.LoadLargeSelectionFrame();
    m_pTWHorizontalMenu->SetSelectionFrame(large);
    CJXPixmapBar yellow;
    yellow.LoadYellowSelectionFrame();
    m_pTWVerticalMenu->SetSelectionFrame(yellow);
    m_pIconLayout = new QHBoxLayout(m_pFIconBox);
    // The icons gather at the right.
    m_pIconLayout->addStretch();
    m_pIconLayout->setContentsMargins(0, 0, 0, 0);
    m_pIconLayout->setSpacing(2);
    // SetupFrames must run before the margins below read the frame margins.
    SetupFrames();
    // Left and bottom margins are 0; top and right are both frames' margins added, 25 + 1 = 26 on
    // top and 4 + 1 = 5 on the right, so the lists sit inside both skin frames.
    setContentsMargins(0, m_menuFrame.GetTopMargin() + m_listFrame.GetTopMargin(),
        m_menuFrame.GetRightMargin() + m_listFrame.GetRightMargin(), 0);
    m_pTWVerticalMenu->setFont(CDSDisplayScheme::GetFont(10));
}

void CJXMenu::SetupFrames()
{
    // The outer menu frame and the inner list frame are each built from nine pixmaps, with margins
    // in pixels.
    m_menuFrame.LoadPixmaps(
        0x4000006, 0x4000004, 0x4000005, 0x400000A, 0x4000002, 0x4000009, 0x4000007, 0x4000008, 0x4000003);
    m_menuFrame.m_aiMargins[CJXPixmapFrame::MARGIN_LEFT_INDEX] = 4;
    m_menuFrame.m_aiMargins[CJXPixmapFrame::MARGIN_TOP_INDEX] = 25;
    m_menuFrame.m_aiMargins[CJXPixmapFrame::MARGIN_RIGHT_INDEX] = 4;
    m_menuFrame.m_aiMargins[CJXPixmapFrame::MARGIN_BOTTOM_INDEX] = 7;
    m_listFrame.LoadPixmaps(
        0x4000012, 0x4000010, 0x4000011, 0x4000016, 0x400000E, 0x4000015, 0x4000013, 0x4000014, 0x400000F);
    m_listFrame.m_aiMargins[CJXPixmapFrame::MARGIN_LEFT_INDEX] = 1;
    m_listFrame.m_aiMargins[CJXPixmapFrame::MARGIN_TOP_INDEX] = 1;
    m_listFrame.m_aiMargins[CJXPixmapFrame::MARGIN_RIGHT_INDEX] = 1;
    m_listFrame.m_aiMargins[CJXPixmapFrame::MARGIN_BOTTOM_INDEX] = 2;
}

void CJXMenu::InitializeHorizontalMenuItems(CJXOptionList& list)
{
    for (const MenuHorizontalEntry& entry : MENU_HORIZONTAL_ENTRIES) {
        // Items have empty text and shortcut -1, so the row shows pictures only and no digits.
        CJXOptionListItem& item = list.AddItem(
            entry.id, QString(), QIcon(CDSDisplayScheme::GetPixmap(entry.picture)), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(entry.hint);
    }
    // The entries are added even before the row widget exists; only its settings wait for it.
    if (!m_pTWHorizontalMenu)
        return;
    // All three pictures are drawn at the size of the first one.
    m_pTWHorizontalMenu->SetIconSize(CDSDisplayScheme::GetPixmap(MENU_HORIZONTAL_ENTRIES[0].picture).size());
    // Cyclic, so moving left from the first picture wraps to the last.
    m_pTWHorizontalMenu->SetCyclic(true);
}

CJXOptionListItem* CJXMenu::AddItem(
    int id, const QString& text, const QString& hint, const QIcon& icon, long value, int shortcut)
{
    // A negative shortcut falls back to the id itself, and the list draws digits only for values 0
    // to 9.
    CJXOptionListItem& item = m_options.AddItem(id, text, icon, nullptr, value, shortcut < 0 ? id : shortcut);
    item.m_strHint = hint;
    return &item;
}

CJXOptionListItem* CJXMenu::AddSubItem(
    int id, int parent, const QString& text, const QString& hint, const QIcon& icon, long value, int shortcut)
{
    // Returns null when no top-level item has the parent id; otherwise the item goes into that
    // item's own sub-list.
    CJXOptionListItem* owner = m_options.ItemById(parent);
    if (!owner)
        return nullptr;
    CJXOptionListItem& item
        = owner->GetSubItems()->AddItem(id, text, icon, nullptr, value, shortcut < 0 ? id : shortcut);
    item.m_strHint = hint;
    return &item;
}

CJXOptionListItem* CJXMenu::AddCheckableSubItem(int id, int parent, const QString& text, const QString& hint,
    const QIcon& icon, Qt::CheckState state, long value, int shortcut)
{
    // Stays null, with nothing marked, when the parent is missing.
    CJXOptionListItem* item = AddSubItem(id, parent, text, hint, icon, value, shortcut);
    if (item) {
        item->m_bCheckable = true;
        item->m_eCheckState = state;
    }
    return item;
}

void CJXMenu::AddIcon(const QPixmap& picture)
{
    if (!m_pIconLayout)
        return;
    // Each picture becomes a fixed-size label to the right of the stretch; before Init has built
    // the strip nothing happens.
    auto* label = new QLabel(m_pFIconBox);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    m_pIconLayout->addWidget(label);
}

void CJXMenu::AddIcon(QWidget* widget)
{
    if (!widget || !m_pIconLayout)
        return;
    // The widget is reparented into the icon strip and shown there.
    widget->setParent(m_pFIconBox);
    m_pIconLayout->addWidget(widget);
    widget->show();
}

int CJXMenu::GetIconCount() const
{
    // The stretch comes first.
    return m_pIconLayout ? m_pIconLayout->count() - 1 : 0;
}

CJXOptionList CJXMenu::GetCommonSubmenuItem()
{
    // The sub-list is built fresh on each call from the controller's current state, so every Show
    // reflects changes since the last run.
    CJXFileController* controller = CJXFileController::GetInstance();
    const bool justInitialised = CJXFileController::GetJustInitialised();
    CJXOptionList list;
    for (const MenuCommonEntry& entry : MENU_COMMON_ENTRIES) {
        bool present = true;
        switch (entry.presence) {
        case MENU_WITH_CONTROLLER:
            present = controller != nullptr;
            break;
        case MENU_NOT_JUST_INITIALISED:
            present = !justInitialised;
            break;
        case MENU_CHANGED:
            // Needs a controller that is either modified or just initialised.
            present = controller && (controller->IsModified() || justInitialised);
            break;
        case MENU_ALWAYS:
            break;
        }
        if (!present)
            continue;
        CJXOptionListItem& item = list.AddItem(entry.id, CITranslator::Str(entry.text),
            QIcon(CDSDisplayScheme::GetPixmap(entry.picture)), nullptr, entry.picture, entry.shortcut);
        item.m_strHint = CITranslator::Str(entry.hint);
    }
    return list;
}

int CJXMenu::Show(bool openCommonSubmenu)
{
    // Clears the status message and hides the battery display while the menu runs; both are
    // restored after ModalExec.
    CJXStatusBarWidget::AddMessage(QString());
    CJXStatusBarWidget::SetBatteryStatusDisplay(false);
    // A QPointer, so a focus widget deleted while the menu runs is not touched afterwards.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    if (m_pTWHorizontalMenu && m_pTWVerticalMenu) {
        m_pTWHorizontalMenu->SetContent(m_horizontalOptions, Qt::Horizontal);
        CJXOptionListItem& common
            = m_options.AddItem(ID_COMMON_ENTRY, CITranslator::Str(MENU_COMMON_ENTRY_TEXT),
                QIcon(CDSDisplayScheme::GetPixmap(MENU_COMMON_ENTRY_PICTURE)), nullptr, 0, 0);
        common.m_strHint = CITranslator::Str(MENU_COMMON_ENTRY_HINT);
        // The common entry uses the column's font in italic. The item holds it by pointer, and any
        // earlier font is deleted first.
        QFont italic = m_pTWVerticalMenu->font();
        italic.setItalic(true);
        delete common.m_pFont;
        common.m_pFont = new QFont(italic);
        *common.GetSubItems() = GetCommonSubmenuItem();
        m_pTWVerticalMenu->SetContent(m_options, Qt::Vertical);
        // The row is 8 pixels taller than its pictures.
        m_pTWHorizontalMenu->SetRowHeight(m_pTWHorizontalMenu->GetIconSize().height() + 8);
        const QSize h = m_pTWHorizontalMenu->GetContentSize();
        const QSize v = m_pTWVerticalMenu->GetContentSize();
        // Row, column and icon strip share one width: the largest of MINIMUM_WIDTH and the two
        // content widths.
        const int width = qMax(MINIMUM_WIDTH, qMax(h.width(), v.width()));
        m_pTWHorizontalMenu->setFixedSize(width, h.height());
        m_pTWVerticalMenu->setFixedSize(width, v.height());
        m_pFIconBox->setFixedWidth(width);
        m_contentSize = QSize(width, h.height() + v.height());
        // The layout is activated so that mapTo below sees the column's final position.
        if (layout())
            layout()->activate();
        // A long list scrolls in whole rows above the status line, which
        // shows the selected entry's hint.
        const int bottom = m_pTWVerticalMenu->mapTo(this, QPoint(0, v.height())).y();
        const int lineTop = height() - STATUS_LINE_HEIGHT;
        const int row = qMax(1, m_pTWVerticalMenu->GetRowHeight());
        if (bottom > lineTop && v.height() > row) {
            // For example, a column of 10 rows of 20 (200 high) ending at y 260, with the status
            // line at 220: (200 - 40) / 20 = 8 rows, so the height becomes 160. At least one row
            // is always kept.
            const int rows = qMax(1, (v.height() - (bottom - lineTop)) / row);
            m_pTWVerticalMenu->setFixedSize(width, rows * row);
            m_contentSize = QSize(width, h.height() + rows * row);
            if (layout())
                layout()->activate();
        }
        // Item sizes are spread over the lists' final fixed sizes.
        m_pTWHorizontalMenu->StretchContent();
        m_pTWVerticalMenu->StretchContent();
        updateGeometry();
    }
    move(0, 0);
    // The background cache is rebuilt for the new sizes on the next paint.
    m_bBackgroundValid = false;
    if (openCommonSubmenu)
        m_iDefaultItem = -1;
    const int result = ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    CJXStatusBarWidget::SetBatteryStatusDisplay(true);
    // Focus returns to the widget that held it before, if it still exists.
    if (focus)
        focus->setFocus();
    return result;
}

void CJXMenu::showEvent(QShowEvent* event)
{
    CJXModalWindow::showEvent(event);
    if (!m_pTWVerticalMenu)
        return;
    // m_iDefaultItem holds an item id looked up in m_options; an unknown id falls back to the
    // first entry.
    if (m_iDefaultItem >= 0) {
        const int index = m_options.IndexById(m_iDefaultItem);
        m_pTWVerticalMenu->SetSelectedItem(index >= 0 ? index : 0);
    } else if (m_iDefaultItem == -1) {
        // -1 sends a left key to this window and selects the last entry, which is the common entry
        // Show appended.
        CJXWidgetInterface::SendKeyEvent(this, WIDGET_KEY_LEFT, 1);
        m_pTWVerticalMenu->SetSelectedItem(qMax(0, m_pTWVerticalMenu->GetItemCount() - 1));
    } else {
        m_pTWVerticalMenu->SetSelectedItem(0);
    }
    m_pTWVerticalMenu->setFocus();
}

void CJXMenu::DestroySubmenu()
{
    // Called before each new popup and on every selection change; deleting a null pointer does
    // nothing.
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
}

void CJXMenu::slotSelectionChanged(int a_iCurrent, int)
{
    // Every selection change closes the old popup; a new one opens only for an entry that has
    // sub-items.
    DestroySubmenu();
    if (!m_pTWVerticalMenu || a_iCurrent < 0 || a_iCurrent >= m_options.m_items.size())
        return;
    const CJXOptionList* subItems = m_options.m_items.at(a_iCurrent).GetSubItems();
    if (!subItems || subItems->m_items.isEmpty())
        return;
    const QRect r = m_pTWVerticalMenu->ItemRect(a_iCurrent).translated(m_pTWVerticalMenu->pos());
    // Anchor is 4 pixels left of the entry, at its vertical middle. Parent coordinates match this
    // window's own because Show moves the menu to 0,0.
    const QPoint anchor = mapToParent(QPoint(r.left() - 4, r.top() + r.height() / 2));
    CreateSubMenu(subItems, anchor);
}

void CJXMenu::CreateSubMenu(const CJXOptionList* list, QPoint anchor)
{
    if (!list || list->m_items.isEmpty())
        return;
    DestroySubmenu();
    m_pSubMenu = new CJXMenuPopup(this);
    m_pSubMenu->ShowContent(list, -1, Qt::Vertical);
    const int w = m_pSubMenu->width();
    const int h = m_pSubMenu->height();
    // The popup's right edge ends 5 pixels right of the anchor, clamped to x 0. Its top goes 10
    // pixels above the anchor, less its top margin, clamped to 0.
    const int x = qMax(0, anchor.x() - w + 5);
    int y = qMax(0, anchor.y() - m_pSubMenu->contentsMargins().top() - 10);
    // The popup is then raised to end above the status line. For a 240-high window, a 100-high
    // popup and a 20-pixel status line, y 150 becomes 120.
    if (y + h > height() - STATUS_LINE_HEIGHT)
        y = height() - h - STATUS_LINE_HEIGHT;
    m_pSubMenu->move(x, y);
    connect(m_pSubMenu->GetList(), &CJXListWidget::signalItemActivated, this, &CJXMenu::slotSubMenuActivated);
    // The popup opens grayed, so digits keep going to the column until FocusSubMenu moves focus
    // into it.
    m_pSubMenu->GrayNumericalShortcuts(true);
    m_pSubMenu->show();
}

void CJXMenu::FocusSubMenu()
{
    // Callers must check that m_pSubMenu exists. Focus goes to the popup's first entry and its
    // digits go live. Both menu lists are grayed, so only the popup answers number keys.
    m_pSubMenu->GetList()->SetSelectedItem(0);
    m_pSubMenu->setFocus();
    m_pSubMenu->GrayNumericalShortcuts(false);
    m_pTWHorizontalMenu->GrayNumericalShortcuts(true);
    m_pTWVerticalMenu->GrayNumericalShortcuts(true);
}

void CJXMenu::slotHorizontalMenuActivated(int a_iIndex)
{
    // Out-of-range indices are ignored; otherwise the picture's id ends the menu.
    if (a_iIndex >= 0 && a_iIndex < m_horizontalOptions.m_items.size())
        ModalExit(m_horizontalOptions.m_items.at(a_iIndex).m_iId);
}

void CJXMenu::slotVerticalMenuActivated(int a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= m_options.m_items.size())
        return;
    // Activating an entry that has a popup moves into the popup instead of ending; any other entry
    // ends the menu with its id.
    if (m_pSubMenu)
        FocusSubMenu();
    else
        ModalExit(m_options.m_items.at(a_iIndex).m_iId);
}

void CJXMenu::slotSubMenuActivated(int a_iIndex)
{
    // The chosen popup item's id ends the menu.
    if (!m_pSubMenu || !m_pSubMenu->GetContent())
        return;
    const CJXOptionList& items = *m_pSubMenu->GetContent();
    if (a_iIndex >= 0 && a_iIndex < items.m_items.size())
        ModalExit(items.m_items.at(a_iIndex).m_iId);
}

bool CJXMenu::OnJoystick(int key)
{
    // Long left, long right and keys outside the joystick range are swallowed; this method returns
    // true for every key.
    if (key < WIDGET_KEY_LEFT || key > WIDGET_KEY_LONG_DOWN || key == WIDGET_KEY_LONG_LEFT
        || key == WIDGET_KEY_LONG_RIGHT)
        return true;
    if (!m_pTWHorizontalMenu || !m_pTWVerticalMenu)
        return true;
    QWidget* focus = focusWidget();
    CJXListWidget* horizontal = m_pTWHorizontalMenu;
    CJXListWidget* vertical = m_pTWVerticalMenu;
    CJXListWidget* sub = m_pSubMenu ? m_pSubMenu->GetList() : nullptr;
    switch (key) {
    case WIDGET_KEY_LEFT:
        // Left enters the popup when it is not yet focused.
        if (sub && focus != sub)
            FocusSubMenu();
        break;
    case WIDGET_KEY_RIGHT:
        // Right leaves the popup back to the column. It clears the popup's selection, shows the
        // column entry's hint again and returns the digits to both menu lists.
        if (sub && focus == sub) {
            sub->SetSelectedItem(-1);
            vertical->setFocus();
            vertical->ShowHint(vertical->GetSelectedItem());
            m_pSubMenu->GrayNumericalShortcuts(true);
            horizontal->GrayNumericalShortcuts(false);
            vertical->GrayNumericalShortcuts(false);
        }
        break;
    default:
        // Up and down leave one list for the other: up enters the vertical
        // list at its end, down at its start.
        if (focus == horizontal) {
            const bool up = key == WIDGET_KEY_UP || key == WIDGET_KEY_LONG_UP;
            horizontal->SetSelectedItem(-1);
            vertical->SetSelectedItem(up ? vertical->GetItemCount() - 1 : 0);
            vertical->setFocus();
        } else if (focus == vertical) {
            vertical->SetSelectedItem(-1);
            horizontal->SetSelectedItem(0);
            horizontal->setFocus();
        }
        break;
    }
    return true;
}

bool CJXMenu::OnJoystickLong(int key)
{
    // Long presses are handled exactly like short ones.
    return OnJoystick(key);
}

bool CJXMenu::OnHardKey(int key)
{
    switch (key) {
    // The first Menu press jumps to the common entry, opening its popup through
    // slotSelectionChanged, and moves into it. A press while that entry is already selected ends
    // with -1, as does a menu without widgets.
    case WIDGET_KEY_MENU: {
        if (!m_pTWVerticalMenu) {
            ModalExit(-1);
            break;
        }
        const int common = m_options.IndexById(ID_COMMON_ENTRY);
        if (common < 0 || m_pTWVerticalMenu->GetSelectedItem() != common) {
            m_pTWVerticalMenu->SetSelectedItem(qMax(0, common));
            m_pTWVerticalMenu->setFocus();
            OnJoystick(WIDGET_KEY_LEFT);
        } else {
            ModalExit(-1);
        }
        break;
    }
    // Each screen key ends the menu with its function-key id; any other hard key ends it with -1.
    case WIDGET_KEY_FIRST_SCREEN:
        ModalExit(ID_FIRST_FUNCTION_KEY);
        break;
    case WIDGET_KEY_SECOND_SCREEN:
        ModalExit(ID_SECOND_FUNCTION_KEY);
        break;
    case WIDGET_KEY_THIRD_SCREEN:
        ModalExit(ID_THIRD_FUNCTION_KEY);
        break;
    default:
        ModalExit(-1);
        break;
    }
    return true;
}

void CJXMenu::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Built once per Show, because Show clears m_bBackgroundValid. Every later paint reuses the
    // cache.
    if (!m_bBackgroundValid) {
        m_background = QPixmap(size());
        m_background.fill(Qt::transparent);
        m_bBackgroundValid = true;
        QPainter p(&m_background);
        // The whole screen above the status line, whatever part this paint
        // asks for: the cache serves every later paint.
        const QRect dimmed(0, 0, width(), height() - STATUS_LINE_HEIGHT);
        // Source mode writes the dim colour with its alpha instead of blending it. Normal blending
        // is restored for the frames.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Device type 1 gets no dimming; all others get black at alpha 63 of 255.
        p.fillRect(dimmed, CJXHardware::GetDeviceType() == 1 ? QColor(Qt::transparent) : QColor(0, 0, 0, 63));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRect contents = contentsRect();
        const int iconBottom = m_pFIconBox ? m_pFIconBox->geometry().bottom() : contents.top();
        // The outer frame runs from the content's left edge, less both left margins, to the right
        // screen edge. It spans from the top down to the icon strip's bottom plus the frame's
        // bottom margin.
        m_menuFrame.Paint(p,
            QRect(QPoint(contents.right() - m_contentSize.width() - m_menuFrame.GetLeftMargin()
                          - m_listFrame.GetLeftMargin(),
                      0),
                QPoint(width() - 1, iconBottom + m_menuFrame.GetBottomMargin() - 1)));
        QPixmap corner;
        QPixmap topRight;
        // The corner is drawn only when both pictures load. It is placed so its right edge lies
        // the top-right picture's width, less one pixel, from the screen's right edge.
        if (CDSDisplayScheme::GetPixmap(MENU_CORNER_PICTURE, corner)
            && CDSDisplayScheme::GetPixmap(MENU_TOP_RIGHT_PICTURE, topRight))
            p.drawPixmap(width() - corner.width() - topRight.width() + 1, 0, corner);
        // The inner frame wraps the lists' content size plus its own four margins.
        m_listFrame.Paint(p,
            QRect(contents.right() - m_contentSize.width() - m_listFrame.GetLeftMargin(),
                contents.top() - m_listFrame.GetTopMargin(),
                m_contentSize.width() + m_listFrame.GetLeftMargin() + m_listFrame.GetRightMargin(),
                m_contentSize.height() + m_listFrame.GetTopMargin() + m_listFrame.GetBottomMargin()));
    }
    // Each paint copies just the requested part of the cache.
    painter.drawPixmap(rect, m_background, rect);
}
