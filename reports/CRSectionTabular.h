#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>

class CPSPainter;

// A section that draws a table of header, content and footer rows below its
// title bar. A subclass tells the table's shape and draws each row with
// DrawCell; rows are placed here, pages break between rows and every
// continuation page repeats the header rows.
class CRSectionTabular : public CRSection {
    Q_OBJECT
public:
    enum ETableSection { TABLE_HEADER = 0, TABLE_CONTENT = 1, TABLE_FOOTER = 2 };

    struct SColumnProperties {
        long width;
        // Qt alignment and text flags of the column's cells.
        long flags;
    };

    // Space between two columns.
    static int COLUMN_SPACING;
    static constexpr long DEFAULT_TABLE_HEIGHT = 18;

    CRSectionTabular(QFont font, QColor colour, int titleTextId, CRElement* parent, int margin, int spacing);

    void Init();

    long GetRowsCount(ETableSection part) const;
    void SetRowsCount(long count, ETableSection part);
    long GetColumnsCount() const { return m_nColumnsCount; }
    // A negative count is 0. The column list only grows: entries beyond the
    // count keep their values.
    void SetColumnsCount(long count);
    long GetRowsHeight() const { return m_nRowsHeight; }
    void SetRowsHeight(long height) { m_nRowsHeight = height; }
    void SetColumnProperties(long column, long width, long flags);
    const QList<SColumnProperties>& GetColumns() const { return m_aColumns; }
    int GetColumnX(long column) const;
    bool IsDrawingTable() const { return m_bDrawingTable; }

    bool DrawTable(CPSPainter& painter);
    bool DrawTableHeader(CPSPainter& painter);
    bool DrawTableContent(CPSPainter& painter);
    bool DrawTableFooter(CPSPainter& painter);
    void NewLine(CPSPainter& painter);
    void DrawCell(CPSPainter& painter, long column, QString text, bool framed);
    void DrawCell(CPSPainter& painter, long column, QPixmap picture);

    bool DrawBeforeChildren(CPSPainter& painter) override;

    // Draws one row of a table part at the current y.
    virtual void DrawRow(CPSPainter& painter, ETableSection part, long row) = 0;
    // The table's shape; all five come in as 0.
    virtual void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) = 0;
    // Column widths and flags: by default the width shared evenly.
    virtual void InitializeColumns();
    // Takes the shape from GetTableLayout.
    virtual void InitializeTable();

protected:
    long m_aRowsCount[3];
    long m_nColumnsCount = 0;
    QList<SColumnProperties> m_aColumns;
    long m_nRowsHeight = DEFAULT_TABLE_HEIGHT;
    bool m_bDrawingTable = false;

private:
    bool DrawTablePart(CPSPainter& painter, ETableSection part);
};
