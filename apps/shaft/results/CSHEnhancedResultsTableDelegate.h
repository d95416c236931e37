#pragma once

#include "apps/shaft/results/CSHResultsTableItemDelegate.h"

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// The cells of the enhanced results table: column 0 shows the measurement's
// mode picture, its used-to-average mark and the row number; the other
// columns the two value lines, in every row.
class CSHEnhancedResultsTableDelegate : public CSHResultsTableItemDelegate {
public:
    // Item data roles of the first column.
    enum : int { ROLE_MODE_PICTURE = 46, ROLE_AVERAGE_PICTURE = 47, ROLE_ROW_NUMBER = 48 };

    explicit CSHEnhancedResultsTableDelegate(QObject* parent = nullptr);
    ~CSHEnhancedResultsTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    virtual void DrawRowNumber(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    virtual void DrawModePicture(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    virtual void DrawAveragePicture(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
};
