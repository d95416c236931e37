#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QRadioButton>

class QKeyEvent;

// A radio button that takes the device keys: Enter toggles; every other key
// goes on to the window. Qt paints it; a subclass gives the paint hook.
class CJXRadioButton : public QRadioButton, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    CJXRadioButton(QWidget* parent, const char* name);
    ~CJXRadioButton() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();
};
