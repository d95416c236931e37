/*
 * Paints every cell over a skin bar, the selected bar for selected rows and the transparent bar
 * otherwise, then lets QItemDelegate draw the text with the selected state cleared. Both bars are
 * created and loaded once in Init and deleted by the destructor.
 */
#include "frame/popups/CJXFileTableDelegate.h"

#include "frame/widgets/CJXPixmapBar.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

CJXFileTableDelegate::CJXFileTableDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    Init();
}

CJXFileTableDelegate::~CJXFileTableDelegate()
{
    delete m_pSelectedRowBar;
    delete m_pRowBar;
}

void CJXFileTableDelegate::Init()
{
    m_pSelectedRowBar = new CJXPixmapBar();
    m_pRowBar = new CJXPixmapBar();
    m_pSelectedRowBar->LoadSelectedTableRow();
    m_pRowBar->LoadTransparentTableRow();
}

void CJXFileTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A copy, so the caller's option keeps its selected state.
    QStyleOptionViewItem plain(option);
    if (painter && m_pSelectedRowBar && m_pRowBar) {
        // save and restore keep the bar's painter changes out of the text drawing that follows.
        painter->save();
        if (option.state & QStyle::State_Selected) {
            m_pSelectedRowBar->Paint(*painter, option.rect);
            plain.state &= ~QStyle::State_Selected;
        } else {
            m_pRowBar->Paint(*painter, option.rect);
        }
        painter->restore();
    }
    // The bar is the selection; the text keeps its normal colours.
    QItemDelegate::paint(painter, plain, index);
}

// Empty, so no focus rectangle is drawn over the bar.
void CJXFileTableDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }
