#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QPixmap>
#include <QPushButton>

class QPaintEvent;
class QPainter;
class QRect;
class QWidget;

// A calculator key: its focused picture while it has the focus, its normal
// picture otherwise, nothing else. It uses no device key itself, so every
// key goes on to the calculator, which moves the focus and presses keys.
class CJXCalculatorButton : public QPushButton, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXCalculatorButton(QWidget* parent);
    ~CJXCalculatorButton() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    // Set by the calculator's skin loading.
    QPixmap m_pxNormal;
    QPixmap m_pxFocused;

protected:
    void paintEvent(QPaintEvent* event) override;
};
