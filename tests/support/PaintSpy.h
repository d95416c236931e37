#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace k4test {

// Gathers what the paint events of a widget cover while it lives: a test
// sees whether a change repainted a part of the widget, not only whether
// the widget would paint it right.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget)
        : m_pWidget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintSpy() override { m_pWidget->removeEventFilter(this); }
    PaintSpy(const PaintSpy&) = delete;
    PaintSpy& operator=(const PaintSpy&) = delete;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

    QRegion painted;

private:
    QWidget* m_pWidget;
};

} // namespace k4test
