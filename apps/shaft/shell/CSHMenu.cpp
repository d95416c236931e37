/*
 * Extends the framework menu with a soft-foot icon in its horizontal row. The decimal-point key
 * closes the menu with the soft-foot command, the same command that CSHWindow::OnMenu turns into a
 * switch to the soft-foot screen.
 */
#include "apps/shaft/shell/CSHMenu.h"

#include "apps/shaft/shell/CSHWindow.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QIcon>

namespace {

// The soft-foot icon of the menu's top row; the item has no shortcut digit.
const long kShellMenuSoftFootPicture = 0x04000023;
const int kShellMenuNoShortcut = -101;

} // namespace

CSHMenu::CSHMenu(QWidget* parent)
    : CJXMenu(parent)
{
}

CSHMenu::~CSHMenu() = default;

bool CSHMenu::OnNumericKey(int key)
{
    // Every numeric key counts as handled, so no digit reaches the base menu; only the point key
    // closes it.
    if (key == WIDGET_KEY_NUMERIC_POINT)
        ModalExit(CSHWindow::MENU_SOFT_FOOT);
    return true;
}

void CSHMenu::InitializeHorizontalMenuItems(CJXOptionList& items)
{
    // The base fills the row before the soft-foot item is added.
    CJXMenu::InitializeHorizontalMenuItems(items);
    CJXOptionListItem& softFoot = items.AddItem(CSHWindow::MENU_SOFT_FOOT, QString(),
        QIcon(CDSDisplayScheme::GetPixmap(kShellMenuSoftFootPicture)), nullptr, 0, kShellMenuNoShortcut);
    // The hint is translated text 1600.
    softFoot.m_strHint = CITranslator::Str(1600);
}
