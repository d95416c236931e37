#include "frame/widgets/CJXWidgetInterface.h"

#include <QKeyEvent>

CJXWidgetInterface::~CJXWidgetInterface() = default;

bool CJXWidgetInterface::KeyReleaseEventHandler(QKeyEvent* event)
{
    if (!event)
        return false;
    const int key = event->key();
    if (key < WIDGET_KEY_FIRST || key > WIDGET_KEY_LAST)
        return false;
    if (key <= WIDGET_KEY_JOYSTICK_LAST)
        return OnJoystick(key);
    if (key <= WIDGET_KEY_JOYSTICK_LONG_LAST)
        return OnJoystickLong(key);
    if ((key >= WIDGET_KEY_HARD_FIRST && key <= WIDGET_KEY_HARD_LAST) || key == WIDGET_KEY_HARD_LONG_CLEAR
        || key == WIDGET_KEY_HARD_LONG_MENU)
        return OnHardKey(key);
    return OnNumericKey(key);
}
