/*
 * Paints list rows in the menu style. For a selected row it draws the skinned selection bar chosen
 * at construction, then paints the row again as unselected on top of it. It draws no focus
 * rectangle, and it draws check boxes from display-scheme pictures.
 */
#include "frame/popups/CJXMenuItemDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QModelIndex>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
const long MENU_DELEGATE_CHECK_BOX_PICTURE = 0x400002A;
const long MENU_DELEGATE_CHECK_MARK_PICTURE = 0x400002B;

void MenuDelegateDrawCentred(QPainter* painter, const QRect& rect, const QPixmap& picture)
{
    painter->drawPixmap(rect.left() + (rect.width() - picture.width()) / 2,
        rect.top() + (rect.height() - picture.height()) / 2, picture);
}
} // namespace

CJXMenuItemDelegate::CJXMenuItemDelegate(QObject* parent, EDelegateStyle style)
    : QItemDelegate(parent)
{
    // Any value other than yellow or large, blue included, loads the blue frame.
    switch (int(style)) {
    case STYLE_YELLOW:
        m_selectionBar.LoadYellowSelectionFrame();
        break;
    case STYLE_LARGE:
        m_selectionBar.LoadLargeSelectionFrame();
        break;
    default:
        m_selectionBar.LoadBlueSelectionFrame();
        break;
    }
}

CJXMenuItemDelegate::~CJXMenuItemDelegate() = default;

void CJXMenuItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & QStyle::State_Selected) || !painter) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // Saving and restoring keeps the bar's painter state out of the text and icon drawing that
    // follows.
    painter->save();
    m_selectionBar.Paint(*painter, option.rect);
    painter->restore();
    QStyleOptionViewItem plain(option);
    // Clearing the selected flag stops the base class from painting its own highlight over the
    // bar.
    plain.state &= ~QStyle::State_Selected;
    QItemDelegate::paint(painter, plain, index);
}

// Draws nothing, so no focus rectangle appears.
void CJXMenuItemDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const { }

void CJXMenuItemDelegate::drawCheck(
    QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, Qt::CheckState state) const
{
    if (!painter) {
        QItemDelegate::drawCheck(painter, option, rect, state);
        return;
    }
    MenuDelegateDrawCentred(painter, rect, CDSDisplayScheme::GetPixmap(MENU_DELEGATE_CHECK_BOX_PICTURE));
    // The mark goes over the box only for a full check; a partial check shows the empty box.
    if (state == Qt::Checked)
        MenuDelegateDrawCentred(painter, rect, CDSDisplayScheme::GetPixmap(MENU_DELEGATE_CHECK_MARK_PICTURE));
}
