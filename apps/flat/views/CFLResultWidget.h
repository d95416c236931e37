#pragma once

#include "frame/widgets/CJXWidget.h"
#include "levelmodel/CBWValue.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class CBValue;
class QFont;
class QPainter;
class QResizeEvent;

// One value over a background picture: a caption and the number with its
// unit, the number shrunk until it fits. The owner sets caption and value
// and asks for the repaint.
class CFLResultWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CFLResultWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultWidget() override;

    virtual QSize GetBackgroundSize() const;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void SetValue(double value);
    // Only the other value's number; unit and representation stay.
    void SetValue(const CBValue& value);
    void SetText(const QString& text);

    // The number and its unit on one baseline, the number font shrunk down
    // to pixel size 5 while the picture is wider than the rectangle.
    static QPixmap RenderValue(const CBWValue& value, const QRect& rect, const QFont& font);

    QRect m_rValue;
    QRect m_rText;
    CBWValue m_Value;
    QString m_sText;
    int m_iFontPixelSize;
    QPixmap m_Background;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PaintValueLine(QPainter& painter);

private:
    void Init();
};
