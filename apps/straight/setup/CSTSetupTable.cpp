/*
 * Builds and drives a setup screen that lists the grid controller's points in a four-column table
 * under a one-row header, with an info balloon naming the focused point. WindowCreated builds the
 * balloon, header and rows once. WindowOpen connects the table's signals and refreshes the texts.
 * It also rebuilds the rows when the table's counted rows differ from the grid's point count, and
 * otherwise rewrites them in place. Choosing a cell or typing a digit opens a popup editor beside
 * the current row, and UpdateSetupView then resyncs rows, scroll and selection. The selected row
 * follows the line view's focused point, and m_bFocusedRowMoved tells UpdateSetupView that a
 * position edit moved that point past a neighbour.
 */
#include "apps/straight/setup/CSTSetupTable.h"

#include "apps/level/app/CLVTableForm.h"
#include "apps/level/setup/CLVPointState.h"
#include "apps/straight/setup/CSTSetupTableDelegate.h"
#include "apps/straight/setup/CSTSetupTableWidget.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTableWidgetItem>

#include <algorithm>
#include <memory>

namespace {

// Widths of the number, state, position and offset columns, shared by header and point table; they
// add up to kSetupTableWidth (30+58+114+100 = 302), so the columns fill the fixed width exactly.
const int kSetupTableColumnWidths[4] = { 30, 58, 114, 100 };
const int kSetupTableWidth = 302;
const int kSetupTableHeight = 100;
const int kSetupTableHeaderHeight = 50;
// FillTable pads the table up to this many rows, and the first-visible-row arithmetic keeps the
// focused row within this window.
const int kSetupTableVisibleRows = CSTSetupTableWidget::VISIBLE_ROWS;
// Right and vertically centred; stored as an int in each cell's TextAlignmentRole.
const int kSetupTableAlignment = Qt::AlignRight | Qt::AlignVCenter;
const int kSetupTableFontSize = 9;
// Editable, user-checkable and enabled: not selectable.
const int kSetupTableUnselectable = 50;
// Editor top for the first visible row; GetEditorTop adds ROW_HEIGHT for each row the current row
// lies below it.
const int kSetupTableEditorTop = 64;
const int kSetupTableNameEditorX = 90;
const int kSetupTableNameEditorY = 10;
const int kSetupTableNameEditorExtraWidth = 60;
// Seconds the information boxes of this screen stay up.
const int kSetupTableMessageSeconds = 30;
// Passed unchanged to CLVPointState::Apply as its timeout argument.
const int kSetupTableDefaultTimeout = -1;
// PaintWidget draws the upper and lower scroll markers at these heights, both at
// kSetupTableScrollX.
const int kSetupTableScrollTop = 76;
const int kSetupTableScrollBottom = 198;
const int kSetupTableScrollX = 9;

// GetInstance is only called once CheckInstance succeeds; otherwise the result is null, and every
// caller in this file tests for that.
CWEGridController* SetupTableGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// Zero without a grid, so loops over the points simply run no times.
int SetupTablePointCount()
{
    CWEGridController* grid = SetupTableGrid();
    return grid ? int(grid->GetPointCount()) : 0;
}

// Message boxes get the active window as parent, or this screen when the application has none
// active.
QWidget* SetupTableActiveWindow(QWidget* fallback)
{
    return QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
}

} // namespace

// Creates the balloon at the top, the header at y 50 and the point table at y 97, each one row by
// four columns; their sizes are later replaced by setFixedSize in SetupHeader, UpdateHeader and
// FillTable.
void Ui_CSTSetupTable::setupUi(CSTSetupWindow* CSTSetupTable)
{
    if (CSTSetupTable->objectName().isEmpty())
        CSTSetupTable->setObjectName(QStringLiteral("CSTSetupTable"));
    m_pInfoBaloon = new CSTInfoBaloon(CSTSetupTable);
    m_pInfoBaloon->setObjectName(QStringLiteral("m_pInfoBaloon"));
    m_pInfoBaloon->setGeometry(QRect(9, 20, 301, 30));
    m_pInfoBaloon->setMinimumSize(QSize(301, 30));

    m_pTableWidget = new CSTSetupTableWidget(CSTSetupTable);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    m_pTableWidget->setGeometry(QRect(9, 97, 256, 100));
    // Only the point table gets the shared form-table styling; the header's look comes from its
    // cell data and the delegate.
    CLVStyleFormTable(m_pTableWidget);
    m_pTableWidget->setRowCount(1);
    m_pTableWidget->setColumnCount(4);

    m_pHeaderWidget = new CSTSetupTableWidget(CSTSetupTable);
    m_pHeaderWidget->setObjectName(QStringLiteral("m_pHeaderWidget"));
    m_pHeaderWidget->setGeometry(QRect(9, 50, 256, 50));
    m_pHeaderWidget->setRowCount(1);
    m_pHeaderWidget->setColumnCount(4);

    // retranslateUi runs before the resize so the title and table dimensions are in place; the
    // resize never goes below the minimum size hint.
    retranslateUi(CSTSetupTable);
    CSTSetupTable->resize(QSize(481, 417).expandedTo(CSTSetupTable->minimumSizeHint()));
    // Connects any on_<object>_<signal> slots of the window by object name.
    QMetaObject::connectSlotsByName(CSTSetupTable);
}

// Besides the title, puts back at least four columns and one row in both tables, so a table
// emptied by row removal stays usable.
void Ui_CSTSetupTable::retranslateUi(CSTSetupWindow* CSTSetupTable)
{
    CSTSetupTable->setWindowTitle(QCoreApplication::translate("CSTSetupTable", "MyWindow"));
    for (CSTSetupTableWidget* table : { m_pTableWidget, m_pHeaderWidget }) {
        if (table->columnCount() < 4)
            table->setColumnCount(4);
        if (table->rowCount() < 1)
            table->setRowCount(1);
    }
}

// Init runs setupUi here, so all three widgets exist before any window callback touches them.
CSTSetupTable::CSTSetupTable(QWidget* parent)
    : CSTSetupWindow(parent, Qt::WindowFlags())
{
    Init();
}

CSTSetupTable::~CSTSetupTable() = default;

void CSTSetupTable::Init()
{
    setupUi(this);
    // Starts with no pending reselection; only EditPointPosition sets this flag.
    m_bFocusedRowMoved = false;
    // The current cell, not the whole row, is the selection.
    m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The header only shows; the keys belong to the point rows.
    m_pHeaderWidget->setFocusPolicy(Qt::NoFocus);
}

// Applies the fixed column widths to one table; FillTable calls it for each filler row.
void CSTSetupTable::SetColumnWidths(CSTSetupTableWidget& table)
{
    for (int column = 0; column < 4; ++column)
        table.setColumnWidth(column, kSetupTableColumnWidths[column]);
}

// Returns the grid's point at the line view's focused position, or null when either singleton is
// missing.
CBWPoint* CSTSetupTable::GetCurrentPoint() const
{
    CWEGridController* grid = SetupTableGrid();
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    if (!grid || !view)
        return nullptr;
    return grid->GetPoint(view->GetFocusedPosition());
}

// Scans the first-column points for one whose length value equals the focused point's exactly and
// returns the first match. Example: focused length 2.5, points at 0, 1.2, 2.5 gives 2; a missing
// grid, missing point or no match gives row 0.
int CSTSetupTable::GetCurrentPointIndex() const
{
    CWEGridController* grid = SetupTableGrid();
    CBWPoint* focused = GetCurrentPoint();
    if (!grid || !focused)
        return 0;
    const double position = focused->GetLength().GetValue();
    const int count = int(grid->GetPointCount());
    for (int i = 0; i < count; ++i) {
        CBWPoint* point = grid->GetPoint(i, 0);
        if (point && point->GetLength().GetValue() == position)
            return i;
    }
    return 0;
}

// One-based; numbers below 100 get a trailing space to stand off the right edge under right
// alignment. Example: index 8 gives "9 ", index 99 gives "100".
QString CSTSetupTable::GetPointNumberText(int index) const
{
    const int number = index + 1;
    return QString::number(number) + (number < 100 ? QStringLiteral(" ") : QString());
}

// Fixed wins over visible; a point that is neither gets the third text. An index without a point
// gives an empty cell.
QString CSTSetupTable::GetPointStateText(int index) const
{
    CWEGridController* grid = SetupTableGrid();
    CBWPoint* point = grid ? grid->GetPoint(index, 0) : nullptr;
    if (!point)
        return QString();
    // Chooses a translator string id by the point's state.
    const int text = point->IsFixed() ? 5091 : (point->IsVisible() ? 5167 : 5092);
    return CITranslator::Str(text) + QLatin1Char(' ');
}

// Length and offset texts come from GetString(true) plus one space of right padding, or are empty
// when the index has no point.
QString CSTSetupTable::GetPointPositionText(int index) const
{
    CWEGridController* grid = SetupTableGrid();
    CBWPoint* point = grid ? grid->GetPoint(index, 0) : nullptr;
    return point ? point->GetLength().GetString(true) + QLatin1Char(' ') : QString();
}

QString CSTSetupTable::GetPointOffsetText(int index) const
{
    CWEGridController* grid = SetupTableGrid();
    CBWPoint* point = grid ? grid->GetPoint(index, 0) : nullptr;
    return point ? point->GetOffset().GetString(true) + QLatin1Char(' ') : QString();
}

// Bracketed unit name for the header, e.g. " [inch] ". With no points it comes from the current
// tolerance's unit, where "thou" is shown as "inch"; otherwise from the first point's length unit.
// A missing grid or first point gives a single space.
QString CSTSetupTable::GetUnitText() const
{
    CWEGridController* grid = SetupTableGrid();
    if (!grid)
        return QStringLiteral(" ");
    QString unit;
    if (grid->GetPointCount() == 0) {
        unit = CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
        if (unit == QLatin1String("thou"))
            unit = QStringLiteral("inch");
    } else {
        CBWPoint* first = grid->GetPoint(0, 0);
        if (!first)
            return QStringLiteral(" ");
        unit = CJXUnit::GetEnglishUnit(first->GetLength().SelectUnit());
    }
    return QStringLiteral(" [") + unit + QStringLiteral("] ");
}

// Example: current row 5 with first visible row 3 gives 64 + 25 * 2 = 114.
int CSTSetupTable::GetEditorTop() const
{
    return kSetupTableEditorTop
        + CSTSetupTable::ROW_HEIGHT * (m_pTableWidget->currentRow() - m_pTableWidget->m_iFirstVisibleRow);
}

// Rebuilt on each call: cleared, then one item with the focused point's name, so it stays empty
// when no point is focused.
void CSTSetupTable::UpdateInfoBaloon()
{
    m_pInfoBaloon->Clear();
    if (CBWPoint* point = GetCurrentPoint())
        m_pInfoBaloon->AddItem(new CSTInfoBaloonItem(CITranslator::Str(5162), point->GetName(), QString()));
    m_pInfoBaloon->update();
}

// Called once from WindowCreated: adds the header row, then gives each cell bold text, right
// alignment, a reduced flag set, the header role and white text.
void CSTSetupTable::SetupHeader()
{
    if (!m_pHeaderWidget)
        return;
    m_pHeaderWidget->setFixedSize(kSetupTableWidth, kSetupTableHeaderHeight);
    m_pHeaderWidget->AddTextRow(CITranslator::Str(5226) + QLatin1Char(' '),
        CITranslator::Str(5227) + QLatin1Char(' '), CITranslator::Str(5087) + QStringLiteral("  "),
        CITranslator::Str(5266) + QStringLiteral("  "));
    QFont bold = font();
    bold.setWeight(75);
    bold.setPointSize(kSetupTableFontSize);
    for (int column = 0; column < 4; ++column) {
        m_pHeaderWidget->setColumnWidth(column, kSetupTableColumnWidths[column]);
        if (QTableWidgetItem* cell = m_pHeaderWidget->item(0, column)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, kSetupTableAlignment);
            // Masking the flags keeps only the bits in the mask, so header cells cannot be
            // selected.
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & kSetupTableUnselectable));
            // The delegate reads this role to paint header cells with the name-row bar.
            cell->setData(CSTSetupTableDelegate::ROLE_HEADER, true);
            cell->setData(Qt::ForegroundRole, QBrush(QColor(Qt::white)));
        }
    }
    m_pHeaderWidget->setRowHeight(0, ROW_HEIGHT);
}

// Rewrites the header texts with the current unit appended, so the unit follows the points
// whenever the screen opens or the language changes.
void CSTSetupTable::UpdateHeader()
{
    if (!m_pHeaderWidget)
        return;
    m_pHeaderWidget->setFixedSize(kSetupTableWidth, kSetupTableHeight);
    const QString unit = GetUnitText();
    m_pHeaderWidget->UpdateTextRow(0, CITranslator::Str(5087) + unit, CITranslator::Str(5266) + unit,
        CITranslator::Str(5226) + QLatin1Char(' '), CITranslator::Str(5227) + QLatin1Char(' '));
    QFont bold = font();
    bold.setWeight(75);
    bold.setPointSize(kSetupTableFontSize);
    for (int column = 0; column < 4; ++column) {
        m_pHeaderWidget->setColumnWidth(column, kSetupTableColumnWidths[column]);
        if (QTableWidgetItem* cell = m_pHeaderWidget->item(0, column)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, kSetupTableAlignment);
        }
    }
}

// Appends rows and assumes an empty table; WindowOpen and UpdateSetupView call RemoveAllRows
// before it. One row is added per point, then filler rows.
void CSTSetupTable::FillTable()
{
    m_pTableWidget->setFixedSize(kSetupTableWidth, kSetupTableHeight);
    CWEGridController* grid = SetupTableGrid();
    if (!grid)
        return;
    QFont look = font();
    look.setPointSize(kSetupTableFontSize);
    const int count = int(grid->GetPointCount());
    for (int i = 0; i < count; ++i) {
        m_pTableWidget->AddTextRow(
            GetPointNumberText(i), GetPointStateText(i), GetPointPositionText(i), GetPointOffsetText(i));
        for (int column = 0; column < 4; ++column) {
            m_pTableWidget->setColumnWidth(column, kSetupTableColumnWidths[column]);
            if (QTableWidgetItem* cell = m_pTableWidget->item(i, column)) {
                cell->setData(Qt::FontRole, look);
                cell->setData(Qt::TextAlignmentRole, kSetupTableAlignment);
            }
        }
        m_pTableWidget->setRowHeight(i, ROW_HEIGHT);
        // Only point rows are counted; WindowOpen and UpdateSetupView compare this count with the
        // grid's point count to decide between rebuilding and rewriting.
        ++m_pTableWidget->m_iRowCount;
    }
    // Filler rows make up the four visible rows; they are not counted, so the
    // joystick never enters them.
    while (count < kSetupTableVisibleRows && m_pTableWidget->GetFilledRowCount() < kSetupTableVisibleRows) {
        m_pTableWidget->AddTextRow(QString(), QString(), QString(), QString());
        // Each filler row is the newest filled row, so its index is the filled count less one.
        const int row = m_pTableWidget->GetFilledRowCount() - 1;
        SetColumnWidths(*m_pTableWidget);
        // With no points at all, filler cells are also made unselectable and marked empty for the
        // delegate.
        if (count == 0) {
            for (int column = 0; column < 4; ++column) {
                if (QTableWidgetItem* cell = m_pTableWidget->item(row, column)) {
                    cell->setFlags(Qt::ItemFlags(int(cell->flags()) & kSetupTableUnselectable));
                    cell->setData(CSTSetupTableDelegate::ROLE_EMPTY_ROW, true);
                }
            }
        }
        m_pTableWidget->setRowHeight(row, ROW_HEIGHT);
    }
}

// Rewrites existing rows in place, adding and counting nothing, so it is only used when the
// counted rows match the point count.
void CSTSetupTable::UpdateTable()
{
    const int count = SetupTablePointCount();
    QFont look = font();
    look.setPointSize(kSetupTableFontSize);
    // Normal weight.
    look.setWeight(50);
    for (int i = 0; i < count; ++i) {
        m_pTableWidget->UpdateTextRow(
            i, GetPointPositionText(i), GetPointOffsetText(i), GetPointNumberText(i), GetPointStateText(i));
        for (int column = 0; column < 4; ++column) {
            if (QTableWidgetItem* cell = m_pTableWidget->item(i, column)) {
                cell->setData(Qt::FontRole, look);
                cell->setData(Qt::TextAlignmentRole, kSetupTableAlignment);
            }
        }
    }
}

void CSTSetupTable::SelectFocusedRow(int column)
{
    // The two setCurrentCell calls each emit currentCellChanged, and while the screen is open that
    // also runs slotUpdateStatusBar.
    m_pTableWidget->setCurrentCell(0, 0);
    m_pTableWidget->setCurrentCell(GetCurrentPointIndex(), column);
}

// Builds balloon, header and rows before handing over to the base window.
void CSTSetupTable::WindowCreated()
{
    UpdateInfoBaloon();
    SetupHeader();
    FillTable();
    CJXWindow::WindowCreated();
}

void CSTSetupTable::WindowOpen()
{
    // The base open runs first; OnLanguageChange then sets the title, balloon, header and status
    // text.
    CSTSetupWindow::WindowOpen();
    OnLanguageChange();
    // Each connect is preceded by a disconnect, so opening the screen again never connects a slot
    // twice.
    disconnect(m_pTableWidget, SIGNAL(signalReturnColumn(int)), this, SLOT(slotUserChoose(int)));
    connect(m_pTableWidget, SIGNAL(signalReturnColumn(int)), this, SLOT(slotUserChoose(int)));
    disconnect(
        m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateStatusBar()));
    connect(
        m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateStatusBar()));
    UpdateInfoBaloon();
    UpdateHeader();
    CWEGridController* grid = SetupTableGrid();
    // Points may have been added or removed while the screen was closed; a differing count forces
    // a full rebuild.
    if (grid && m_pTableWidget->m_iRowCount != int(grid->GetPointCount())) {
        m_pTableWidget->RemoveAllRows();
        FillTable();
    } else {
        UpdateTable();
    }
    // Places the focused row at the bottom of the four visible rows. Example: index 6 gives first
    // row 3, showing rows 3 to 6; index 2 gives 0.
    m_pTableWidget->m_iFirstVisibleRow = std::max(0, GetCurrentPointIndex() - (kSetupTableVisibleRows - 1));
    // An empty table keeps no selection; otherwise the state column of the focused row is
    // selected.
    if (grid && grid->GetPointCount() > 0)
        SelectFocusedRow(COLUMN_STATE);
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    // Called directly because the selection may not have changed and so emitted no signal.
    slotUpdateStatusBar();
}

// Drops both connections so the closed screen no longer reacts to the table.
void CSTSetupTable::WindowClose()
{
    CSTSetupWindow::WindowClose();
    disconnect(m_pTableWidget, SIGNAL(signalReturnColumn(int)), this, SLOT(slotUserChoose(int)));
    disconnect(
        m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateStatusBar()));
}

void CSTSetupTable::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5262));
    UpdateInfoBaloon();
    UpdateHeader();
    slotUpdateStatusBar();
}

// With no counted point rows shows a single message; otherwise a hint for the current column,
// blank for the number column. Also refreshes the balloon, as the focused point may have changed.
void CSTSetupTable::slotUpdateStatusBar()
{
    if (m_pTableWidget->m_iRowCount == 0) {
        ShowMessage(CITranslator::Str(1573));
        return;
    }
    switch (m_pTableWidget->currentColumn()) {
    case COLUMN_STATE:
        ShowMessage(CITranslator::Str(5263));
        break;
    case COLUMN_POSITION:
        ShowMessage(CITranslator::Str(5264));
        break;
    case COLUMN_OFFSET:
        ShowMessage(CITranslator::Str(5265));
        break;
    default:
        ShowMessage(QStringLiteral(" "));
        break;
    }
    UpdateInfoBaloon();
    update();
}

// Reached through the table's signalReturnColumn with the chosen column. State and offset edits
// are followed by UpdateSetupView here; EditPointPosition calls it itself.
void CSTSetupTable::slotUserChoose(int a_iColumn)
{
    switch (a_iColumn) {
    case COLUMN_STATE:
        EditPointState(0);
        UpdateSetupView();
        break;
    case COLUMN_POSITION:
        EditPointPosition(0);
        break;
    case COLUMN_OFFSET:
        EditPointOffset(0);
        UpdateSetupView();
        break;
    default:
        break;
    }
    slotUpdateStatusBar();
}

// The digit is passed as the editor's first key, so the popup opens with it typed. The state and
// number columns ignore digits, yet the key is still reported handled.
bool CSTSetupTable::OnNumericKey(int key)
{
    switch (m_pTableWidget->currentColumn()) {
    case COLUMN_POSITION:
        EditPointPosition(key);
        break;
    case COLUMN_OFFSET:
        EditPointOffset(key);
        UpdateSetupView();
        break;
    default:
        break;
    }
    return true;
}

bool CSTSetupTable::OnHardKey(int key)
{
    return CSTSetupWindow::OnHardKey(key);
}

// Long left or right jumps to the state or offset column of the same row; long up or down jumps to
// the first or last point.
bool CSTSetupTable::OnJoystickLong(int key)
{
    const int row = m_pTableWidget->currentRow();
    switch (key) {
    case WIDGET_KEY_LONG_LEFT:
    case WIDGET_KEY_LONG_RIGHT:
        m_pTableWidget->setCurrentCell(row, key == WIDGET_KEY_LONG_LEFT ? COLUMN_STATE : COLUMN_OFFSET);
        m_pTableWidget->viewport()->update();
        return true;
    case WIDGET_KEY_LONG_UP:
    case WIDGET_KEY_LONG_DOWN: {
        CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
        CWEGridController* grid = SetupTableGrid();
        if (!view || !grid)
            return true;
        const int count = int(grid->GetPointCount());
        const int column = m_pTableWidget->currentColumn();
        // One point in from the end, then one step out: the view settles on
        // the end point.
        if (key == WIDGET_KEY_LONG_UP) {
            view->SetFocusedPosition(QPair<int, int>(1, 0));
            view->Left();
        } else {
            view->SetFocusedPosition(QPair<int, int>(count - 2, 0));
            view->Right();
        }
        UpdateTable();
        SelectFocusedRow(column);
        // Example: ten points with long down give first visible row 10 - 4 = 6; long up, or four
        // points or fewer, give 0.
        if (key == WIDGET_KEY_LONG_UP || count <= kSetupTableVisibleRows)
            m_pTableWidget->m_iFirstVisibleRow = 0;
        else
            m_pTableWidget->m_iFirstVisibleRow = count - kSetupTableVisibleRows;
        return true;
    }
    default:
        // Other keys are left for the caller.
        return false;
    }
}

void CSTSetupTable::OnMenuOption(int option)
{
    CSTSetupWindow::OnMenuOption(option);
}

// Rebuilds rows, scroll and selection when the counted rows differ from the point count, otherwise
// rewrites the rows. A set m_bFocusedRowMoved then moves selection and scroll to the focused
// point's new row, once, and is cleared.
void CSTSetupTable::UpdateSetupView()
{
    CWEGridController* grid = SetupTableGrid();
    // Column 0 is never the current one.
    const int column = std::max(int(COLUMN_STATE), m_pTableWidget->currentColumn());
    if (grid && m_pTableWidget->m_iRowCount != int(grid->GetPointCount())) {
        m_pTableWidget->RemoveAllRows();
        FillTable();
        m_pTableWidget->m_iFirstVisibleRow
            = std::max(0, GetCurrentPointIndex() - (kSetupTableVisibleRows - 1));
        SelectFocusedRow(column);
    } else {
        UpdateTable();
    }
    if (grid && grid->GetPointCount() > 0 && m_bFocusedRowMoved) {
        SelectFocusedRow(column);
        m_pTableWidget->m_iFirstVisibleRow
            = std::max(0, GetCurrentPointIndex() - (kSetupTableVisibleRows - 1));
        m_bFocusedRowMoved = false;
    }
    slotUpdateStatusBar();
}

// Draws a strip at both marker places, then a top marker chosen by whether the first row is shown
// and a bottom marker chosen by whether the last row is shown. rowCount counts filler rows too:
// four rows from first row 0 reach the end.
void CSTSetupTable::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    const QPixmap strip = CDSDisplayScheme::GetPixmap(0x900800D);
    painter.drawPixmap(kSetupTableScrollX, kSetupTableScrollTop, strip);
    painter.drawPixmap(kSetupTableScrollX, kSetupTableScrollBottom, strip);
    const int first = m_pTableWidget->m_iFirstVisibleRow;
    painter.drawPixmap(kSetupTableScrollX, kSetupTableScrollTop,
        CDSDisplayScheme::GetPixmap(first == 0 ? 0x900800A : 0x900800B));
    const bool atEnd = first + kSetupTableVisibleRows >= m_pTableWidget->rowCount();
    painter.drawPixmap(kSetupTableScrollX, kSetupTableScrollBottom,
        CDSDisplayScheme::GetPixmap(atEnd ? 0x9008007 : 0x9008008));
}

// Adds the view item with two sub-items, reached by shortcuts 1 and 2.
void CSTSetupTable::InitializeSetupMenu(CJXMenu& menu)
{
    const long viewPicture = 0x900E02B;
    menu.AddItem(MENU_VIEW, CITranslator::Str(5230), CITranslator::Str(5231),
        QIcon(CDSDisplayScheme::GetPixmap(viewPicture)), 0, -1);
    // Each sub-item gets its translated text and hint and the skin picture as its icon.
    auto add = [&menu](int id, int text, int hint, long picture, int shortcut) {
        menu.AddSubItem(id, MENU_VIEW, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
    };
    add(MENU_DIMENSIONS, 5249, 5250, 0x900E028, 1);
    add(MENU_TOLERANCES, 5150, 5236, 0x900E017, 2);
}

// Edits the focused point's name in a widened text popup. Cancel leaves it as it is, empty text
// clears it, and unchanged text leaves the point untouched.
void CSTSetupTable::EditPointName(int)
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    QString name = point->GetName();
    const QString old = name;
    CJXEditorPopup popup(this);
    popup.move(kSetupTableNameEditorX, kSetupTableNameEditorY);
    popup.setFixedWidth(popup.width() + kSetupTableNameEditorExtraWidth);
    if (!popup.EditText(name, CITranslator::Str(5172)))
        return;
    if (name.isEmpty())
        point->ClearName();
    else if (name != old)
        point->SetName(name);
}

// Works on a copy of the offset with the offset validator attached, and writes it back to the
// point only when the popup is accepted.
void CSTSetupTable::EditPointOffset(int a_iInitialKey)
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    CBValue value(nullptr, nullptr);
    value = point->GetOffset();
    value.SetValidateMethod(&CBWPoint::ValidateOffset, this);
    CJXBValueEditorPopup popup(this);
    popup.move(OFFSET_EDITOR_X, GetEditorTop());
    if (a_iInitialKey != 0)
        CJXWidgetInterface::SendKeyEvent(&popup, a_iInitialKey, 1);
    if (popup.EditValue(value, CITranslator::Str(5173), false))
        point->SetOffset(value);
}

// Reads the point's current state, lets the list popup choose a new one and hands the choice to
// CLVPointState::Apply; the popup is destroyed before returning.
void CSTSetupTable::EditPointState(int)
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    const int current = CLVPointState::Of(*point);
    std::unique_ptr<CJXListPopup> popup(new CJXListPopup(this));
    popup->move(STATE_EDITOR_X, GetEditorTop());
    CLVPointState::Apply(*point, CLVPointState::Choose(*popup, current), this, kSetupTableDefaultTimeout);
    popup.reset();
}

// Example: points at 0, 10 and 20 shifted by +5 are moved as 20 to 25, then 10 to 15, then 0 to 5.
// A positive or zero shift first checks the moved last point against the total length; a negative
// one moves from the first point with no check.
bool CSTSetupTable::ShiftLine(double distance)
{
    CWEGridController* grid = SetupTableGrid();
    const int count = SetupTablePointCount();
    if (!grid || count == 0)
        return false;
    auto shift = [grid, distance](int k) {
        CBValue position(nullptr, nullptr);
        position = grid->GetPointPosition(k);
        // Adds the distance to the display-unit value of the point's position.
        position.SetValueAndString(position.GetUnitValue() + distance, QStringLiteral(""));
        grid->SetPointPosition(unsigned(k), position);
    };
    // Each point moves before the neighbour it moves towards, so that none
    // passes another.
    if (distance < 0.0) {
        for (int k = 0; k < count; ++k)
            shift(k);
        return true;
    }
    double end = grid->GetPointPosition(count - 1).GetUnitValue() + distance;
    QString message;
    if (!CBWSingleLineGrid::ValidatePointPosition(
            &end, const_cast<CBValue*>(&grid->GetTotalLength()), message)) {
        CJXMessageBox::Info(SetupTableActiveWindow(this), message, kSetupTableMessageSeconds, false);
        return false;
    }
    for (int k = count - 1; k >= 0; --k)
        shift(k);
    return true;
}

// Edits the focused point's position against the total length. An accepted value already taken by
// a point is refused, the edited point included, so re-entering it changes nothing. Otherwise the
// first point may shift the whole line, and any other point moves with the view's focus following
// it.
void CSTSetupTable::EditPointPosition(int a_iInitialKey)
{
    CWEViewController* view = CWEViewController::GetInstance();
    CWEGridController* grid = SetupTableGrid();
    const int count = SetupTablePointCount();
    if (view && grid && count > 0) {
        const int p = view->GetFocusedPosition().first;
        CBValue pos(nullptr, nullptr);
        pos = grid->GetPointPosition(p);
        pos.SetValidateMethod(
            &CBWSingleLineGrid::ValidatePointPosition, const_cast<CBValue*>(&grid->GetTotalLength()));
        CJXBValueEditorPopup popup(this);
        popup.move(POSITION_EDITOR_X, GetEditorTop());
        if (a_iInitialKey != 0)
            CJXWidgetInterface::SendKeyEvent(&popup, a_iInitialKey, 1);
        // Held as a QPointer so it reads null if that widget is deleted while the popups are open.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        if (popup.EditValue(pos, CITranslator::Str(5214), false)) {
            const int found = grid->FindPointByPosition(pos.GetValue());
            if (found >= 0 && grid->GetPointPosition(found).GetValue() == pos.GetValue()) {
                // A point is there already, the edited one included.
                CJXMessageBox::Info(
                    SetupTableActiveWindow(this), CITranslator::Str(5215), kSetupTableMessageSeconds, false);
                if (focus)
                    focus->setFocus(Qt::OtherFocusReason);
            } else {
                const double entered = pos.GetUnitValue();
                // Set when the value passes a neighbour. Example: points at 0, 5, 10 and point 1
                // moved to 12 is past 10, so the row will move.
                m_bFocusedRowMoved = (p > 0 && entered < grid->GetPointPosition(p - 1).GetUnitValue())
                    || (p < count - 1 && entered > grid->GetPointPosition(p + 1).GetUnitValue());
                CJXMessageBox question(SetupTableActiveWindow(this));
                question.SetText(CITranslator::Str(5086));
                question.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
                question.AddOption(SHIFT_LINE, QPixmap(), CITranslator::Str(5240), QString());
                question.AddOption(MOVE_POINT, QPixmap(), CITranslator::Str(5271), QString());
                question.SetDefaultOption(MOVE_POINT);
                // The question is only asked for the first point with a non-negative value; its
                // default answer moves the point alone.
                if (p == 0 && pos.GetValue() >= 0.0 && question.Execute() == SHIFT_LINE) {
                    ShiftLine(entered - grid->GetPointPosition(0).GetUnitValue());
                } else {
                    const QPair<int, int> focused = view->GetFocusedPosition();
                    // SetPointPosition returns the point's new index, or a negative value, which
                    // leaves the view's focus as it was.
                    const int moved = grid->SetPointPosition(unsigned(p), pos);
                    if (moved >= 0)
                        view->SetFocusedPosition(QPair<int, int>(moved, focused.second));
                }
                view->ResetViewport(true);
            }
        }
    }
    // Runs after any outcome, including cancel or a missing grid, so the rows and status bar
    // always match the grid.
    UpdateSetupView();
}
