/*
 * Paints one table cell from parallel lists of pictures and captions, with the cell's row and
 * column selecting the list entry. A selected cell gets the selection picture behind it. The icon
 * sits centred near the cell's top and the outlined caption fills its lower half. The default
 * focus frame and check box are suppressed.
 */
#include "frame/widgets/CJXIconTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"

#include <QColor>
#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CJXIconTableDelegate::CJXIconTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

CJXIconTableDelegate::~CJXIconTableDelegate() = default;

void CJXIconTableDelegate::AddPixmapWithName(const QPixmap& pixmap, QString name)
{
    m_aPixmaps.append(pixmap);
    m_aNames.append(name);
}

void CJXIconTableDelegate::RemoveAllPixmaps()
{
    m_aPixmaps.clear();
    m_aNames.clear();
}

void CJXIconTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Computed in long, so a large row times column product cannot overflow: with 3 columns, row
    // 1, column 2 is entry 5.
    const long i = static_cast<long>(index.row()) * static_cast<long>(m_uiColumns) + index.column();
    // Cells past the last icon stay empty.
    if (!painter || i < 0 || i >= m_aPixmaps.size())
        return;
    const int x1 = option.rect.left();
    const int y1 = option.rect.top();
    const int x2 = option.rect.right();
    const int y2 = option.rect.bottom();

    if (option.state & QStyle::State_Selected) {
        painter->save();
        const QPixmap& selection = CDSDisplayScheme::GetPixmap(SELECTION_PIXMAP);
        // Stretched to the cell's width but kept at its own height.
        painter->drawPixmap(x1, y1, selection.scaled(x2 - x1 + 1, selection.height(), Qt::IgnoreAspectRatio));
        painter->restore();
    }

    const QPixmap& icon = m_aPixmaps.at(static_cast<int>(i));
    // Centred horizontally, 4 pixels below the cell's top.
    painter->drawPixmap(x1 + (x2 - x1) / 2 - icon.width() / 2, y1 + 4, icon);

    // The caption box is the cell's lower half, raised 4 pixels: a cell from y 0 to 99 gives h =
    // 50 and a box that starts at y 45 and is 50 high.
    const int h = (y2 - y1 + 1) / 2;
    const QRect box(x1, y2 - h - 4, x2 - x1, h);
    const QString& name = m_aNames.at(static_cast<int>(i));
    // The outline helper keeps a 5-pixel margin inside the box it is given.
    CJXPainter::DrawOutlineText(*painter, box.adjusted(-5, -5, 5, 5), Qt::AlignHCenter | Qt::AlignBottom,
        name, QColor(255, 255, 255), QColor(0, 0, 0));
}

// Empty, so the default focus frame is not drawn over the icon.
void CJXIconTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CJXIconTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
