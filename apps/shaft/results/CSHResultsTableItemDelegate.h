#pragma once

#include "frame/widgets/CJXPropertiesTableDelegate.h"

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// The results tables' cells: the property-table row with the results
// selection bar, and value cells of two lines, each a sign picture and a
// right-aligned coloured text (item data roles 40 to 45).
class CSHResultsTableItemDelegate : public CJXPropertiesTableDelegate {
public:
    // Item data roles of a value cell.
    enum : int {
        ROLE_FIRST_PICTURE = 40,
        ROLE_SECOND_PICTURE = 41,
        ROLE_FIRST_TEXT = 42,
        ROLE_SECOND_TEXT = 43,
        ROLE_FIRST_COLOUR = 44,
        ROLE_SECOND_COLOUR = 45,
    };

    explicit CSHResultsTableItemDelegate(QObject* parent = nullptr);
    ~CSHResultsTableItemDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void LoadSelectionPictures();
    void PaintValueIcons(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintValueTexts(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
};
