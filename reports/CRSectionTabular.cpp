/*
 * Draws a table below a section's title bar. DrawBeforeChildren draws the bar through CRSection,
 * takes the table's shape from the subclass through InitializeTable and the widths through
 * InitializeColumns, and raises the row height to at least one text line. It then draws the
 * header, content and footer rows through DrawRow, moving down one row height after each.
 * m_bDrawingTable is set during that pass: a page break inside it can run DrawBeforeChildren again
 * from CRSection::InitPage, which repeats only the header rows before the interrupted pass goes
 * on.
 */
#include "reports/CRSectionTabular.h"

#include "reports/CPSPainter.h"

#include <QRect>
#include <QString>

#include <algorithm>

namespace {

// Left, vertically centred, tabs expanded.
const long kTabularCellFlags = 0x481;
// The same on a single line: new columns.
const long kTabularNewColumnFlags = 0x581;
// New columns are 20 units wide until SetColumnProperties changes them.
const long kTabularNewColumnWidth = 20;

} // namespace

// Shared by every table.
int CRSectionTabular::COLUMN_SPACING = 6;

CRSectionTabular::CRSectionTabular(
    QFont font, QColor colour, int titleTextId, CRElement* parent, int margin, int spacing)
    : CRSection(font, colour, titleTextId, parent, margin, spacing)
{
    Init();
}

void CRSectionTabular::Init()
{
    // Defaults that InitializeTable replaces before each table is drawn.
    m_aRowsCount[TABLE_HEADER] = 1;
    m_aRowsCount[TABLE_CONTENT] = 2;
    m_aRowsCount[TABLE_FOOTER] = 0;
    SetColumnsCount(0);
    m_bDrawingTable = false;
    m_nRowsHeight = DEFAULT_TABLE_HEIGHT;
}

long CRSectionTabular::GetRowsCount(ETableSection part) const
{
    // An unknown part has no rows, so DrawTablePart draws nothing for it.
    if (part < TABLE_HEADER || part > TABLE_FOOTER)
        return 0;
    return m_aRowsCount[part];
}

void CRSectionTabular::SetRowsCount(long count, ETableSection part)
{
    if (part < TABLE_HEADER || part > TABLE_FOOTER)
        return;
    m_aRowsCount[part] = count;
}

void CRSectionTabular::SetColumnsCount(long count)
{
    count = std::max(0L, count);
    m_nColumnsCount = count;
    while (m_aColumns.size() < count)
        m_aColumns.append(SColumnProperties { kTabularNewColumnWidth, kTabularNewColumnFlags });
}

void CRSectionTabular::SetColumnProperties(long column, long width, long flags)
{
    // Checked against the list, not the count, so entries past the count can still be set.
    if (column < 0 || column >= m_aColumns.size())
        return;
    m_aColumns[int(column)].width = width;
    m_aColumns[int(column)].flags = flags;
}

int CRSectionTabular::GetColumnX(long column) const
{
    long x = m_nMargin;
    // Example: margin 10, widths 100 and 50, spacing 6 place column 0 at 10, column 1 at 116 and
    // column 2 at 172; a column past the list gets the x after the last entry.
    const long before = std::min(column, long(m_aColumns.size()));
    for (long i = 0; i < before; ++i)
        x += m_aColumns.at(int(i)).width + COLUMN_SPACING;
    return int(x);
}

void CRSectionTabular::InitializeColumns()
{
    const long width = GetWidth(false);
    const long count = GetColumnsCount();
    long each = 0;
    if (width > 0 && count > 0)
        each = (width - COLUMN_SPACING * (count - 1)) / count;
    for (long i = 0; i < count; ++i)
        SetColumnProperties(i, each, kTabularCellFlags);
}

void CRSectionTabular::InitializeTable()
{
    long columns = 0;
    long headerRows = 0;
    long footerRows = 0;
    long contentRows = 0;
    long rowHeight = 0;
    // Anything the subclass leaves alone stays 0; a row height of 0 is raised below to one line of
    // text.
    GetTableLayout(columns, headerRows, footerRows, contentRows, rowHeight);
    SetColumnsCount(columns);
    SetRowsCount(headerRows, TABLE_HEADER);
    SetRowsCount(footerRows, TABLE_FOOTER);
    SetRowsCount(contentRows, TABLE_CONTENT);
    SetRowsHeight(rowHeight);
}

bool CRSectionTabular::DrawBeforeChildren(CPSPainter& painter)
{
    if (!CRSection::DrawBeforeChildren(painter))
        return false;
    InitializeTable();
    InitializeColumns();
    // Raised to at least one line of the sample text in the section's viewport.
    m_nRowsHeight = std::max(m_nRowsHeight, long(painter.GetTextHeight(m_rectViewport, QStringLiteral("HIgy"), 0x481)));
    // Redrawn by the page start of a continuation page while the table is
    // drawn: only the header rows, and the table goes on with its next row.
    if (m_bDrawingTable)
        return DrawTableHeader(painter);
    return DrawTable(painter);
}

bool CRSectionTabular::DrawTable(CPSPainter& painter)
{
    // Marks the table pass, so a DrawBeforeChildren run from a page start inside it draws only the
    // header rows.
    m_bDrawingTable = true;
    DrawTableHeader(painter);
    DrawTableContent(painter);
    DrawTableFooter(painter);
    m_bDrawingTable = false;
    return true;
}

bool CRSectionTabular::DrawTablePart(CPSPainter& painter, ETableSection part)
{
    const long rows = GetRowsCount(part);
    for (long row = 0; row < rows; ++row) {
        // The row's cells are drawn at the current y; NewLine then moves one row height down.
        DrawRow(painter, part, row);
        NewLine(painter);
    }
    return true;
}

bool CRSectionTabular::DrawTableHeader(CPSPainter& painter)
{
    return DrawTablePart(painter, TABLE_HEADER);
}

bool CRSectionTabular::DrawTableContent(CPSPainter& painter)
{
    return DrawTablePart(painter, TABLE_CONTENT);
}

bool CRSectionTabular::DrawTableFooter(CPSPainter& painter)
{
    return DrawTablePart(painter, TABLE_FOOTER);
}

void CRSectionTabular::NewLine(CPSPainter& painter)
{
    // Width 0: checks the page and moves down without drawing.
    DrawTextWithBackground(0, m_nCurrentY, 0, int(m_nRowsHeight), painter, QStringLiteral(" "), 0x1481,
        Qt::white, true);
}

void CRSectionTabular::DrawCell(CPSPainter& painter, long column, QString text, bool framed)
{
    // Columns outside the list are ignored.
    if (column < 0 || column >= m_aColumns.size())
        return;
    const SColumnProperties& properties = m_aColumns.at(int(column));
    const int x = GetColumnX(column);
    const int w = int(properties.width);
    const int h = int(m_nRowsHeight);
    // Not advancing: every cell of a row stays on the same y until NewLine moves down.
    DrawTextWithBackground(x, m_nCurrentY, w, h, painter, text, int(properties.flags), Qt::white, false);
    // After a possible page break: at the row's new place.
    if (framed) {
        // A double frame: the cell's rectangle and a second one inset by one unit on each side.
        painter.drawRect(x, m_nCurrentY, w, h);
        painter.drawRect(x + 1, m_nCurrentY + 1, w - 2, h - 2);
    }
}

void CRSectionTabular::DrawCell(CPSPainter& painter, long column, QPixmap picture)
{
    if (column < 0 || column >= m_aColumns.size())
        return;
    const SColumnProperties& properties = m_aColumns.at(int(column));
    const int w = int(properties.width);
    const int h = int(m_nRowsHeight);
    // A cell with no width or no height draws nothing.
    if (w <= 0 || h <= 0)
        return;
    // Example: a 30 by 10 picture in a 20 by 18 cell is cut to 20 by 10.
    QPixmap cell = picture;
    // Cut to the cell; a picture smaller in one direction keeps that size.
    if (!picture.isNull() && (picture.height() > h || picture.width() > w))
        cell = picture.copy(0, 0, std::min(w, picture.width()), std::min(h, picture.height()));
    DrawPixmap(GetColumnX(column), m_nCurrentY, painter, cell, int(properties.flags), false);
}
