#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QList>

class QPainter;
class QRect;

// The 320x240 screen behind a widget or popup under test. Paints nothing.
// Each hook named in `hooks` records the key and consumes it; the other hooks
// keep the base behaviour (nothing recorded, key passed on).
class KeyRecordingScreen : public CJXWidget {
public:
    enum EHook { Joystick = 0x1, JoystickLong = 0x2, HardKey = 0x4, NumericKey = 0x8 };
    static constexpr int AllHooks = Joystick | JoystickLong | HardKey | NumericKey;

    explicit KeyRecordingScreen(int hooks)
        : m_iHooks(hooks)
    {
        resize(320, 240);
    }

    void PaintWidget(QPainter&, const QRect&) override { }

    bool OnJoystick(int key) override
    {
        if (!Take(Joystick, key))
            return CJXWidget::OnJoystick(key);
        joystickKeys << key;
        return true;
    }
    bool OnJoystickLong(int key) override
    {
        return Take(JoystickLong, key) || CJXWidget::OnJoystickLong(key);
    }
    bool OnHardKey(int key) override
    {
        if (!Take(HardKey, key))
            return CJXWidget::OnHardKey(key);
        hardKeys << key;
        return true;
    }
    bool OnNumericKey(int key) override { return Take(NumericKey, key) || CJXWidget::OnNumericKey(key); }

    QList<int> keys; // every key taken, in arrival order
    QList<int> hardKeys;
    QList<int> joystickKeys; // short joystick presses only

private:
    bool Take(EHook hook, int key)
    {
        if (!(m_iHooks & hook))
            return false;
        keys << key;
        return true;
    }

    const int m_iHooks;
};
