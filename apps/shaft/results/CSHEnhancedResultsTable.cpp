/*
 * Shows the current coupling's measurements as table rows, oldest at the top and newest at the
 * bottom, each with vertical and horizontal results worked out from a temporary coupling that
 * averages only that one measurement, and under them an averaging row with the whole coupling's
 * combined result. Opening, switching coupling, deleting and rotating all rebuild the items with
 * InitializeTables and refill them through UpdateResults, which lays out, fills, numbers and then
 * selects the newest row. m_iRowsShown ties each row to a measurement counted back from the end of
 * the coupling's list. Number key 7 arms m_bDeviationKeyArmed, so the next joystick select shows
 * the standard deviation hint instead of the details, and any other key disarms it.
 */
#include "apps/shaft/results/CSHEnhancedResultsTable.h"

#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "apps/shaft/results/CSHEnhancedResultsTableDelegate.h"
#include "apps/shaft/results/CSHEnhancedTableHeader.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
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
#include <QPixmap>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVariant>

#include <memory>

namespace {

// Column 0 holds the row number and the mode and averaging pictures; columns 1 and 2 hold the
// vertical and horizontal results.
const int kEnhancedColumns = 3;
const int kEnhancedRowHeight = 41;
const int kEnhancedFirstColumnWidth = 50;
// Shared equally by the value columns: with three columns each gets 260 / 2 = 130 pixels.
const int kEnhancedValueColumnsWidth = 260;
// How many seconds the refusal hint of ToggleUsedToAverage stays up.
const int kEnhancedHintSeconds = 10;

const long kEnhancedVerticalIcon = 0x080050B6;
const long kEnhancedHorizontalIcon = 0x080050B7;
const long kEnhancedVerticalTrainVerticalIcon = 0x080050B8;
const long kEnhancedVerticalTrainHorizontalIcon = 0x080050B9;
const long kEnhancedUsedMark = 0x08004075;
const long kEnhancedMoveMode = 0x08004076;
const long kEnhancedStaticMode = 0x08004077;
const long kEnhancedMultipointMode = 0x08004078;
const long kEnhancedPassMode = 0x08004079;
const long kEnhancedSweepMode = 0x0800407A;

// Sign pictures of the first and second value, positive and negative.
struct EnhancedSigns {
    long firstPositive;
    long firstNegative;
    long secondPositive;
    long secondNegative;
};

// Zero means no picture, so a cardan coupling shows none beside its second value; spacers in one
// of the three paired formats get their own set, and every other case the default set.
EnhancedSigns EnhancedSignPictures(int type, int format)
{
    if (type == CBBaseCoupling::CT_CARDAN)
        return { 0x08004016, 0x08004017, 0, 0 };
    if (type == CBBaseCoupling::CT_SPACER) {
        if (format == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT)
            return { 0x08004060, 0x08004062, 0x0800405F, 0x08004061 };
        if (format == CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT)
            return { 0x08004063, 0x08004065, 0x08004064, 0x08004066 };
        if (format == CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT)
            return { 0x08004084, 0x08004086, 0x08004085, 0x08004087 };
    }
    return { 0x08004016, 0x08004017, 0x08004014, 0x08004015 };
}

// Turns a zero picture id into an empty pixmap rather than asking the display scheme for it.
QPixmap EnhancedPicture(long id)
{
    return id ? CDSDisplayScheme::GetPixmap(id) : QPixmap();
}

// Level 0 is blue, 1 dark green, and any other level red.
QColor EnhancedLevelColour(int level)
{
    if (level == 0)
        return Qt::blue;
    if (level == 1)
        return Qt::darkGreen;
    return Qt::red;
}

// May return null, so the helpers below answer false when there is no controller.
CSHTrainController* EnhancedTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

CBCoupling* EnhancedCoupling()
{
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

bool EnhancedIsRotated()
{
    CSHTrainController* trains = EnhancedTrains();
    return trains && trains->IsViewRotated();
}

bool EnhancedIsVerticalTrain()
{
    CSHTrainController* trains = EnhancedTrains();
    return trains && trains->IsVerticalTrain();
}

void EnhancedTransparent(QTableWidgetItem* item)
{
    item->setData(Qt::BackgroundRole, QColor(Qt::transparent));
}

QTableWidgetItem* EnhancedHeaderItem(const QString& text, long picture, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    if (picture)
        item->setIcon(QIcon(CDSDisplayScheme::GetPixmap(picture)));
    item->setTextAlignment(int(alignment));
    return item;
}

// A move measurement takes its picture from its type, whatever its mode.
long EnhancedModePicture(const CBBaseMeasurement* measurement)
{
    if (measurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE)
        return kEnhancedMoveMode;
    // Mode values 2, 3 and 4 select the static, multipoint and pass pictures; any other mode falls
    // to the sweep picture.
    switch (int(measurement->GetMeasurementMode())) {
    case 2:
        return kEnhancedStaticMode;
    case 3:
        return kEnhancedMultipointMode;
    case 4:
        return kEnhancedPassMode;
    default:
        return kEnhancedSweepMode;
    }
}

// Gates the tolerance colours in FillResultCell: with no measurement used to average, every value
// stays black.
bool EnhancedAnyUsedToAverage(CBCoupling* coupling)
{
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && measurement->GetUsedToAverage())
            return true;
    }
    return false;
}

// Keeps the document's modified state across display work on the model.
class EnhancedModifiedStateGuard {
public:
    // Saves on construction and restores in the destructor, so every return from the guarded scope
    // puts the modified state back; copying is deleted so each save is restored exactly once.
    EnhancedModifiedStateGuard() { CSHTrainController::SaveModifiedState(); }
    ~EnhancedModifiedStateGuard() { CSHTrainController::RestoreModifiedState(); }
    EnhancedModifiedStateGuard(const EnhancedModifiedStateGuard&) = delete;
    EnhancedModifiedStateGuard& operator=(const EnhancedModifiedStateGuard&) = delete;
};

} // namespace

CSHEnhancedResultsTable::CSHEnhancedResultsTable(QWidget* parent, Qt::WindowFlags flags)
    : CSHBaseResultsWindow(parent, flags)
    , m_iRowsShown(0)
    , m_bDeviationKeyArmed(false)
{
    // Creates m_pResultsTable and m_pAveragingTable, which every later method uses.
    setupUi(this);
}

CSHEnhancedResultsTable::~CSHEnhancedResultsTable() = default;

// ---- Window --------------------------------------------------------------

void CSHEnhancedResultsTable::WindowCreated()
{
    CJXWindow::WindowCreated();
    // The delegate draws the texts, pictures and colours stored under the item roles; the
    // averaging table shares this same delegate so both tables are drawn alike.
    m_pResultsTable->setItemDelegate(new CSHEnhancedResultsTableDelegate(this));
    m_pResultsTable->setHorizontalHeader(new CSHEnhancedTableHeader(m_pResultsTable, Qt::Horizontal));
    m_pResultsTable->show();
    m_pAveragingTable->setItemDelegate(m_pResultsTable->itemDelegate());
    m_pAveragingTable->show();
}

void CSHEnhancedResultsTable::WindowOpen()
{
    // A fresh window never starts with the deviation key armed from an earlier visit.
    m_bDeviationKeyArmed = false;
    // Done before any cell is filled, so the values are formatted at the updated resolution.
    if (CSHTrainController* trains = EnhancedTrains())
        trains->UpdateResultsResolution();
    // Runs before InitializeTables, when the tables may still have fewer rows or columns than
    // expected; ClearTables checks the counts for that reason.
    ClearTables();
    CJXWindow::WindowOpen();
    SelectCouplingNavigation();
    InitializeTables();
    OnLanguageChange();
    UpdateResults();
    ShowRotatedViewHint();
}

void CSHEnhancedResultsTable::OnLanguageChange()
{
    CSHTrainController* trains = EnhancedTrains();
    if (trains && trains->IsSelectionTypeAvailable()) {
        const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
        // The digit is one plus half the coupling index: index 3 gives '1' + 1, so the title shows
        // 2.
        SetTitle(CITranslator::Str(2212).arg(QChar(ushort('1' + index / 2))));
    } else {
        SetTitle(CITranslator::Str(1893));
    }
    CJXWindow::OnLanguageChange();
}

void CSHEnhancedResultsTable::UpdateResults()
{
    // FillTables calls InitializeTables and ClearTables itself, rebuilding every item and
    // resetting m_iRowsShown before the rows are counted again.
    LayoutTables();
    FillTables(EnhancedCoupling());
    NumberRows();
    setFocus(Qt::OtherFocusReason);
    const bool rows = m_iRowsShown > 0;
    m_pResultsTable->setEnabled(rows);
    m_pAveragingTable->setEnabled(rows);
    if (rows) {
        // Overrides the row 0 selection left by FillTables so the newest measurement, in the
        // bottom row, is selected.
        m_pResultsTable->setCurrentCell(m_iRowsShown - 1, 0);
        ShowMessage(CITranslator::Str(3434));
    } else {
        m_pResultsTable->setCurrentCell(-1, -1);
        ShowMessage(CITranslator::Str(2218));
    }
}

void CSHEnhancedResultsTable::SwitchToCoupling(int index)
{
    CSHTrainController* trains = EnhancedTrains();
    // Choosing the coupling already shown does nothing, so its tables are not rebuilt.
    if (!trains || trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) == index)
        return;
    // The title is set last because it reads the index of the newly current coupling.
    trains->SetCurrentElementIndex(index);
    SelectCouplingNavigation();
    InitializeTables();
    UpdateResults();
    OnLanguageChange();
}

void CSHEnhancedResultsTable::RotateView()
{
    // Blocks signals and updates on both tables around the base rotation so its intermediate
    // states are not painted; the single repaint first shows the tables as they are.
    for (QTableWidget* table : { m_pAveragingTable, m_pResultsTable }) {
        CJXHintWidget::HideMessage();
        table->blockSignals(true);
        table->repaint();
        table->setUpdatesEnabled(false);
    }
    CSHBaseResultsWindow::RotateView();
    m_pAveragingTable->blockSignals(false);
    m_pAveragingTable->setUpdatesEnabled(true);
    m_pResultsTable->blockSignals(false);
    m_pResultsTable->setUpdatesEnabled(true);
    m_pResultsTable->update();
}

// ---- Tables --------------------------------------------------------------

void CSHEnhancedResultsTable::LayoutTables()
{
    // As wide as their columns, inside the screen.
    const int columns = kEnhancedFirstColumnWidth + kEnhancedValueColumnsWidth;
    // The frame is counted on both sides; the results table sits at y 22 and is 148 high, and the
    // averaging table starts at y 178 below it.
    m_pResultsTable->setFixedSize(columns + 2 * m_pResultsTable->frameWidth(), 148);
    m_pResultsTable->move(6, 22);
    m_pAveragingTable->setFixedSize(columns + 2 * m_pAveragingTable->frameWidth(), 44);
    m_pAveragingTable->move(6, 178);
    for (QTableWidget* table : { m_pResultsTable, m_pAveragingTable }) {
        for (int row = 0; row < table->rowCount(); ++row)
            table->setRowHeight(row, kEnhancedRowHeight);
        table->setColumnWidth(0, kEnhancedFirstColumnWidth);
        const int columns = table->columnCount();
        // Divides the value width over every column after the first, whatever the column count.
        for (int column = 1; column < columns; ++column)
            table->setColumnWidth(column, kEnhancedValueColumnsWidth / (columns - 1));
    }
}

void CSHEnhancedResultsTable::InitializeTables()
{
    // Called again on each refresh; setItem below replaces the old items, which the table deletes.
    m_pResultsTable->setColumnCount(kEnhancedColumns);
    m_pResultsTable->setRowCount(MAX_ROWS);
    m_pAveragingTable->setColumnCount(kEnhancedColumns);
    m_pAveragingTable->setRowCount(1);
    // Transparent grid, frame and base let the window background show through both tables.
    for (QTableWidget* table : { m_pResultsTable, m_pAveragingTable }) {
        table->setGridStyle(Qt::NoPen);
        table->setFrameShape(QFrame::NoFrame);
        QPalette palette = table->palette();
        palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
        table->setPalette(palette);
    }
    m_pAveragingTable->horizontalHeader()->hide();
    m_pAveragingTable->verticalHeader()->hide();

    QHeaderView* header = m_pResultsTable->horizontalHeader();
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::All, QPalette::Window, Qt::transparent);
    headerPalette.setColor(QPalette::All, QPalette::Button, Qt::transparent);
    header->setBackgroundRole(QPalette::Window);
    header->setPalette(headerPalette);
    // A vertical train gets other header texts and icons for the two value columns.
    const bool vertical = EnhancedIsVerticalTrain();
    const Qt::Alignment valueAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_pResultsTable->setHorizontalHeaderItem(0, EnhancedHeaderItem(CITranslator::Str(1894), 0, Qt::AlignCenter));
    m_pResultsTable->setHorizontalHeaderItem(1,
        EnhancedHeaderItem(CITranslator::Str(vertical ? 2219 : 1895),
            vertical ? kEnhancedVerticalTrainVerticalIcon : kEnhancedVerticalIcon, valueAlignment));
    m_pResultsTable->setHorizontalHeaderItem(2,
        EnhancedHeaderItem(CITranslator::Str(vertical ? 2220 : 1896),
            vertical ? kEnhancedVerticalTrainHorizontalIcon : kEnhancedHorizontalIcon, valueAlignment));
    header->show();
    m_pResultsTable->verticalHeader()->hide();

    for (int row = 0; row < MAX_ROWS; ++row) {
        for (int column = 0; column < kEnhancedColumns; ++column) {
            auto* item = new QTableWidgetItem;
            // Column 0 starts with an empty row number; value cells start with empty pictures so
            // the delegate always finds both picture roles.
            if (column == 0) {
                item->setData(CSHEnhancedResultsTableDelegate::ROLE_ROW_NUMBER, QString());
            } else {
                item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE, QPixmap());
                item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE, QPixmap());
            }
            EnhancedTransparent(item);
            m_pResultsTable->setItem(row, column, item);
        }
    }
    // The averaging row has a fixed caption in column 0 instead of a row number.
    auto* caption = new QTableWidgetItem(CITranslator::Str(1897));
    EnhancedTransparent(caption);
    m_pAveragingTable->setItem(0, 0, caption);
    for (int column = 1; column < kEnhancedColumns; ++column) {
        auto* item = new QTableWidgetItem;
        item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE, QPixmap());
        item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE, QPixmap());
        EnhancedTransparent(item);
        m_pAveragingTable->setItem(0, column, item);
    }
}

void CSHEnhancedResultsTable::ClearTables()
{
    // Clears only the texts of the result rows, leaving their pictures; the averaging row loses
    // both texts and pictures.
    for (int row = 0; row < MAX_ROWS && row < m_pResultsTable->rowCount(); ++row) {
        for (int column = 1; column < kEnhancedColumns && column < m_pResultsTable->columnCount(); ++column) {
            if (QTableWidgetItem* item = m_pResultsTable->item(row, column)) {
                item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_TEXT, QString());
                item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_TEXT, QString());
            }
        }
    }
    for (int column = 1; column < kEnhancedColumns && column < m_pAveragingTable->columnCount(); ++column) {
        if (QTableWidgetItem* item = m_pAveragingTable->item(0, column)) {
            item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_TEXT, QString());
            item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_TEXT, QString());
            item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE, QPixmap());
            item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE, QPixmap());
        }
    }
    // With no selection and zero rows shown, SelectedMeasurementIndex returns -1 until the tables
    // are filled again.
    m_pResultsTable->setCurrentCell(-1, -1);
    m_iRowsShown = 0;
}

void CSHEnhancedResultsTable::NumberRows()
{
    // Rows below m_iRowsShown are numbered 1 to n from the top, so 1 is the oldest shown
    // measurement; the rest are blanked.
    for (int row = 0; row < m_pResultsTable->rowCount(); ++row) {
        if (QTableWidgetItem* item = m_pResultsTable->item(row, 0))
            item->setData(CSHEnhancedResultsTableDelegate::ROLE_ROW_NUMBER,
                row < m_iRowsShown ? QString::number(row + 1) : QString());
    }
}

bool CSHEnhancedResultsTable::FillTables(CBCoupling* coupling)
{
    // An empty table is left even when there is no coupling, which returns false.
    InitializeTables();
    ClearTables();
    if (!coupling)
        return false;
    // Each row's result comes from a copy of the coupling averaging only
    // that measurement; viewing must not mark the document modified.
    EnhancedModifiedStateGuard unmodified;
    // The first pass counts the non-null measurements, newest first, up to MAX_ROWS; that count
    // decides which row the newest one lands in.
    const long count = coupling->GetNumberOfMeasurements();
    int shown = 0;
    for (long i = count - 1; i >= 0 && shown < MAX_ROWS; --i) {
        if (coupling->GetMeasurementAt(i))
            ++shown;
    }
    // Fills newest first from the bottom up: with three measurements, index 2 goes to row 2, index
    // 1 to row 1, index 0 to row 0.
    for (long i = count - 1; i >= 0 && m_iRowsShown < MAX_ROWS; --i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (!measurement)
            continue;
        {
            std::unique_ptr<CBCoupling> single(new CBCoupling(coupling, nullptr, "Temp", false));
            const bool used = measurement->GetUsedToAverage();
            // Forced on so the single-measurement copy uses this measurement in its result; the
            // saved flag is put back after the copy is released.
            measurement->SetUsedToAverage(true);
            single->AddMeasurement(*measurement, false);
            single->SetAngleAndOffset(*measurement);
            ++m_iRowsShown;
            // After the increment, the k-th filled measurement goes to row shown - k.
            const int row = shown - m_iRowsShown;
            // DIRECTION_Y fills the vertical column and DIRECTION_X the horizontal column,
            // matching the headers.
            FillResultCell(single.get(), m_pResultsTable->item(row, 1), DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
            FillResultCell(single.get(), m_pResultsTable->item(row, 2), DIRECTION_X, RESULT_MEASURED_TO_TARGET);
            single.reset();
            measurement->SetUsedToAverage(used);
            // Column 0 shows the measurement's mode picture and the used mark read before the flag
            // was forced on.
            if (QTableWidgetItem* item = m_pResultsTable->item(row, 0)) {
                item->setData(CSHEnhancedResultsTableDelegate::ROLE_MODE_PICTURE,
                    EnhancedPicture(EnhancedModePicture(measurement)));
                item->setData(CSHEnhancedResultsTableDelegate::ROLE_AVERAGE_PICTURE,
                    used ? EnhancedPicture(kEnhancedUsedMark) : QPixmap());
            }
        }
    }
    // Uses the real coupling, so this row reflects the actual used-to-average flags, unlike the
    // rows above.
    UpdateAveragingRow(coupling);
    if (m_iRowsShown > 0)
        m_pResultsTable->setCurrentCell(0, 0);
    return true;
}

void CSHEnhancedResultsTable::UpdateAveragingRow(CBCoupling* coupling)
{
    // With rows shown but a null coupling, the averaging row is left as it was; with no rows, the
    // tables are cleared.
    if (m_iRowsShown > 0 && coupling) {
        FillResultCell(coupling, m_pAveragingTable->item(0, 1), DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
        FillResultCell(coupling, m_pAveragingTable->item(0, 2), DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    } else if (m_iRowsShown == 0) {
        ClearTables();
    }
}

void CSHEnhancedResultsTable::FillResultCell(
    CBCoupling* coupling, QTableWidgetItem* item, EDirection direction, EResultType type)
{
    if (!coupling)
        return;
    const int couplingType = coupling->GetCouplingType();
    const int format = coupling->GetCouplingFormat();
    // Each text gets a space and the short unit label; a cardan coupling's second text gets only
    // spaces.
    const QString firstSuffix = QStringLiteral(" ") + CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName());
    const QString secondSuffix = QStringLiteral(" ")
        + (couplingType == CBBaseCoupling::CT_CARDAN
                ? QStringLiteral(" ")
                : CSHTrainController::GetShortLabel(coupling->GetSecondValueUnitName()));
    QString firstText = CBBaseValue::EMPTY_STRING;
    QString secondText = CBBaseValue::EMPTY_STRING;
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    const bool spacerPair = couplingType == CBBaseCoupling::CT_SPACER
        && (format == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT || format == CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT
            || format == CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT);
    CSHTrainController* trains = EnhancedTrains();
    const bool colouring = trains
        && trains->IsToleranceEnabled(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT))
        && EnhancedAnyUsedToAverage(coupling);
    const bool rotated = EnhancedIsRotated();
    // A failed lookup leaves both texts empty and both values undefined, which count as positive
    // below.
    if (!coupling->GetResultInCurrentUnits(direction, firstText, secondText, first, second, type)) {
        firstText = secondText = CBBaseValue::EMPTY_STRING;
        first = second = CJXUnit::UNDEFINED_VALUE;
    } else if (rotated) {
        // In a rotated view the values are flipped for the coupling format and the texts rebuilt
        // from the flipped numbers.
        CBViewControllerBase::FlipResultBasedOnCpgFormat(coupling->GetCouplingFormat(), direction, first, second);
        coupling->FormatResultStrings(first, second, firstText, secondText);
    }
    // Only a defined negative value takes the negative picture: -0.03 selects the negative one,
    // undefined selects the positive one.
    const bool firstPositive = !(first != CJXUnit::UNDEFINED_VALUE && first < 0);
    const bool secondPositive = !(second != CJXUnit::UNDEFINED_VALUE && second < 0);
    if (!item)
        return;
    // Pictures and texts are written before the colours, all on the same item.
    const EnhancedSigns signs = EnhancedSignPictures(couplingType, format);
    item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_PICTURE,
        EnhancedPicture(firstPositive ? signs.firstPositive : signs.firstNegative));
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_PICTURE,
        EnhancedPicture(secondPositive ? signs.secondPositive : signs.secondNegative));
    item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_TEXT, firstText + firstSuffix);
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_TEXT, secondText + secondSuffix);
    // For a spacer in a paired format in a rotated view, the first and second texts take each
    // other's tolerance level.
    const bool swapLevels = spacerPair && rotated;
    QColor secondColour = Qt::black;
    // Colouring needs a non-empty text and the tolerance switch of the current document coupling;
    // otherwise the text stays black.
    if (secondText != CBBaseValue::EMPTY_STRING && colouring)
        secondColour = EnhancedLevelColour(swapLevels
                ? coupling->IsFirstValueInTolerances(direction, RESULT_MEASURED_TO_TARGET)
                : coupling->IsSecondValueInTolerances(direction, RESULT_MEASURED_TO_TARGET));
    QColor firstColour = Qt::black;
    if (firstText != CBBaseValue::EMPTY_STRING && colouring)
        firstColour = EnhancedLevelColour(swapLevels
                ? coupling->IsSecondValueInTolerances(direction, RESULT_MEASURED_TO_TARGET)
                : coupling->IsFirstValueInTolerances(direction, RESULT_MEASURED_TO_TARGET));
    item->setData(CSHResultsTableItemDelegate::ROLE_SECOND_COLOUR, secondColour);
    item->setData(CSHResultsTableItemDelegate::ROLE_FIRST_COLOUR, firstColour);
}

// ---- Commands ------------------------------------------------------------

long CSHEnhancedResultsTable::SelectedMeasurementIndex() const
{
    // Returns -1 when there is no coupling, no rows, or the selection lies outside the shown rows.
    CBCoupling* coupling = EnhancedCoupling();
    const int row = m_pResultsTable->currentRow();
    if (!coupling || m_iRowsShown <= 0 || row < 0 || row >= m_iRowsShown)
        return -1;
    // Counts back from the end of the list: with 7 measurements and 4 rows shown, row 0 is
    // measurement 3 and row 3 is measurement 6.
    const long index = coupling->GetNumberOfMeasurements() - m_iRowsShown + row;
    return index >= 0 && index < coupling->GetNumberOfMeasurements() ? index : -1;
}

void CSHEnhancedResultsTable::ShowWarningBox(int text)
{
    CJXMessageBox::Show(this, CJXMessageBox::ICON_WARNING, CITranslator::Str(text), CJXMessageBox::BUTTON_OK,
        CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

void CSHEnhancedResultsTable::ToggleUsedToAverage()
{
    CBCoupling* coupling = EnhancedCoupling();
    const long index = SelectedMeasurementIndex();
    if (m_iRowsShown == 0 || !coupling || index < 0)
        return;
    CBBaseMeasurement* measurement = coupling->GetMeasurementAt(index);
    if (!measurement)
        return;
    const bool used = !measurement->GetUsedToAverage();
    // The coupling may refuse the change; then a hint stays up for kEnhancedHintSeconds and the
    // flag is left alone.
    if (!coupling->CheckMeasurementUsedToAverage(index, used)) {
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3265), false, kEnhancedHintSeconds, false);
        return;
    }
    measurement->SetUsedToAverage(used);
    // Only the mark of the current row changes; that row's own result does not, since it always
    // averages its own measurement.
    if (QTableWidgetItem* item = m_pResultsTable->item(m_pResultsTable->currentRow(), 0))
        item->setData(
            CSHEnhancedResultsTableDelegate::ROLE_AVERAGE_PICTURE, used ? EnhancedPicture(kEnhancedUsedMark) : QPixmap());
    if (CSHTrainController* trains = EnhancedTrains())
        trains->UpdateRotatedTrain();
    // Only the combined averaging row depends on the flags, so only it is recomputed.
    UpdateAveragingRow(coupling);
}

void CSHEnhancedResultsTable::DeleteSelectedMeasurement()
{
    // With nothing shown, a warning box is shown before any question is asked.
    if (m_iRowsShown == 0) {
        ShowWarningBox(1892);
        return;
    }
    // No time-out: a question left alone must not delete the reading.
    if (CJXMessageBox::YesNo(this, CITranslator::Str(1890), CJXMessageBox::BUTTON_YES, 0)
        != CJXMessageBox::BUTTON_YES)
        return;
    CSHTrainController* trains = EnhancedTrains();
    CBCoupling* coupling = EnhancedCoupling();
    const long index = SelectedMeasurementIndex();
    // Row and newest flag are read before the tables are rebuilt, which moves the selection to the
    // newest row.
    const int row = m_pResultsTable->currentRow();
    const bool newest = row == m_iRowsShown - 1;
    if (!trains || !coupling || index < 0 || !coupling->DeleteMeasurementAt(index)) {
        ShowWarningBox(1891);
        return;
    }
    trains->UpdateRotatedTrain();
    InitializeTables();
    OnLanguageChange();
    UpdateResults();
    // If a row other than the newest was deleted, the selection stays at the same row position
    // instead of the newest row set by UpdateResults.
    if (m_iRowsShown > 0 && !newest && row < m_iRowsShown)
        m_pResultsTable->setCurrentCell(row, 0);
}

void CSHEnhancedResultsTable::ShowMeasurementDetails()
{
    CBCoupling* coupling = EnhancedCoupling();
    const long index = SelectedMeasurementIndex();
    // No measurement, no rows or no controller shows a warning box instead of the details.
    CBBaseMeasurement* measurement = coupling && index >= 0 ? coupling->GetMeasurementAt(index) : nullptr;
    if (m_iRowsShown == 0 || !EnhancedTrains() || !measurement) {
        ShowWarningBox(1892);
        return;
    }
    // Opened with Exec and destroyed on return.
    CSHMeasurementDetailsPopUp details(this);
    details.Exec(measurement);
}

void CSHEnhancedResultsTable::ShowStandardDeviationHint()
{
    CBCoupling* coupling = EnhancedCoupling();
    const long index = SelectedMeasurementIndex();
    CBBaseMeasurement* measurement = coupling && index >= 0 ? coupling->GetMeasurementAt(index) : nullptr;
    // Without a selected measurement the armed key press shows nothing.
    if (m_iRowsShown > 0 && EnhancedTrains() && measurement)
        CSHBaseResultsWindow::ShowStandardDeviationHint(measurement);
}

void CSHEnhancedResultsTable::StepCoupling(bool next)
{
    CSHTrainController* trains = EnhancedTrains();
    if (!trains)
        return;
    // A rotated view reverses the step: next with a rotated view selects the previous element.
    if (next != EnhancedIsRotated())
        trains->SelectNextElementCyclic();
    else
        trains->SelectPreviousElementCyclic();
    // Same refresh order as SwitchToCoupling, with the title last.
    SelectCouplingNavigation();
    InitializeTables();
    UpdateResults();
    OnLanguageChange();
}

// ---- Menu ----------------------------------------------------------------

void CSHEnhancedResultsTable::InitializeMenu(CJXMenu& menu)
{
    auto icon = [](long id) { return QIcon(CDSDisplayScheme::GetPixmap(id)); };
    menu.AddItem(MENU_DETAILS, CITranslator::Str(1886), CITranslator::Str(1887), icon(0x0800902C), 0x0800902C, 1);
    menu.AddItem(MENU_DELETE, CITranslator::Str(1888), CITranslator::Str(1889), icon(0x08009034), 0x08009034, 2);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // The next coupling entry is offered only when the train has more than one coupling.
    if (train && train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING) > 1)
        menu.AddItem(
            MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825), icon(0x0800901A), 0x0800901A, 3);
    const long selected = SelectedMeasurementIndex();
    CBCoupling* coupling = EnhancedCoupling();
    CBBaseMeasurement* measurement = coupling && selected >= 0 ? coupling->GetMeasurementAt(selected) : nullptr;
    // The used-to-average entry appears only with a selected measurement, with text and picture
    // for switching its current state the other way.
    if (measurement) {
        const bool used = measurement->GetUsedToAverage();
        const long picture = used ? 0x04003005 : 0x04003004;
        menu.AddItem(MENU_USED_TO_AVERAGE, CITranslator::Str(used ? 3261 : 3263),
            CITranslator::Str(used ? 3262 : 3264), icon(picture), picture, 4);
    }
    CSHTrainController* trains = EnhancedTrains();
    // A vertical train gets no rotate entry.
    if (trains && !trains->IsVerticalTrain())
        menu.AddItem(MENU_ROTATE_VIEW, CITranslator::Str(3543), CITranslator::Str(3544), icon(0x08009001), 0x08009001, 9);
    menu.SetDefaultItem(MENU_DETAILS);
}

void CSHEnhancedResultsTable::OnMenuOption(int command)
{
    switch (command) {
    case MENU_DETAILS:
        ShowMeasurementDetails();
        break;
    case MENU_DELETE:
        DeleteSelectedMeasurement();
        break;
    case MENU_NEXT_COUPLING:
        StepCoupling(true);
        break;
    case MENU_USED_TO_AVERAGE:
        ToggleUsedToAverage();
        break;
    case MENU_ROTATE_VIEW:
        RotateView();
        break;
    // Commands not handled here go to the base window.
    default:
        CJXWindow::OnMenuOption(command);
        break;
    }
}

// ---- Keys ----------------------------------------------------------------

bool CSHEnhancedResultsTable::OnHardKey(int key)
{
    // Every hard key disarms the deviation key.
    m_bDeviationKeyArmed = false;
    switch (key) {
    // The second hard key goes back, the first toggles used to average, and the last deletes the
    // selected measurement.
    case WIDGET_KEY_HARD_FIRST + 1:
        SwitchToPrevious(QVariant());
        return true;
    case WIDGET_KEY_HARD_FIRST:
        ToggleUsedToAverage();
        return true;
    case WIDGET_KEY_HARD_LAST:
        DeleteSelectedMeasurement();
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHEnhancedResultsTable::OnJoystick(int key)
{
    // The select key uses the armed state and disarms it before showing the hint.
    if (key == WIDGET_KEY_FIRST + 1) {
        if (m_bDeviationKeyArmed) {
            m_bDeviationKeyArmed = false;
            ShowStandardDeviationHint();
        } else {
            ShowMeasurementDetails();
        }
        return true;
    }
    m_bDeviationKeyArmed = false;
    // Up and down move through the shown rows only and wrap: with 4 rows, up from row 0 goes to
    // row 3 and down from row 3 to row 0.
    if (key == WIDGET_KEY_FIRST + 2 || key == WIDGET_KEY_FIRST + 3) {
        if (m_iRowsShown > 0) {
            const int row = m_pResultsTable->currentRow();
            int next = 0;
            if (key == WIDGET_KEY_FIRST + 2)
                next = row <= 0 ? m_iRowsShown - 1 : row - 1;
            else
                next = row < 0 || row >= m_iRowsShown - 1 ? 0 : row + 1;
            m_pResultsTable->setCurrentCell(next, 1);
        }
        return true;
    }
    return CJXWindow::OnJoystick(key);
}

bool CSHEnhancedResultsTable::OnJoystickLong(int key)
{
    m_bDeviationKeyArmed = false;
    // Long presses are always consumed; they step the coupling only when the selection type is
    // available.
    CSHTrainController* trains = EnhancedTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST)
        StepCoupling(false);
    else if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        StepCoupling(true);
    return true;
}

bool CSHEnhancedResultsTable::OnNumericKey(int key)
{
    m_bDeviationKeyArmed = false;
    if (!EnhancedTrains())
        return true;
    // The first numeric key is digit 1; digit 7 arms the deviation key for the next select press.
    const int digit = key - WIDGET_KEY_NUMERIC_FIRST + 1;
    m_bDeviationKeyArmed = digit == 7;
    // Digits 1 to 5 pick train elements 2 * digit - 1, so digit 3 selects element 5; digit 9
    // rotates, and digit 10 opens the coupling results window.
    if (digit >= 1 && digit <= 5)
        SwitchToCoupling(2 * digit - 1);
    else if (digit == 9)
        RotateView();
    else if (digit == 10)
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
    return true;
}
