#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QRect>

class QPainter;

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

    // Where the caption of routing off was last drawn; empty while a route
    // is shown or the widget has no room for it.
    const QRect& GetCaptionRect() const { return m_rectCaption; }

    // The picture of routing off is captioned below it, in this size, where
    // the widget is tall enough for both.
    static constexpr int CAPTION_PIXEL_SIZE = 8;
    static constexpr int OFF_CAPTION_TEXT = 5380;

    QPixmap m_Pixmaps[PIXMAP_COUNT];

private:
    QRect m_rectCaption;
};
