#pragma once

#include "apps/level/views/CLVResultWidget.h"

#include <QPixmap>
#include <QRect>
#include <Qt>

class QResizeEvent;
class QWidget;

// A straightness result over its picture: the measurement screen's vertical
// and horizontal results and the move screen's live value.
class CSTResultWidget : public CLVResultWidget {
    Q_OBJECT
public:
    explicit CSTResultWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultWidget() override;

    // The shown value's picture for the rectangle, in the widget's font.
    QPixmap MakeValuePixmap(const QRect& rect) const { return RenderValue(m_Value, rect, font()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};
