#include "apps/straight/app/CSTMenu.h"

#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QIcon>

namespace {

enum EStraightMenuPresence { ST_MENU_WITH_CONTROLLER, ST_MENU_NOT_JUST_INITIALISED, ST_MENU_CHANGED, ST_MENU_ALWAYS };

struct SStraightMenuEntry {
    int id;
    int text;
    int hint;
    long picture;
    int shortcut;
    EStraightMenuPresence presence;
};

// The framework's list without the file information entry.
const SStraightMenuEntry ST_MENU_COMMON_ENTRIES[] = {
    { CJXWindow::MENU_OPEN_FILE, 1603, 1604, 0x4002000, 1, ST_MENU_WITH_CONTROLLER },
    { CJXWindow::MENU_SAVE_FILE, 1605, 1606, 0x4002001, 2, ST_MENU_WITH_CONTROLLER },
    { CJXWindow::MENU_NEW_FILE, 2189, 2190, 0x900e030, 3, ST_MENU_NOT_JUST_INITIALISED },
    { CJXWindow::MENU_RESUME_FILE, 3078, 1880, 0x8009010, 4, ST_MENU_CHANGED },
    { CJXWindow::MENU_REPORT, 1607, 1608, 0x4002002, 5, ST_MENU_ALWAYS },
    { CJXWindow::MENU_CONFIGURATION, 1609, 1610, 0x4002004, 6, ST_MENU_ALWAYS },
    { CJXWindow::MENU_APPLICATION_DETAILS, 2355, 2356, 0x3000032, 7, ST_MENU_ALWAYS },
    { CJXWindow::MENU_APPLICATION_MANAGER, 2191, 2195, 0x3000042, 8, ST_MENU_ALWAYS },
    { CJXWindow::MENU_EXIT, 1611, 1612, 0x4002005, 0, ST_MENU_ALWAYS },
};

} // namespace

CSTMenu::CSTMenu(QWidget* parent)
    : CJXMenu(parent)
{
}

CSTMenu::~CSTMenu() = default;

CJXOptionList CSTMenu::GetCommonSubmenuItem()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    const bool justInitialised = CJXFileController::GetJustInitialised();
    CJXOptionList list;
    for (const SStraightMenuEntry& entry : ST_MENU_COMMON_ENTRIES) {
        bool present = true;
        switch (entry.presence) {
        case ST_MENU_WITH_CONTROLLER:
            present = controller != nullptr;
            break;
        case ST_MENU_NOT_JUST_INITIALISED:
            present = !justInitialised;
            break;
        case ST_MENU_CHANGED:
            present = controller && (controller->IsModified() || justInitialised);
            break;
        case ST_MENU_ALWAYS:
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
