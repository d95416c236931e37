#pragma once

#include "apps/level/app/CLVWindow.h"

#include <QVariant>
#include <Qt>

class QWidget;

// Base of every screen of the straightness program: the shared levelling
// screen with the set-up and results keys, Back guarded by CanClose,
// blinking LEDs and the horizontal results hint.
class CSTWindow : public CLVWindow {
    Q_OBJECT
public:
    explicit CSTWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTWindow() override;

    bool OnHardKey(int key) override;
    bool SwitchToPrevious(QVariant parameter) override;

    // The user LEDs outside the mask go off, those in it blink; never the
    // Bluetooth LED.
    static bool SetLedsBlinking(int mask);

    // The hint that the 0 key shows the horizontal results, with the
    // two-axis sensor only.
    void ShowHorizontalResultsHint();

    enum : int { LED_BLUETOOTH = 32 };
    static constexpr int HORIZONTAL_HINT_SECONDS = 2;
};
