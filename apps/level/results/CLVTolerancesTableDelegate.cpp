#include "apps/level/results/CLVTolerancesTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CLVTolerancesTableDelegate::CLVTolerancesTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    Init();
}

CLVTolerancesTableDelegate::~CLVTolerancesTableDelegate() = default;

void CLVTolerancesTableDelegate::Init()
{
    m_NormalStart = CDSDisplayScheme::GetPixmap(0x900D00B);
    m_NormalMiddle = CDSDisplayScheme::GetPixmap(0x900D00A);
    m_NormalEnd = CDSDisplayScheme::GetPixmap(0x900D009);
    m_FocusedStart = CDSDisplayScheme::GetPixmap(0x900D00E);
    m_FocusedMiddle = CDSDisplayScheme::GetPixmap(0x900D00D);
    m_FocusedEnd = CDSDisplayScheme::GetPixmap(0x900D00C);
}

void CLVTolerancesTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int y1 = cell.top();
    const int x2 = cell.right();
    const int w = cell.width();
    const int h = cell.height();
    QStyleOptionViewItem plain(option);
    const bool selected = option.state & QStyle::State_Selected;
    const QPixmap& start = selected ? m_FocusedStart : m_NormalStart;
    const QPixmap& middle = selected ? m_FocusedMiddle : m_NormalMiddle;
    const QPixmap& end = selected ? m_FocusedEnd : m_NormalEnd;
    const int ws = start.width();
    const int we = end.width();
    // The bar sits two pixels right of the cell.
    painter->drawPixmap(QRect(x1 + 2, y1, ws, h), start);
    painter->drawPixmap(QRect(x1 + ws + 2, y1, w - ws - we, h), middle);
    painter->drawPixmap(QRect(x2 - we + 2, y1, we, h), end);
    if (selected)
        plain.state &= ~QStyle::State_Selected;
    QItemDelegate::paint(painter, plain, index);
}

void CLVTolerancesTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CLVTolerancesTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
