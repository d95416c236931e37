/*
 * Gives the skin-drawing cell painters a text pass, plus empty focus and check drawing, so Qt adds
 * nothing over the skin.
 */
#include "apps/level/tables/CLVTableDelegate.h"

#include <QModelIndex>
#include <QStyle>
#include <QStyleOptionViewItem>

CLVTableDelegate::CLVTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

CLVTableDelegate::~CLVTableDelegate() = default;

void CLVTableDelegate::PaintText(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text(option);
    // Without the selected state the base paints no highlight background over the bar.
    text.state &= ~QStyle::State_Selected;
    QItemDelegate::paint(painter, text, index);
}

void CLVTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CLVTableDelegate::drawCheck(QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const { }
