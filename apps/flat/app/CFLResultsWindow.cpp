#include "apps/flat/app/CFLResultsWindow.h"

#include "apps/flat/app/CFLWindowManager.h"
#include "apps/level/app/CLVResultsScreens.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindowManager.h"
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

const int CFLResultsWindow::s_aScreenID[2] = { CFLWindowManager::WINDOW_RESULTS, CFLWindowManager::WINDOW_RESULTS_TABLE };
int CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_GRAPHICAL;
int CFLResultsWindow::s_eForcedNextScreen = -1;

namespace {

CWEGridController* FlatResultsGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

void FlatResultsAddSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
{
    menu.AddSubItem(id, parent, CITranslator::Str(text), CITranslator::Str(hint),
        QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
}

} // namespace

CFLResultsWindow::CFLResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CFLWindow(parent, flags)
{
}

CFLResultsWindow::~CFLResultsWindow() = default;

bool CFLResultsWindow::SwitchToResultsScreen(int screen)
{
    return CLVResultsScreens::SwitchTo(s_aScreenID, s_eCurrentScreen, screen);
}

int CFLResultsWindow::GetNextResultsScreen()
{
    return CLVResultsScreens::Next(s_eCurrentScreen, s_eForcedNextScreen);
}

bool CFLResultsWindow::UpdateToleranceLeds()
{
    CWEGridController* grid = FlatResultsGrid();
    if (!grid || !CWEViewController::GetInstance())
        return false;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return false;
    const double x = calculator->GetExtremeResultValue(DIRECTION_X, true);
    const double y = calculator->GetExtremeResultValue(DIRECTION_Y, true);
    // The pair goes y first, as the calculator takes it.
    const int led = CLVResultsScreens::LedOfRange(int(calculator->CheckToleranceRange(y, x)));
    return led ? SetOnlyTheseLedsOn(led) : SetLedsOff(LEDS_USER);
}

bool CFLResultsWindow::IsFirstResultReference()
{
    CWEGridController* grid = FlatResultsGrid();
    return grid && grid->GetResultReference() == CBWResultsParameters::REFERENCE_POINTS;
}

bool CFLResultsWindow::SaveCurrentFile()
{
    CJXFileController* files = CJXFileController::GetInstance();
    if (!files || !files->CanOpenSave())
        return false;
    files->Autosave();
    if (!files->m_strCurrentFile.isEmpty())
        return files->Save(files->m_strCurrentFile);
    SwitchTo(CFLWindowManager::WINDOW_FILE_SAVE, QVariant());
    return false;
}

void CFLResultsWindow::ShowSelectedPointMessage()
{
    CWEGridController* grid = FlatResultsGrid();
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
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

bool CFLResultsWindow::OnHardKey(int key)
{
    switch (key) {
    case KEY_BACK:
        return true;
    case KEY_RESULTS:
        return SwitchToResultsScreen(GetNextResultsScreen());
    default:
        return CFLWindow::OnHardKey(key);
    }
}

void CFLResultsWindow::WindowOpen()
{
    UpdateToleranceLeds();
    CFLWindow::WindowOpen();
}

void CFLResultsWindow::WindowClose()
{
    SetLedsOff(LEDS_USER);
    CFLWindow::WindowClose();
}

void CFLResultsWindow::OnMenuOption(int id)
{
    CWEGridController* grid = FlatResultsGrid();
    switch (id) {
    case MENU_SAVE:
        SaveCurrentFile();
        break;
    case MENU_REFERENCE_ONE:
    case MENU_REFERENCE_TWO:
        if (grid)
            grid->SetResultReference(id == MENU_REFERENCE_ONE ? CBWResultsParameters::REFERENCE_POINTS
                                                              : CBWResultsParameters::REFERENCE_PLANE);
        UpdateResults();
        break;
    case MENU_GRAPHICAL:
    case MENU_TABLE:
        s_eForcedNextScreen = -1;
        SwitchToResultsScreen(id == MENU_GRAPHICAL ? RESULTS_GRAPHICAL : RESULTS_TABLE);
        break;
    case MENU_STATISTICS:
        SwitchTo(CFLWindowManager::WINDOW_RESULTS_STATISTICS, QVariant());
        break;
    case MENU_TOLERANCES:
        SwitchTo(CFLWindowManager::WINDOW_TOLERANCES, QVariant());
        break;
    default:
        CFLWindow::OnMenuOption(id);
        break;
    }
}

void CFLResultsWindow::InitializeMenu(CJXMenu& menu)
{
    const long referencePicture = 0x900E00E;
    menu.AddItem(MENU_REFERENCE, CITranslator::Str(5099), CITranslator::Str(5100),
        QIcon(CDSDisplayScheme::GetPixmap(referencePicture)), 0, -1);
    if (!IsFirstResultReference())
        FlatResultsAddSubItem(menu, MENU_REFERENCE_ONE, MENU_REFERENCE, 5101, 5102, 0x900E00C, 1);
    else
        FlatResultsAddSubItem(menu, MENU_REFERENCE_TWO, MENU_REFERENCE, 5103, 5104, 0x900E00D, 2);
    AddResultsMenuItems(menu);
    CJXFileController* files = CJXFileController::GetInstance();
    if (files && files->CanOpenSave()) {
        const long savePicture = 0x4002001;
        menu.AddItem(MENU_SAVE, CITranslator::Str(5239), CITranslator::Str(5257),
            QIcon(CDSDisplayScheme::GetPixmap(savePicture)), savePicture, -1);
    }
    menu.SetDefaultItem(MENU_REFERENCE);
    CFLWindow::InitializeMenu(menu);
}
