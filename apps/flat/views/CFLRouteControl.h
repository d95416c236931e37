#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QPixmap>

class QPainter;
class QRect;

// The automatic measurement route of the current work as one picture: the
// primary direction and the way the route changes line, or routing off.
// It reads the measurement parameters at every paint, so its users only
// call update() after a change.
class CFLRouteControl : public CJXWidget {
    Q_OBJECT
public:
    enum : int { PIXMAP_COUNT = 17, PIX_ROUTING_OFF = 16 };

    explicit CFLRouteControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLRouteControl() override;

    virtual bool LoadPixmaps();
    virtual bool UnloadPixmaps();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // Display-scheme id of the picture for the current work's route.
    static long CurrentPictureId();
    // Display-scheme id of picture `index` of the set.
    static long PictureId(int index);

    QPixmap m_Pixmaps[PIXMAP_COUNT];
};
