#include "apps/straight/app/CSTResultsWindow.h"

#include "apps/level/app/CLVResultsScreens.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QVariant>

const int CSTResultsWindow::s_aScreenID[2]
    = { CSTWindowManager::WINDOW_RESULTS, CSTWindowManager::WINDOW_RESULTS_TABLE };
int CSTResultsWindow::s_eCurrentScreen = CSTResultsWindow::RESULTS_GRAPHICAL;
int CSTResultsWindow::s_eForcedNextScreen = -1;

namespace {

const int kResultsWindowDefaultTimeout = -1;
// Fixed points the second reference needs.
const unsigned kResultsWindowReferenceFixedPoints = 2;

CWEGridController* ResultsWindowGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

void ResultsWindowAddSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
{
    menu.AddSubItem(id, parent, CITranslator::Str(text), CITranslator::Str(hint),
        QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
}

// The work's results parameters, or null.
const CBWResultsParameters* ResultsWindowParameters()
{
    CWEGridController* grid = ResultsWindowGrid();
    if (!grid || !grid->GetWork())
        return nullptr;
    return &grid->GetWork()->GetParameters().m_ResultsParameters;
}

bool ResultsWindowTypeIs(CBWResultsParameters::EResultType type)
{
    const CBWResultsParameters* parameters = ResultsWindowParameters();
    return parameters && parameters->GetResultType() == type;
}

} // namespace

CSTResultsWindow::CSTResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CSTWindow(parent, flags)
{
}

CSTResultsWindow::~CSTResultsWindow() = default;

bool CSTResultsWindow::SwitchToScreen(int screen)
{
    return CLVResultsScreens::SwitchTo(s_aScreenID, s_eCurrentScreen, screen);
}

int CSTResultsWindow::GetNextScreen()
{
    return CLVResultsScreens::Next(s_eCurrentScreen, s_eForcedNextScreen);
}

bool CSTResultsWindow::IsResultReferenceOne()
{
    const CBWResultsParameters* parameters = ResultsWindowParameters();
    return parameters && parameters->GetReferenceType() == CBWResultsParameters::REFERENCE_POINTS;
}

bool CSTResultsWindow::IsResultTypeOne()
{
    return ResultsWindowTypeIs(CBWResultsParameters::RESULT_TYPE_CORRECTED);
}

bool CSTResultsWindow::IsResultTypeTwo()
{
    return ResultsWindowTypeIs(CBWResultsParameters::RESULT_TYPE_MEASURED);
}

bool CSTResultsWindow::IsResultTypeThree()
{
    return ResultsWindowTypeIs(CBWResultsParameters::RESULT_TYPE_OFFSET);
}

bool CSTResultsWindow::OnHardKey(int key)
{
    switch (key) {
    case KEY_BACK:
        return true;
    case KEY_RESULTS:
        return SwitchToScreen(GetNextScreen());
    default:
        return CSTWindow::OnHardKey(key);
    }
}

void CSTResultsWindow::WindowOpen()
{
    UpdateToleranceLeds();
    CJXWindow::WindowOpen();
}

void CSTResultsWindow::WindowClose()
{
    SetLedsOff(LEDS_USER);
    CJXWindow::WindowClose();
}

void CSTResultsWindow::UpdateToleranceLeds()
{
    CWEGridController* grid = ResultsWindowGrid();
    if (!grid || !CWEViewController::GetInstance())
        return;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return;
    const double horizontal = calculator->GetExtremeResultValue(DIRECTION_X, true);
    const double vertical = calculator->GetExtremeResultValue(DIRECTION_Y, true);
    ShowToleranceRange(calculator->CheckToleranceRange(horizontal, vertical));
}

void CSTResultsWindow::ShowToleranceRange(int range)
{
    if (const int led = CLVResultsScreens::LedOfRange(range))
        SetOnlyTheseLedsOn(led);
    else
        SetLedsOff(LEDS_USER);
}

void CSTResultsWindow::InitializeMenu(CJXMenu& menu)
{
    const long referencePicture = 0x900e00e;
    menu.AddItem(MENU_REFERENCE, CITranslator::Str(5099), CITranslator::Str(5100),
        QIcon(CDSDisplayScheme::GetPixmap(referencePicture)), 0, -1);
    if (IsResultReferenceOne())
        ResultsWindowAddSubItem(menu, MENU_REFERENCE_TWO, MENU_REFERENCE, 5103, 5104, 0x900e00d, 2);
    else
        ResultsWindowAddSubItem(menu, MENU_REFERENCE_ONE, MENU_REFERENCE, 5101, 5102, 0x900e00c, 1);

    const long typePicture = 0x900e020;
    menu.AddItem(MENU_TYPE, CITranslator::Str(5105), CITranslator::Str(5106),
        QIcon(CDSDisplayScheme::GetPixmap(typePicture)), 0, -1);
    if (!IsResultTypeTwo())
        ResultsWindowAddSubItem(menu, MENU_TYPE_TWO, MENU_TYPE, 5107, 5108, 0x900e021, 1);
    if (!IsResultTypeOne())
        ResultsWindowAddSubItem(menu, MENU_TYPE_ONE, MENU_TYPE, 5109, 5110, 0x900e022, 2);
    if (!IsResultTypeThree())
        ResultsWindowAddSubItem(menu, MENU_TYPE_THREE, MENU_TYPE, 5111, 5112, 0x900e034, 3);

    const long movePicture = 0x8009024;
    menu.AddItem(MENU_MOVE, CITranslator::Str(5273), CITranslator::Str(5274),
        QIcon(CDSDisplayScheme::GetPixmap(movePicture)), movePicture, -1);
    InitializeResultsMenu(menu);
    if (CJXFileController::GetInstance()) {
        const long savePicture = 0x4002001;
        menu.AddItem(MENU_SAVE, CITranslator::Str(5239), CITranslator::Str(5257),
            QIcon(CDSDisplayScheme::GetPixmap(savePicture)), savePicture, -1);
    }
    menu.SetDefaultItem(MENU_REFERENCE);
}

void CSTResultsWindow::OnMenuOption(int id)
{
    CWEGridController* grid = ResultsWindowGrid();
    switch (id) {
    case MENU_MOVE:
        if (!grid)
            break;
        if (grid->GetResultReference() == CBWResultsParameters::REFERENCE_POINTS) {
            SwitchTo(CSTWindowManager::WINDOW_MOVE, QVariant());
        } else if (grid->GetResultReference() == CBWResultsParameters::REFERENCE_PLANE) {
            if (grid->GetFixedCount() == kResultsWindowReferenceFixedPoints)
                SwitchTo(CSTWindowManager::WINDOW_MOVE, QVariant());
            else
                CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
                    CITranslator::Str(5272), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
                    CJXMessageBox::BUTTON_NONE, kResultsWindowDefaultTimeout, false, false);
        }
        break;
    case MENU_SAVE:
        SaveFile();
        break;
    case MENU_REFERENCE_ONE:
    case MENU_REFERENCE_TWO:
        if (grid)
            grid->SetResultReference(id == MENU_REFERENCE_ONE ? CBWResultsParameters::REFERENCE_POINTS
                                                              : CBWResultsParameters::REFERENCE_PLANE);
        UpdateResults();
        break;
    case MENU_TYPE_TWO:
    case MENU_TYPE_ONE:
    case MENU_TYPE_THREE:
        if (grid)
            grid->SetResultType(id == MENU_TYPE_TWO ? CBWResultsParameters::RESULT_TYPE_MEASURED
                    : id == MENU_TYPE_ONE           ? CBWResultsParameters::RESULT_TYPE_CORRECTED
                                                    : CBWResultsParameters::RESULT_TYPE_OFFSET);
        UpdateResults();
        break;
    case MENU_GRAPHICAL:
    case MENU_TABLE:
        s_eForcedNextScreen = -1;
        SwitchToScreen(id == MENU_GRAPHICAL ? RESULTS_GRAPHICAL : RESULTS_TABLE);
        break;
    case MENU_STATISTICS:
        SwitchTo(CSTWindowManager::WINDOW_RESULTS_STATISTICS, QVariant());
        break;
    case MENU_TOLERANCES:
        SwitchTo(CSTWindowManager::WINDOW_TOLERANCES, QVariant());
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

bool CSTResultsWindow::SaveFile()
{
    CJXFileController* files = CJXFileController::GetInstance();
    if (!files)
        return false;
    files->Autosave();
    if (!files->m_strCurrentFile.isEmpty())
        return files->Save(files->m_strCurrentFile);
    SwitchTo(CSTWindowManager::WINDOW_FILE_SAVE, QVariant());
    return false;
}
