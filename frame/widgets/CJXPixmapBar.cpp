/*
 * Builds horizontal bars from three scheme pictures. The Load functions fetch a left end, a tiled
 * middle and a right end and set the bar's type and margins. Paint then composes them at the
 * requested width and caches the result by width and type. A missing picture is replaced by
 * picture 0 and makes the load report false, but type and margins are set regardless.
 */
#include "frame/widgets/CJXPixmapBar.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace {

const unsigned long PIXMAP_BAR_CACHE_BASE = 0x2000000;

// Falling back to picture 0 keeps the bar drawable when an id is not found.
bool PixmapBarLoad(int id, QPixmap& picture)
{
    if (CDSDisplayScheme::GetPixmap(id, picture))
        return true;
    picture = CDSDisplayScheme::GetPixmap(0);
    return false;
}

} // namespace

CJXPixmapBar::CJXPixmapBar() = default;

CJXPixmapBar::~CJXPixmapBar() = default;

bool CJXPixmapBar::Load(int left, int middle, int right)
{
    // All three are fetched even after a failure, so each part ends up with either its picture or
    // picture 0.
    const bool leftFound = PixmapBarLoad(left, m_Left);
    const bool middleFound = PixmapBarLoad(middle, m_Middle);
    const bool rightFound = PixmapBarLoad(right, m_Right);
    return leftFound && middleFound && rightFound;
}

bool CJXPixmapBar::LoadKind(int type, int leftMargin, int rightMargin, int left, int middle, int right)
{
    const bool loaded = Load(left, middle, right);
    m_iType = type;
    m_iLeftMargin = leftMargin;
    m_iRightMargin = rightMargin;
    return loaded;
}

bool CJXPixmapBar::LoadYellowSelectionFrame()
{
    return LoadKind(
        TYPE_YELLOW_SELECTION, MARGIN_YELLOW_LEFT, MARGIN_YELLOW_RIGHT, 0x4000024, 0x4000025, 0x4000026);
}

bool CJXPixmapBar::LoadBlueSelectionFrame()
{
    return LoadKind(
        TYPE_BLUE_SELECTION, MARGIN_BLUE_LEFT, MARGIN_BLUE_RIGHT, 0x400002e, 0x400002f, 0x4000030);
}

bool CJXPixmapBar::LoadLargeSelectionFrame()
{
    return LoadKind(
        TYPE_LARGE_SELECTION, MARGIN_LARGE_LEFT, MARGIN_LARGE_RIGHT, 0x4000027, 0x4000028, 0x4000029);
}

bool CJXPixmapBar::LoadTransparentTableRow()
{
    return LoadKind(
        TYPE_TRANSPARENT_TABLE_ROW, TABLEROW_LEFT, TABLEROW_RIGHT, 0x300001b, 0x300001c, 0x300001d);
}

bool CJXPixmapBar::LoadSelectedTableRow()
{
    return LoadKind(TYPE_SELECTED_TABLE_ROW, TABLEROW_LEFT, TABLEROW_RIGHT, 0x3000021, 0x3000022, 0x3000023);
}

bool CJXPixmapBar::LoadWhiteTableRow()
{
    return LoadKind(TYPE_WHITE_TABLE_ROW, TABLEROW_LEFT, TABLEROW_RIGHT, 0x300001e, 0x300001f, 0x3000020);
}

bool CJXPixmapBar::LoadStraightnessTableRow()
{
    return LoadKind(
        TYPE_STRAIGHTNESS_TABLE_ROW, TABLEROW_LEFT, TABLEROW_RIGHT, 0x900d00b, 0x900d00a, 0x900d009);
}

bool CJXPixmapBar::LoadStraightnessTableRowFocused()
{
    return LoadKind(
        TYPE_STRAIGHTNESS_TABLE_ROW_FOCUSED, TABLEROW_LEFT, TABLEROW_RIGHT, 0x900d00e, 0x900d00d, 0x900d00c);
}

bool CJXPixmapBar::LoadGreyThermalCalculator()
{
    return LoadKind(
        TYPE_GREY_THERMAL_CALCULATOR, TABLEROW_LEFT, TABLEROW_RIGHT, 0x800201b, 0x800201c, 0x800201d);
}

bool CJXPixmapBar::LoadFocusedThermalCalculator()
{
    return LoadKind(
        TYPE_FOCUSED_THERMAL_CALCULATOR, TABLEROW_LEFT, TABLEROW_RIGHT, 0x800201e, 0x800201f, 0x8002020);
}

void CJXPixmapBar::Paint(QPainter& painter, const QRect& rect) const
{
    // The bar spans the rectangle plus both margins and starts left of it by the left margin. It
    // is centred vertically: rect height 30 and picture height 20 give y = top + 5.
    const int width = rect.width() + m_iLeftMargin + m_iRightMargin;
    const int height = m_Left.height();
    if (width <= 0 || height <= 0)
        return;
    const int x = rect.left() - m_iLeftMargin;
    const int y = rect.top() + (rect.height() - height) / 2;
    // The key holds the rectangle width and the type: width 100 and type 5 give 0x2000000 + 25600
    // + 5. Margins are fixed per type, so they need no place in the key.
    const unsigned long key = PIXMAP_BAR_CACHE_BASE + (static_cast<unsigned long>(rect.width()) << 8)
        + static_cast<unsigned long>(m_iType);
    if (m_Cache.Contains(key)) {
        painter.drawPixmap(x, y, m_Cache.Take(key));
        return;
    }
    QPixmap composed(width, height);
    composed.fill(Qt::transparent);
    {
        QPainter p(&composed);
        p.drawPixmap(0, 0, m_Left);
        if (!m_Right.isNull())
            p.drawPixmap(width - m_Right.width(), 0, m_Right);
        // The middle tile fills only the gap between the two ends and is skipped when the ends
        // already cover the width.
        const QRect middle(m_Left.width(), 0, width - m_Left.width() - m_Right.width(), height);
        if (!m_Middle.isNull() && middle.width() > 0)
            p.drawTiledPixmap(middle, m_Middle);
    }
    painter.drawPixmap(x, y, composed);
    m_Cache.Insert(key, composed);
}
