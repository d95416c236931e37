/*
 * Paints the cells of a results table. The base property-table delegate paints each cell first.
 * Every cell outside row 0 and column 0 then gets two stacked lines on top, each with an optional
 * picture at the left and a right-aligned coloured text, all read from the item data roles. The
 * constructor loads the three selection bar pieces from the display scheme and hands them to the
 * base delegate.
 */
#include "apps/shaft/results/CSHResultsTableItemDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QModelIndex>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

// The start, middle and end pieces of the selection bar, looked up by id in the display scheme and
// passed to the base delegate together.
const long kResultsTableSelectedStart = 0x0800407B;
const long kResultsTableSelectedMiddle = 0x0800407C;
const long kResultsTableSelectedEnd = 0x0800407D;
// Each text is right-aligned, centred vertically in its half of the cell, and never wrapped.
const int kResultsTableTextFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

// A role that is absent or does not hold a pixmap gives a null pixmap, so callers only test
// isNull.
QPixmap ResultsTableCellPixmap(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

} // namespace

CSHResultsTableItemDelegate::CSHResultsTableItemDelegate(QObject* parent)
    : CJXPropertiesTableDelegate(parent, false)
{
    LoadSelectionPictures();
}

CSHResultsTableItemDelegate::~CSHResultsTableItemDelegate() = default;

void CSHResultsTableItemDelegate::LoadSelectionPictures()
{
    SetSelectedPixmaps(CDSDisplayScheme::GetPixmap(kResultsTableSelectedStart),
        CDSDisplayScheme::GetPixmap(kResultsTableSelectedMiddle), CDSDisplayScheme::GetPixmap(kResultsTableSelectedEnd));
}

void CSHResultsTableItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base paints first so that icons and texts land on top of it. The header row and column
    // get only the base painting, and a null painter stops here before any drawing.
    CJXPropertiesTableDelegate::paint(painter, option, index);
    if (!painter || index.row() == 0 || index.column() == 0)
        return;
    PaintValueIcons(painter, option.rect, index);
    PaintValueTexts(painter, option.rect, index);
}

void CSHResultsTableItemDelegate::PaintValueIcons(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QPixmap first = ResultsTableCellPixmap(index, ROLE_FIRST_PICTURE);
    const QPixmap second = ResultsTableCellPixmap(index, ROLE_SECOND_PICTURE);
    // Half of the inclusive height. For top 0 and bottom 39, the height is 40 and half is 20; a
    // first picture 12 high gives offset 4.
    const int half = (rect.bottom() - rect.top() + 1) / 2;
    // The second picture takes the first one's offset as well.
    const int offset = (half - (first.isNull() ? 0 : first.height())) / 2;
    // Both pictures sit 6 px from the left. With top 0, bottom 39 and offset 4, the first is drawn
    // at y 6 and the second at (0+39)/2+4 = 23.
    if (!first.isNull())
        painter->drawPixmap(rect.left() + 6, rect.top() + offset + 2, first);
    if (!second.isNull())
        painter->drawPixmap(rect.left() + 6, (rect.top() + rect.bottom()) / 2 + offset, second);
}

void CSHResultsTableItemDelegate::PaintValueTexts(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const int half = (rect.bottom() - rect.top() + 1) / 2;
    // Leaves 23 px at the left for the pictures and 7 px at the right. For left 0 and right 99,
    // each text box starts at x 23 and is 69 wide.
    const int width = rect.right() - rect.left() - 30;
    painter->setPen(index.data(ROLE_FIRST_COLOUR).value<QColor>());
    painter->drawText(QRect(rect.left() + 23, rect.top() + 1, width, half), kResultsTableTextFlags,
        index.data(ROLE_FIRST_TEXT).toString());
    painter->setPen(index.data(ROLE_SECOND_COLOUR).value<QColor>());
    // The second box starts 2 px above the midpoint, so the two lines overlap slightly. With half
    // 20, the first box covers y 1 to 20 and the second y 18 to 37.
    painter->drawText(QRect(rect.left() + 23, rect.top() + half - 2, width, half), kResultsTableTextFlags,
        index.data(ROLE_SECOND_TEXT).toString());
}
