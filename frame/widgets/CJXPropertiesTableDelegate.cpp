/*
 * Paints each cell over a three-part skin strip and then lets QItemDelegate draw the icon and
 * text. The strip is chosen as follows: the selection bar for enabled selected cells, an opaque
 * strip for the first column unless the style flag is set, and the transparent strip for every
 * other cell. The pictures are loaded from the display scheme at construction, and derived
 * delegates may replace the selection set.
 */
#include "frame/widgets/CJXPropertiesTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CJXPropertiesTableDelegate::CJXPropertiesTableDelegate(QObject* parent, bool style)
    : QItemDelegate(parent)
    , m_SelectedStart(CDSDisplayScheme::GetPixmap(0x3000021))
    , m_SelectedMiddle(CDSDisplayScheme::GetPixmap(0x3000022))
    , m_SelectedEnd(CDSDisplayScheme::GetPixmap(0x3000023))
    , m_TransparentStart(CDSDisplayScheme::GetPixmap(0x300001b))
    , m_TransparentMiddle(CDSDisplayScheme::GetPixmap(0x300001c))
    , m_TransparentEnd(CDSDisplayScheme::GetPixmap(0x300001d))
    , m_OpaqueStart(CDSDisplayScheme::GetPixmap(0x300001e))
    , m_OpaqueMiddle(CDSDisplayScheme::GetPixmap(0x300001f))
    , m_OpaqueEnd(CDSDisplayScheme::GetPixmap(0x3000020))
    , m_bStyle(style)
{
}

CJXPropertiesTableDelegate::~CJXPropertiesTableDelegate() = default;

void CJXPropertiesTableDelegate::SetSelectedPixmaps(const QPixmap& start, const QPixmap& middle, const QPixmap& end)
{
    m_SelectedStart = start;
    m_SelectedMiddle = middle;
    m_SelectedEnd = end;
}

void CJXPropertiesTableDelegate::DrawStrip(
    QPainter* painter, const QRect& area, const QPixmap& start, const QPixmap& middle, const QPixmap& end)
{
    // The start and end pictures keep their own widths and the middle stretches between them. With
    // area left 0 and right 99 and both ends 10 wide, the end starts at 89 and the middle is 79
    // wide.
    const int endLeft = area.right() - end.width();
    const int middleLeft = area.left() + start.width();
    painter->drawPixmap(QRect(area.left(), area.top(), start.width(), area.height()), start);
    painter->drawPixmap(QRect(middleLeft, area.top(), endLeft - middleLeft, area.height()), middle);
    painter->drawPixmap(QRect(endLeft, area.top(), end.width(), area.height()), end);
}

void CJXPropertiesTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    QStyleOptionViewItem text(option);
    // Every strip is drawn 2 pixels lower than the cell.
    const QRect area = option.rect.translated(0, 2);
    const bool selected = option.state & QStyle::State_Selected;
    // A selected cell that is disabled falls through to the opaque or transparent strip.
    if (selected && (option.state & QStyle::State_Enabled))
        DrawStrip(painter, area, m_SelectedStart, m_SelectedMiddle, m_SelectedEnd);
    else if (index.column() == 0 && !m_bStyle)
        DrawStrip(painter, area, m_OpaqueStart, m_OpaqueMiddle, m_OpaqueEnd);
    else
        DrawStrip(painter, area, m_TransparentStart, m_TransparentMiddle, m_TransparentEnd);
    // Clearing the selected state makes the base class skip its highlight fill and draw the text
    // in the normal colour over the strip.
    if (selected)
        text.state &= ~QStyle::State_Selected;
    QItemDelegate::paint(painter, text, index);
}

// These empty overrides leave out the focus rectangle and the check indicator.
void CJXPropertiesTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CJXPropertiesTableDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
