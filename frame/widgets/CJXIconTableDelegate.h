/*
 * Declares the item delegate that holds the icon table's pictures and captions and paints each
 * cell from them. The owning table sets the column count the delegate uses to map cells to
 * entries.
 */
#pragma once

#include <QItemDelegate>
#include <QList>
#include <QPixmap>
#include <QString>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints icon i of the list, i = row x columns + column, with its caption
// below it in black with a white outline.
class CJXIconTableDelegate : public QItemDelegate {
public:
    explicit CJXIconTableDelegate(QObject* parent = nullptr);
    ~CJXIconTableDelegate() override;

    void AddPixmapWithName(const QPixmap& pixmap, QString name);
    void RemoveAllPixmaps();
    void SetNumberOfColumns(unsigned int columns) { m_uiColumns = columns; }
    unsigned int GetNumberOfColumns() const { return m_uiColumns; }
    int GetNumberOfPixmaps() const { return m_aPixmaps.size(); }
    const QList<QString>& GetNames() const { return m_aNames; }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Display-scheme identifier passed to CDSDisplayScheme::GetPixmap for the selected cell's
    // background.
    static constexpr long SELECTION_PIXMAP = 0x3000010;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        Qt::CheckState state) const override;

private:
    // Appended and cleared together with m_aNames, so entry i of both lists belongs to the same
    // icon.
    QList<QPixmap> m_aPixmaps;
    QList<QString> m_aNames;
    // Zero until the table sets it; while it is zero, every row maps to the first row's entries.
    unsigned int m_uiColumns = 0;
};
