#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QWidget;

// A soft-key card of a button bar on the program's card class `Card`: its
// picture and label placed by a Qt alignment, the label over the picture.
template <class Card> class CLVCardButton : public Card {
public:
    CLVCardButton(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, int alignment,
        const QString& hint, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : Card(id, pixmap0, pixmap1, pixmap2, text, hint, parent, flags)
        , m_iAlignment(alignment)
    {
    }

    void PaintWidget(QPainter& painter, const QRect&) override
    {
        const int w = this->width();
        const int h = this->height();
        const QPixmap& picture = *this->m_pCurrentPixmap;
        painter.fillRect(this->rect(), QBrush(Qt::transparent));
        const QFont labelFont = this->FitFont(LABEL_PIXEL_SIZE, w);
        const QRect textArea(QPoint(LABEL_MARGIN, 0), QPoint(w - 1 - LABEL_MARGIN, h - 1));
        this->m_rectText.moveCenter(textArea.center());
        painter.setRenderHint(QPainter::Antialiasing, true);
        int x = 0;
        if (m_iAlignment & Qt::AlignHCenter)
            x = (w - picture.width()) / 2;
        else if (m_iAlignment & Qt::AlignRight)
            x = w - 1 - picture.width();
        painter.drawPixmap(x, 0, picture);
        painter.setFont(labelFont);
        painter.drawText(textArea, m_iAlignment, this->m_strText);
    }

    int GetAlignment() const { return m_iAlignment; }

    // The label font's largest size.
    static constexpr int LABEL_PIXEL_SIZE = 10;
    // Taken off the left and the right of the label.
    static constexpr int LABEL_MARGIN = 5;

private:
    int m_iAlignment;
};
