#pragma once

#include "apps/flat/views/CFLSurfaceWidget.h"

#include <QPixmap>

class CBWPoint;
class QPainter;

// The surface of the measurement screen: the surface widget whose points
// also tell whether they hold measurements. Enter goes to the screen.
class CFLSurfaceMeasurementWidget : public CFLSurfaceWidget {
    Q_OBJECT
public:
    enum : int {
        PIX_MEASURED = 0,
        PIX_MEASURED_RESULTLESS = 1,
        PIX_MEASURED_SMALL = 2,
        PIX_MEASURED_RESULTLESS_SMALL = 3,
        MEASURED_PIXMAP_COUNT = 4,
    };

    explicit CFLSurfaceMeasurementWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLSurfaceMeasurementWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    void LoadPixmaps() override;
    void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused) override;

    // The drawable size less margins, point size and border, with the view
    // controller's default viewport.
    void InitializeViewport();

    QPixmap m_aMeasuredPixmaps[MEASURED_PIXMAP_COUNT];

private:
    void Init();
};
