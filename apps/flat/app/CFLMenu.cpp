#include "apps/flat/app/CFLMenu.h"

#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QIcon>

namespace {

enum EFlatMenuPresence { FL_MENU_OPEN_SAVE, FL_MENU_SAVE, FL_MENU_NOT_JUST_INITIALISED, FL_MENU_CHANGED, FL_MENU_ALWAYS };

struct SFlatMenuEntry {
    int id;
    int text;
    int hint;
    long picture;
    int shortcut;
    EFlatMenuPresence presence;
};

// The framework's list without the file information entry.
const SFlatMenuEntry FL_MENU_COMMON_ENTRIES[] = {
    { CJXWindow::MENU_OPEN_FILE, 1603, 1604, 0x4002000, 1, FL_MENU_OPEN_SAVE },
    { CJXWindow::MENU_SAVE_FILE, 1605, 1606, 0x4002001, 2, FL_MENU_SAVE },
    { CJXWindow::MENU_NEW_FILE, 2189, 2190, 0x900e030, 3, FL_MENU_NOT_JUST_INITIALISED },
    { CJXWindow::MENU_RESUME_FILE, 3078, 1880, 0x8009010, 4, FL_MENU_CHANGED },
    { CJXWindow::MENU_REPORT, 1607, 1608, 0x4002002, 5, FL_MENU_ALWAYS },
    { CJXWindow::MENU_CONFIGURATION, 1609, 1610, 0x4002004, 6, FL_MENU_ALWAYS },
    { CJXWindow::MENU_APPLICATION_DETAILS, 2355, 2356, 0x3000032, 7, FL_MENU_ALWAYS },
    { CJXWindow::MENU_APPLICATION_MANAGER, 2191, 2195, 0x3000042, 8, FL_MENU_ALWAYS },
    { CJXWindow::MENU_EXIT, 1611, 1612, 0x4002005, 0, FL_MENU_ALWAYS },
};

} // namespace

CFLMenu::CFLMenu(QWidget* parent)
    : CJXMenu(parent)
{
}

CFLMenu::~CFLMenu() = default;

CJXOptionList CFLMenu::GetCommonSubmenuItem()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    const bool justInitialised = CJXFileController::GetJustInitialised();
    const bool openSave = controller && controller->CanOpenSave();
    CJXOptionList list;
    for (const SFlatMenuEntry& entry : FL_MENU_COMMON_ENTRIES) {
        bool present = true;
        switch (entry.presence) {
        case FL_MENU_OPEN_SAVE:
            present = openSave;
            break;
        case FL_MENU_SAVE:
            present = openSave && !justInitialised;
            break;
        case FL_MENU_NOT_JUST_INITIALISED:
            present = !justInitialised;
            break;
        case FL_MENU_CHANGED:
            present = justInitialised || (controller && controller->IsModified());
            break;
        case FL_MENU_ALWAYS:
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
