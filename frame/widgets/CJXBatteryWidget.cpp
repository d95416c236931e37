#include "frame/widgets/CJXBatteryWidget.h"

#include "frame/app/CJXApplication.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {
const int BATTERY_WIDGET_MASK = 8;
} // namespace

CJXBatteryWidget::CJXBatteryWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CJXBatteryWidget::~CJXBatteryWidget() = default;

void CJXBatteryWidget::OnBattery(int) { }

void CJXBatteryWidget::slotBatteryChanged(int a_iBatteryStatus)
{
    OnBattery(a_iBatteryStatus);
}

void CJXBatteryWidget::showEvent(QShowEvent* event)
{
    CJXApplication* app = CJXApplication::GetApp();
    if (app && !event->spontaneous())
        app->Connect(this, BATTERY_WIDGET_MASK);
    CJXWidget::showEvent(event);
}

void CJXBatteryWidget::hideEvent(QHideEvent* event)
{
    CJXApplication* app = CJXApplication::GetApp();
    if (app && !event->spontaneous())
        app->Disconnect(this, BATTERY_WIDGET_MASK);
    CJXWidget::hideEvent(event);
}
