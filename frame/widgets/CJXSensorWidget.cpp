/*
 * Subscribes a widget to the application's sensor events while it is shown and forwards each event
 * to OnSensorChanged. Connecting on show and disconnecting on hide pair up for non-spontaneous
 * events only.
 */
#include "frame/widgets/CJXSensorWidget.h"

#include "frame/app/CJXApplication.h"

#include <QHideEvent>
#include <QShowEvent>

CJXSensorWidget::CJXSensorWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CJXSensorWidget::~CJXSensorWidget() = default;

void CJXSensorWidget::slotSensorChanged(
    long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone)
{
    // Subclasses receive the signal's arguments unchanged.
    OnSensorChanged(a_lInterfaceId, a_lTaskId, a_ValueSet, a_bDone);
}

void CJXSensorWidget::showEvent(QShowEvent* event)
{
    CJXWidget::showEvent(event);
    // A window the system shows again after minimising was never disconnected.
    CJXApplication* app = CJXApplication::GetApp();
    if (app && !event->spontaneous())
        app->Connect(this, CJXApplication::MASK_SENSOR);
}

void CJXSensorWidget::hideEvent(QHideEvent* event)
{
    CJXApplication* app = CJXApplication::GetApp();
    // The widget disconnects before the base class handles the hide.
    if (app && !event->spontaneous())
        app->Disconnect(this, CJXApplication::MASK_SENSOR);
    CJXWidget::hideEvent(event);
}
