#include "apps/flat/app/CFLMenu.h"

#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXFileController.h"

CFLMenu::CFLMenu(QWidget* parent)
    : CLVMenu(parent)
{
}

CFLMenu::~CFLMenu() = default;

bool CFLMenu::IsFileCommandPresent(int menuId, CJXFileController* controller, bool justInitialised) const
{
    // A surface opens and saves only while its controller allows it, and a
    // new one is not saved; resuming a new one needs no controller.
    const bool openSave = controller && controller->CanOpenSave();
    switch (menuId) {
    case CJXWindow::MENU_OPEN_FILE:
        return openSave;
    case CJXWindow::MENU_SAVE_FILE:
        return openSave && !justInitialised;
    default:
        return justInitialised || (controller && controller->IsModified());
    }
}
