/*
 * Paints the cells of the enhanced results table. The base delegate paints the cell first, and
 * this class then draws on top of it. Column 0 gets the measurement's mode picture, its
 * used-to-average mark and its row number, each read from its own item data role. Every other
 * column gets the value icons and the value texts from the inherited helpers.
 */
#include "apps/shaft/results/CSHEnhancedResultsTableDelegate.h"

#include <QColor>
#include <QModelIndex>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStyleOptionViewItem>
#include <QVariant>

namespace {

// Gives a null pixmap when the role holds nothing that converts to a QPixmap, so the draw helpers
// skip cells that have no picture.
QPixmap EnhancedCellPixmap(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

} // namespace

CSHEnhancedResultsTableDelegate::CSHEnhancedResultsTableDelegate(QObject* parent)
    : CSHResultsTableItemDelegate(parent)
{
}

CSHEnhancedResultsTableDelegate::~CSHEnhancedResultsTableDelegate() = default;

// Only column 0 returns early. The overlays are drawn in a fixed order: mode picture, then average
// mark, then row number, so each later one lands on top of the earlier ones.
void CSHEnhancedResultsTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CJXPropertiesTableDelegate::paint(painter, option, index);
    if (!painter)
        return;
    if (index.column() == 0) {
        DrawModePicture(painter, option.rect, index);
        DrawAveragePicture(painter, option.rect, index);
        DrawRowNumber(painter, option.rect, index);
        return;
    }
    PaintValueIcons(painter, option.rect, index);
    PaintValueTexts(painter, option.rect, index);
}

void CSHEnhancedResultsTableDelegate::DrawRowNumber(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    painter->setPen(Qt::black);
    // The number is centred in about the left half of the cell. For example, a cell from x 0 to 39
    // gives an area at x 2 that is (39 − 0 − 3) / 2 = 18 px wide.
    const QRect area(rect.left() + 2, rect.top(), (rect.right() - rect.left() - 3) / 2, rect.height());
    painter->drawText(area, Qt::AlignCenter | Qt::TextSingleLine, index.data(ROLE_ROW_NUMBER).toString());
}

void CSHEnhancedResultsTableDelegate::DrawModePicture(
    QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QPixmap picture = EnhancedCellPixmap(index, ROLE_MODE_PICTURE);
    // The mode picture's left edge sits 4 px left of the cell's centre. It is centred vertically.
    if (!picture.isNull())
        painter->drawPixmap(
            rect.left() + rect.width() / 2 - 4, rect.top() + (rect.height() - picture.height()) / 2, picture);
}

void CSHEnhancedResultsTableDelegate::DrawAveragePicture(
    QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QPixmap picture = EnhancedCellPixmap(index, ROLE_AVERAGE_PICTURE);
    if (!picture.isNull())
        painter->drawPixmap(rect.left() + (rect.width() - picture.width()) / 2,
            rect.top() + (rect.height() - picture.height()) / 2, picture);
}
