/*
 * Item delegate that paints a selected calendar cell over a focus picture, using the Sunday
 * picture for row SUNDAY_ROW. It then lets QItemDelegate paint the cell as if it were unselected,
 * and it draws nothing for the focus rectangle or the check mark.
 */
#include "frame/editors/CJXEditDateDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

CJXEditDateDelegate::CJXEditDateDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    Init();
}

CJXEditDateDelegate::~CJXEditDateDelegate() = default;

// Both pictures are loaded once here. A picture that fails to load is null, and paint then draws
// no focus picture for that kind of day.
void CJXEditDateDelegate::Init()
{
    m_DayFocusPixmap = CDSDisplayScheme::GetPixmap(PICTURE_DAY_FOCUS);
    m_SundayFocusPixmap = CDSDisplayScheme::GetPixmap(PICTURE_SUNDAY_FOCUS);
}

void CJXEditDateDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    if (option.state & QStyle::State_Selected) {
        const QPixmap& focus = index.row() == SUNDAY_ROW ? m_SundayFocusPixmap : m_DayFocusPixmap;
        if (!focus.isNull()) {
            // Only the day's own cell is repainted when the focus leaves it.
            painter->save();
            painter->setClipRect(option.rect, Qt::IntersectClip);
            // The picture sits one pixel right of the cell, and the clip on the line above cuts
            // off whatever spills past the cell's edge.
            painter->drawPixmap(option.rect.translated(1, 0), focus);
            painter->restore();
        }
        // Clearing the flag keeps the base paint from laying its selection highlight over the
        // picture.
        plain.state &= ~QStyle::State_Selected;
    }
    QItemDelegate::paint(painter, plain, index);
}

// Left empty so that no focus rectangle is drawn over the focus picture.
void CJXEditDateDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CJXEditDateDelegate::drawCheck(
    QPainter*, const QStyleOptionViewItem&, const QRect&, Qt::CheckState) const
{
}
