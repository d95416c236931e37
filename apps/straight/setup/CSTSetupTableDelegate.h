#pragma once

#include <QItemDelegate>
#include <QPixmap>

class CSTSetupTableWidget;
class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a cell of the setup table: its own bar of skin pieces (header,
// normal or focused) and, on ordinary cells, the text background, then the
// text without selection highlight.
class CSTSetupTableDelegate : public QItemDelegate {
public:
    enum ERole : int { ROLE_HEADER = 39, ROLE_EMPTY_ROW = 42 };

    explicit CSTSetupTableDelegate(QObject* parent);
    ~CSTSetupTableDelegate() override;

    void Init();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QPixmap m_NameRowStart;
    QPixmap m_NameRowMiddle;
    QPixmap m_NameRowEnd;
    QPixmap m_NormalRowStart;
    QPixmap m_NormalRowMiddle;
    QPixmap m_NormalRowEnd;
    QPixmap m_FocusedRowStart;
    QPixmap m_FocusedRowMiddle;
    QPixmap m_FocusedRowEnd;
    QPixmap m_TextStart;
    QPixmap m_TextMiddle;
    QPixmap m_TextEnd;
    CSTSetupTableWidget* m_pTable = nullptr;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;
};
