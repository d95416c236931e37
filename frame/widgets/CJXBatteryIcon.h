#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QLabel>

// The battery symbol.
class CJXBatteryIcon : public QLabel, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXBatteryIcon(QWidget* parent);
    ~CJXBatteryIcon() override;

    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
};
