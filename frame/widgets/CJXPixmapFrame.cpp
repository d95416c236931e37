#include "frame/widgets/CJXPixmapFrame.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QPainter>
#include <QRect>

namespace {
// Border widths of the hint bubbles.
const int PIXMAP_FRAME_HINT_SIDE = 6;
const int PIXMAP_FRAME_HINT_TOP = 4;
const int PIXMAP_FRAME_HINT_BOTTOM = 4;
} // namespace

CJXPixmapFrame::CJXPixmapFrame() = default;

void CJXPixmapFrame::LoadHintInfoFrame()
{
    Load(HINT_INFO_FRAME, PIXMAP_FRAME_HINT_SIDE, PIXMAP_FRAME_HINT_TOP, PIXMAP_FRAME_HINT_SIDE,
        PIXMAP_FRAME_HINT_BOTTOM);
}

void CJXPixmapFrame::LoadHintInfo2Frame()
{
    Load(HINT_INFO2_FRAME, PIXMAP_FRAME_HINT_SIDE, PIXMAP_FRAME_HINT_TOP, PIXMAP_FRAME_HINT_SIDE,
        PIXMAP_FRAME_HINT_BOTTOM);
}

void CJXPixmapFrame::LoadHintWarningFrame()
{
    Load(HINT_WARNING_FRAME, PIXMAP_FRAME_HINT_SIDE, PIXMAP_FRAME_HINT_TOP, PIXMAP_FRAME_HINT_SIDE,
        PIXMAP_FRAME_HINT_BOTTOM);
}

void CJXPixmapFrame::LoadHintErrorFrame()
{
    Load(HINT_ERROR_FRAME, PIXMAP_FRAME_HINT_SIDE, PIXMAP_FRAME_HINT_TOP, PIXMAP_FRAME_HINT_SIDE,
        PIXMAP_FRAME_HINT_BOTTOM);
}

void CJXPixmapFrame::Load(long firstId, int left, int top, int right, int bottom)
{
    m_lFirstId = firstId;
    for (int part = 0; part < PART_COUNT; ++part)
        CDSDisplayScheme::GetPixmap(firstId + part, m_aParts[part]);
    m_iLeft = left;
    m_iTop = top;
    m_iRight = right;
    m_iBottom = bottom;
}

void CJXPixmapFrame::Paint(QPainter& painter, const QRect& rect) const
{
    const int innerLeft = rect.left() + m_iLeft;
    const int innerTop = rect.top() + m_iTop;
    const int innerWidth = rect.width() - m_iLeft - m_iRight;
    const int innerHeight = rect.height() - m_iTop - m_iBottom;
    const int right = rect.right() + 1 - m_iRight;
    const int bottom = rect.bottom() + 1 - m_iBottom;
    const QRect targets[PART_COUNT] = {
        QRect(rect.left(), rect.top(), m_iLeft, m_iTop),
        QRect(innerLeft, rect.top(), innerWidth, m_iTop),
        QRect(right, rect.top(), m_iRight, m_iTop),
        QRect(rect.left(), innerTop, m_iLeft, innerHeight),
        QRect(innerLeft, innerTop, innerWidth, innerHeight),
        QRect(right, innerTop, m_iRight, innerHeight),
        QRect(rect.left(), bottom, m_iLeft, m_iBottom),
        QRect(innerLeft, bottom, innerWidth, m_iBottom),
        QRect(right, bottom, m_iRight, m_iBottom),
    };
    for (int part = 0; part < PART_COUNT; ++part)
        if (!m_aParts[part].isNull() && targets[part].isValid())
            painter.drawPixmap(targets[part], m_aParts[part]);
}
