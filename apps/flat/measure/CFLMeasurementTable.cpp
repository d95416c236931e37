/*
 * Fills the flatness measurement screen's table with the readings of the point under the
 * rectangular view's focus, and runs that screen's menu. BuildTable adds the header row and then
 * calls AddReadingRows; UpdateRows rewrites the header and up to MAX_READINGS reading rows in
 * place, and UpdateMarks then sets the average and manual marks in column 1. Result texts come
 * from ResultText, which reformats the calculator's y result through FormatResultValue. Menu
 * commands open the surface or details popup as modal stack objects or go to the shared reading
 * commands, and long joystick keys move the view's focus and refresh the table.
 */
#include "apps/flat/measure/CFLMeasurementTable.h"

#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/measure/CFLMeasurementDetails.h"
#include "apps/flat/measure/CFLMeasurementSurface.h"
#include "apps/flat/measure/CFLMeasurementTableDelegate.h"
#include "apps/flat/measure/CFLMeasurementTableWidget.h"
#include "apps/flat/views/CFLInfoBaloon.h"
#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "apps/level/measure/CLVMeasurementController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXDouble.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QTableWidgetItem>
#include <QVariant>

namespace {

// The surface's value is z here as on every flatness screen; straightness
// keeps its "V" in text 5183.
const int kTableValueCaption = 9192;

// Every caption ends in two blanks; the value caption carries the result unit from ResultUnitName
// in square brackets.
QStringList TableHeaderTexts()
{
    return { CITranslator::Str(5226) + "  ", CITranslator::Str(5227) + "  ",
        CITranslator::Str(kTableValueCaption) + " [" + CFLMeasurementTable::ResultUnitName() + "]  ",
        CITranslator::Str(5228) + "  " };
}

// The picture number both loads the icon through the display scheme and is handed on to AddItem.
void TableAddMenuItem(CJXMenu& menu, int id, int text, int hint, long picture)
{
    menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), QIcon(CDSDisplayScheme::GetPixmap(picture)),
        picture, -1);
}

} // namespace

CFLMeasurementTable::CFLMeasurementTable(QWidget* parent)
    : CLVMeasurementTableScreen(parent, Qt::WindowFlags())
{
}

CFLMeasurementTable::~CFLMeasurementTable() = default;

CBWPoint* CFLMeasurementTable::GetCurrentPoint() const
{
    return CLVMeasurementController::PointInFocus(CWEViewRectangular::GetInstance());
}

QString CFLMeasurementTable::ResultUnitName()
{
    // Without a grid the unit is taken from the point's undefined value.
    CWEGridController* grid = Grid();
    const CBValue& tolerance
        = grid ? grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH) : CBWPoint::UNDEFINED_VALUE;
    return CJXUnit::GetEnglishUnit(tolerance.SelectUnit());
}

QString CFLMeasurementTable::FormatResultValue(float value)
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // With no settings object the result is formatted as metric.
    const int unit = settings ? settings->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
    if (unit != CJXUnit::SYSTEM_METRIC)
        return CJXDouble::FormatC("%.*f", 1, double(value));
    // The high-resolution flag stays false when there are no settings or the setting is not read;
    // for instance 0.4567 gives "0.46", or "0.457" with the flag set, and "0.5" in inch units.
    bool high = false;
    if (settings)
        settings->GetSetting(CFLBusinessSettingsModel::SETTING_HIGH_RESULTS_RESOLUTION, high);
    return CJXDouble::FormatC("%.*f", high ? 3 : 2, double(value));
}

QString CFLMeasurementTable::ResultText(const CBWMeasurement& measurement)
{
    // The calculator's text is parsed back to a number so the decimals follow FormatResultValue,
    // not the calculator.
    const QString text = CBWResultsCalculator::GetResultString(measurement.GetResult().GetY());
    // An undefined result has no number: read back it would show as 0.
    if (text.isEmpty() || text == CBBaseValue::EMPTY_STRING)
        return CBBaseValue::EMPTY_STRING + " ";
    return FormatResultValue(text.toFloat()) + " ";
}

QString CFLMeasurementTable::AveragingText(const CBWMeasurement& measurement)
{
    return AveragingCellText(measurement);
}

void CFLMeasurementTable::BuildHeaderRow()
{
    // Without a table or a grid no header row is added.
    if (!m_pTableWidget || !Grid())
        return;
    m_pTableWidget->setFixedSize(TABLE_WIDTH, TABLE_HEIGHT);
    const QStringList texts = TableHeaderTexts();
    m_pTableWidget->AddTextRow(texts[0], texts[1], texts[2], texts[3]);
    QFont bold = font();
    // Weight 75 is Qt's bold weight.
    bold.setWeight(75);
    bold.setPointSize(HEADER_FONT_SIZE);
    for (int column = 0; column < 4; ++column) {
        m_pTableWidget->setColumnWidth(column, COLUMN_WIDTHS[column]);
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column)) {
            // The column-name role makes the delegate paint these cells as captions; UpdateHeader
            // leaves it and the white text as set here.
            cell->setData(CFLMeasurementTableDelegate::ROLE_COLUMN_NAME, true);
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, CELL_ALIGNMENT);
            cell->setData(Qt::ForegroundRole, QColor(Qt::white));
        }
    }
    m_pTableWidget->setRowHeight(0, ROW_HEIGHT);
}

void CFLMeasurementTable::UpdateHeader()
{
    if (!m_pTableWidget)
        return;
    m_pTableWidget->setFixedSize(TABLE_WIDTH, TABLE_HEIGHT);
    const QStringList texts = TableHeaderTexts();
    m_pTableWidget->UpdateRow(0, texts[0], texts[1], texts[2], texts[3]);
    QFont bold = font();
    bold.setWeight(75);
    bold.setPointSize(HEADER_FONT_SIZE);
    for (int column = 0; column < 4; ++column) {
        m_pTableWidget->setColumnWidth(column, COLUMN_WIDTHS[column]);
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, CELL_ALIGNMENT);
        }
    }
}

void CFLMeasurementTable::BuildTable()
{
    BuildHeaderRow();
    AddReadingRows();
}

void CFLMeasurementTable::UpdateRows()
{
    UpdateHeader();
    CBWPoint* point = GetCurrentPoint();
    // Without a grid, point or calculator the header is still refreshed but the reading rows keep
    // their old content.
    if (!Grid() || !point || !Calculator())
        return;
    // The count is restarted and then raised once per row that holds a reading.
    m_pTableWidget->m_iMeasurementRowCount = 0;
    const bool any = point->GetMeasurementCount() > 0;
    for (int i = 0; i < MAX_READINGS; ++i) {
        // Row 0 is the header, so reading i sits in row i + 1.
        const int row = i + 1;
        QString value;
        if (const CBWMeasurement* measurement = point->GetMeasurementAt(i)) {
            value = ResultText(*measurement);
            m_pTableWidget->UpdateRow(row, QString::number(row) + " ", QString(), value, AveragingText(*measurement));
            ++m_pTableWidget->m_iMeasurementRowCount;
        } else {
            // A row without a reading gets a single blank in every cell.
            const QString blank = QStringLiteral(" ");
            m_pTableWidget->UpdateRow(row, blank, blank, blank, blank);
        }
        QFont large = font();
        large.setPointSize(VALUE_FONT_SIZE);
        QFont valueFont = large;
        // The value ends in a blank, hence the minus one; an empty value gives -1 and keeps the
        // normal size.
        if (value.length() - 1 > LONG_VALUE)
            valueFont.setPointSize(LONG_VALUE_FONT_SIZE);
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem* cell = m_pTableWidget->item(row, column);
            if (!cell)
                continue;
            cell->setData(Qt::FontRole, column == 2 ? valueFont : large);
            cell->setData(Qt::TextAlignmentRole, CELL_ALIGNMENT);
            SetRowFlags(cell, any);
            // The average and manual marks are cleared here; UpdateMarks sets them again, so it
            // has to run after this for them to show.
            if (column == 1) {
                cell->setData(CFLMeasurementTableDelegate::ROLE_USED_TO_AVERAGE, false);
                cell->setData(CFLMeasurementTableDelegate::ROLE_MANUAL_MEASUREMENT, false);
            }
        }
        m_pTableWidget->setRowHeight(row, ROW_HEIGHT);
    }
}

void CFLMeasurementTable::UpdateMarks()
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    // Both loops take the point's reading count and mark row i + 1, column 1, for reading i.
    const int count = point->GetMeasurementCount();
    for (int i = 0; i < count; ++i) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(i + 1, 1))
            cell->setData(
                CFLMeasurementTableDelegate::ROLE_USED_TO_AVERAGE, point->GetMeasurementAt(i)->IsUsedToAverage());
    }
    for (int i = 0; i < count; ++i) {
        // Only hand-entered readings get the manual mark; the others keep the false set by
        // UpdateRows.
        if (point->GetMeasurementAt(i)->GetMeasurementType() != CBWMeasurement::MEASUREMENT_TYPE_MANUAL)
            continue;
        if (QTableWidgetItem* cell = m_pTableWidget->item(i + 1, 1))
            cell->setData(CFLMeasurementTableDelegate::ROLE_MANUAL_MEASUREMENT, true);
    }
}

void CFLMeasurementTable::ToggleUsedToAverage(int index)
{
    ToggleReadingUsedToAverage(index);
}

bool CFLMeasurementTable::IsCurrentMeasurementUsed() const
{
    CBWPoint* point = GetCurrentPoint();
    // The table's current row minus one gives the reading index, because row 0 holds the captions.
    const CBWMeasurement* measurement = point ? point->GetMeasurementAt(m_pTableWidget->currentRow() - 1) : nullptr;
    return measurement && measurement->IsUsedToAverage();
}

void CFLMeasurementTable::DeleteSelectedMeasurement()
{
    // Flatness asks on any row of a point with readings.
    DeleteSelectedReading(false);
}

void CFLMeasurementTable::ShowSurfacePopup()
{
    // The popup lives on the stack; Exec returns only when it closes, so it is destroyed right
    // after.
    CFLMeasurementSurface popup(this);
    popup.setFixedSize(DETAILS_WIDTH, DETAILS_HEIGHT);
    popup.SetPosition(DETAILS_POSITION, DETAILS_POSITION);
    popup.Exec();
}

void CFLMeasurementTable::ShowMeasurementDetails()
{
    CBWPoint* point = GetCurrentPoint();
    // A row without a reading opens no popup.
    CBWMeasurement* measurement = point ? point->GetMeasurementAt(m_pTableWidget->currentRow() - 1) : nullptr;
    if (!measurement)
        return;
    CFLMeasurementDetails popup(this, measurement);
    popup.setFixedSize(DETAILS_WIDTH, DETAILS_HEIGHT);
    popup.SetPosition(DETAILS_POSITION, DETAILS_POSITION);
    popup.Exec();
}

bool CFLMeasurementTable::OnJoystickLong(int key)
{
    // Keys outside the long-joystick range go to the window's normal joystick handling.
    if (key < WIDGET_KEY_LONG_LEFT || key > WIDGET_KEY_LONG_DOWN)
        return CJXWindow::OnJoystick(key);
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance()) {
        if (key == WIDGET_KEY_LONG_LEFT)
            view->Left();
        else if (key == WIDGET_KEY_LONG_RIGHT)
            view->Right();
        else if (key == WIDGET_KEY_LONG_UP)
            view->Up();
        else
            view->Down();
        // The table follows the newly focused point, and the toolbar hint is renewed with it.
        RefreshTable();
        slotUpdateToolbar();
    }
    // A long joystick key counts as handled even when there is no view to move.
    return true;
}

void CFLMeasurementTable::InitializeMenu(CJXMenu& menu)
{
    // No zoom entries of the screen base here.
    CBWPoint* point = GetCurrentPoint();
    // The use, details and delete entries and the default item appear only for a point with
    // readings.
    const bool readings = point && point->GetMeasurementCount() > 0;
    CWEGridController* grid = Grid();
    if (readings)
        TableAddMenuItem(menu, MENU_USE, 5216, IsCurrentMeasurementUsed() ? 5217 : 5218, 0x900e015);
    // The surface entry needs more than one point in the grid.
    if (grid && grid->GetPointCount() > 1)
        TableAddMenuItem(menu, MENU_SURFACE, 5378, 5379, 0x9019008);
    if (readings) {
        TableAddMenuItem(menu, MENU_DETAILS, 5219, 5220, 0x900e014);
        TableAddMenuItem(menu, MENU_DELETE, 5221, 5222, 0x900e013);
        menu.SetDefaultItem(MENU_USE);
    }
}

void CFLMeasurementTable::OnMenuOption(int id)
{
    // The surface popup is flatness's own.
    if (id == MENU_SURFACE) {
        ShowSurfacePopup();
        slotUpdateToolbar();
    } else if (!RunReadingCommand(id, MENU_USE, MENU_DETAILS, MENU_DELETE)) {
        CFLWindow::OnMenuOption(id);
    }
}

void CFLMeasurementTable::slotUserChoose(int a_iRow)
{
    ChooseRow(a_iRow);
}

void CFLMeasurementTable::slotUpdateToolbar()
{
    ShowReadingsHint();
}
