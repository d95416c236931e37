/*
 * Shared behaviour of the flatness results screens, on top of the levelling results window. The
 * program's menu-command numbers feed the shared reference, save and results items. The tolerance
 * LEDs follow the calculator's extreme values, and a status message describes the focused point.
 * Menu commands go first to the shared results handler and fall through to CFLWindow only when it
 * does not take them.
 */
#include "apps/flat/app/CFLResultsWindow.h"

#include "apps/level/app/CLVResultsScreens.h"
#include "basemodel/SCouplingResult.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QVariant>

namespace {

// The commands both programs' results screens offer.
const CFLResultsWindow::SResultsMenu kFlatResultsMenu = { CFLResultsWindow::MENU_REFERENCE,
    CFLResultsWindow::MENU_REFERENCE_ONE, CFLResultsWindow::MENU_REFERENCE_TWO, CFLResultsWindow::MENU_SAVE,
    CFLResultsWindow::MENU_GRAPHICAL, CFLResultsWindow::MENU_TABLE, CFLResultsWindow::MENU_STATISTICS,
    CFLResultsWindow::MENU_TOLERANCES };

} // namespace

CFLResultsWindow::CFLResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CLVResultsWindow<CFLWindow>(parent, flags)
{
}

CFLResultsWindow::~CFLResultsWindow() = default;

const CFLResultsWindow::SResultsMenu& CFLResultsWindow::ResultsMenu()
{
    return kFlatResultsMenu;
}

bool CFLResultsWindow::UpdateToleranceLeds()
{
    CWEGridController* grid = ResultsGrid();
    // Returns false with no grid or no view controller, and the LEDs are then left as they were.
    if (!grid || !CWEViewController::GetInstance())
        return false;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return false;
    const double x = calculator->GetExtremeResultValue(DIRECTION_X, true);
    const double y = calculator->GetExtremeResultValue(DIRECTION_Y, true);
    // The pair goes y first, as the calculator takes it.
    const int led = CLVResultsScreens::LedOfRange(int(calculator->CheckToleranceRange(y, x)));
    // A zero from LedOfRange switches the user LEDs off; any other value lights that LED alone.
    return led ? SetOnlyTheseLedsOn(led) : SetLedsOff(LEDS_USER);
}

bool CFLResultsWindow::IsFirstResultReference()
{
    CWEGridController* grid = ResultsGrid();
    // True only when a grid exists and its reference is the points reference.
    return grid && grid->GetResultReference() == CBWResultsParameters::REFERENCE_POINTS;
}

bool CFLResultsWindow::SaveCurrentFile()
{
    return SaveWhereAllowed();
}

void CFLResultsWindow::ShowSelectedPointMessage()
{
    CWEGridController* grid = ResultsGrid();
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    // Nothing happens without a grid, a view or any points. A missing point at the focused
    // position shows no message but still repaints.
    if (grid && view && grid->GetPointCount() > 0) {
        if (CBWPoint* point = grid->GetPoint(view->GetFocusedPosition())) {
            if (!point->IsVisible())
                ShowMessage(CITranslator::Str(5396));
            else
                ShowMessage(CITranslator::Str(point->IsFixed() ? 5246 : 5247));
        }
        repaint();
    }
}

void CFLResultsWindow::OnMenuOption(int id)
{
    // The shared handler sees the command first; only commands it does not take reach CFLWindow.
    if (!OnResultsMenuOption(id, kFlatResultsMenu))
        CFLWindow::OnMenuOption(id);
}

void CFLResultsWindow::InitializeMenu(CJXMenu& menu)
{
    AddReferenceItems(menu, kFlatResultsMenu, IsFirstResultReference());
    AddResultsMenuItems(menu);
    CJXFileController* files = CJXFileController::GetInstance();
    // The save item is added only while the framework file controller allows opening and saving.
    if (files && files->CanOpenSave())
        AddSaveItem(menu, kFlatResultsMenu);
    // The reference item is the default, and the program's items are added before the base menu's.
    menu.SetDefaultItem(MENU_REFERENCE);
    CFLWindow::InitializeMenu(menu);
}
