#include "apps/flat/app/CFLWindow.h"

#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "common/CJXSingleton.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QLayout>

namespace {

// Margin and spacing of a screen's layout.
const int kFlatWindowLayoutSpacing = 5;

// The rectangular view when one exists; never made here.
CWEViewRectangular* FlatWindowView()
{
    return qobject_cast<CWEViewRectangular*>(CWEViewController::GetInstance());
}

} // namespace

CFLWindow::CFLWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CFLWindow::~CFLWindow() = default;

bool CFLWindow::OnJoystickLong(int)
{
    return false;
}

bool CFLWindow::OnHardKey(int key)
{
    switch (key) {
    case KEY_MEASURE:
        SwitchTo(CFLWindowManager::WINDOW_MEASUREMENT, QVariant());
        return true;
    case KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case KEY_RESULTS:
        CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::s_eCurrentScreen);
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

void CFLWindow::LimitWidgetSizes()
{
    if (QLayout* layout = this->layout()) {
        layout->setContentsMargins(
            kFlatWindowLayoutSpacing, kFlatWindowLayoutSpacing, kFlatWindowLayoutSpacing, kFlatWindowLayoutSpacing);
        layout->setSpacing(kFlatWindowLayoutSpacing);
    }
    CJXWindow::LimitWidgetSizes();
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
    case MENU_FIRST_SCREEN:
        OnHardKey(KEY_DIMENSIONS);
        return;
    case MENU_SECOND_SCREEN:
        OnHardKey(KEY_MEASURE);
        return;
    case MENU_THIRD_SCREEN:
        OnHardKey(KEY_RESULTS);
        return;
    default:
        break;
    }
    CJXWindow::OnMenu(command);
}

void CFLWindow::InitializeMenu(CJXMenu& menu)
{
    CWEViewRectangular* view = FlatWindowView();
    const bool grid = CJXSingleton<CWEGridController>::CheckInstance();
    if (IsZoomAllowed() && view && grid && CJXSingleton<CWEGridController>::GetInstance()->GetPointCount() > 1) {
        auto icon = [](long picture) { return QIcon(CDSDisplayScheme::GetPixmap(picture)); };
        menu.AddItem(MENU_ZOOM, CITranslator::Str(5152), CITranslator::Str(5153), icon(0x900E01F), 0, -1);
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

bool CFLWindow::SetOnlyTheseLedsOn(int mask)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return false;
    unit->SetOnlyTheseLedsOn(mask);
    return true;
}

bool CFLWindow::SetLedsOff(int mask)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return false;
    unit->SetLedsOff(mask);
    return true;
}
