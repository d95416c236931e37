#pragma once

#include "frame/popups/CJXListPopup.h"

// The list popup of a properties-table row: joystick left and right accept
// and go straight on to the neighbouring cell.
class CJXPropertiesListPopup : public CJXListPopup {
    Q_OBJECT
public:
    explicit CJXPropertiesListPopup(QWidget* parent);
    ~CJXPropertiesListPopup() override;

    bool OnJoystick(int key) override;
};
