/*
 * Common screen behaviour of the flatness program. The third-screen key reopens the results screen
 * recorded in CFLResultsWindow. The menu gains a zoom entry whose sub-items follow the rectangular
 * view's zoom state. Zoom commands act only when the view controller is the rectangular view.
 */
#include "apps/flat/app/CFLWindow.h"

#include "apps/flat/app/CFLResultsWindow.h"
#include "common/CJXSingleton.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QIcon>

namespace {

// The rectangular view when one exists; never made here.
CWEViewRectangular* FlatWindowView()
{
    // qobject_cast gives null when the view controller is missing or of another type.
    return qobject_cast<CWEViewRectangular*>(CWEViewController::GetInstance());
}

} // namespace

CFLWindow::CFLWindow(QWidget* parent, Qt::WindowFlags flags)
    : CLVWindow(parent, flags)
{
}

CFLWindow::~CFLWindow() = default;

bool CFLWindow::OnHardKey(int key)
{
    if (key != WIDGET_KEY_THIRD_SCREEN)
        return CLVWindow::OnHardKey(key);
    // Reopens the screen stored as current; the key counts as handled even when the switch is
    // refused.
    CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::s_eCurrentScreen);
    return true;
}

void CFLWindow::OnMenu(int command)
{
    switch (command) {
    case MENU_ZOOM_IN:
        if (CWEViewRectangular* view = FlatWindowView())
            view->ZoomIn();
        break;
    case MENU_ZOOM_OUT:
        if (CWEViewRectangular* view = FlatWindowView())
            view->ZoomOut();
        break;
    case MENU_ZOOM_ALL:
        if (CWEViewRectangular* view = FlatWindowView())
            view->ZoomViewAll();
        break;
    default:
        break;
    }
    // The base handler runs after any zoom step, so it still sees every command, zoom commands
    // included.
    CLVWindow::OnMenu(command);
}

void CFLWindow::InitializeMenu(CJXMenu& menu)
{
    CWEViewRectangular* view = FlatWindowView();
    const bool grid = CJXSingleton<CWEGridController>::CheckInstance();
    // Zoom is offered only when the screen allows it, a rectangular view exists, and a grid holds
    // at least two points.
    if (IsZoomAllowed() && view && grid && CJXSingleton<CWEGridController>::GetInstance()->GetPointCount() > 1) {
        auto icon = [](long picture) { return QIcon(CDSDisplayScheme::GetPixmap(picture)); };
        menu.AddItem(MENU_ZOOM, CITranslator::Str(5152), CITranslator::Str(5153), icon(0x900E01F), 0, -1);
        // Zoom in disappears once the view is fully zoomed in. Zoom out and zoom all disappear
        // together once it is fully zoomed out.
        if (!view->IsZoomedIn())
            menu.AddSubItem(MENU_ZOOM_IN, MENU_ZOOM, CITranslator::Str(5154), CITranslator::Str(5155),
                icon(0x900E01D), 0x900E01D, 1);
        if (!view->IsZoomedOut()) {
            menu.AddSubItem(MENU_ZOOM_OUT, MENU_ZOOM, CITranslator::Str(5156), CITranslator::Str(5157),
                icon(0x900E01E), 0x900E01E, 2);
            menu.AddSubItem(MENU_ZOOM_ALL, MENU_ZOOM, CITranslator::Str(5158), CITranslator::Str(5159),
                icon(0x900E019), 0x900E019, 3);
        }
    }
    CJXWindow::InitializeMenu(menu);
}

bool CFLWindow::IsZoomAllowed()
{
    return true;
}
