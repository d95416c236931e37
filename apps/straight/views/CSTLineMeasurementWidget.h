#pragma once

#include "apps/straight/views/CSTLineWidget.h"

#include <QPixmap>

class CBWPoint;
class QFocusEvent;
class QPainter;

// The line view of the measurement screen: points with readings get their
// own pictures, and up, down, the decimal point and minus zoom the view.
class CSTLineMeasurementWidget : public CSTLineWidget {
    Q_OBJECT
public:
    explicit CSTLineMeasurementWidget(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTLineMeasurementWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void LoadPixmaps() override;
    void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused) override;

    // The viewport the view controller works with: the widget less the margins.
    void UpdateViewportSize();

    QPixmap m_pixMeasured;
    QPixmap m_pixUnmeasured;
    QPixmap m_pixMeasuredFixed;
    QPixmap m_pixUnmeasuredFixed;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void Init();
    bool Zoom(bool in);
};
