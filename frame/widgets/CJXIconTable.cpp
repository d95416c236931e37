/*
 * Shows a grid of icons with captions in a QTableWidget whose cells hold no items. The delegate
 * keeps the pictures and names and paints each cell from them. The table keeps the icon count and
 * derives its row count from that count and its column count. The delegate's column count has to
 * match the table's, so the two are set together here and in SetNumberOfColumns. The joystick
 * moves the current cell and Enter reports it.
 */
#include "frame/widgets/CJXIconTable.h"

#include "frame/widgets/CJXIconTableDelegate.h"

#include <QColor>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

// Starts as two rows by three columns; the name argument is not used.
CJXIconTable::CJXIconTable(QWidget* parent, const char*)
    : QTableWidget(2, 3, parent)
{
    Init();
}

CJXIconTable::~CJXIconTable() = default;

void CJXIconTable::Init()
{
    m_iNumberOfIcons = 0;
    // Parented to the table, so Qt deletes it together with the table.
    m_pDelegate = new CJXIconTableDelegate(this);
    // The painter counts the cells with the table's own columns from the start.
    m_pDelegate->SetNumberOfColumns(static_cast<unsigned int>(columnCount()));
    setItemDelegate(m_pDelegate);
    ResizeColumnsAndRows();
    setShowGrid(false);
    setFrameStyle(0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    // The focus picture marks the current cell: the style's selection fill
    // under it would show as a square around the picture.
    palette.setColor(QPalette::All, QPalette::Highlight, Qt::transparent);
    setPalette(palette);
    verticalHeader()->hide();
    horizontalHeader()->hide();
}

int CJXIconTable::RowsFor(int columns) const
{
    // Ceiling division: 7 icons in 3 columns give (7 + 2) / 3 = 3 rows. With no columns the
    // current row count is kept, so nothing is divided by zero.
    return columns > 0 ? (m_iNumberOfIcons + columns - 1) / columns : rowCount();
}

void CJXIconTable::AddPixmapWithName(const QPixmap& pixmap, QString name)
{
    // Counted before the rows are set, so the new icon's row already exists when the delegate gets
    // the picture.
    ++m_iNumberOfIcons;
    setRowCount(RowsFor(columnCount()));
    m_pDelegate->AddPixmapWithName(pixmap, name);
    if (columnCount() != 0 && rowCount() != 0)
        ResizeColumnsAndRows();
    // Each addition moves the current cell back to the first icon.
    setCurrentCell(0, 0);
}

void CJXIconTable::SetNumberOfColumns(unsigned int columns)
{
    const int count = static_cast<int>(columns);
    setColumnCount(count);
    setRowCount(RowsFor(count));
    m_pDelegate->SetNumberOfColumns(columns);
    ResizeColumnsAndRows();
}

void CJXIconTable::RemoveAllPixmaps()
{
    m_pDelegate->RemoveAllPixmaps();
    m_iNumberOfIcons = 0;
}

void CJXIconTable::ResizeColumnsAndRows()
{
    const int columns = columnCount();
    const int rows = rowCount();
    if (columns == 0 || rows == 0)
        return;
    // Cells share the widget's present size equally: 300 by 200 pixels over 3 columns and 2 rows
    // give cells of 100 by 100 pixels.
    int columnWidth = width() / columns;
    int rowHeight = height() / rows;
    if (columnWidth < 0)
        columnWidth = 1;
    if (rowHeight < 0)
        rowHeight = 1;
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, columnWidth);
    for (int r = 0; r < rows; ++r)
        setRowHeight(r, rowHeight);
}

bool CJXIconTable::OnJoystick(int key)
{
    // Each direction moves one cell and stops at the grid's edge. Cells past the last icon in the
    // bottom row can be reached, and they show nothing.
    int row = currentRow();
    int column = currentColumn();
    switch (key) {
    case WIDGET_KEY_LEFT:
        if (column - 1 >= 0)
            --column;
        break;
    case WIDGET_KEY_RIGHT:
        if (column + 1 < columnCount())
            ++column;
        break;
    case WIDGET_KEY_UP:
        if (row - 1 >= 0)
            --row;
        break;
    case WIDGET_KEY_DOWN:
        if (row + 1 < rowCount())
            ++row;
        break;
    default:
        break;
    }
    if (row != currentRow() || column != currentColumn())
        setCurrentCell(row, column);
    // Every joystick key counts as handled, including keys that move nothing.
    return true;
}

bool CJXIconTable::OnHardKey(int key)
{
    // Only Enter is taken; any other key is left to the caller.
    if (key != WIDGET_KEY_ENTER)
        return false;
    emit signalReturnCell(currentRow(), currentColumn());
    return true;
}

bool CJXIconTable::OnJoystickLong(int)
{
    return false;
}

bool CJXIconTable::OnNumericKey(int)
{
    return false;
}

void CJXIconTable::PaintWidget(QPainter&, const QRect&) { }

void CJXIconTable::keyReleaseEvent(QKeyEvent* event)
{
    // The table's own key-release handling is not called.
    KeyReleaseEventHandler(event);
}
