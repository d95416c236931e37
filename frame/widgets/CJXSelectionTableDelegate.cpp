/*
 * Paints each row as a three-piece skin bar, chosen by selection and column, then adds the colour
 * swatch, and leaves the text and picture to QItemDelegate. The selected state is cleared before
 * that call so only the skin shows the selection. The picture, focus and check hooks are replaced.
 */
#include "frame/widgets/CJXSelectionTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

CJXSelectionTableDelegate::CJXSelectionTableDelegate(QObject* parent, bool opaqueFirstColumn)
    : QItemDelegate(parent)
{
    Init();
    // Set after Init, which does not read it.
    m_bOpaqueFirstColumn = opaqueFirstColumn;
}

CJXSelectionTableDelegate::~CJXSelectionTableDelegate() = default;

void CJXSelectionTableDelegate::Init()
{
    // Three sets of left, middle and right pieces: transparent, normal and selected.
    m_TransparentStart = CDSDisplayScheme::GetPixmap(0x300001b);
    m_TransparentMiddle = CDSDisplayScheme::GetPixmap(0x300001c);
    m_TransparentEnd = CDSDisplayScheme::GetPixmap(0x300001d);
    m_NormalStart = CDSDisplayScheme::GetPixmap(0x300001e);
    m_NormalMiddle = CDSDisplayScheme::GetPixmap(0x300001f);
    m_NormalEnd = CDSDisplayScheme::GetPixmap(0x3000020);
    m_SelectedStart = CDSDisplayScheme::GetPixmap(0x3000021);
    m_SelectedMiddle = CDSDisplayScheme::GetPixmap(0x3000022);
    m_SelectedEnd = CDSDisplayScheme::GetPixmap(0x3000023);
}

void CJXSelectionTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    QStyleOptionViewItem copy(option);
    // The bar sits 2 px lower than the cell and keeps its height.
    const QRect bar = option.rect.adjusted(0, 2, 0, 2);
    const bool selected = option.state & QStyle::State_Selected;
    const QPixmap* start = &m_TransparentStart;
    const QPixmap* middle = &m_TransparentMiddle;
    const QPixmap* end = &m_TransparentEnd;
    // Selection wins over the opaque first column.
    if (selected) {
        start = &m_SelectedStart;
        middle = &m_SelectedMiddle;
        end = &m_SelectedEnd;
    } else if (index.column() == 0 && m_bOpaqueFirstColumn) {
        start = &m_NormalStart;
        middle = &m_NormalMiddle;
        end = &m_NormalEnd;
    }
    const int right = bar.left() + bar.width() - 1;
    // The ends keep their own widths and the middle stretches between them: a 100 px bar with 10
    // px ends gets an 80 px middle.
    painter->drawPixmap(QRect(bar.left(), bar.top(), start->width(), bar.height()), *start);
    painter->drawPixmap(QRect(bar.left() + start->width(), bar.top(),
                            bar.width() - start->width() - end->width(), bar.height()),
        *middle);
    painter->drawPixmap(QRect(right - end->width(), bar.top(), end->width(), bar.height()), *end);
    // Otherwise the base class would paint its own highlight over the skin.
    if (selected)
        copy.state &= ~QStyle::State_Selected;

    // A row without a colour (none stored) has no swatch either.
    const QColor colour = index.data(COLOUR_ROLE).value<QColor>();
    // The colour fills a rectangle just inside the frame picture, and the frame is then drawn over
    // it at the bar's top left.
    if (colour.isValid() && colour != QColor(0, 0, 0, 255)) {
        const QPixmap& frame = CDSDisplayScheme::GetPixmap(SWATCH_FRAME);
        painter->fillRect(
            QRect(bar.left() + 1, bar.top() + 2, frame.width() - 2, frame.height() - 2), colour);
        painter->drawPixmap(bar.left(), bar.top(), frame);
    }
    QItemDelegate::paint(painter, copy, index);
}

void CJXSelectionTableDelegate::drawDecoration(
    QPainter* painter, const QStyleOptionViewItem& option, const QRect&, const QPixmap& pixmap) const
{
    // The picture goes 3 px in from the cell's left, at its top, ignoring the rectangle the base
    // class computed. A picture wider than the cell is scaled down to the cell width, keeping its
    // aspect.
    if (!painter || pixmap.isNull())
        return;
    const QRect& cell = option.rect;
    if (pixmap.width() > cell.width())
        painter->drawPixmap(
            cell.left() + 3, cell.top(), pixmap.scaledToWidth(cell.width(), Qt::SmoothTransformation));
    else
        painter->drawPixmap(cell.left() + 3, cell.top(), pixmap);
}

// No focus rectangle and no check box are drawn.
void CJXSelectionTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CJXSelectionTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
