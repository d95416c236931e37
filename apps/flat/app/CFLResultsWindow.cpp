#include "apps/flat/app/CFLResultsWindow.h"

#include "apps/flat/app/CFLWindowManager.h"
#include "frame/app/CJXWindowManager.h"

#include <QVariant>

const int CFLResultsWindow::s_aScreenID[2] = { CFLWindowManager::WINDOW_RESULTS, CFLWindowManager::WINDOW_RESULTS_TABLE };
int CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_GRAPHICAL;
int CFLResultsWindow::s_eForcedNextScreen = -1;

CFLResultsWindow::CFLResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CFLWindow(parent, flags)
{
}

CFLResultsWindow::~CFLResultsWindow() = default;

bool CFLResultsWindow::SwitchToResultsScreen(int screen)
{
    const int previous = s_eCurrentScreen;
    // Before the switch, so that the opening screen sees it.
    s_eCurrentScreen = screen;
    bool switched = false;
    if (screen == RESULTS_GRAPHICAL || screen == RESULTS_TABLE)
        switched = CJXWindowManager::SwitchTo(s_aScreenID[screen], QVariant());
    if (!switched)
        s_eCurrentScreen = previous;
    return switched;
}

int CFLResultsWindow::GetNextResultsScreen()
{
    if (s_eForcedNextScreen != -1)
        return s_eForcedNextScreen;
    const int next = s_eCurrentScreen + 1;
    return next > RESULTS_TABLE ? RESULTS_GRAPHICAL : next;
}
