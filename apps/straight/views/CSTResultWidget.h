#pragma once

#include "frame/widgets/CJXWidget.h"
#include "levelmodel/CBWValue.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class CBValue;
class QPainter;
class QResizeEvent;

// One result value over a background picture: the number large, its unit
// in half size behind it and a short caption in front. The caller sets
// value and caption and asks for the repaint.
class CSTResultWidget : public CJXWidget {
    Q_OBJECT
public:
    static constexpr int LABEL_TOP_POSITION = 5;
    static constexpr int LABEL_BOTTOM_POSITION = 24;

    explicit CSTResultWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    virtual QSize GetBackgroundSize() const;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The number in millimetres.
    void SetValue(double value);
    // Only the other value's number; unit, precision and representation stay.
    void SetValue(const CBValue& value);
    void SetCaption(const QString& caption);

    // The value and its unit as one picture no wider than the rectangle
    // while the font can still shrink.
    QPixmap MakeValuePixmap(const QRect& rect) const;

    QRect m_rectValue;
    QRect m_rectCaption;
    CBWValue m_Value;
    QString m_strCaption;
    int m_iFontPixelSize;
    QPixmap m_pixBackground;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PaintBase(QPainter& painter);

private:
    void Init();
};
