#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a cell of the measurement table: its own bar of skin pieces
// (header, normal or focused), the marks of the reading from the cell's
// roles, then the text without selection highlight.
class CSTMeasurementTableDelegate : public QItemDelegate {
public:
    enum ERole : int {
        ROLE_USED_TO_AVERAGE = 36,
        ROLE_MANUAL_MEASUREMENT = 37,
        ROLE_EXTENDED_MEASUREMENT = 38,
        ROLE_MOVE_MEASUREMENT = 39,
        ROLE_HEADER_ROW = 40,
    };

    explicit CSTMeasurementTableDelegate(QObject* parent);
    ~CSTMeasurementTableDelegate() override;

    void LoadPictures();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QPixmap m_HeaderStart;
    QPixmap m_HeaderMiddle;
    QPixmap m_HeaderEnd;
    QPixmap m_NormalStart;
    QPixmap m_NormalMiddle;
    QPixmap m_NormalEnd;
    QPixmap m_FocusedStart;
    QPixmap m_FocusedMiddle;
    QPixmap m_FocusedEnd;
    QPixmap m_AveragePixmap;
    QPixmap m_ManualPixmap;
    QPixmap m_ExtendPixmap;
    QPixmap m_MovePixmap;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;
};
