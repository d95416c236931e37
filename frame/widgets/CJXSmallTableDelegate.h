#pragma once

#include "frame/popups/CJXFileTableDelegate.h"

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// The file-table painter with the smaller row bars of compact tables, and
// the row number at the top left of each cell when asked for.
class CJXSmallTableDelegate : public CJXFileTableDelegate {
    Q_OBJECT
public:
    CJXSmallTableDelegate(QObject* parent, bool numbering);
    ~CJXSmallTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "1." in every cell of the first row, at the top left.
    static void DrawRowNumber(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const char* format);

private:
    void Init();

    bool m_bNumbering;
};
