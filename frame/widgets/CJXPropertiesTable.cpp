/*
 * A two-column settings list in which AddRow writes a name item with an icon and a value item at
 * the next filled row. RemoveAll refills the table with blank rows that fit its height, and the
 * next AddRow shrinks the table again. Key presses are swallowed, and releases go to the widget
 * interface's handler. The joystick moves up and down over visible rows, and Enter emits the
 * current row.
 */
#include "frame/widgets/CJXPropertiesTable.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPlainTableLook.h"
#include "frame/widgets/CJXPropertiesTableDelegate.h"

#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QTableWidgetItem>

namespace {

constexpr int kPropertiesFont = 9;
constexpr int kPropertiesAlignment = Qt::AlignCenter;

// Every cell shares the scheme's font 9 and centred alignment.
QTableWidgetItem* PropertiesMakeItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::FontRole, CDSDisplayScheme::GetFont(kPropertiesFont));
    item->setData(Qt::TextAlignmentRole, kPropertiesAlignment);
    return item;
}

} // namespace

CJXPropertiesTable::CJXPropertiesTable(QWidget* parent, Qt::WindowFlags)
    : QTableWidget(parent)
{
    Init();
}

CJXPropertiesTable::~CJXPropertiesTable() = default;

void CJXPropertiesTable::Init()
{
    CJXApplyPlainTableLook(*this);
    m_iFilledRows = 0;
    m_pDelegate = new CJXPropertiesTableDelegate(this, false);
    setItemDelegate(m_pDelegate);
}

void CJXPropertiesTable::AddRow(QString name, QPixmap icon, QString value)
{
    QTableWidgetItem* nameItem = PropertiesMakeItem(name);
    nameItem->setData(Qt::DecorationRole, QIcon(icon));
    QTableWidgetItem* valueItem = PropertiesMakeItem(value);
    // The value cell's background is fully transparent, so the delegate's strip shows through.
    valueItem->setData(Qt::BackgroundRole, QColor(255, 255, 255, 0));
    // The row comes from the filled count, not rowCount: after RemoveAll leaves, say, 8 blank
    // rows, the first add writes row 0 and setRowCount(1) drops the rest.
    const int row = m_iFilledRows;
    setRowCount(row + 1);
    setItem(row, 0, nameItem);
    setItem(row, 1, valueItem);
    // A table without its columns takes no items: they are not left behind.
    if (item(row, 0) != nameItem)
        delete nameItem;
    if (item(row, 1) != valueItem)
        delete valueItem;
    setRowHeight(row, ROW_HEIGHT);
    ++m_iFilledRows;
    // Every add puts the current cell back at the first row's value column.
    setCurrentCell(0, 1);
}

void CJXPropertiesTable::UpdateRow(int row, QPixmap, QString value, QString name)
{
    if (QTableWidgetItem* valueItem = item(row, 1))
        valueItem->setText(value);
    if (!name.isEmpty()) {
        if (QTableWidgetItem* nameItem = item(row, 0))
            nameItem->setText(name);
    }
}

void CJXPropertiesTable::RemoveAll()
{
    m_iFilledRows = 0;
    // A 245-pixel table gets 8 rows. Below 30 pixels the row count is left as it is.
    const int rows = height() / ROW_HEIGHT;
    if (rows > 0)
        setRowCount(rows);
    clearSelection();
    // clear removes every item but keeps the row count, so the rows stay blank.
    clear();
}

void CJXPropertiesTable::SetFirstColumnWidth(int width)
{
    setColumnWidth(0, width);
    // The second column takes the rest less 4 pixels: a width of 300 with a first column of 120
    // gives 176.
    setColumnWidth(1, this->width() - width - 4);
}

void CJXPropertiesTable::keyPressEvent(QKeyEvent* event)
{
    // Presses are accepted so the table's own key navigation never acts; handling happens on
    // release.
    event->accept();
}

void CJXPropertiesTable::keyReleaseEvent(QKeyEvent* event)
{
    KeyReleaseEventHandler(event);
    // Events that IsOurInputEvent reports as true are left unaccepted.
    if (!IsOurInputEvent(event))
        event->accept();
}

bool CJXPropertiesTable::OnHardKey(int key)
{
    if (key != WIDGET_KEY_ENTER)
        return false;
    // The emitted row is -1 when there is no current cell.
    emit signalReturnRow(currentRow());
    return true;
}

int CJXPropertiesTable::FindVisibleRow(int from, bool down) const
{
    const int count = rowCount();
    int row = from;
    // One round at most: with every row hidden there is nothing to stop at.
    for (int i = 0; i < count; ++i) {
        // Example with 4 rows: from row 3 going down wraps to 0. From -1, going down gives 0 and
        // going up gives 3.
        if (down)
            row = row + 1 >= count ? 0 : row + 1;
        else
            row = row - 1 < 0 ? count - 1 : row - 1;
        if (!isRowHidden(row))
            return row;
    }
    return -1;
}

void CJXPropertiesTable::MoveTo(int row)
{
    const int column = currentColumn();
    setCurrentCell(row, column < 0 ? 0 : column);
}

bool CJXPropertiesTable::OnJoystick(int key)
{
    if (key != WIDGET_KEY_UP && key != WIDGET_KEY_DOWN)
        return false;
    const int row = FindVisibleRow(currentRow(), key == WIDGET_KEY_DOWN);
    if (row >= 0)
        MoveTo(row);
    // Up and down count as handled even when no row is visible.
    return true;
}

bool CJXPropertiesTable::OnJoystickLong(int key)
{
    const int count = rowCount();
    // Tables with fewer than 3 rows leave long presses unhandled. A hidden end row is replaced by
    // the nearest visible row, searching inward from that end.
    if (count < 3 || (key != WIDGET_KEY_LONG_UP && key != WIDGET_KEY_LONG_DOWN))
        return false;
    const bool up = key == WIDGET_KEY_LONG_UP;
    int row = up ? 0 : count - 1;
    if (isRowHidden(row))
        row = FindVisibleRow(row, up);
    if (row >= 0)
        MoveTo(row);
    return true;
}

void CJXPropertiesTable::PaintWidget(QPainter&, const QRect&) { }

bool CJXPropertiesTable::OnNumericKey(int)
{
    return false;
}
