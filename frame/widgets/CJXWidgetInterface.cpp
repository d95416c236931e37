/*
 * Turns key releases into hook calls. MapKeyCodes first renames F2, F3, F4 and F10 to device keys;
 * the range of the resulting code then picks the joystick, long joystick, hard or numeric hook;
 * the hook's answer becomes the event's accepted state. IsOurInputEvent applies the same mapping
 * with its own range test. SendKeyEvent posts synthetic releases through Qt's event queue.
 */
#include "frame/widgets/CJXWidgetInterface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

CJXWidgetInterface::~CJXWidgetInterface() = default;

bool CJXWidgetInterface::KeyReleaseEventHandler(QKeyEvent* event)
{
    if (!event)
        return false;
    const int key = MapKeyCodes(event->key());
    bool result = false;
    if (key >= WIDGET_KEY_FIRST && key <= WIDGET_KEY_JOYSTICK_LAST)
        result = OnJoystick(key);
    else if (key >= WIDGET_KEY_JOYSTICK_LONG_FIRST && key <= WIDGET_KEY_JOYSTICK_LONG_LAST)
        result = event->count() == 1 ? OnJoystickLong(key) : OnJoystickLongRepeat(key);
    else if ((key >= WIDGET_KEY_HARD_FIRST && key <= WIDGET_KEY_HARD_LAST)
        || key == WIDGET_KEY_HARD_LONG_CLEAR || key == WIDGET_KEY_HARD_LONG_MENU)
        result = OnHardKey(key);
    else if ((key >= WIDGET_KEY_NUMERIC_FIRST && key <= WIDGET_KEY_NUMERIC_LONG_ONE)
        || key == WIDGET_KEY_NUMERIC_LONG_MINUS || key == WIDGET_KEY_NUMERIC_LONG_POINT)
        result = OnNumericKey(key);
    // Keys outside every range leave result false, so the event is ignored and Qt can pass it on
    // to the parent widget.
    event->setAccepted(result);
    return result;
}

bool CJXWidgetInterface::OnJoystickLongRepeat(int key)
{
    return OnJoystickLong(key);
}

int CJXWidgetInterface::MapKeyCodes(int key)
{
    switch (key) {
    case Qt::Key_F2:
        return WIDGET_KEY_FIRST_SCREEN;
    case Qt::Key_F3:
        return WIDGET_KEY_SECOND_SCREEN;
    case Qt::Key_F4:
        return WIDGET_KEY_THIRD_SCREEN;
    case Qt::Key_F10:
        return WIDGET_KEY_MENU;
    default:
        return key;
    }
}

bool CJXWidgetInterface::IsOurInputEvent(QKeyEvent* event)
{
    if (!event)
        return false;
    const int key = MapKeyCodes(event->key());
    return (key >= WIDGET_KEY_FIRST && key <= WIDGET_KEY_NUMERIC_LAST) || key == WIDGET_KEY_NUMERIC_LONG_MINUS
        || key == WIDGET_KEY_NUMERIC_LONG_POINT || key == WIDGET_KEY_HARD_LONG_CLEAR
        || key == WIDGET_KEY_HARD_LONG_MENU;
}

void CJXWidgetInterface::SendKeyEvent(QWidget* target, int key, int count)
{
    QObject* receiver = target;
    if (!receiver)
        receiver = QApplication::focusWidget();
    if (!receiver)
        receiver = QCoreApplication::instance();
    if (!receiver)
        return;
    // The repeat count of a key event is 16 bits wide.
    auto* event = new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false,
        static_cast<ushort>(static_cast<unsigned>(count) & 0xFFFFu));
    // postEvent takes ownership of the event and delivers it later from the event loop.
    QCoreApplication::postEvent(receiver, event);
}
