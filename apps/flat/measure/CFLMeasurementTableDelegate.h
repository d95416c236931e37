#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a cell of the measurement table: a bar of skin pieces (caption,
// normal or focused row), the marks of the reading from the cell's roles,
// then the text without selection colour or focus rectangle. The
// straightness program keeps a twin of its own.
class CFLMeasurementTableDelegate : public QItemDelegate {
public:
    enum ERole : int {
        ROLE_USED_TO_AVERAGE = 36,
        ROLE_MANUAL_MEASUREMENT = 37,
        ROLE_COLUMN_NAME = 38,
    };

    explicit CFLMeasurementTableDelegate(QObject* parent);
    ~CFLMeasurementTableDelegate() override;

    void LoadPixmaps();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QPixmap m_ColumnNameStart;
    QPixmap m_ColumnNameMiddle;
    QPixmap m_ColumnNameEnd;
    QPixmap m_NormalStart;
    QPixmap m_NormalMiddle;
    QPixmap m_NormalEnd;
    QPixmap m_FocusedStart;
    QPixmap m_FocusedMiddle;
    QPixmap m_FocusedEnd;
    QPixmap m_AveragePixmap;
    QPixmap m_ManualPixmap;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;
};
