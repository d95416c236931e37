#pragma once

#include "apps/level/setup/CLVCard.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QPainter;
class QWidget;

// A card of the flatness program's card grid: its picture with the caption
// below, the caption lower while the card is active.
class CFLCard : public CLVCard {
    Q_OBJECT
public:
    CFLCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLCard() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The picture of state 0.
    QSize GetNormalSize() const { return m_aStatePixmaps[0].size(); }

    // Where the caption area starts in states 0 and 1, and in state 2;
    // never less than its height above the card's bottom.
    static constexpr int CAPTION_TOP = 60;
    static constexpr int CAPTION_TOP_ACTIVE = 102;
    static constexpr int CAPTION_HEIGHT = 15;
    // The caption font's largest pixel size.
    static constexpr int CAPTION_PIXEL_SIZE = 12;
};
