/*
 * Base for displays that paint the battery state themselves: a subclass supplies OnBattery and
 * PaintWidget, and the widget is connected to the application's battery signal only while shown.
 */
#include "frame/widgets/CJXBatteryWidget.h"

#include "frame/app/CJXApplication.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {
const int BATTERY_WIDGET_MASK = CJXApplication::MASK_BATTERY;
} // namespace

CJXBatteryWidget::CJXBatteryWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    Init();
}

CJXBatteryWidget::~CJXBatteryWidget() = default;

void CJXBatteryWidget::Init() { }

void CJXBatteryWidget::slotBatteryChanged(int a_iLevel)
{
    // Forwards the level unchanged; the subclass decides what to repaint.
    OnBattery(a_iLevel);
}

void CJXBatteryWidget::showEvent(QShowEvent* event)
{
    CJXWidget::showEvent(event);
    // Connects only: the display catches up at the next battery signal.
    CJXApplication* app = CJXApplication::GetApp();
    if (app && !event->spontaneous())
        app->Connect(this, BATTERY_WIDGET_MASK);
}

void CJXBatteryWidget::hideEvent(QHideEvent* event)
{
    CJXApplication* app = CJXApplication::GetApp();
    // Spontaneous hides are skipped, as spontaneous shows are.
    if (app && !event->spontaneous())
        app->Disconnect(this, BATTERY_WIDGET_MASK);
    CJXWidget::hideEvent(event);
}
