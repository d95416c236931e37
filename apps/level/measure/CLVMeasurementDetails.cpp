/*
 * Provides the shared behaviour of a modal popup that shows one reading in a two-column
 * caption/value table. SetUpTable stores and lays out the table, then fills it through FillRows,
 * so it must run before UpdateRows. The joystick asks the subclass to move to a point with
 * readings, refreshes the screen behind and reloads the rows from that point's oldest reading.
 * RunModal shows the status text, applies the skin and blocks until a hard key closes the popup.
 */
#include "apps/level/measure/CLVMeasurementDetails.h"

#include "apps/level/app/CLVTableForm.h"
#include "apps/level/results/CLVTolerancesTableWidget.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QPixmap>
#include <QRect>
#include <QTableWidgetItem>

namespace {

const int kLevelDetailsRowHeight = 30;
const int kLevelDetailsTableWidth = 250;
const int kLevelDetailsCaptionWidth = 90;
const int kLevelDetailsAlignment = Qt::AlignRight | Qt::AlignVCenter;
// Editable, user-checkable and enabled: not selectable.
const int kLevelDetailsUnselectable = 0x32;
const int kLevelDetailsStatusText = 5188;

// Null without a grid controller; FillRows then adds nothing, and UpdateRows leaves the values
// unchanged.
CBWResultsCalculator* LevelDetailsCalculator()
{
    return CJXSingleton<CWEGridController>::CheckInstance()
        ? CJXSingleton<CWEGridController>::GetInstance()->GetResultsCalculator()
        : nullptr;
}

} // namespace

CLVMeasurementDetails::CLVMeasurementDetails(QWidget* parent, CBWMeasurement* measurement)
    : CJXAdjustedPopUp(parent)
    , m_pMeasurement(measurement)
{
}

CLVMeasurementDetails::~CLVMeasurementDetails() = default;

void CLVMeasurementDetails::SetUpTable(CLVTolerancesTableWidget* table, int height)
{
    // Stored before FillRows, which writes through m_pTable.
    m_pTable = table;
    table->setObjectName(QStringLiteral("m_pTableWidget"));
    CLVStyleFormTable(table, 10);
    table->setRowCount(RowCount());
    table->setColumnCount(2);
    table->setFixedSize(kLevelDetailsTableWidth, height);
    table->setGeometry(QRect(5, 5, kLevelDetailsTableWidth, height));
    table->SetFirstColumnWidth(kLevelDetailsCaptionWidth);
    // The popup keeps the keys; the table only shows.
    table->clearFocus();
    FillRows();
    table->SetAlignment(kLevelDetailsAlignment);
    // Only the first row's two cells; a cell is null when FillRows returned early, and is skipped.
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* cell = table->item(0, column))
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & kLevelDetailsUnselectable));
    }
}

void CLVMeasurementDetails::FillRows()
{
    // Without a calculator or reading the table keeps its row count but gets no rows added.
    if (!LevelDetailsCalculator() || !m_pMeasurement)
        return;
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row)
        m_pTable->AddRow(RowCaption(row), QPixmap(), RowValue(row, *m_pMeasurement));
    for (int row = 0; row < rows; ++row)
        m_pTable->setRowHeight(row, kLevelDetailsRowHeight);
}

void CLVMeasurementDetails::UpdateRows()
{
    CBWPoint* point = FocusedPoint();
    if (!point)
        return;
    // The oldest reading replaces m_pMeasurement and may be null; each row then shows "--- ".
    m_pMeasurement = point->GetMeasurementAt(0);
    const int rows = RowCount();
    if (LevelDetailsCalculator()) {
        for (int row = 0; row < rows; ++row) {
            const QString value = m_pMeasurement ? RowValue(row, *m_pMeasurement) : QStringLiteral("--- ");
            m_pTable->UpdateRow(row, QPixmap(), value, QString());
        }
    }
    // Row heights are reset even when the calculator is missing.
    for (int row = 0; row < rows; ++row)
        m_pTable->setRowHeight(row, kLevelDetailsRowHeight);
}

void CLVMeasurementDetails::RunModal()
{
    CJXStatusBarWidget::AddMessage(CITranslator::Str(kLevelDetailsStatusText));
    SetupSkin();
    ModalExec();
    // Gives the screen its own message back.
    CJXStatusBarWidget::RestoreMessage();
}

bool CLVMeasurementDetails::SetupSkin()
{
    m_frame.LoadTableBackgroundFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

bool CLVMeasurementDetails::OnHardKey(int key)
{
    // Every hard key closes the popup; false lets the screen keys through the menu, and the long
    // menu key, reach the screen behind.
    ModalExit(-1);
    // The screen keys and the menu go on to the screen behind.
    return !((key >= WIDGET_KEY_FIRST_SCREEN && key <= WIDGET_KEY_MENU) || key == WIDGET_KEY_HARD_LONG_MENU);
}

bool CLVMeasurementDetails::OnJoystick(int key)
{
    // A key that moves nothing is still consumed, and the popup stays as it is.
    if (!MoveToPointWithReadings(key))
        return true;
    RefreshScreen();
    UpdateRows();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(kLevelDetailsStatusText));
    return true;
}
