#pragma once

#include "frame/widgets/CJXWidget.h"
#include "levelmodel/CBWValue.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class CBValue;
class QFont;
class QPainter;
class QWidget;

// One result value of a levelling program over a background picture: the
// number large, its unit in half size behind it and a short caption in
// front, the number shrunk until it fits. The owner sets value and caption
// and asks for the repaint. Each program gives the picture and, in its
// resizeEvent, where value and caption stand on it. No meta-object of its
// own: the programs' meta-objects go on to CJXWidget's.
class CLVResultWidget : public CJXWidget {
public:
    // The top and bottom rows of the text rectangles.
    static constexpr int LABEL_TOP_POSITION = 5;
    static constexpr int LABEL_BOTTOM_POSITION = 24;

    ~CLVResultWidget() override;

    virtual QSize GetBackgroundSize() const;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The number in millimetres.
    void SetValue(double value);
    // Only the other value's number; unit, precision and representation stay.
    void SetValue(const CBValue& value);
    void SetCaption(const QString& caption);

    // The number and its unit on one baseline, the number font shrunk down
    // to pixel size 5 while the picture is wider than the rectangle.
    static QPixmap RenderValue(const CBWValue& value, const QRect& rect, const QFont& font);

    QRect m_rectValue;
    QRect m_rectCaption;
    CBWValue m_Value;
    QString m_strCaption;
    int m_iFontPixelSize = 14;
    QPixmap m_pixBackground;

protected:
    CLVResultWidget(QWidget* parent, Qt::WindowFlags flags, long background);

    // The widget's font at m_iFontPixelSize in normal weight, over the
    // display-scheme picture `background`.
    void InitLook(long background);
    // Value and caption rectangles whose x counts from the background's
    // right edge (the picture's width, not the widget's).
    void PlaceLabels(const QRect& value, const QRect& caption);
    // The background, the value right-aligned in its rectangle and the caption.
    void PaintValueLine(QPainter& painter);
    // A name as wide as its rectangle starts at the left so that its
    // beginning shows; a shorter one is aligned right.
    void PaintName(QPainter& painter, const QRect& rect, const QString& name);
};
