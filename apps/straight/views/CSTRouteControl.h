#pragma once

#include "frame/widgets/CJXWidget.h"

class QPainter;
class QPixmap;
class QRect;

// Whether the automatic route is on and which way it runs, as one picture.
// It reads the measurement parameters at every paint.
class CSTRouteControl : public CJXWidget {
    Q_OBJECT
public:
    explicit CSTRouteControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTRouteControl() override;

    virtual bool LoadPixmaps();
    virtual bool FreePixmaps();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    QPixmap* GetCurrentPixmap();

    QPixmap* m_pPixRouteMode0;
    QPixmap* m_pPixRouteMode1;
    QPixmap* m_pPixRouteOff;
};
