#pragma once

#include <QHeaderView>
#include <QPixmap>

class QPainter;
class QRect;
class QWidget;

// The enhanced results table's column header: each section on the row skin,
// a 16 x 16 direction icon and its caption; the first section centred.
class CSHEnhancedTableHeader : public QHeaderView {
    Q_OBJECT
public:
    CSHEnhancedTableHeader(QWidget* parent, Qt::Orientation orientation);
    ~CSHEnhancedTableHeader() override;

    void LoadPixmaps();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QPixmap m_RowStart;
    QPixmap m_RowMiddle;
    QPixmap m_RowEnd;
};
