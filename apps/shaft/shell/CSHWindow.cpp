/*
 * Shared behaviour of the shaft program's screens on top of CJXWindow. Three hard keys switch to
 * fixed screens, and the two long joystick keys advance the train controller's current element.
 * The soft-foot menu command switches to that screen, and layouts get uniform margins and spacing.
 * All train access goes through the CSHTrainController singleton, checked for null at each use, so
 * without a controller these handlers decline or do nothing.
 */
#include "apps/shaft/shell/CSHWindow.h"

#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QLayout>
#include <QVariant>

namespace {

// Margin and spacing of a screen's layout.
const int kShellWindowLayoutSpacing = 5;
// Seconds the rotated-view hint stays.
const int kShellWindowRotatedHintTimeout = 2;

// Callers treat a null result as no train controller.
CSHTrainController* ShellWindowTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// Changes the controller's selection type and returns the element that became current, or null
// without a controller.
CBTrainElement* ShellWindowSelect(int type)
{
    CSHTrainController* trains = ShellWindowTrains();
    return trains ? trains->SelectElementType(type) : nullptr;
}

} // namespace

CSHWindow::CSHWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
}

CSHWindow::~CSHWindow() = default;

bool CSHWindow::OnJoystickLong(int key)
{
    // Only the first long joystick key and the one after it step the train; any other key is
    // reported unhandled.
    if (key != WIDGET_KEY_JOYSTICK_LONG_FIRST && key != WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        return false;
    CSHTrainController* trains = ShellWindowTrains();
    // Without a controller or an available selection type the key stays unhandled (false), so the
    // caller can still use it.
    if (!trains || !trains->IsSelectionTypeAvailable())
        return false;
    // Virtual, so a subclass can change what stepping does while the guard above still decides
    // whether the key is consumed.
    SwitchToNextElement();
    return true;
}

bool CSHWindow::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_FIRST_SCREEN:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return true;
    case WIDGET_KEY_SECOND_SCREEN:
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        return true;
    default:
        // Every other key keeps the framework's handling.
        return CJXWindow::OnHardKey(key);
    }
}

void CSHWindow::LimitWidgetSizes()
{
    // A screen without a layout skips the margins and gets only the base's sizing.
    if (QLayout* layout = this->layout()) {
        layout->setContentsMargins(kShellWindowLayoutSpacing, kShellWindowLayoutSpacing, kShellWindowLayoutSpacing,
            kShellWindowLayoutSpacing);
        layout->setSpacing(kShellWindowLayoutSpacing);
    }
    CJXWindow::LimitWidgetSizes();
}

void CSHWindow::OnMenu(int command)
{
    // The soft-foot command is handled here and never reaches the base.
    if (command == MENU_SOFT_FOOT) {
        SwitchTo(WINDOW_SOFT_FOOT, QVariant());
        return;
    }
    CJXWindow::OnMenu(command);
}

void CSHWindow::NewFile()
{
    // Readings typed for the previous document are not offered again.
    CSHTargetsAsDialGaugeControl::ClearMeasurement();
    CJXWindow::NewFile();
}

void CSHWindow::SwitchToNextElement()
{
    CSHTrainController* trains = ShellWindowTrains();
    if (trains && trains->IsSelectionTypeAvailable())
        trains->GoToNextElement();
}

void CSHWindow::ShowRotatedViewHint()
{
    CSHTrainController* trains = ShellWindowTrains();
    // Nothing is shown unless the view is rotated.
    if (trains && trains->IsViewRotated())
        CJXHintWidget::ShowMessage(
            this, CITranslator::Str(3547), Qt::BottomLeftCorner, kShellWindowRotatedHintTimeout, false);
}

CBTrainElement* CSHWindow::SelectCouplingNavigation()
{
    return ShellWindowSelect(CSHTrainController::SELECTION_COUPLINGS);
}

CBTrainElement* CSHWindow::SelectMachineNavigation()
{
    return ShellWindowSelect(CSHTrainController::SELECTION_MACHINES);
}

CBTrainElement* CSHWindow::SelectElementNavigation()
{
    return ShellWindowSelect(CSHTrainController::SELECTION_ANY);
}
