#pragma once

#include <QItemDelegate>

class CJXPixmapBar;
class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints table rows with skin bars in place of Qt's selection highlight.
class CJXFileTableDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit CJXFileTableDelegate(QObject* parent);
    ~CJXFileTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

    // The compact tables' painter loads its own pictures into them.
    CJXPixmapBar* m_pSelectedRowBar = nullptr;
    CJXPixmapBar* m_pRowBar = nullptr;

private:
    void Init();
};
