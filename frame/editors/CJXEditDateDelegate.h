#pragma once

#include <QItemDelegate>
#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints the date editor's calendar cells: the selected day over its focus
// picture (the Sunday one in the Sunday row), without focus rectangle or
// check mark.
class CJXEditDateDelegate : public QItemDelegate {
    Q_OBJECT
public:
    static constexpr long PICTURE_DAY_FOCUS = 0x3000024;
    static constexpr long PICTURE_SUNDAY_FOCUS = 0x3000025;
    // The Sunday row of the calendar.
    static constexpr int SUNDAY_ROW = 6;

    explicit CJXEditDateDelegate(QObject* parent);
    ~CJXEditDateDelegate() override;

    void Init();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;

private:
    QPixmap m_DayFocusPixmap;
    QPixmap m_SundayFocusPixmap;
};
