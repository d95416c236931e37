#pragma once

#include <QPixmap>

class QPainter;
class QRect;

// The skin pictures of a table row's bar: start and end in their own widths,
// the middle stretched between them, all as high as the area they fill. The
// levelling programs' table painters draw every bar with it.
class CLVBarPictures {
public:
    // The three pictures from the display scheme.
    void Load(long start, long middle, long end);

    // Across `area`. With an `endOverlap` the end picture lies that many
    // pixels further left, over the end of the middle one.
    void Draw(QPainter* painter, const QRect& area, int endOverlap = 0) const;

    QPixmap m_Start;
    QPixmap m_Middle;
    QPixmap m_End;
};
