#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a selection row over three-part skin pictures, with the row's
// colour swatch in a frame at its left when it has one.
class CJXSelectionTableDelegate : public QItemDelegate {
public:
    CJXSelectionTableDelegate(QObject* parent, bool opaqueFirstColumn);
    ~CJXSelectionTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The data role of the swatch colour; opaque black means none.
    static constexpr int COLOUR_ROLE = 10;
    static constexpr long SWATCH_FRAME = 0x7003000;

protected:
    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        const QPixmap& pixmap) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;

private:
    void Init();

    QPixmap m_TransparentStart;
    QPixmap m_TransparentMiddle;
    QPixmap m_TransparentEnd;
    QPixmap m_NormalStart;
    QPixmap m_NormalMiddle;
    QPixmap m_NormalEnd;
    QPixmap m_SelectedStart;
    QPixmap m_SelectedMiddle;
    QPixmap m_SelectedEnd;
    bool m_bOpaqueFirstColumn;
};
