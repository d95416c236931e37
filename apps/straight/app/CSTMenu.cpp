#include "apps/straight/app/CSTMenu.h"

#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXFileController.h"

CSTMenu::CSTMenu(QWidget* parent)
    : CLVMenu(parent)
{
}

CSTMenu::~CSTMenu() = default;

bool CSTMenu::IsFileCommandPresent(int menuId, CJXFileController* controller, bool justInitialised) const
{
    // A line opens and saves whenever there is a controller, whatever its
    // open-save state; resuming needs the controller.
    if (menuId == CJXWindow::MENU_RESUME_FILE)
        return controller && (controller->IsModified() || justInitialised);
    return controller != nullptr;
}
