#pragma once

#include <QItemDelegate>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints each flange-details row over one stretched picture, a focused or a
// normal one, with the row number when asked for.
class CJXFlangeDetailsTableDelegate : public QItemDelegate {
    Q_OBJECT
public:
    CJXFlangeDetailsTableDelegate(QObject* parent, bool numbering);
    ~CJXFlangeDetailsTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr long SELECTED_ROW_PIXMAP = 0x8014005;
    static constexpr long ROW_PIXMAP = 0x8014006;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    void Init();

    bool m_bNumbering;
};
