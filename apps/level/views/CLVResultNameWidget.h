#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QPainter;
class QResizeEvent;
class QWidget;

// A levelling program's result widget `Base` (a CLVResultWidget) with the
// point's name at its left, on the wider picture of the graphical results
// screens; value and caption move right to make room. No meta-object of its
// own: the program's name widget goes on to Base's.
template <class Base> class CLVResultNameWidget : public Base {
public:
    void PaintWidget(QPainter& painter, const QRect&) override
    {
        this->PaintValueLine(painter);
        this->PaintName(painter, m_rectName, m_strName);
    }
    void SetName(const QString& name) { m_strName = name; }

    QString m_strName;
    QRect m_rectName;

protected:
    CLVResultNameWidget(QWidget* parent, Qt::WindowFlags flags)
        : Base(parent, flags)
    {
        this->InitLook(0x0900A001);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        Base::resizeEvent(event);
        const int top = Base::LABEL_TOP_POSITION;
        const int bottom = Base::LABEL_BOTTOM_POSITION;
        this->PlaceLabels(
            QRect(QPoint(-104, top), QPoint(-5, bottom)), QRect(QPoint(-159, top), QPoint(-130, bottom)));
        // 100 pixels from x 40.
        m_rectName = QRect(QPoint(40, top), QPoint(139, bottom));
    }
};
