/*
 * Shows the last few measurements of the current coupling as rows of a three-column table, each
 * with its own vertical and horizontal result, and handles the keys and menu commands that act on
 * the selected row. FillTable drives the contents: it asks the train controller singleton for the
 * coupling, marks one measurement at a time as used to average, reads that measurement's result
 * through FillValueCell, and records which list index each row shows in m_aiRowMeasurement.
 * CurrentMeasurement maps the selected table row back through that array, so details, deletion and
 * the standard deviation hint all depend on FillTable having run since the coupling last changed.
 * Window opening, coupling switching and view rotation all end in Refresh or UpdateResults, which
 * rebuild the table and then the title and message.
 */
#include "apps/shaft/results/CSHResultsTable.h"

#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "shaftmodel/train/CBViewControllerBase.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QChar>
#include <QColor>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVariant>

namespace {

// One header row plus MEASUREMENT_ROWS result rows, so four rows in all.
const int kTableRows = CSHResultsTable::MEASUREMENT_ROWS + 1;
const int kTableColumns = 3;
const int kTableHeaderHeight = 30;
const int kTableLabelWidth = 40;
const int kTableRowsHeight = 157;
const int kTableColumnsWidth = 270;
const int kTableMoveType = 3;
const int kTableBrixelType = 6;

const int kTableMenuDimensions = 1345;

// Sign pictures per set, positive and negative: first value, then second.
const long kTableFirstSigns[4][2] = { { 0x08004016, 0x08004017 }, { 0x08004060, 0x08004062 },
    { 0x08004063, 0x08004065 }, { 0x08004084, 0x08004086 } };
const long kTableSecondSigns[4][2] = { { 0x08004014, 0x08004015 }, { 0x0800405F, 0x08004061 },
    { 0x08004064, 0x08004066 }, { 0x08004085, 0x08004087 } };
// Vertical and horizontal header pictures, then those of a vertical train.
const long kTableHeaderPictures[4] = { 0x080050B6, 0x080050B7, 0x080050B8, 0x080050B9 };

const long kTableMenuDetailsPicture = 0x0800902C;
const long kTableMenuDeletePicture = 0x08009034;
const long kTableMenuCouplingPicture = 0x0800901A;
const long kTableMenuRotatePicture = 0x08009001;

// Every helper below returns null or false when the controller singleton does not exist, so
// callers must allow for that.
CSHTrainController* TableTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

CBCoupling* TableCoupling()
{
    return TableTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                         : nullptr;
}

bool TableIsRotated()
{
    CSHTrainController* trains = TableTrains();
    return trains && trains->IsViewRotated();
}

// Level 0 is blue, 1 dark green, and anything else red, including the 2 that the tolerance getters
// return without a coupling.
QColor TableLevelColour(int level)
{
    if (level == 0)
        return QColor(Qt::blue);
    if (level == 1)
        return QColor(Qt::darkGreen);
    return QColor(Qt::red);
}

// An undefined value counts as non-negative, so cells without a result get the positive sign
// picture (index 0).
bool TableIsNegative(double value)
{
    return value != CJXUnit::UNDEFINED_VALUE && value < 0.0;
}

// The transparent background lets the table's transparent base palette show through each cell.
QTableWidgetItem* TableItem(int alignment)
{
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(alignment);
    item->setData(Qt::BackgroundRole, QColor(Qt::transparent));
    return item;
}

} // namespace

CSHResultsTable::CSHResultsTable(QWidget* parent, Qt::WindowFlags flags)
    : CSHBaseResultsWindow(parent, flags)
    , m_iShownMeasurements(0)
    , m_ItemDelegate(nullptr)
    , m_bStdDevHintArmed(false)
{
    setupUi(this);
    // Loads both sign pictures of every set once, so FillValueCell only indexes the arrays as
    // [set][negative].
    for (int set = 0; set < SIGN_SETS; ++set) {
        for (int sign = 0; sign < 2; ++sign) {
            m_aFirstSigns[set][sign] = CDSDisplayScheme::GetPixmap(kTableFirstSigns[set][sign]);
            m_aSecondSigns[set][sign] = CDSDisplayScheme::GetPixmap(kTableSecondSigns[set][sign]);
        }
    }
    for (int k = 0; k < 4; ++k)
        m_aHeaderPictures[k] = CDSDisplayScheme::GetPixmap(kTableHeaderPictures[k]);
    // -1 marks a row as showing no measurement, which GetRowMeasurement and CurrentMeasurement
    // treat as empty.
    for (int& index : m_aiRowMeasurement)
        index = -1;
}

CSHResultsTable::~CSHResultsTable()
{
    // The delegate is a member and dies before the table.
    m_pResultsTable->setItemDelegate(nullptr);
}

int CSHResultsTable::GetRowMeasurement(int row) const
{
    // Row 0 is the header, so rows 1 to 3 map to array slots 0 to 2 and any other row, including
    // -1 for no selection, yields -1.
    return row >= 1 && row <= MEASUREMENT_ROWS ? m_aiRowMeasurement[row - 1] : -1;
}

// ---- Window --------------------------------------------------------------

void CSHResultsTable::WindowCreated()
{
    CSHBaseResultsWindow::WindowCreated();
    // The delegate is attached only here, after the base class has created the window; the
    // destructor detaches it again.
    m_pResultsTable->setItemDelegate(&m_ItemDelegate);
    m_pResultsTable->show();
}

void CSHResultsTable::WindowOpen()
{
    // Resolution is updated before anything is filled, so the values formatted below use it.
    if (CSHTrainController* trains = TableTrains())
        trains->UpdateResultsResolution();
    m_bStdDevHintArmed = false;
    // ClearTable comes before InitializeTable here; its bounds on rowCount and columnCount let it
    // run on a table that has not yet been sized.
    ClearTable();
    CSHBaseResultsWindow::WindowOpen();
    SelectCouplingNavigation();
    InitializeTable();
    OnLanguageChange();
    UpdateResults();
}

void CSHResultsTable::OnLanguageChange()
{
    CSHTrainController* trains = TableTrains();
    if (trains && trains->IsSelectionTypeAvailable()) {
        const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
        // The displayed digit is the coupling index halved, plus one: index 0 or 1 shows '1',
        // index 2 or 3 shows '2'.
        SetTitle(CITranslator::Str(2212).arg(QChar(ushort('1' + index / 2))));
    } else {
        SetTitle(CITranslator::Str(1893));
    }
    CSHBaseResultsWindow::OnLanguageChange();
}

void CSHResultsTable::UpdateResults()
{
    if (TableTrains())
        FillTable(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT));
    AdjustTableSizes();
    setFocus(Qt::OtherFocusReason);
    // Selects the bottom filled row, which FillTable gives to the newest measurement, and disables
    // the table when nothing is shown.
    if (m_iShownMeasurements >= 1) {
        m_pResultsTable->setCurrentCell(m_iShownMeasurements, 1);
        m_pResultsTable->setEnabled(true);
        ShowMessage(CITranslator::Str(2217));
    } else {
        m_pResultsTable->setCurrentCell(-1, -1);
        m_pResultsTable->setEnabled(false);
        ShowMessage(CITranslator::Str(2218));
    }
}

void CSHResultsTable::Refresh()
{
    SelectCouplingNavigation();
    InitializeTable();
    UpdateResults();
    // The title runs after the table is rebuilt so that it names the coupling that has just been
    // selected.
    OnLanguageChange();
}

void CSHResultsTable::SwitchToCoupling(int index)
{
    CSHTrainController* trains = TableTrains();
    // Selecting the coupling that is already current does nothing and avoids a needless rebuild.
    if (!trains || trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) == index)
        return;
    trains->SetCurrentElementIndex(index);
    Refresh();
}

// Worked cases: next with a normal view selects the next element; next with a rotated view selects
// the previous one, and the reverse holds for stepping back.
void CSHResultsTable::StepCoupling(bool next)
{
    CSHTrainController* trains = TableTrains();
    if (!trains)
        return;
    // The rotated view shows the train mirrored: next is to the left.
    if (next != TableIsRotated())
        trains->SelectNextElementCyclic();
    else
        trains->SelectPreviousElementCyclic();
    Refresh();
}

void CSHResultsTable::RotateView()
{
    CJXHintWidget::HideMessage();
    // The pending paint is flushed first, and then signals and updates stay off while the base
    // class rotates. This way the table neither reacts to selection changes nor repaints a
    // half-rotated state; one update follows at the end.
    m_pResultsTable->blockSignals(true);
    m_pResultsTable->repaint();
    m_pResultsTable->setUpdatesEnabled(false);
    CSHBaseResultsWindow::RotateView();
    m_pResultsTable->blockSignals(false);
    m_pResultsTable->setUpdatesEnabled(true);
    m_pResultsTable->update();
}

// ---- Table ---------------------------------------------------------------

void CSHResultsTable::InitializeTable()
{
    // Rebuilds every item on each call, so all icons, texts and picture roles start fresh;
    // FillTable relies on this before it clears the value texts.
    m_pResultsTable->setColumnCount(kTableColumns);
    m_pResultsTable->setRowCount(kTableRows);
    m_pResultsTable->setShowGrid(false);
    m_pResultsTable->setGridStyle(Qt::NoPen);
    m_pResultsTable->setFrameShape(QFrame::NoFrame);
    m_pResultsTable->horizontalHeader()->hide();
    m_pResultsTable->verticalHeader()->hide();
    m_pResultsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = m_pResultsTable->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QColor(Qt::transparent));
    m_pResultsTable->setPalette(palette);

    const int centred = int(Qt::AlignCenter);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    CSHTrainController* trains = TableTrains();
    const bool vertical = trains && trains->IsVerticalTrain();
    QTableWidgetItem* corner = TableItem(centred);
    corner->setText(CITranslator::Str(1894));
    m_pResultsTable->setItem(0, 0, corner);
    for (int column = 1; column < kTableColumns; ++column) {
        QTableWidgetItem* header = TableItem(left);
        // Column 1 holds the vertical results, column 2 the horizontal ones.
        const int k = (vertical ? 2 : 0) + column - 1;
        if (vertical)
            header->setText(CITranslator::Str(column == 1 ? 2219 : 2220));
        else
            header->setText(CITranslator::Str(column == 1 ? 1895 : 1896));
        header->setIcon(QIcon(m_aHeaderPictures[k]));
        m_pResultsTable->setItem(0, column, header);
    }
    for (int row = 1; row < kTableRows; ++row) {
        QTableWidgetItem* label = TableItem(centred);
        // Row 1 gets the 2408 label and the others their number; SetRowLabels overwrites these
        // once the table is filled.
        label->setText(row == 1 ? CITranslator::Str(2408) : QString::number(row));
        m_pResultsTable->setItem(row, 0, label);
        for (int column = 1; column < kTableColumns; ++column) {
            QTableWidgetItem* cell = TableItem(left);
            // Empty pixmaps in both picture roles give the delegate a defined value before any
            // result is filled.
            cell->setData(CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE, QPixmap());
            cell->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE, QPixmap());
            m_pResultsTable->setItem(row, column, cell);
        }
    }
}

void CSHResultsTable::ClearTable()
{
    // Only value cells are cleared; the labels in column 0 and the header row remain.
    for (int row = 1; row < kTableRows && row < m_pResultsTable->rowCount(); ++row) {
        for (int column = 1; column < kTableColumns && column < m_pResultsTable->columnCount(); ++column) {
            if (QTableWidgetItem* item = m_pResultsTable->item(row, column)) {
                item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_TEXT, QString());
                item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_TEXT, QString());
            }
        }
    }
    m_pResultsTable->setCurrentCell(-1, -1);
    m_iShownMeasurements = 0;
    for (int& index : m_aiRowMeasurement)
        index = -1;
}

bool CSHResultsTable::FillTable(CBCoupling* coupling)
{
    InitializeTable();
    ClearTable();
    if (!coupling)
        return false;
    const long count = coupling->GetNumberOfMeasurements();
    const int type = coupling->GetCouplingType();
    const bool cardan = type == CBBaseCoupling::CT_CARDAN;
    CSHTrainController* trains = TableTrains();
    const bool colouring = trains
        && trains->IsToleranceEnabled(
            CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT));

    // Each row's result is the coupling's average over that measurement
    // alone, so every mark goes first.
    for (long i = 0; i < count; ++i) {
        if (CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i))
            measurement->SetUsedToAverage(false);
    }
    const QString firstSuffix
        = QStringLiteral(" ") + CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName());
    // A cardan coupling has no unit on its second value; a second space takes the place of the
    // unit.
    const QString secondSuffix = QStringLiteral(" ")
        + (cardan ? QStringLiteral(" ")
                  : CSHTrainController::GetShortLabel(coupling->GetSecondValueUnitName()));

    // Measurements of type kTableMoveType, or missing entries, are skipped and take no row.
    const auto shown = [coupling](long i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        return measurement && measurement->GetMeasurementType() != kTableMoveType ? measurement : nullptr;
    };
    // Counts the rows to be filled first, so the newest measurement can be placed in the last one.
    // For example, five plain measurements give rows = 3.
    int rows = 0;
    for (long i = count - 1; i >= 0 && rows < MEASUREMENT_ROWS; --i) {
        if (shown(i))
            ++rows;
    }
    // The newest measurement goes into the last filled row.
    for (long i = count - 1; i >= 0 && m_iShownMeasurements < MEASUREMENT_ROWS; --i) {
        CBBaseMeasurement* measurement = shown(i);
        if (!measurement)
            continue;
        measurement->SetUsedToAverage(true);
        // The coupling's result depends on the single marked and selected measurement, so each
        // row's values are read while only that measurement is marked.
        coupling->SetSelectedMeasurement(i);
        const int row = rows - m_iShownMeasurements;
        m_aiRowMeasurement[row - 1] = int(i);
        ++m_iShownMeasurements;
        FillValueCell(
            m_pResultsTable->item(row, 1), coupling, DIRECTION_Y, colouring, firstSuffix, secondSuffix);
        FillValueCell(
            m_pResultsTable->item(row, 2), coupling, DIRECTION_X, colouring, firstSuffix, secondSuffix);
        measurement->SetUsedToAverage(false);
    }
    // Afterwards the newest list entry is marked and selected again, even when it is a move-type
    // one that has no row.
    if (count > 0) {
        if (CBBaseMeasurement* newest = coupling->GetMeasurementAt(count - 1))
            newest->SetUsedToAverage(true);
        coupling->SetSelectedMeasurement(count - 1);
    }
    SetRowLabels();
    // Points the cursor at the newest row only when no result row is already selected.
    if (m_pResultsTable->currentRow() < 1 && m_iShownMeasurements > 0)
        m_pResultsTable->setCurrentCell(m_iShownMeasurements, 1);
    return true;
}

void CSHResultsTable::FillValueCell(QTableWidgetItem* item, CBCoupling* coupling, int direction,
    bool colouring, const QString& firstSuffix, const QString& secondSuffix)
{
    if (!item)
        return;
    const EDirection side = EDirection(direction);
    const int type = coupling->GetCouplingType();
    const int format = coupling->GetCouplingFormat();
    // Only spacer couplings in these three formats use their own sign set, and only they swap
    // values and colours when mirrored.
    const bool flipFormat = type == CBBaseCoupling::CT_SPACER
        && (format == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT
            || format == CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT
            || format == CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT);
    const bool rotated = TableIsRotated();
    QString firstText;
    QString secondText;
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    // When no result is available, both texts fall back to EMPTY_STRING and both values become
    // undefined. The cell then shows positive signs and black text.
    if (!coupling->GetResultInCurrentUnits(
            side, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)) {
        firstText = secondText = CBBaseValue::EMPTY_STRING;
        first = second = CJXUnit::UNDEFINED_VALUE;
    } else if (rotated) {
        CBViewControllerBase::FlipResultBasedOnCpgFormat(coupling->GetCouplingFormat(), side, first, second);
        coupling->FormatResultStrings(first, second, firstText, secondText);
    }

    // The set is counted from CF_OFFSET_LEFT_OFFSET_RIGHT, so that format maps to SIGNS_FORMAT_4
    // and the other two follow in format order; every other case uses SIGNS_GENERAL.
    const int set
        = flipFormat ? SIGNS_FORMAT_4 + format - CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT : SIGNS_GENERAL;
    item->setData(
        CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE, m_aFirstSigns[set][TableIsNegative(first)]);
    // A cardan coupling's second value has no sign picture.
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE,
        type == CBBaseCoupling::CT_CARDAN ? QPixmap() : m_aSecondSigns[set][TableIsNegative(second)]);
    item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_TEXT, firstText + firstSuffix);
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_TEXT, secondText + secondSuffix);

    // A spacer shown mirrored has its two values swapped.
    const bool swapped = flipFormat && rotated;
    QColor secondColour(Qt::black);
    // Colour is applied only when tolerances are enabled for this coupling and the value has text;
    // otherwise it stays black.
    if (colouring && secondText != CBBaseValue::EMPTY_STRING)
        secondColour = TableLevelColour(swapped ? GetFirstValueToleranceLevel(coupling, direction)
                                                : GetSecondValueToleranceLevel(coupling, direction));
    QColor firstColour(Qt::black);
    if (colouring && firstText != CBBaseValue::EMPTY_STRING)
        firstColour = TableLevelColour(swapped ? GetSecondValueToleranceLevel(coupling, direction)
                                               : GetFirstValueToleranceLevel(coupling, direction));
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_COLOUR, secondColour);
    item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_COLOUR, firstColour);
}

void CSHResultsTable::SetRowLabels()
{
    // Caps the count so that the labels array below is never indexed past its end.
    if (m_iShownMeasurements > MEASUREMENT_ROWS)
        m_iShownMeasurements = MEASUREMENT_ROWS;
    // The newest measurement shown is always the one labelled 2408.
    QString labels[MEASUREMENT_ROWS];
    // The oldest row gets 2551, any middle row 2550 and the newest 2408. With one or two
    // measurements, the unused rows get empty labels.
    if (m_iShownMeasurements == 3) {
        labels[0] = CITranslator::Str(2551);
        labels[1] = CITranslator::Str(2550);
        labels[2] = CITranslator::Str(2408);
    } else if (m_iShownMeasurements == 2) {
        labels[0] = CITranslator::Str(2551);
        labels[1] = CITranslator::Str(2408);
    } else {
        labels[0] = CITranslator::Str(2408);
    }
    for (int row = 1; row <= MEASUREMENT_ROWS; ++row) {
        if (QTableWidgetItem* item = m_pResultsTable->item(row, 0))
            item->setText(labels[row - 1]);
    }
}

void CSHResultsTable::AdjustTableSizes()
{
    // Rows share a fixed total height in whole pixels. With 4 rows, each result row gets 157 / 3 =
    // 52 pixels; with 3 columns, each value column gets 270 / 2 = 135.
    const int rows = m_pResultsTable->rowCount();
    const int columns = m_pResultsTable->columnCount();
    if (rows > 0)
        m_pResultsTable->setRowHeight(0, kTableHeaderHeight);
    for (int row = 1; row < rows; ++row)
        m_pResultsTable->setRowHeight(row, kTableRowsHeight / (rows - 1));
    if (columns > 0)
        m_pResultsTable->setColumnWidth(0, kTableLabelWidth);
    for (int column = 1; column < columns; ++column)
        m_pResultsTable->setColumnWidth(column, kTableColumnsWidth / (columns - 1));
}

// The coupling's answer is used directly as the colour level passed to TableLevelColour.
int CSHResultsTable::GetFirstValueToleranceLevel(CBCoupling* coupling, int direction)
{
    return coupling ? coupling->IsFirstValueInTolerances(EDirection(direction), RESULT_MEASURED_TO_TARGET)
                    : 2;
}

int CSHResultsTable::GetSecondValueToleranceLevel(CBCoupling* coupling, int direction)
{
    return coupling ? coupling->IsSecondValueInTolerances(EDirection(direction), RESULT_MEASURED_TO_TARGET)
                    : 2;
}

// ---- Commands ------------------------------------------------------------

CBBaseMeasurement* CSHResultsTable::CurrentMeasurement(long* index) const
{
    // The index is reset first, so it stays -1 whenever no measurement is returned.
    if (index)
        *index = -1;
    CBCoupling* coupling = TableCoupling();
    // The current row is translated through the row map built by FillTable, not used as a list
    // index directly.
    const long row = GetRowMeasurement(m_pResultsTable->currentRow());
    if (m_iShownMeasurements < 1 || !coupling || row < 0)
        return nullptr;
    CBBaseMeasurement* measurement = coupling->GetMeasurementAt(row);
    if (measurement && index)
        *index = row;
    return measurement;
}

void CSHResultsTable::ShowWarning(int text)
{
    CJXMessageBox::Show(this, CJXMessageBox::ICON_WARNING, CITranslator::Str(text), CJXMessageBox::BUTTON_OK,
        CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

void CSHResultsTable::ShowMeasurementDetails()
{
    CBBaseMeasurement* measurement = CurrentMeasurement();
    if (!measurement) {
        ShowWarning(1892);
        return;
    }
    CSHMeasurementDetailsPopUp details(this);
    details.Exec(measurement);
}

void CSHResultsTable::DeleteMeasurement()
{
    if (m_iShownMeasurements < 1) {
        ShowWarning(1892);
        return;
    }
    // No time-out: a question left alone must not delete the reading.
    if (CJXMessageBox::YesNo(this, CITranslator::Str(1890), CJXMessageBox::BUTTON_YES, 0)
        != CJXMessageBox::BUTTON_YES)
        return;
    CBCoupling* coupling = TableCoupling();
    long index = -1;
    // The row is taken before deleting, because FillTable below resets the cursor.
    const int row = m_pResultsTable->currentRow();
    // CurrentMeasurement returns null when there is no coupling, so the short circuit keeps
    // DeleteMeasurementAt from being called in that case.
    if (!CurrentMeasurement(&index) || !coupling->DeleteMeasurementAt(index)) {
        ShowWarning(1891);
        return;
    }
    // Trailing move measurements are removed only when the deleted row was the oldest shown or the
    // last one left.
    if (row == 1 || m_iShownMeasurements <= 1)
        CSHTrainController::RemoveTrailingMoveMeasurements(coupling);
    CSHTrainController::LimitNumberOfMeasurements(coupling);
    // Rebuilds the row map from the shortened list before the cursor is set and the latest
    // measurement is reselected.
    FillTable(coupling);
    if (m_iShownMeasurements > 0)
        m_pResultsTable->setCurrentCell(m_iShownMeasurements, 1);
    else
        m_pResultsTable->setCurrentCell(-1, -1);
    CSHTrainController::SelectLatestMeasurement(coupling, true);
    UpdateResults();
}

void CSHResultsTable::ShowStandardDeviationHint()
{
    CBBaseMeasurement* measurement = CurrentMeasurement();
    // The hint is shown only for measurements of type kTableBrixelType; any other type, or no
    // selection, is silently ignored.
    if (measurement && measurement->GetMeasurementType() == kTableBrixelType)
        CSHBaseResultsWindow::ShowStandardDeviationHint(measurement);
}

// ---- Menu ----------------------------------------------------------------

void CSHResultsTable::InitializeMenu(CJXMenu& menu)
{
    const auto icon = [](long id) { return QIcon(CDSDisplayScheme::GetPixmap(id)); };
    menu.AddItem(MENU_DETAILS, CITranslator::Str(1886), CITranslator::Str(1887),
        icon(kTableMenuDetailsPicture), kTableMenuDetailsPicture, 1);
    menu.AddItem(MENU_DELETE, CITranslator::Str(1888), CITranslator::Str(1889), icon(kTableMenuDeletePicture),
        kTableMenuDeletePicture, 2);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Stepping to the next coupling is offered only when the train has more than one coupling, and
    // rotation only for trains that are not vertical.
    if (train && train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING) > 1)
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            icon(kTableMenuCouplingPicture), kTableMenuCouplingPicture, 3);
    CSHTrainController* trains = TableTrains();
    if (trains && !trains->IsVerticalTrain())
        menu.AddItem(MENU_ROTATE_VIEW, CITranslator::Str(3543), CITranslator::Str(3544),
            icon(kTableMenuRotatePicture), kTableMenuRotatePicture, 9);
    menu.SetDefaultItem(MENU_DETAILS);
}

void CSHResultsTable::OnMenuOption(int command)
{
    switch (command) {
    case MENU_DETAILS:
        ShowMeasurementDetails();
        break;
    case MENU_DELETE:
        DeleteMeasurement();
        break;
    case MENU_NEXT_COUPLING:
        StepCoupling(true);
        break;
    case MENU_ROTATE_VIEW:
        RotateView();
        break;
    // This command is not one of the menu enum values; it is matched here by its fixed number and
    // leads to the dimensions window.
    case kTableMenuDimensions:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        break;
    default:
        CSHBaseResultsWindow::OnMenuOption(command);
        break;
    }
}

// ---- Keys ----------------------------------------------------------------

bool CSHResultsTable::OnHardKey(int key)
{
    // Any hard key cancels an armed standard deviation hint, so only a joystick right that
    // directly follows digit 7 shows it.
    m_bStdDevHintArmed = false;
    switch (key) {
    case WIDGET_KEY_ENTER:
        ShowMeasurementDetails();
        return true;
    case WIDGET_KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case WIDGET_KEY_CLEAR:
        DeleteMeasurement();
        return true;
    default:
        return CSHBaseResultsWindow::OnHardKey(key);
    }
}

bool CSHResultsTable::OnJoystick(int key)
{
    // The armed state is read before being cleared, so it lasts for exactly one joystick press.
    const bool armed = m_bStdDevHintArmed;
    m_bStdDevHintArmed = false;
    const int row = m_pResultsTable->currentRow();
    switch (key) {
    case WIDGET_KEY_UP:
        // Up stops at row 1 and down stops at the newest filled row. Both keys are consumed even
        // when the cursor cannot move.
        if (row >= 2 && m_iShownMeasurements > 0)
            m_pResultsTable->setCurrentCell(row - 1, 1);
        return true;
    case WIDGET_KEY_DOWN:
        if (row < m_iShownMeasurements)
            m_pResultsTable->setCurrentCell(row + 1, 1);
        return true;
    case WIDGET_KEY_RIGHT:
        if (armed)
            ShowStandardDeviationHint();
        return true;
    case WIDGET_KEY_LEFT:
    default:
        return CSHBaseResultsWindow::OnJoystick(key);
    }
}

bool CSHResultsTable::OnJoystickLong(int key)
{
    m_bStdDevHintArmed = false;
    CSHTrainController* trains = TableTrains();
    // Without a selection type, long presses are still consumed but the coupling does not change.
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    if (key == WIDGET_KEY_LONG_LEFT)
        StepCoupling(false);
    else if (key == WIDGET_KEY_LONG_RIGHT)
        StepCoupling(true);
    return true;
}

bool CSHResultsTable::OnNumericKey(int key)
{
    m_bStdDevHintArmed = false;
    CSHTrainController* trains = TableTrains();
    if (!trains)
        return true;
    if (key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_FIVE) {
        // Digits 1 to 5 go to couplings 1 to 5, at train indexes 1, 3, ... 9.
        SwitchToCoupling(2 * (key - WIDGET_KEY_NUMERIC_ONE) + 1);
    } else if (key == WIDGET_KEY_NUMERIC_SIX) {
        // Like the long joystick presses, the overview window opens only when a selection type is
        // available.
        if (trains->IsSelectionTypeAvailable())
            SwitchTo(CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW, QVariant());
    } else if (key == WIDGET_KEY_NUMERIC_SEVEN) {
        // Digit 7 only arms the hint; the joystick right press that follows shows it.
        m_bStdDevHintArmed = true;
    } else if (key == WIDGET_KEY_NUMERIC_NINE) {
        RotateView();
    } else if (key == WIDGET_KEY_NUMERIC_ZERO) {
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
    } else if (key == WIDGET_KEY_NUMERIC_MINUS) {
        SwitchTo(CSHWindowManager::WINDOW_FEET_RESULTS, QVariant());
    }
    // Every numeric key is consumed, including those with no action here, so none reach the base
    // class.
    return true;
}
