#pragma once

#include <QString>

// The instrument's key input device.
class CPCKeyboard {
public:
    CPCKeyboard();
    virtual ~CPCKeyboard();

    static QString GetDeviceName();
};
