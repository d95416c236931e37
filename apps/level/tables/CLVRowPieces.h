#pragma once

#include <QPixmap>

class QPainter;
class QRect;

// The three skin pictures of a table row's bar: start and end in their own
// widths, the middle stretched between them, all as high as the area they
// fill. The levelling programs' table painters draw every bar with it.
class CLVRowPieces {
public:
    // The three pictures from the display scheme.
    void Load(long start, long middle, long end);

    // Across `area`. With an `endOverlap` the end piece lies that many
    // pixels further left, over the end of the middle piece.
    void Draw(QPainter* painter, const QRect& area, int endOverlap = 0) const;

    QPixmap m_Start;
    QPixmap m_Middle;
    QPixmap m_End;
};
