/*
 * Shows the readings of the point focused in the line view in a table. Row 0 is a header and rows
 * 1 to MAX_READINGS hold one reading each. BuildTable makes the header and the reading rows.
 * UpdateRows rewrites every row's text and look, and clears the mark roles. UpdateMarks then sets
 * those roles from each reading so that CSTMeasurementTableDelegate can draw them. m_bVertical
 * picks the Y or X part of each result for the value column and the header. Keys, menu items and
 * the details dialog act on the reading in the table's current row.
 */
#include "apps/straight/measure/CSTMeasurementTable.h"

#include "apps/level/measure/CLVMeasurementController.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/measure/CSTMeasurementDetails.h"
#include "apps/straight/measure/CSTMeasurementTableDelegate.h"
#include "apps/straight/measure/CSTMeasurementTableWidget.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QPair>
#include <QSize>
#include <QTableWidgetItem>

#include <memory>

namespace {

// Gives the English unit name of the grid's current tolerance value, which goes in brackets in the
// value heading, or an empty text when there is no grid controller.
QString ReadingsUnit(CWEGridController* grid)
{
    if (!grid)
        return QString();
    return CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
}

} // namespace

CSTMeasurementTable::CSTMeasurementTable(QWidget* parent, Qt::WindowFlags flags)
    : CLVMeasurementTableScreen(parent, flags)
{
    // Tables start by showing the vertical (Y) results.
    m_bVertical = 1;
}

CSTMeasurementTable::~CSTMeasurementTable() = default;

CBWPoint* CSTMeasurementTable::GetCurrentPoint() const
{
    return CLVMeasurementController::PointInFocus(CWEViewSingleLine::GetInstance());
}

CBWMeasurement* CSTMeasurementTable::GetSelectedMeasurement() const
{
    CBWPoint* point = GetCurrentPoint();
    // Row 0 is the header, so table row 1 maps to reading index 0. The header row itself, or
    // having no current row, gives a negative index and a null result.
    const int index = m_pTableWidget->currentRow() - 1;
    if (!point || index < 0)
        return nullptr;
    return point->GetMeasurementAt(index);
}

QString CSTMeasurementTable::FormatValue(float value) const
{
    // Non-metric units show 1 decimal. Metric units show 2, or 3 with the high results resolution
    // setting. For example, 0.12345 shows as "0.123" with metric units and high resolution, as
    // "0.12" with metric units and normal resolution, and as "0.1" otherwise.
    int decimals = 1;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    if (settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC) {
        bool high = false;
        settings->GetSetting(CSTBusinessSettingsModel::SETTING_HIGH_RESULTS_RESOLUTION, high);
        decimals = high ? 3 : 2;
    }
    return QString::asprintf("%.*f", decimals, double(value));
}

QString CSTMeasurementTable::GetValueText(const CBWMeasurement& reading) const
{
    const CBWResultXy result = reading.GetResult();
    // Vertical mode takes the result's Y part and horizontal mode its X part; the calculator turns
    // that part into text.
    const QString text = CBWResultsCalculator::GetResultString(m_bVertical ? result.GetY() : result.GetX());
    // An undefined result has no number to show.
    if (text.isEmpty() || text == CBBaseValue::EMPTY_STRING)
        return QStringLiteral("--- ");
    // The result text is parsed back to a number so that FormatValue can apply this table's
    // decimal count. The trailing space keeps the text off the cell's right edge.
    return FormatValue(text.toFloat()) + QLatin1Char(' ');
}

QString CSTMeasurementTable::GetAveragingText(const CBWMeasurement& reading)
{
    return AveragingCellText(reading);
}

void CSTMeasurementTable::SetHeaderLook()
{
    QFont bold = font();
    // A weight of 75 is Qt's bold weight.
    bold.setWeight(75);
    bold.setPointSize(HEADER_FONT_SIZE);
    // Runs over all four columns. It sets every column's width, even where row 0 has no cell.
    for (int column = 0; column < 4; ++column) {
        m_pTableWidget->setColumnWidth(column, COLUMN_WIDTHS[column]);
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column)) {
            cell->setData(Qt::FontRole, bold);
            cell->setData(Qt::TextAlignmentRole, CELL_ALIGNMENT);
        }
    }
}

void CSTMeasurementTable::BuildHeader()
{
    // Without a grid controller nothing is built, since the heading needs the grid's unit.
    if (!m_pTableWidget || !Grid())
        return;
    m_pTableWidget->setFixedSize(TABLE_WIDTH, TABLE_HEIGHT);
    // Creates row 0 with empty texts; UpdateHeader fills them in.
    m_pTableWidget->AddTextRow(QString(), QString(), QString(), QString());
    for (int column = 0; column < 4; ++column) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column)) {
            // This role tells the delegate to paint the row as the header; white text is drawn on
            // top of it.
            cell->setData(CSTMeasurementTableDelegate::ROLE_HEADER_ROW, true);
            cell->setData(Qt::ForegroundRole, QBrush(QColor(Qt::white)));
        }
    }
    UpdateHeader();
    m_pTableWidget->setRowHeight(0, ROW_HEIGHT);
}

void CSTMeasurementTable::UpdateHeader()
{
    if (!m_pTableWidget)
        return;
    m_pTableWidget->setFixedSize(TABLE_WIDTH, TABLE_HEIGHT);
    // The heading follows the shown direction: a translated vertical title, or "Value H" for
    // horizontal.
    const QString heading = m_bVertical ? CITranslator::Str(5183)
                                        : QCoreApplication::translate("CSTMeasurementTable", "Value H");
    const QString blanks = QStringLiteral("  ");
    // The widget's text order is (column 2, column 3, column 0, column 1). So the value heading
    // with its unit lands in column 2, and the other three titles land in columns 3, 0 and 1.
    m_pTableWidget->UpdateTextRow(0, heading + QStringLiteral(" [") + ReadingsUnit(Grid()) + QStringLiteral("]  "),
        CITranslator::Str(5228) + blanks, CITranslator::Str(5226) + blanks, CITranslator::Str(5227) + blanks);
    SetHeaderLook();
}

void CSTMeasurementTable::BuildTable()
{
    BuildHeader();
    AddReadingRows();
}

void CSTMeasurementTable::UpdateRows()
{
    // The header is refreshed even when there is no point or calculator, so that the direction and
    // unit stay current.
    UpdateHeader();
    CBWPoint* point = GetCurrentPoint();
    if (!Calculator() || !point)
        return;
    // A table built while there was no point to show has no reading rows yet.
    if (m_pTableWidget->GetFilledRowCount() < MAX_READINGS + 1) {
        m_pTableWidget->RemoveAllRows();
        BuildTable();
        UpdateHeader();
    }
    // The point's reading count decides the row flags below. Each row's own reading comes from
    // GetMeasurementAt, which gives null past the last reading.
    const int count = point->GetMeasurementCount();
    // Recounted in the loop as the rows that hold a reading.
    m_pTableWidget->m_iMeasurementRowCount = 0;
    for (int i = 0; i < MAX_READINGS; ++i) {
        const int row = i + 1;
        const CBWMeasurement* reading = point->GetMeasurementAt(i);
        QString value;
        if (!reading) {
            const QString blank = QStringLiteral(" ");
            // A single space, unlike an empty text, does replace the cell's text, so the rows past
            // the last reading are cleared.
            m_pTableWidget->UpdateTextRow(row, blank, blank, blank, blank);
        } else {
            value = GetValueText(*reading);
            m_pTableWidget->UpdateTextRow(
                row, value, GetAveragingText(*reading), QString::number(row) + QLatin1Char(' '), QString());
            ++m_pTableWidget->m_iMeasurementRowCount;
        }
        // Empty rows are measured by the width a zero would take in the current format ("0.000"
        // has 5 characters, "0.0" has 3), so they share the look of the filled rows.
        const bool longValue = reading ? value.trimmed().size() > LONG_VALUE
                                       : FormatValue(0.0f).size() > LONG_VALUE;
        SetReadingRowLook(row, longValue, true);
        for (int column = 0; column < 4; ++column)
            SetRowFlags(m_pTableWidget->item(row, column), count != 0);
        if (QTableWidgetItem* marks = m_pTableWidget->item(row, COLUMN_MARKS)) {
            // Cleared so that a row which held another point's reading shows no old marks.
            // UpdateMarks sets them from the readings.
            marks->setData(CSTMeasurementTableDelegate::ROLE_USED_TO_AVERAGE, false);
            marks->setData(CSTMeasurementTableDelegate::ROLE_MANUAL_MEASUREMENT, false);
            marks->setData(CSTMeasurementTableDelegate::ROLE_MOVE_MEASUREMENT, false);
            marks->setData(CSTMeasurementTableDelegate::ROLE_EXTENDED_MEASUREMENT, false);
        }
        m_pTableWidget->setRowHeight(row, ROW_HEIGHT);
    }
}

void CSTMeasurementTable::UpdateMarks()
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    using D = CSTMeasurementTableDelegate;
    // Only rows 1 to the reading count are touched. Rows without a reading keep the cleared marks
    // from UpdateRows.
    for (int i = 0; i < point->GetMeasurementCount(); ++i) {
        CBWMeasurement* reading = point->GetMeasurementAt(i);
        QTableWidgetItem* marks = m_pTableWidget->item(i + 1, COLUMN_MARKS);
        if (!reading || !marks)
            continue;
        // The used-to-average mark is set for every reading, whatever its type.
        marks->setData(D::ROLE_USED_TO_AVERAGE, reading->IsUsedToAverage());
        switch (reading->GetMeasurementType()) {
        case CBWMeasurement::MEASUREMENT_TYPE_MANUAL:
            marks->setData(D::ROLE_MANUAL_MEASUREMENT, true);
            marks->setData(D::ROLE_EXTENDED_MEASUREMENT, false);
            marks->setData(D::ROLE_MOVE_MEASUREMENT, false);
            break;
        case CBWMeasurement::MEASUREMENT_TYPE_MOVE:
            marks->setData(D::ROLE_MOVE_MEASUREMENT, true);
            marks->setData(D::ROLE_MANUAL_MEASUREMENT, false);
            marks->setData(D::ROLE_EXTENDED_MEASUREMENT, false);
            break;
        default: {
            // Only sensor readings can carry an extension. Any other reading of a default type
            // gets no extended mark.
            auto* sensor = dynamic_cast<CBWSensorMeasurement*>(reading);
            const bool extended = sensor && sensor->HasExtend();
            marks->setData(D::ROLE_MANUAL_MEASUREMENT, false);
            marks->setData(D::ROLE_EXTENDED_MEASUREMENT, extended);
            if (extended)
                marks->setData(D::ROLE_MOVE_MEASUREMENT, false);
            break;
        }
        }
    }
    // Repaints the table so that the delegate draws the new mark roles.
    m_pTableWidget->viewport()->update();
}

void CSTMeasurementTable::WindowOpen()
{
    // Every opening starts with the vertical results.
    SetVertical(true);
    CLVMeasurementTableScreen::WindowOpen();
    ShowHorizontalResultsHint();
}

void CSTMeasurementTable::slotUserChoose(int a_iRow)
{
    ChooseRow(a_iRow);
}

void CSTMeasurementTable::slotUpdateToolbar()
{
    ShowReadingsHint();
}

void CSTMeasurementTable::ToggleUsedToAverage(int index)
{
    ToggleReadingUsedToAverage(index);
}

bool CSTMeasurementTable::IsSelectedUsedToAverage() const
{
    const CBWMeasurement* reading = GetSelectedMeasurement();
    return reading && reading->IsUsedToAverage();
}

void CSTMeasurementTable::DeleteSelectedMeasurement()
{
    // Straightness asks only on a row that holds a reading.
    DeleteSelectedReading(true);
}

void CSTMeasurementTable::ShowMeasurementDetails()
{
    CBWMeasurement* reading = GetSelectedMeasurement();
    if (!reading)
        return;
    // The dialog is deleted when this method returns, after Execute.
    std::unique_ptr<CSTMeasurementDetails> details(new CSTMeasurementDetails(this, reading));
    details->setFixedSize(DETAILS_WIDTH, DETAILS_HEIGHT);
    details->SetPosition(DETAILS_POSITION, DETAILS_POSITION);
    details->Execute();
}

void CSTMeasurementTable::SelectDirection(bool vertical)
{
    SetVertical(vertical);
    // Redraws the table in the new direction and refreshes the hint.
    RefreshTable();
    slotUpdateToolbar();
}

bool CSTMeasurementTable::OnJoystick(int key)
{
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT)
        return CSTWindow::OnJoystick(key);
    if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance()) {
        if (key == WIDGET_KEY_LEFT)
            view->Left();
        else
            view->Right();
        RefreshTable();
        slotUpdateToolbar();
    }
    // Left and right are consumed even when there is no line view.
    return true;
}

bool CSTMeasurementTable::OnNumericKey(int key)
{
    // Only a VeskGyr sensor measures both axes, so the 0 key switches direction only with that
    // sensor. In every other case the key is reported as not handled.
    if (key == WIDGET_KEY_NUMERIC_ZERO && CSTApplication::IsVeskGyrSensor()) {
        SelectDirection(!m_bVertical);
        return true;
    }
    return false;
}

void CSTMeasurementTable::InitializeMenu(CJXMenu& menu)
{
    CBWPoint* point = GetCurrentPoint();
    // A point without readings gets an empty menu.
    if (!point || point->GetMeasurementCount() == 0)
        return;
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    // The hint text follows the selected reading: one text when it is used to average, another
    // when it is not.
    add(MENU_USE, 5216, IsSelectedUsedToAverage() ? 5217 : 5218, 0x900E015);
    add(MENU_DETAILS, 5219, 5220, 0x900E014);
    add(MENU_DELETE, 5221, 5222, 0x900E013);
    menu.SetDefaultItem(MENU_USE);
}

void CSTMeasurementTable::OnMenuOption(int option)
{
    // RunReadingCommand handles the use, details and delete items. Any other option, or one it
    // does not run, goes to the window's default handling.
    if (!RunReadingCommand(option, MENU_USE, MENU_DETAILS, MENU_DELETE))
        CSTWindow::OnMenuOption(option);
}
