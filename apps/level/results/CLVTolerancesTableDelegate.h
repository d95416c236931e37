#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a three-piece skin bar behind every row of a tolerance table, the
// focused bar behind the selected row, in place of Qt's highlight.
class CLVTolerancesTableDelegate : public QItemDelegate {
public:
    explicit CLVTolerancesTableDelegate(QObject* parent);
    ~CLVTolerancesTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void Init();

    QPixmap m_NormalStart;
    QPixmap m_NormalMiddle;
    QPixmap m_NormalEnd;
    QPixmap m_FocusedStart;
    QPixmap m_FocusedMiddle;
    QPixmap m_FocusedEnd;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;
};
