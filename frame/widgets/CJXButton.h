#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QPushButton>

class QFocusEvent;
class QKeyEvent;
class QPainter;
class QRect;

// A push button that takes the device keys: the joystick moves the focus,
// Enter clicks, Clear and the keypad stop here.
class CJXButton : public QPushButton, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    CJXButton(QWidget* parent, const char* name);
    ~CJXButton() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    static constexpr int CLICK_ANIMATION_MS = 100;

signals:
    void signalFocusedNextPrevChild(bool a_bNextChild);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Init();
};
