#include "apps/straight/app/CSTWindow.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/app/CSTSetupWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"

#include <QCoreApplication>
#include <QLayout>

namespace {

// Margin and spacing of a screen's layout.
const int kStraightWindowLayoutSpacing = 5;

} // namespace

CSTWindow::CSTWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CSTWindow::~CSTWindow() = default;

bool CSTWindow::OnJoystickLong(int)
{
    return false;
}

bool CSTWindow::OnHardKey(int key)
{
    switch (key) {
    case KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case KEY_SETUP:
        CSTSetupWindow::SwitchToScreen(CSTSetupWindow::s_eCurrentScreen);
        return true;
    case KEY_MEASURE:
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
        return true;
    case KEY_RESULTS:
        CSTResultsWindow::SwitchToScreen(CSTResultsWindow::s_eCurrentScreen);
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

bool CSTWindow::SwitchToPrevious(QVariant parameter)
{
    if (!CanClose())
        return false;
    return CJXWindowManager::SwitchToPrevious(parameter);
}

void CSTWindow::LimitWidgetSizes()
{
    if (QLayout* layout = this->layout()) {
        layout->setContentsMargins(kStraightWindowLayoutSpacing, kStraightWindowLayoutSpacing,
            kStraightWindowLayoutSpacing, kStraightWindowLayoutSpacing);
        layout->setSpacing(kStraightWindowLayoutSpacing);
    }
    CJXWindow::LimitWidgetSizes();
}

void CSTWindow::OnMenu(int command)
{
    switch (command) {
    case MENU_FIRST_SCREEN:
        OnHardKey(KEY_SETUP);
        break;
    case MENU_SECOND_SCREEN:
        OnHardKey(KEY_MEASURE);
        break;
    case MENU_THIRD_SCREEN:
        OnHardKey(KEY_RESULTS);
        break;
    default:
        CJXWindow::OnMenu(command);
        break;
    }
}

bool CSTWindow::SetOnlyTheseLedsOn(int mask)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return false;
    unit->SetOnlyTheseLedsOn(mask);
    return true;
}

bool CSTWindow::SetLedsOff(int mask)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return false;
    unit->SetLedsOff(mask);
    return true;
}

bool CSTWindow::SetLedsBlinking(int mask)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return false;
    unit->SetLedsOff(~mask & LEDS_USER);
    unit->SetLedsBlinking(mask & ~LED_BLUETOOTH);
    return true;
}

void CSTWindow::ShowHorizontalResultsHint()
{
    if (CSTApplication::IsVeskGyrSensor())
        ShowHintMessage(QCoreApplication::translate("CSTWindow", "Press 0 to show horizontal results."),
            Qt::BottomLeftCorner, HORIZONTAL_HINT_SECONDS);
}
