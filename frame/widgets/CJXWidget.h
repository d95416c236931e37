#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QWidget>

class QPainter;
class QRect;

// Base of every custom widget: frameless, with the device key hooks and a
// paint hook that gets the area to repaint.
class CJXWidget : public QWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    // Stays pure: every custom widget paints itself.
    void PaintWidget(QPainter& painter, const QRect& rect) override = 0;

protected:
    // Hidden widgets take no keys; the event stays as it was delivered.
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Init();
};
