#pragma once

#include <QItemDelegate>

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// A cell painter of the levelling programs' tables: the painter draws the
// skin itself, so Qt draws no focus rectangle and no check box, and the
// text goes over the skin without the selection colour.
class CLVTableDelegate : public QItemDelegate {
public:
    explicit CLVTableDelegate(QObject* parent);
    ~CLVTableDelegate() override;

protected:
    // The standard item painting of the cell's text, with "selected" taken
    // out of the option.
    void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;
};
