/*
 * Shows the seven information texts as a two-column table, with a translated, numbered label in
 * column 0 and the text in column 1. SetData keeps the list and Update rebuilds every row from it,
 * keeping the current row, while GetData reads column 1 back in row order. Joystick keys move the
 * current row with wrap-around, and each change of the current item is passed on as
 * signalSelectionChanged. A resize queues a single rebuild for the next turn of the event loop.
 */
#include "frame/popups/CJXFileInfoTable.h"

#include "frame/popups/CJXFileTableDelegate.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QTableWidgetItem>
#include <QTimer>

#include <algorithm>

const int CJXFileInfoTable::ROW_COUNT = 7;
const int CJXFileInfoTable::ROW_HEIGHT = 28;
const int CJXFileInfoTable::LABEL_WIDTH = 70;
// With seven rows, row 0 is labelled 2 and row 6 is labelled 8.
const int CJXFileInfoTable::FIRST_NUMBER = 2;

namespace {

const int FILE_INFO_LABEL_TEXT = 3375;

} // namespace

CJXFileInfoTable::CJXFileInfoTable(QWidget* parent)
    : QTableWidget(parent)
{
    Init();
}

CJXFileInfoTable::~CJXFileInfoTable()
{
    // Removes the link that Init made before the base class's destructor runs.
    disconnect(this, &QTableWidget::currentItemChanged, this, &CJXFileInfoTable::slotSelectionChanged);
}

void CJXFileInfoTable::Init()
{
    if (horizontalHeader() && verticalHeader()) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    }
    // The table is the delegate's parent, so the delegate is deleted with it.
    setItemDelegate(new CJXFileTableDelegate(this));
    // The window's background shows through the table.
    QPalette transparent = palette();
    transparent.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(0, 0, 0, 0)));
    setPalette(transparent);
    connect(this, &QTableWidget::currentItemChanged, this, &CJXFileInfoTable::slotSelectionChanged);
    setCurrentCell(0, 0);
}

void CJXFileInfoTable::SetData(const QStringList& entries)
{
    // The list is kept so that each later rebuild, such as the one after a resize, shows the same
    // texts again.
    m_listEntries = entries;
    Update();
}

QStringList CJXFileInfoTable::GetData()
{
    QStringList values;
    // A row without a column-1 item is skipped, so the list can be shorter than seven and the
    // later values move up.
    for (int row = 0; row < ROW_COUNT && row < rowCount(); ++row) {
        if (const QTableWidgetItem* value = item(row, 1))
            values << value->text();
    }
    return values;
}

void CJXFileInfoTable::Update()
{
    // currentRow is -1 when no row is current, and this turns it into 0. Emptying the table first
    // drops every old item, so each row is built from fresh items.
    const int current = std::max(0, currentRow());
    setRowCount(0);
    setRowCount(ROW_COUNT);
    setColumnCount(2);
    for (int row = 0; row < ROW_COUNT; ++row) {
        setItem(
            row, 0, new QTableWidgetItem(CITranslator::Str(FILE_INFO_LABEL_TEXT).arg(row + FIRST_NUMBER)));
        // Entries beyond the seventh are not shown, and rows with no entry show an empty text.
        setItem(row, 1, new QTableWidgetItem(row < m_listEntries.size() ? m_listEntries.at(row) : QString()));
    }
    setColumnWidth(0, LABEL_WIDTH);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setCurrentCell(current, 0);
}

void CJXFileInfoTable::PaintWidget(QPainter&, const QRect&) { }

bool CJXFileInfoTable::OnJoystick(int key)
{
    // The current row wraps around: up from row 0 goes to row 6, and down from row 6 goes to row
    // 0. With no current row, down goes to row 0 and up goes to row 6. Every key is reported as
    // handled.
    const int row = currentRow();
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_UP)
        setCurrentCell(row <= 0 ? ROW_COUNT - 1 : row - 1, 0);
    else if (key == WIDGET_KEY_RIGHT || key == WIDGET_KEY_DOWN)
        setCurrentCell(row < 0 || row >= ROW_COUNT - 1 ? 0 : row + 1, 0);
    return true;
}

// Long joystick presses, hard keys and numeric keys are all reported as not handled here.
bool CJXFileInfoTable::OnJoystickLong(int)
{
    return false;
}

bool CJXFileInfoTable::OnHardKey(int)
{
    return false;
}

bool CJXFileInfoTable::OnNumericKey(int)
{
    return false;
}

void CJXFileInfoTable::slotSelectionChanged(QTableWidgetItem*, QTableWidgetItem*)
{
    emit signalSelectionChanged();
}

void CJXFileInfoTable::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go to the interface's handler instead of QTableWidget's.
    KeyReleaseEventHandler(event);
}

void CJXFileInfoTable::resizeEvent(QResizeEvent* event)
{
    // Qt's handling keeps the viewport's geometry in step with the widget.
    QTableWidget::resizeEvent(event);
    // This is the viewport's resize, which arrives while Qt is still laying
    // out the table; rebuilding the rows right there crashed inside Qt. They
    // are built again as soon as that is over.
    if (m_bRebuildPending)
        return;
    // The flag is set before queuing, so several resizes in one turn queue only one rebuild.
    m_bRebuildPending = true;
    // Because the table is the timer's context, the queued rebuild is dropped if the table is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_bRebuildPending = false;
        Update();
    });
}
