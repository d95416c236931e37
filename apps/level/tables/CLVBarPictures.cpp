/*
 * Loads the three bar pictures from the display scheme and stretches them across an area in three
 * slices, each scaled to the area's height.
 */
#include "apps/level/tables/CLVBarPictures.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QPainter>
#include <QRect>

void CLVBarPictures::Load(long start, long middle, long end)
{
    m_Start = CDSDisplayScheme::GetPixmap(start);
    m_Middle = CDSDisplayScheme::GetPixmap(middle);
    m_End = CDSDisplayScheme::GetPixmap(end);
}

void CLVBarPictures::Draw(QPainter* painter, const QRect& area, int endOverlap) const
{
    const int x = area.left();
    const int y = area.top();
    const int w = area.width();
    const int h = area.height();
    const int ws = m_Start.width();
    const int we = m_End.width();
    painter->drawPixmap(QRect(x, y, ws, h), m_Start);
    // Example: an area 100 wide with 10-pixel ends draws the start over 0–9, the middle over 10–89
    // and the end from 90, or from 80 with an endOverlap of 10.
    painter->drawPixmap(QRect(x + ws, y, w - ws - we, h), m_Middle);
    painter->drawPixmap(QRect(x + w - we - endOverlap, y, we, h), m_End);
}
