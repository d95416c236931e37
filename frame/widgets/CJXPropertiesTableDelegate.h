#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a properties row over three-part skin pictures instead of Qt's
// highlight; no focus rectangle, no check indicator.
class CJXPropertiesTableDelegate : public QItemDelegate {
public:
    // With the style flag set the first column is transparent as well.
    CJXPropertiesTableDelegate(QObject* parent, bool style);
    ~CJXPropertiesTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Derived tables draw their own selection bar.
    void SetSelectedPixmaps(const QPixmap& start, const QPixmap& middle, const QPixmap& end);
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;

private:
    static void DrawStrip(QPainter* painter, const QRect& area, const QPixmap& start, const QPixmap& middle,
        const QPixmap& end);

    QPixmap m_SelectedStart;
    QPixmap m_SelectedMiddle;
    QPixmap m_SelectedEnd;
    QPixmap m_TransparentStart;
    QPixmap m_TransparentMiddle;
    QPixmap m_TransparentEnd;
    QPixmap m_OpaqueStart;
    QPixmap m_OpaqueMiddle;
    QPixmap m_OpaqueEnd;
    bool m_bStyle;
};
