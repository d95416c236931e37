/*
 * Shows the surface's point results in a scrolling grid table, framed by column letters above and
 * row numbers at the left; all three parts are CFLResultsTableWidget instances created by setupUi.
 * The data comes from the CWEGridController singleton. FillTable builds rows from scratch, while
 * UpdateTable rewrites texts and cell roles in place, and UpdateCellMarks stores per-cell flags
 * that CFLResultsTableDelegate paints as pictures. WindowOpen chooses between the two by comparing
 * the table's size with the grid's. The visible part is tracked in the table's m_iFirstVisibleRow
 * and m_iFirstVisibleColumn: slotVisibleCellChanged relabels the headers from them, and
 * UpdateScrollIndicators sets the corner arrows.
 */
#include "apps/flat/results/CFLResultsTable.h"

#include "apps/flat/results/CFLResultsTableDelegate.h"
#include "apps/flat/results/CFLResultsTableWidget.h"
#include "apps/level/app/CLVTableForm.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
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
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QStringList>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// Every data row and header row is given this height, and every data and column-header column this
// width.
const int kFlatTableRowHeight = 27;
const int kFlatTableColumnWidth = 95;
const int kFlatTableRowHeaderWidth = 30;
// Counts of rows and columns shown at once; headers, padding rows and scrolling limits all use
// them.
const int kFlatTableVisibleRows = CFLResultsTableWidget::VISIBLE_ROWS;
const int kFlatTableVisibleColumns = CFLResultsTableWidget::VISIBLE_COLUMNS;
// Right and vertically centred; justified and vertically centred.
const int kFlatTableCellAlignment = Qt::AlignRight | Qt::AlignVCenter;
const int kFlatTableRowLabelAlignment = Qt::AlignJustify | Qt::AlignVCenter;
// Value used when the current tolerance is undefined; UpdateCellMarks compares against it to flag
// a measured point as not measured.
const double kFlatTableUndefined = -999.666;
// Steps of a long press: three columns or five rows.
const int kFlatTableLongColumns = 3;
// OnJoystickLong moves the view focus by up to this many steps per press, stopping early at the
// grid's edge.
const int kFlatTableLongRows = 5;

// Yields null when no grid controller singleton exists, so every caller checks the result before
// using it.
CWEGridController* FlatTableGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// qobject_cast yields null when the current view is not a rectangular one; callers then skip focus
// handling.
CWEViewRectangular* FlatTableView()
{
    return qobject_cast<CWEViewRectangular*>(CWEViewController::GetInstance());
}

// Copies the base font and forces the given weight at 9 points, so data cells and headers match
// whatever font the window has.
QFont FlatTableFont(const QFont& base, int weight)
{
    QFont font = base;
    font.setWeight(weight);
    font.setPointSize(9);
    return font;
}

// The delegate paints a cell as focused only when it is selected and lacks ROLE_NO_FOCUS, so a
// filler never looks like the current cell. A missing item is ignored.
void FlatTableMakeFiller(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    cell->setFlags(cell->flags() & ~Qt::ItemIsSelectable);
    cell->setData(CFLResultsTableDelegate::ROLE_NO_FOCUS, true);
}

} // namespace

// The geometries set here are only starting values; WindowCreated replaces the table's geometry
// and the headers' sizes.
void Ui_CFLResultsTable::setupUi(CJXWindow* CFLResultsTable)
{
    if (CFLResultsTable->objectName().isEmpty())
        CFLResultsTable->setObjectName(QStringLiteral("CFLResultsTable"));
    m_pVHeaderWidget = new CFLResultsTableWidget(CFLResultsTable);
    m_pVHeaderWidget->setObjectName(QStringLiteral("m_pVHeaderWidget"));
    m_pVHeaderWidget->setGeometry(QRect(3, 50, 52, 121));
    m_pVHeaderWidget->setRowCount(2);
    m_pVHeaderWidget->setColumnCount(1);

    m_pTableWidget = new CFLResultsTableWidget(CFLResultsTable);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    m_pTableWidget->setGeometry(QRect(30, 156, 256, 100));
    QSizePolicy tablePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    tablePolicy.setHeightForWidth(m_pTableWidget->sizePolicy().hasHeightForWidth());
    m_pTableWidget->setSizePolicy(tablePolicy);
    // Only the data table gets the shared form styling; the two headers keep their own look.
    CLVStyleFormTable(m_pTableWidget);
    m_pTableWidget->setRowCount(1);
    m_pTableWidget->setColumnCount(3);

    m_pHHeaderWidget = new CFLResultsTableWidget(CFLResultsTable);
    m_pHHeaderWidget->setObjectName(QStringLiteral("m_pHHeaderWidget"));
    m_pHHeaderWidget->setGeometry(QRect(33, 50, 256, 50));
    QSizePolicy headerPolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    headerPolicy.setHeightForWidth(m_pHHeaderWidget->sizePolicy().hasHeightForWidth());
    m_pHHeaderWidget->setSizePolicy(headerPolicy);
    m_pHHeaderWidget->setRowCount(1);
    m_pHHeaderWidget->setColumnCount(3);

    retranslateUi(CFLResultsTable);
    CFLResultsTable->resize(QSize(559, 485).expandedTo(CFLResultsTable->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CFLResultsTable);
}

// Only raises row and column counts to the form's minimums and never shrinks them, so rows already
// built for a grid survive a retranslation.
void Ui_CFLResultsTable::retranslateUi(CJXWindow* CFLResultsTable)
{
    CFLResultsTable->setWindowTitle(QCoreApplication::translate("CFLResultsTable", "MyWindow"));
    if (m_pVHeaderWidget->rowCount() < 2)
        m_pVHeaderWidget->setRowCount(2);
    if (m_pVHeaderWidget->columnCount() < 1)
        m_pVHeaderWidget->setColumnCount(1);
    if (m_pTableWidget->rowCount() < 1)
        m_pTableWidget->setRowCount(1);
    if (m_pTableWidget->columnCount() < 3)
        m_pTableWidget->setColumnCount(3);
    if (m_pHHeaderWidget->rowCount() < 1)
        m_pHHeaderWidget->setRowCount(1);
    if (m_pHHeaderWidget->columnCount() < 3)
        m_pHHeaderWidget->setColumnCount(3);
}

CFLResultsTable::CFLResultsTable(QWidget* parent, Qt::WindowFlags flags)
    : CFLResultsWindow(parent, flags)
    , m_ResultTypeIndicator(nullptr)
{
    Init();
}

CFLResultsTable::~CFLResultsTable() = default;

// With a grid controller the data table and headers are sized to the grid at once; without one
// they keep the form's 1 by 3.
void CFLResultsTable::Init()
{
    setupUi(this);
    m_PointPositionPixmap = CDSDisplayScheme::GetPixmap(0x9017011);
    m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Scroll bars are off on all three widgets; scrolling is shown through relabelled headers and
    // the corner arrows instead.
    for (CFLResultsTableWidget* table : { m_pVHeaderWidget, m_pTableWidget, m_pHHeaderWidget }) {
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (CWEGridController* grid = FlatTableGrid()) {
        const int rows = int(grid->GetGridRowsCount());
        const int columns = int(grid->GetGridColumnsCount());
        m_pTableWidget->setRowCount(rows);
        m_pTableWidget->setColumnCount(columns);
        m_pHHeaderWidget->setColumnCount(columns);
        m_pVHeaderWidget->setRowCount(rows);
    }
}

// Without a grid the headers and table stay empty here; WindowOpen later rebuilds them when the
// size no longer matches the grid.
void CFLResultsTable::WindowCreated()
{
    m_pTableWidget->setGeometry(33, 79, 285, 135);
    // As wide as the table under it: three columns. A wider header reached
    // past the panel's right edge.
    m_pHHeaderWidget->setFixedSize(m_pTableWidget->width(), 28);
    // The row header's width matches kFlatTableRowHeaderWidth, which FormatHeaders gives its
    // single column.
    m_pVHeaderWidget->setFixedSize(30, 165);
    if (FlatTableGrid()) {
        InitializeHeaders();
        FillTable();
    }
    CJXWindow::WindowCreated();
}

// Pads one-digit numbers with a space so they line up with two-digit ones: row 8 gives " 9", row 9
// gives "10".
QString CFLResultsTable::RowLabel(int row)
{
    const int number = row + 1;
    return (number < 10 ? QStringLiteral(" ") : QString()) + QString::number(number);
}

// Two letters after Z: column 26 gives 'A' + 0 then 'A' + 0, "AA"; column 27 gives "AB"; column 52
// gives "BA".
QString CFLResultsTable::ColumnLetters(int column)
{
    if (column < 26)
        return QString(QChar('A' + column));
    return QString(QChar('A' + column / 26 - 1)) + QChar('A' + column % 26);
}

// Name-row cells get the delegate's header look and its arrow pictures, white text and no
// selection. A missing item is skipped silently.
void CFLResultsTable::MakeHeaderCell(int row, int column, CFLResultsTableWidget& header)
{
    QTableWidgetItem* cell = header.item(row, column);
    if (!cell)
        return;
    cell->setFlags(cell->flags() & ~Qt::ItemIsSelectable);
    cell->setData(CFLResultsTableDelegate::ROLE_NAME_ROW, true);
    cell->setData(Qt::ForegroundRole, QBrush(QColor(Qt::white)));
}

// The column header gets one empty row; its letters come later from slotVisibleCellChanged(false).
void CFLResultsTable::InitializeHeaders()
{
    m_pHHeaderWidget->AddTextRow({ QString(), QString(), QString() });
    for (int column = 0; column < kFlatTableVisibleColumns; ++column)
        MakeHeaderCell(0, column, *m_pHHeaderWidget);
    m_pHHeaderWidget->setRowHeight(0, kFlatTableRowHeight);

    CWEGridController* grid = FlatTableGrid();
    const int rows = grid ? int(grid->GetGridRowsCount()) : 0;
    // The row header gets one more row than the visible count: row 0 is the corner cell that
    // carries the table sign and scroll arrows, and rows 1 and up hold the numbers, which
    // slotVisibleCellChanged(true) later replaces with RowLabel texts.
    for (int row = 0; row <= kFlatTableVisibleRows; ++row) {
        m_pVHeaderWidget->AddTextRow({ row >= 1 && row <= rows - 1 ? QString::number(row) : QString() });
        MakeHeaderCell(row, 0, *m_pVHeaderWidget);
        m_pVHeaderWidget->setRowHeight(row, kFlatTableRowHeight);
    }
}

// Appends rows to a table assumed empty; WindowOpen clears it first. Without a results calculator
// no data rows are built and only blank padding rows remain.
void CFLResultsTable::FillTable()
{
    CWEGridController* grid = FlatTableGrid();
    if (!grid)
        return;
    const bool calculated = grid->GetResultsCalculator() != nullptr;
    const int rows = calculated ? int(grid->GetGridRowsCount()) : 0;
    const int columns = calculated ? int(grid->GetGridColumnsCount()) : 0;
    // A grid narrower than the view still fills every visible column: with 2 grid columns and 3
    // visible, column 2 becomes a filler cell.
    const int cells = std::max(columns, kFlatTableVisibleColumns);
    const QFont look = FlatTableFont(font(), QFont::Normal);
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (int c = 0; c < cells; ++c)
            texts << (c < columns ? GetCellText(r, c) : QString());
        m_pTableWidget->AddTextRow(texts);
        // m_iColumnCount and m_iRowCount count only the grid's own columns and rows, taken once
        // from the first row and once per row. UpdateScrollIndicators compares them with the first
        // visible cell, so padding never turns on an arrow.
        if (r == 0)
            m_pTableWidget->m_iColumnCount += columns;
        m_pTableWidget->setRowHeight(r, kFlatTableRowHeight);
        ++m_pTableWidget->m_iRowCount;
        for (int c = 0; c < cells; ++c) {
            if (c < columns)
                UpdateCellMarks(r, c);
            m_pTableWidget->setColumnWidth(c, kFlatTableColumnWidth);
            if (QTableWidgetItem* cell = m_pTableWidget->item(r, c)) {
                cell->setData(Qt::FontRole, look);
                cell->setData(Qt::TextAlignmentRole, kFlatTableCellAlignment);
                if (c >= columns)
                    FlatTableMakeFiller(cell);
            }
        }
    }
    AlignTableCells();
    // Pads the table to a full view: a grid of 3 rows gets 2 blank rows if 5 are visible. These
    // rows do not raise m_iRowCount.
    if (rows < kFlatTableVisibleRows) {
        // Padding cells become non-focusable fillers only when there are no points or no results;
        // otherwise they stay selectable.
        const bool noPoints = grid->GetPointCount() == 0 || !calculated;
        for (int r = rows; r < kFlatTableVisibleRows; ++r) {
            QStringList texts;
            for (int c = 0; c < cells; ++c)
                texts << QString();
            m_pTableWidget->AddTextRow(texts);
            // The new row's index is the last filled one, as the padding follows rows already
            // added.
            const int row = m_pTableWidget->GetFilledRowCount() - 1;
            m_pTableWidget->setRowHeight(row, kFlatTableRowHeight);
            for (int c = 0; c < kFlatTableVisibleColumns; ++c) {
                m_pTableWidget->setColumnWidth(c, kFlatTableColumnWidth);
                if (noPoints)
                    FlatTableMakeFiller(m_pTableWidget->item(row, c));
            }
        }
    }
}

// Rewrites texts and marks in place, assuming the table already has the grid's rows and columns,
// which WindowOpen checks first. Without a calculator the cells stay as they are, but the
// tolerance LEDs are still refreshed.
void CFLResultsTable::UpdateTable()
{
    CWEGridController* grid = FlatTableGrid();
    if (grid && grid->GetResultsCalculator()) {
        const int rows = int(grid->GetGridRowsCount());
        const int columns = int(grid->GetGridColumnsCount());
        const QFont look = FlatTableFont(font(), QFont::Normal);
        for (int r = 0; r < rows; ++r) {
            QStringList texts;
            for (int c = 0; c < columns; ++c)
                texts << GetCellText(r, c);
            m_pTableWidget->SetRowTexts(r, texts);
            for (int c = 0; c < columns; ++c) {
                UpdateCellMarks(r, c);
                m_pTableWidget->setColumnWidth(c, kFlatTableColumnWidth);
                if (QTableWidgetItem* cell = m_pTableWidget->item(r, c)) {
                    cell->setData(Qt::FontRole, look);
                    cell->setData(Qt::TextAlignmentRole, kFlatTableCellAlignment);
                }
            }
        }
    }
    UpdateToleranceLeds();
}

// Row header formatting starts at row 1 because row 0 is the corner cell.
void CFLResultsTable::FormatHeaders()
{
    const QFont bold = FlatTableFont(font(), QFont::Bold);
    for (int column = 0; column < kFlatTableVisibleColumns; ++column) {
        m_pHHeaderWidget->setColumnWidth(column, kFlatTableColumnWidth);
        if (QTableWidgetItem* cell = m_pHHeaderWidget->item(0, column)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, kFlatTableCellAlignment);
        }
    }
    for (int row = 1; row <= kFlatTableVisibleRows; ++row) {
        m_pVHeaderWidget->setColumnWidth(0, kFlatTableRowHeaderWidth);
        if (QTableWidgetItem* cell = m_pVHeaderWidget->item(row, 0)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, kFlatTableRowLabelAlignment);
        }
    }
    // Relabels columns, then rows; each call ends by refreshing the scroll arrows.
    slotVisibleCellChanged(false);
    slotVisibleCellChanged(true);
}

void CFLResultsTable::AlignTableCells()
{
    m_pTableWidget->SetItemsAlignment(kFlatTableCellAlignment);
}

// The grid is indexed column first, the table row first. Each flag is written on every call, so a
// point that changes state loses its old pictures.
void CFLResultsTable::UpdateCellMarks(int row, int column)
{
    CWEGridController* grid = FlatTableGrid();
    if (!grid)
        return;
    CBWPoint* point = grid->GetPoint(column, row);
    QTableWidgetItem* cell = m_pTableWidget->item(row, column);
    if (!point || !cell)
        return;
    using D = CFLResultsTableDelegate;
    cell->setData(D::ROLE_TOLERANCE_STATE, GetPointToleranceState(point));
    cell->setData(D::ROLE_FIXED, point->IsFixed());
    // A measured point still counts as not measured when the grid's current second-axis tolerance
    // is undefined or equals the sentinel; that tolerance is the grid's, so all measured points
    // get the same answer.
    bool notMeasured = !point->IsMeasured();
    if (!notMeasured) {
        const CBValue& tolerance = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
        const double value = tolerance.IsDefined() ? tolerance.GetValue() : kFlatTableUndefined;
        notMeasured = value == kFlatTableUndefined;
    }
    cell->setData(D::ROLE_NOT_MEASURED, notMeasured);
    // A hidden point shows only the hidden picture among these flags; its not-measured and
    // custom-name flags are cleared. Its tolerance state and fixed flag stay as set above.
    if (point->IsVisible()) {
        cell->setData(D::ROLE_CUSTOM_NAME, point->IsUserNamed());
        cell->setData(D::ROLE_HIDDEN, false);
    } else {
        cell->setData(D::ROLE_HIDDEN, true);
        cell->setData(D::ROLE_NOT_MEASURED, false);
        cell->setData(D::ROLE_CUSTOM_NAME, false);
    }
}

// Arrows are shown only where more grid lies beyond the view. For example, with first visible row
// 2, 5 visible rows and m_iRowCount 8, both up (2 >= 1) and down (7 < 8) are shown.
void CFLResultsTable::UpdateScrollIndicators()
{
    QTableWidgetItem* corner = m_pVHeaderWidget->item(0, 0);
    if (!corner)
        return;
    const CFLResultsTableWidget& table = *m_pTableWidget;
    using D = CFLResultsTableDelegate;
    corner->setData(D::ROLE_TABLE_SIGN, true);
    corner->setData(D::ROLE_ARROW_UP, table.m_iFirstVisibleRow >= 1);
    corner->setData(D::ROLE_ARROW_DOWN, table.m_iFirstVisibleRow + kFlatTableVisibleRows < table.m_iRowCount);
    corner->setData(D::ROLE_ARROW_LEFT, table.m_iFirstVisibleColumn >= 1);
    corner->setData(
        D::ROLE_ARROW_RIGHT, table.m_iFirstVisibleColumn + kFlatTableVisibleColumns < table.m_iColumnCount);
}

// Hidden points read "--- ". Without a point or calculator the text is empty. Result texts get a
// trailing space so right-aligned values keep clear of the field's border.
QString CFLResultsTable::GetCellText(int row, int column)
{
    CWEGridController* grid = FlatTableGrid();
    CBWPoint* point = grid ? grid->GetPoint(column, row) : nullptr;
    if (!point)
        return QString();
    if (!point->IsVisible())
        return QStringLiteral("--- ");
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return QString();
    QString text;
    calculator->GetPointResultString(*point, text, DIRECTION_Y);
    return text + QLatin1Char(' ');
}

// Shifted by one because the delegate reads a missing role as 0, which has no picture; range 0
// becomes 1 and still gets its picture.
int CFLResultsTable::GetPointToleranceState(CBWPoint* point)
{
    CWEGridController* grid = FlatTableGrid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (!calculator || !point)
        return CFLResultsTableDelegate::NO_STATE;
    return int(calculator->GetPointToleranceRange(*point, CBWTolerance::AXIS_SECOND)) + 1;
}

// A hidden point cannot be fixed: the user only gets an information box, over the active window
// when there is one. Visible points go to the shared toggle with this screen's message text.
void CFLResultsTable::ToggleFixedPoint(int row, int column)
{
    CWEGridController* grid = FlatTableGrid();
    CBWPoint* point = grid ? grid->GetPoint(column, row) : nullptr;
    if (!point)
        return;
    if (!point->IsVisible()) {
        // The surface's box preselects nothing, so no time-out is counted.
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        CJXMessageBox::Show(over, CJXMessageBox::ICON_INFORMATION, CITranslator::Str(10005),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        return;
    }
    // The surface asks in words of its own.
    ToggleVisiblePointFixed(*grid, *point, 5318);
}

// All positions use the unit of the grid's first point's length, with a leading space; without
// that point only a space is returned.
QString CFLResultsTable::GetPositionUnitText()
{
    CWEGridController* grid = FlatTableGrid();
    CBWPoint* origin = grid ? grid->GetPoint(0, 0) : nullptr;
    if (!origin)
        return QStringLiteral(" ");
    return QLatin1Char(' ') + CJXUnit::GetEnglishUnit(origin->GetLength().SelectUnit());
}

// Writes the focused point's length and width, right-aligned, in the row above the table. Nothing
// is drawn without a grid, a rectangular view or a point at the focus.
void CFLResultsTable::DrawPointPosition(QPainter& painter)
{
    CWEGridController* grid = FlatTableGrid();
    CWEViewRectangular* view = FlatTableView();
    CBWPoint* point = grid && view ? grid->GetPoint(view->GetFocusedPosition()) : nullptr;
    if (!point)
        return;
    painter.setFont(FlatTableFont(font(), QFont::Normal));
    painter.setPen(Qt::black);
    const QString unit = GetPositionUnitText();
    painter.drawText(QRect(32, 27, 85, 25), Qt::AlignRight, point->GetLength().GetString(true) + unit);
    painter.drawText(QRect(151, 27, 85, 25), Qt::AlignRight, point->GetWidth().GetString(true) + unit);
}

// For rows, rows 1 and up of the row header get labels counted from m_iFirstVisibleRow: first
// visible 7 gives " 8" to "12". No more labels than the grid has rows are written. For columns, a
// grid is required and each letter gets the current tolerance unit: first visible 25 gives Z, AA,
// AB.
void CFLResultsTable::slotVisibleCellChanged(bool a_bRows)
{
    CWEGridController* grid = FlatTableGrid();
    const int rows = grid ? int(grid->GetGridRowsCount()) : 0;
    const int columns = grid ? int(grid->GetGridColumnsCount()) : 0;
    if (a_bRows) {
        for (int i = 0; i < kFlatTableVisibleRows && i < rows; ++i)
            m_pVHeaderWidget->SetRowTexts(i + 1, { RowLabel(m_pTableWidget->m_iFirstVisibleRow + i) });
    } else if (grid) {
        const QString unit = QStringLiteral(" [")
            + CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit())
            + QStringLiteral("] ");
        QStringList labels;
        for (int j = 0; j < kFlatTableVisibleColumns && j < columns; ++j)
            labels << ColumnLetters(m_pTableWidget->m_iFirstVisibleColumn + j) + unit;
        m_pHHeaderWidget->SetRowTexts(0, labels);
    }
    UpdateScrollIndicators();
}

// The focus pair is column first, row second. The current cell goes to 0,0 before the focus cell,
// so the move always starts from the top left. The first visible cell is then set so the focus
// sits in the last visible row and column: focus column 4 with 3 visible gives first column 2, and
// focus column 1 gives 0.
void CFLResultsTable::PlaceOnViewFocus()
{
    CWEViewRectangular* view = FlatTableView();
    if (!view)
        return;
    const QPair<int, int> focus = view->GetFocusedPosition();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->setCurrentCell(0, 0);
    m_pTableWidget->setCurrentCell(focus.second, focus.first);
    m_pTableWidget->m_iFirstVisibleColumn = std::max(0, focus.first - (kFlatTableVisibleColumns - 1));
    m_pTableWidget->m_iFirstVisibleRow = std::max(0, focus.second - (kFlatTableVisibleRows - 1));
}

// Disconnecting first means repeated opens never connect a signal twice, since old-style connect
// allows duplicates; with false the table is only disconnected.
void CFLResultsTable::ConnectTable(bool connected)
{
    disconnect(m_pTableWidget, SIGNAL(signalEnter(int, int)), this, SLOT(slotEnterPressed(int, int)));
    disconnect(m_pTableWidget, SIGNAL(signalCellChanged(int, int)), this, SLOT(slotUpdateToolbar()));
    disconnect(m_pTableWidget, SIGNAL(signalVisibleCellChanged(bool)), this, SLOT(slotVisibleCellChanged(bool)));
    if (!connected)
        return;
    connect(m_pTableWidget, SIGNAL(signalEnter(int, int)), this, SLOT(slotEnterPressed(int, int)));
    connect(m_pTableWidget, SIGNAL(signalCellChanged(int, int)), this, SLOT(slotUpdateToolbar()));
    connect(m_pTableWidget, SIGNAL(signalVisibleCellChanged(bool)), this, SLOT(slotVisibleCellChanged(bool)));
}

// The language refresh comes first; it sets the title, formats the headers and updates the cells.
// If the table still matches the grid's size it is only refreshed; otherwise headers and table are
// cleared and rebuilt, and the focus is placed again on the rebuilt table.
void CFLResultsTable::WindowOpen()
{
    CFLResultsWindow::WindowOpen();
    OnLanguageChange();
    CWEGridController* grid = FlatTableGrid();
    if (grid && FlatTableView() && grid->GetPointCount() > 0)
        PlaceOnViewFocus();
    ConnectTable(true);
    if (grid) {
        if (m_pTableWidget->rowCount() == int(grid->GetGridRowsCount())
            && m_pTableWidget->columnCount() == int(grid->GetGridColumnsCount())) {
            FormatHeaders();
            UpdateTable();
        } else {
            m_pVHeaderWidget->Clear();
            m_pHHeaderWidget->Clear();
            InitializeHeaders();
            FormatHeaders();
            m_pTableWidget->Clear();
            FillTable();
            PlaceOnViewFocus();
        }
    }
    UpdateScrollIndicators();
    ShowSelectedPointMessage();
}

// Disconnecting keeps a closed window from reacting to the table's signals.
void CFLResultsTable::WindowClose()
{
    ConnectTable(false);
    CFLResultsWindow::WindowClose();
}

void CFLResultsTable::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5251));
    FormatHeaders();
    UpdateTable();
}

void CFLResultsTable::OnMenuOption(int id)
{
    CFLResultsWindow::OnMenuOption(id);
}

bool CFLResultsTable::OnHardKey(int key)
{
    return CFLResultsWindow::OnHardKey(key);
}

// The table screen offers no zoom.
bool CFLResultsTable::IsZoomAllowed()
{
    return false;
}

void CFLResultsTable::UpdateResults()
{
    UpdateTable();
}

void CFLResultsTable::AddResultsMenuItems(CJXMenu& menu)
{
    AddScreensItems(menu, ResultsMenu(), MENU_RESULTS, 0x900E02B, true);
}

// The base painting comes first so the pixmap, position texts and result type indicator in the top
// strip are drawn over it.
void CFLResultsTable::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    painter.drawPixmap(3, 23, m_PointPositionPixmap);
    DrawPointPosition(painter);
    m_ResultTypeIndicator.Draw(painter, QRect(260, 27, 50, 25));
}

// The table is refreshed so the cell's fixed picture changes at once, and the window is repainted
// so the position strip matches.
void CFLResultsTable::slotEnterPressed(int a_iRow, int a_iColumn)
{
    ToggleFixedPoint(a_iRow, a_iColumn);
    UpdateTable();
    repaint();
    ShowSelectedPointMessage();
}

void CFLResultsTable::slotUpdateToolbar()
{
    ShowSelectedPointMessage();
}

// Long presses outside the range of long-press keys are passed on as unhandled. Any key in the
// range is consumed, even when nothing can move. The view's focus moves first, then the table
// follows it.
bool CFLResultsTable::OnJoystickLong(int key)
{
    if (key < WIDGET_KEY_LONG_LEFT || key > WIDGET_KEY_LONG_DOWN)
        return false;
    CWEGridController* grid = FlatTableGrid();
    CWEViewRectangular* view = FlatTableView();
    CFLResultsTableWidget& table = *m_pTableWidget;
    const int row = table.currentRow();
    const int column = table.currentColumn();
    const int rows = grid ? int(grid->GetGridRowsCount()) : 0;
    const int columns = grid ? int(grid->GetGridColumnsCount()) : 0;
    const auto focusColumn = [view] { return view->GetFocusedPosition().first; };
    const auto focusRow = [view] { return view->GetFocusedPosition().second; };
    // The table's own scrolling brings the neighbour into view, then the
    // cell goes back.
    const auto showNeighbour = [&table](int r, int c, int nr, int nc) {
        table.setCurrentCell(nr, nc);
        table.setCurrentCell(r, c);
    };
    const bool byRows = key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN;
    switch (key) {
    case WIDGET_KEY_LONG_LEFT: {
        if (!view || column < 1)
            return true;
        // Moves up to three columns left, stopping at column 0: focus 5 becomes 2, and focus 1
        // becomes 0 after one step.
        for (int i = 0; i < kFlatTableLongColumns && focusColumn() > 0; ++i)
            view->Left();
        const int c = focusColumn();
        table.setCurrentCell(focusRow(), c);
        // The focus becomes the second visible column: c = 2 shows columns 1 to 3.
        if (c > 0) {
            showNeighbour(focusRow(), c, focusRow(), c - 1);
            table.m_iFirstVisibleColumn = c - 1;
        } else {
            table.m_iFirstVisibleColumn = 0;
        }
        break;
    }
    case WIDGET_KEY_LONG_RIGHT: {
        if (!grid || !view || column >= columns - 1)
            return true;
        for (int i = 0; i < kFlatTableLongColumns && focusColumn() < columns - 1; ++i)
            view->Right();
        const int c = focusColumn();
        table.setCurrentCell(focusRow(), c);
        // At the last column the view ends there: 10 columns and c = 9 give first column 7; 2
        // columns and c = 1 give first column 0.
        if (c == columns - 1) {
            table.m_iFirstVisibleColumn = c - std::min(kFlatTableVisibleColumns - 1, columns - 1);
        } else {
            // Away from the edge the right neighbour is brought into view, and the focus is the
            // second visible column.
            showNeighbour(focusRow(), c, focusRow(), c + 1);
            table.m_iFirstVisibleColumn = c - 1;
        }
        break;
    }
    case WIDGET_KEY_LONG_UP: {
        if (!view || row < 1)
            return true;
        // Moves up to five rows up, stopping at row 0.
        for (int i = 0; i < kFlatTableLongRows && focusRow() > 0; ++i)
            view->Up();
        const int r = focusRow();
        table.setCurrentCell(r, focusColumn());
        if (r > 0) {
            showNeighbour(r, focusColumn(), r - 1, focusColumn());
            table.m_iFirstVisibleRow = r - 1;
        } else {
            table.m_iFirstVisibleRow = 0;
        }
        break;
    }
    default: {
        if (!grid || !view || row >= rows - 1)
            return true;
        for (int i = 0; i < kFlatTableLongRows && focusRow() < rows - 1; ++i)
            view->Down();
        const int r = focusRow();
        table.setCurrentCell(r, focusColumn());
        if (r == rows - 1) {
            // At the last row the view ends there. A table of at most 4 rows starts at 0: with 3
            // rows and r = 2, back is 2 and the first row is 0.
            const int back = table.m_iRowCount <= 4 ? table.m_iRowCount - 1 : kFlatTableVisibleRows - 1;
            table.m_iFirstVisibleRow = r - back;
        } else {
            showNeighbour(r, focusColumn(), r + 1, focusColumn());
            // The focus becomes the fourth visible row: r = 10 gives first row 7, with row 11
            // below it.
            table.m_iFirstVisibleRow = r - 3;
        }
        break;
    }
    }
    // Only the header of the moved axis is relabelled; the call also refreshes the corner arrows.
    slotVisibleCellChanged(byRows);
    ShowSelectedPointMessage();
    return true;
}
