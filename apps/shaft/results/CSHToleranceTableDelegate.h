#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Draws the cells of the tolerance table: a skinned bar of three pieces per
// cell, the item's own text and icon, and in the value cells two
// right-aligned lines kept in the item's user roles.
class CSHToleranceTableDelegate : public QItemDelegate {
    Q_OBJECT
public:
    // The item roles of the upper and the lower value line.
    enum : int { ROLE_FIRST_LINE = Qt::UserRole + 10, ROLE_SECOND_LINE = Qt::UserRole + 11 };

    CSHToleranceTableDelegate(QObject* parent, bool transparentFirstColumn);
    ~CSHToleranceTableDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(
        QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, Qt::CheckState state) const override;

private:
    void LoadPixmaps();
    void DrawCellValues(QPainter* painter, const QRect& cellRect, const QModelIndex& index) const;
    static void DrawBar(QPainter* painter, const QRect& rect, const QPixmap& start, const QPixmap& middle,
        const QPixmap& end);

    QPixmap m_TransparentStart;
    QPixmap m_TransparentMiddle;
    QPixmap m_TransparentEnd;
    QPixmap m_OpaqueStart;
    QPixmap m_OpaqueMiddle;
    QPixmap m_OpaqueEnd;
    QPixmap m_SelectedStart;
    QPixmap m_SelectedMiddle;
    QPixmap m_SelectedEnd;
    QPixmap m_HeadingStart;
    QPixmap m_HeadingMiddle;
    QPixmap m_HeadingEnd;
    bool m_bTransparentFirstColumn;
};
