/*
 * Adds joystick navigation to a four-column text table drawn by its own cell delegate. The current
 * cell stays in column 1 or higher and within the first m_iRowCount rows, and m_iFirstVisibleRow
 * tracks a window of VISIBLE_ROWS rows. Each row move also moves the single-line view's focused
 * point left or right, so the table row and the line point move together. Enter emits the current
 * column, and long joystick presses are not consumed. AddTextRow does not change m_iRowCount, so
 * that count must be set from outside; RemoveAllRows clears it.
 */
#include "apps/straight/setup/CSTSetupTableWidget.h"

#include "apps/straight/setup/CSTSetupTableDelegate.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QTableWidgetItem>

CSTSetupTableWidget::CSTSetupTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVTextTable(parent, flags)
{
    setItemDelegate(new CSTSetupTableDelegate(this));
}

CSTSetupTableWidget::~CSTSetupTableWidget() = default;

void CSTSetupTableWidget::AddTextRow(
    const QString& t0, const QString& t1, const QString& t2, const QString& t3)
{
    AppendTextRow({ t0, t1, t2, t3 });
}

void CSTSetupTableWidget::UpdateTextRow(
    int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1)
{
    // Puts the arguments back in column order, so UpdateTextRow(r, "5", "0.1", "", "") sets only
    // columns 2 and 3.
    const QString texts[4] = { t0, t1, t2, t3 };
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* cell = item(row, column);
        // A row with no cell in this column is skipped rather than dereferenced.
        if (cell && !texts[column].isEmpty() && texts[column] != cell->text())
            cell->setText(texts[column]);
    }
}

void CSTSetupTableWidget::RemoveAllRows()
{
    RemoveAll();
    // Both counters go back to zero so navigation does not refer to rows that no longer exist.
    m_iFirstVisibleRow = 0;
    m_iRowCount = 0;
}

bool CSTSetupTableWidget::OnJoystick(int key)
{
    int row = currentRow();
    int column = currentColumn();
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    switch (key) {
    case WIDGET_KEY_LEFT:
        // Column 0, the point number, is never entered.
        if (column - 1 <= 0)
            return true;
        --column;
        break;
    case WIDGET_KEY_RIGHT:
        if (column + 1 >= columnCount())
            return true;
        ++column;
        break;
    case WIDGET_KEY_UP:
        if (row - 1 < 0)
            return true;
        // Without a single-line view only the table cursor moves.
        if (view)
            view->Left();
        --row;
        // Scrolls the window up by one when the cursor passes its top; with first visible row 3,
        // moving from row 3 to 2 makes it 2.
        if (row < m_iFirstVisibleRow)
            --m_iFirstVisibleRow;
        break;
    case WIDGET_KEY_DOWN:
        // Filler rows are never entered.
        if (row + 1 >= m_iRowCount)
            return true;
        if (view)
            view->Right();
        ++row;
        // Scrolls down by one when the cursor passes the window's bottom; with first visible row
        // 0, moving to row 4 makes it 1.
        if (row >= m_iFirstVisibleRow + VISIBLE_ROWS)
            ++m_iFirstVisibleRow;
        break;
    default:
        // Other keys are not consumed and go on to other handlers.
        return false;
    }
    setCurrentCell(row, column);
    // Repaints so the moved current cell shows at once.
    viewport()->update();
    return true;
}

bool CSTSetupTableWidget::OnHardKey(int key)
{
    if (key != WIDGET_KEY_ENTER)
        return false;
    // The receiver decides what Enter means for the column.
    emit signalReturnColumn(currentColumn());
    return true;
}

bool CSTSetupTableWidget::OnJoystickLong(int)
{
    // The base would jump to the first or last row (a filler row, too) and
    // leave the line view's focused point behind.
    return false;
}
