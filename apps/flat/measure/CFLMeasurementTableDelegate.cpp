#include "apps/flat/measure/CFLMeasurementTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CFLMeasurementTableDelegate::CFLMeasurementTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    LoadPixmaps();
}

CFLMeasurementTableDelegate::~CFLMeasurementTableDelegate() = default;

void CFLMeasurementTableDelegate::LoadPixmaps()
{
    m_ColumnNameStart = CDSDisplayScheme::GetPixmap(0x9002006);
    m_ColumnNameMiddle = CDSDisplayScheme::GetPixmap(0x9002005);
    m_ColumnNameEnd = CDSDisplayScheme::GetPixmap(0x9002004);
    m_NormalStart = CDSDisplayScheme::GetPixmap(0x900200C);
    m_NormalMiddle = CDSDisplayScheme::GetPixmap(0x900200B);
    m_NormalEnd = CDSDisplayScheme::GetPixmap(0x900200A);
    m_FocusedStart = CDSDisplayScheme::GetPixmap(0x9002009);
    m_FocusedMiddle = CDSDisplayScheme::GetPixmap(0x9002008);
    m_FocusedEnd = CDSDisplayScheme::GetPixmap(0x9002007);
    m_AveragePixmap = CDSDisplayScheme::GetPixmap(0x9002003);
    m_ManualPixmap = CDSDisplayScheme::GetPixmap(0x9002001);
}

void CFLMeasurementTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    const QRect& cell = option.rect;
    const int x1 = cell.left();
    const int y1 = cell.top();
    QStyleOptionViewItem text(option);
    const QPixmap* start = &m_NormalStart;
    const QPixmap* middle = &m_NormalMiddle;
    const QPixmap* end = &m_NormalEnd;
    if (option.state & QStyle::State_Selected) {
        start = &m_FocusedStart;
        middle = &m_FocusedMiddle;
        end = &m_FocusedEnd;
        // The band is the selection: no selection colour over it.
        text.state &= ~QStyle::State_Selected;
    } else if (index.data(ROLE_COLUMN_NAME).toBool()) {
        start = &m_ColumnNameStart;
        middle = &m_ColumnNameMiddle;
        end = &m_ColumnNameEnd;
    }
    const int ws = start->width();
    const int we = end->width();
    const int h = cell.height();
    painter->drawPixmap(QRect(x1, y1, ws, h), *start);
    painter->drawPixmap(QRect(x1 + ws, y1, cell.width() - ws - we, h), *middle);
    painter->drawPixmap(QRect(cell.right() - we + 1, y1, we, h), *end);

    if (index.data(ROLE_USED_TO_AVERAGE).toBool())
        painter->drawPixmap(x1 + 10, y1 + 9, m_AveragePixmap);
    if (index.data(ROLE_MANUAL_MEASUREMENT).toBool())
        painter->drawPixmap(x1 + 35, y1 + 9, m_ManualPixmap);
    QItemDelegate::paint(painter, text, index);
}

void CFLMeasurementTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CFLMeasurementTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
