/*
 * Builds the flatness program's screens and menus for the framework's window manager. CreateWindow
 * sends framework ids to the framework factory and makes the program's own screens with no parent.
 * Any other id goes on to the device-screen manager. Every window gets a CFLMenu, and GetInstance
 * installs this manager in the shared manager pointer on first use.
 */
#include "apps/flat/app/CFLWindowManager.h"

#include "apps/flat/app/CFLMenu.h"
#include "apps/flat/measure/CFLAutoRoutingOptions.h"
#include "apps/flat/measure/CFLMeasurement.h"
#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/report/CFLReport.h"
#include "apps/flat/results/CFLResults.h"
#include "apps/flat/results/CFLResultsStatistics.h"
#include "apps/flat/results/CFLResultsTable.h"
#include "apps/flat/results/CFLTolerances.h"
#include "apps/flat/setup/CFLDimensions.h"
#include "apps/flat/setup/CFLNewSurfaceWizard.h"
#include "devscreens/CMSXYView.h"

namespace {

// File open and save, configuration, device, printer and regional settings,
// application manager, application and detailed settings, file information.
const int FL_FRAMEWORK_WINDOWS[] = { CJXWindowManager::WINDOW_FILE_OPEN, CJXWindowManager::WINDOW_FILE_SAVE,
    CJXWindowManager::WINDOW_MAIN_CONFIGURATION, CJXWindowManager::WINDOW_DEVICE_SETTINGS,
    CJXWindowManager::WINDOW_PRINTER_SETTINGS, CJXWindowManager::WINDOW_LOCAL_SETTINGS,
    CJXWindowManager::WINDOW_APPLICATION_MANAGER, CJXWindowManager::WINDOW_APPLICATION_SETTINGS,
    CJXWindowManager::WINDOW_DETAILED_SETTINGS, CJXWindowManager::WINDOW_FILE_INFO };

} // namespace

CFLWindowManager::CFLWindowManager() = default;

CFLWindowManager::~CFLWindowManager() = default;

CFLWindowManager* CFLWindowManager::GetInstance()
{
    if (!s_pWindowManagerInstance)
        s_pWindowManagerInstance = new CFLWindowManager;
    // dynamic_cast yields null when a manager of another class was installed first.
    return dynamic_cast<CFLWindowManager*>(s_pWindowManagerInstance);
}

bool CFLWindowManager::IsFrameworkWindow(int id)
{
    // A linear search over the ten framework ids.
    for (int framework : FL_FRAMEWORK_WINDOWS) {
        if (framework == id)
            return true;
    }
    return false;
}

CJXWindow* CFLWindowManager::CreateWindow(int id)
{
    // The framework list is checked before the switch, so a framework id equal to one of the
    // program's ids still gets the framework screen.
    if (IsFrameworkWindow(id))
        return CJXWindowManager::CreateWindow(id);
    switch (id) {
    // WINDOW_NEW_SURFACE_WIZARD has the same value as the shared WINDOW_WIZARD, so this case
    // serves both names.
    case WINDOW_NEW_SURFACE_WIZARD:
        return new CFLNewSurfaceWizard(nullptr);
    case WINDOW_DIMENSIONS:
        return new CFLDimensions(nullptr);
    case WINDOW_MEASUREMENT:
        return new CFLMeasurement(nullptr);
    case WINDOW_RESULTS:
        return new CFLResults(nullptr);
    case WINDOW_TOLERANCES:
        return new CFLTolerances(nullptr);
    case WINDOW_RESULTS_STATISTICS:
        return new CFLResultsStatistics(nullptr);
    case WINDOW_AUTO_ROUTING_OPTIONS:
        return new CFLAutoRoutingOptions(nullptr);
    case WINDOW_MEASUREMENT_TABLE:
        return new CFLMeasurementTable(nullptr);
    case WINDOW_RESULTS_TABLE:
        return new CFLResultsTable(nullptr);
    case WINDOW_REPORT:
        return new CFLReport(nullptr);
    case WINDOW_XY_VIEW:
        // Unlike the other screens, the XY view is given explicit empty window flags along with
        // the null parent.
        return new CMSXYView(nullptr, Qt::WindowFlags());
    default:
        // The device screens, 40000 to 40005 among them; nothing for the rest.
        return CMSWindowManager::CreateWindow(id);
    }
}

CJXMenu* CFLWindowManager::CreateMenuMethod(CJXWindow* window)
{
    // Each menu is parented to the window it serves.
    return new CFLMenu(window);
}
