/*
 * Builds a one-column choice list on QTableWidget and drives it with device keys. AddRow stores
 * the text, picture and swatch colour as item data for CJXSelectionTableDelegate to paint, and
 * m_iRowCount counts the rows added. The joystick moves the current row and Enter emits it;
 * disabling hard keys freezes both.
 */
#include "frame/widgets/CJXSelectionTable.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPlainTableLook.h"
#include "frame/widgets/CJXSelectionTableDelegate.h"

#include <QIcon>
#include <QKeyEvent>
#include <QTableWidgetItem>

CJXSelectionTable::CJXSelectionTable(QWidget* parent, Qt::WindowFlags)
    : QTableWidget(parent)
{
    Init();
}

CJXSelectionTable::~CJXSelectionTable() = default;

void CJXSelectionTable::Init()
{
    CJXApplyPlainTableLook(*this);
    m_iRowCount = 0;
    // false means unselected rows use the transparent bars.
    setItemDelegate(new CJXSelectionTableDelegate(this, false));
    m_bHardKeysDisabled = false;
}

void CJXSelectionTable::SetColumnWidth(int width)
{
    setColumnWidth(0, width);
}

void CJXSelectionTable::AddRow(QString text, QPixmap picture, QColor colour)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::FontRole, CDSDisplayScheme::GetFont(9));
    item->setData(Qt::TextAlignmentRole, static_cast<int>(Qt::AlignCenter));
    // The transparent background leaves the delegate's bars visible.
    item->setData(Qt::BackgroundRole, QColor(255, 255, 255, 0));
    item->setData(Qt::DecorationRole, picture);
    item->setData(CJXSelectionTableDelegate::COLOUR_ROLE, colour);
    // The new row goes after the rows counted so far.
    const int row = m_iRowCount;
    setRowCount(row + 1);
    setItem(row, 0, item);
    // A table without its column takes no item: it is not left behind.
    if (this->item(row, 0) != item)
        delete item;
    setRowHeight(row, ROW_HEIGHT);
    ++m_iRowCount;
    // Each added or removed row sends the selection back to the first row.
    setCurrentCell(0, 0);
}

void CJXSelectionTable::UpdateRow(int row, QString text, QPixmap)
{
    if (QTableWidgetItem* cell = item(row, 0))
        cell->setText(text);
}

void CJXSelectionTable::UpdatePixmap(int row, QPixmap picture)
{
    if (QTableWidgetItem* cell = item(row, 0))
        cell->setData(Qt::DecorationRole, QIcon(picture));
}

void CJXSelectionTable::RemoveLastRow()
{
    removeRow(rowCount() - 1);
    // The count of an empty table stays 0: a negative one would place the
    // next row outside the table.
    if (m_iRowCount > 0)
        --m_iRowCount;
    setCurrentCell(0, 0);
}

void CJXSelectionTable::RemoveAll()
{
    // The columns are cleared too, so rows added later lose their items until a column exists
    // again.
    m_iRowCount = 0;
    setColumnCount(0);
    setRowCount(0);
}

bool CJXSelectionTable::OnJoystick(int key)
{
    if (m_bHardKeysDisabled) {
        // Setting the current cell again keeps the selection where it is, and the key is consumed.
        setCurrentCell(currentRow(), currentColumn());
        return true;
    }
    const int row = currentRow();
    switch (key) {
    // Up and down stop at the ends but are still consumed; other keys go on.
    case WIDGET_KEY_UP:
        if (row > 0) {
            setCurrentCell(row - 1, currentColumn());
            viewport()->update();
        }
        return true;
    case WIDGET_KEY_DOWN:
        if (row + 1 < rowCount()) {
            setCurrentCell(row + 1, currentColumn());
            viewport()->update();
        }
        return true;
    default:
        return false;
    }
}

bool CJXSelectionTable::OnHardKey(int key)
{
    if (m_bHardKeysDisabled)
        return true;
    if (key != WIDGET_KEY_ENTER)
        return false;
    // currentRow() is -1 when no row is current.
    emit signalReturnRow(currentRow());
    return true;
}

// Qt paints the table; this hook has nothing to add.
void CJXSelectionTable::PaintWidget(QPainter&, const QRect&) { }

bool CJXSelectionTable::OnJoystickLong(int)
{
    return false;
}

bool CJXSelectionTable::OnNumericKey(int)
{
    return false;
}

void CJXSelectionTable::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go to the interface's shared handler.
    KeyReleaseEventHandler(event);
}
