#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QCheckBox>

class QKeyEvent;

// A check box that takes the device keys: Enter toggles, Clear unchecks;
// the joystick and the keypad go on to the window. Qt paints it; a subclass
// gives the paint hook.
class CJXCheckBox : public QCheckBox, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    CJXCheckBox(QWidget* parent, const char* name);
    ~CJXCheckBox() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();
};
