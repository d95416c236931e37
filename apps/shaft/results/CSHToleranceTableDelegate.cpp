/*
 * Paints each cell of the tolerance table over a background bar made of a start, a middle and an
 * end picture, chosen by selection, row and column. The pictures are loaded once, when the
 * delegate is built. QItemDelegate then draws the item's own text and icon. For cells outside the
 * heading row and the speed column, the two value lines are drawn from the item roles that
 * CSHToleranceTable::AddRow fills. Focus rectangles and check boxes are never drawn.
 */
#include "apps/shaft/results/CSHToleranceTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

const int kToleranceDelegateValueFont = 9;
const int kToleranceDelegateRightMargin = 6;

} // namespace

CSHToleranceTableDelegate::CSHToleranceTableDelegate(QObject* parent, bool transparentFirstColumn)
    : QItemDelegate(parent)
    , m_bTransparentFirstColumn(transparentFirstColumn)
{
    LoadPixmaps();
}

CSHToleranceTableDelegate::~CSHToleranceTableDelegate() = default;

// Loads the three pieces of each of the four bar styles from the display scheme.
void CSHToleranceTableDelegate::LoadPixmaps()
{
    m_TransparentStart = CDSDisplayScheme::GetPixmap(0x0300001B);
    m_TransparentMiddle = CDSDisplayScheme::GetPixmap(0x0300001C);
    m_TransparentEnd = CDSDisplayScheme::GetPixmap(0x0300001D);
    m_OpaqueStart = CDSDisplayScheme::GetPixmap(0x0300001E);
    m_OpaqueMiddle = CDSDisplayScheme::GetPixmap(0x0300001F);
    m_OpaqueEnd = CDSDisplayScheme::GetPixmap(0x03000020);
    m_SelectedStart = CDSDisplayScheme::GetPixmap(0x03000021);
    m_SelectedMiddle = CDSDisplayScheme::GetPixmap(0x03000022);
    m_SelectedEnd = CDSDisplayScheme::GetPixmap(0x03000023);
    m_HeadingStart = CDSDisplayScheme::GetPixmap(0x08012006);
    m_HeadingMiddle = CDSDisplayScheme::GetPixmap(0x08012007);
    m_HeadingEnd = CDSDisplayScheme::GetPixmap(0x08012008);
}

// Start and end are drawn at their own widths at the two edges, and the middle is stretched
// between them, each piece taking the rect's full height. Example: a cell 100 pixels wide with
// 6-pixel ends gets an 88-pixel middle at left + 6.
void CSHToleranceTableDelegate::DrawBar(
    QPainter* painter, const QRect& rect, const QPixmap& start, const QPixmap& middle, const QPixmap& end)
{
    const int top = rect.top();
    const int height = rect.height();
    painter->drawPixmap(QRect(rect.left(), top, start.width(), height), start);
    painter->drawPixmap(QRect(rect.left() + rect.width() - end.width(), top, end.width(), height), end);
    painter->drawPixmap(
        QRect(rect.left() + start.width(), top, rect.width() - start.width() - end.width(), height), middle);
}

void CSHToleranceTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Nothing is painted without a painter.
    if (!painter)
        return;
    QStyleOptionViewItem local(option);
    // The bar sits 2 pixels lower than the cell; the value lines use the unshifted rect.
    const QRect background = option.rect.translated(0, 2);
    // Selection wins over every other style, so a selected heading or speed cell also shows the
    // selection bar.
    if (local.state & QStyle::State_Selected) {
        // The bar shows the selection; the text keeps its ordinary colour.
        local.state &= ~QStyle::State_Selected;
        DrawBar(painter, background, m_SelectedStart, m_SelectedMiddle, m_SelectedEnd);
    } else if (index.row() == 0) {
        DrawBar(painter, background, m_HeadingStart, m_HeadingMiddle, m_HeadingEnd);
    } else if (index.column() == 0 && !m_bTransparentFirstColumn) {
        DrawBar(painter, background, m_OpaqueStart, m_OpaqueMiddle, m_OpaqueEnd);
    } else {
        DrawBar(painter, background, m_TransparentStart, m_TransparentMiddle, m_TransparentEnd);
    }
    // The base class draws the item's text and icon on top of the bar. AddRow's value cells carry
    // no item text, so their values are not drawn twice.
    QItemDelegate::paint(painter, local, index);
    // The value lines are drawn after the base paint, so they sit on top of it.
    if (index.row() != 0 && index.column() != 0)
        DrawCellValues(painter, option.rect, index);
}

void CSHToleranceTableDelegate::DrawCellValues(QPainter* painter, const QRect& cellRect, const QModelIndex& index) const
{
    painter->setFont(CDSDisplayScheme::GetFont(kToleranceDelegateValueFont));
    const int width = cellRect.width() - kToleranceDelegateRightMargin;
    // The cell is split into two halves, with each line's rect pulled 2 pixels toward the middle.
    // In a 34-pixel row the first line spans top + 2 to top + 19 and the second top + 15 to top +
    // 32, both right-aligned 6 pixels short of the right edge.
    const int half = cellRect.height() / 2;
    const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(QRect(cellRect.left(), cellRect.top() + 2, width, half), flags,
        index.data(ROLE_FIRST_LINE).toString());
    painter->drawText(QRect(cellRect.left(), cellRect.top() + half - 2, width, half), flags,
        index.data(ROLE_SECOND_LINE).toString());
}

// Left empty, so no focus rectangle is drawn.
void CSHToleranceTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}

// Left empty, so no check box is drawn.
void CSHToleranceTableDelegate::drawCheck(QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
