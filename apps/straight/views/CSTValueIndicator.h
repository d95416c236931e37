#pragma once

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>

class QPainter;
class QPoint;
class QRect;
class QString;

// Whether the automatic offset (type 0) or the extension by tubes (type 1)
// is on, as one picture; while it is on, the value in tiny digits in the
// picture's bottom right corner.
class CSTValueIndicator : public CJXWidget {
    Q_OBJECT
public:
    enum : int { TYPE_AUTO_OFFSET = 0, TYPE_EXTEND = 1 };

    explicit CSTValueIndicator(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTValueIndicator() override;

    virtual bool LoadPixmaps();
    virtual bool FreePixmaps();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void SetType(int type);
    void ReloadPixmaps();
    // Reads the flag and the value from the measurement parameters; no repaint.
    void Update();
    QPixmap& GetCurrentPixmap();

    // The measurement screen's pictures of routing, offset and extension
    // each stand above a caption naming what they show (alone they left the
    // user guessing): draws the picture centred above the caption, as far
    // down as the caption lets it; the picture's top left.
    static QPoint DrawPictureAndCaption(
        QPainter& painter, const QRect& area, const QPixmap& picture, const QString& caption);

    QPixmap m_pixOn;
    QPixmap m_pixOff;
    bool m_bActive;
    CBValue m_Value;
    int m_eType;
};
