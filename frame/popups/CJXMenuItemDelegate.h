#pragma once

#include "frame/widgets/CJXPixmapBar.h"

#include <QItemDelegate>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Item painter for Qt item views in the menu's style: a skinned bar behind
// the selected row, no focus rectangle, the system's check pictures.
class CJXMenuItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    enum EDelegateStyle : int { STYLE_YELLOW = 0, STYLE_LARGE = 1, STYLE_BLUE = 2 };

    CJXMenuItemDelegate(QObject* parent, EDelegateStyle style);
    ~CJXMenuItemDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;

private:
    CJXPixmapBar m_selectionBar;
};
