/*
 * Paints each cell over a scheme picture stretched to the cell, a selected or a normal one, then
 * lets QItemDelegate draw the content with the selected state cleared. Row numbers are added when
 * numbering was asked for, and the empty drawFocus suppresses the focus frame.
 */
#include "frame/widgets/CJXFlangeDetailsTableDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXSmallTableDelegate.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

CJXFlangeDetailsTableDelegate::CJXFlangeDetailsTableDelegate(QObject* parent, bool numbering)
    : QItemDelegate(parent)
    , m_bNumbering(numbering)
{
    Init();
}

CJXFlangeDetailsTableDelegate::~CJXFlangeDetailsTableDelegate() = default;

void CJXFlangeDetailsTableDelegate::Init() { }

void CJXFlangeDetailsTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    if (painter) {
        // save and restore keep the picture drawing from changing the painter state handed on to
        // the base painter.
        painter->save();
        if (option.state & QStyle::State_Selected) {
            painter->drawPixmap(option.rect, CDSDisplayScheme::GetPixmap(SELECTED_ROW_PIXMAP));
            plain.state &= ~QStyle::State_Selected;
        } else {
            painter->drawPixmap(option.rect, CDSDisplayScheme::GetPixmap(ROW_PIXMAP));
        }
        painter->restore();
    }
    // The picture is the selection; the text keeps its normal colours.
    QItemDelegate::paint(painter, plain, index);
    if (m_bNumbering && painter)
        CJXSmallTableDelegate::DrawRowNumber(painter, option, index, " %1.");
}

void CJXFlangeDetailsTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }
