#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QLabel>
#include <QPixmap>

class QPaintEvent;
class QPainter;
class QRect;

// A label that shows a picture centred behind its own text or picture.
class CJXLabelWithBackground : public QLabel, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXLabelWithBackground(QWidget* parent = nullptr);
    ~CJXLabelWithBackground() override;

    void SetBackground(const QPixmap& pixmap);

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the picture centred (negative offsets for a larger one), then
    // the label itself on top; a null picture draws no background.
    void PaintWithBackground(const QPixmap& background, QPaintEvent* event);

    QPixmap m_Background;
};
