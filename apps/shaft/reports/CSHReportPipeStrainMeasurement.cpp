/*
 * Prints one pipe-strain check of a coupling as a table. The header row holds the check number.
 * Fourteen content rows give seven rows per measurement: title, mode, time and four result rows.
 * Eight footer rows show the change between the two and three further text lines. The page hooks
 * are written out here instead of coming from the macro: InitPage resets the current y to 0,
 * DrawBeforeChildren refuses to start while the table is already drawing, and DrawAfterChildren
 * adds space after the table.
 */
#include "apps/shaft/reports/CSHReportPipeStrainMeasurement.h"

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXUnit.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QLocale>

namespace {

// Maps a stored measurement mode of 1 to 4 to its text; any other value gives an empty string.
QString PipeStrainModeText(int mode)
{
    switch (mode) {
    case 1:
        return CITranslator::Str(1840);
    case 2:
        return CITranslator::Str(1836);
    case 3:
        return CITranslator::Str(1456);
    case 4:
        return CITranslator::Str(1785);
    default:
        return CBBaseValue::EMPTY_STRING;
    }
}

} // namespace

CSHReportPipeStrainMeasurement::CSHReportPipeStrainMeasurement(
    CBPipeStrainMeasurement* measurement, int number, QFont font, QColor colour, CRElement* parent)
    : CRSectionTabular(font, colour, 0, parent, 10, 5)
    , m_pMeasurement(measurement)
    , m_iNumber(number)
{
}

CSHReportPipeStrainMeasurement::~CSHReportPipeStrainMeasurement() = default;

bool CSHReportPipeStrainMeasurement::InitPage(CPSPainter& painter)
{
    const bool result = CSHReportPageHooks::InitPage(painter, GetParentElement(), m_rectViewport, m_nCurrentY);
    // Overrides the 1 that the shared hook sets, so rows here start at the very top.
    m_nCurrentY = 0;
    return result;
}

bool CSHReportPipeStrainMeasurement::FinishPage(CPSPainter& painter)
{
    return CSHReportPageHooks::FinishPage(painter, GetParentElement(), m_rectViewport);
}

bool CSHReportPipeStrainMeasurement::DrawBeforeChildren(CPSPainter& painter)
{
    // Returns false here for a call made while the table is being drawn, where the shared hook
    // would return true.
    if (IsDrawingTable())
        return false;
    return CSHReportPageHooks::DrawBeforeChildren(painter, *this, m_nRowsHeight, m_rectViewport);
}

bool CSHReportPipeStrainMeasurement::DrawAfterChildren(CPSPainter& painter)
{
    // Five units go to the table's own y, and the section spacing goes to the painter.
    m_nCurrentY += 5;
    painter.MoveCurrentY(m_nSpacing);
    return true;
}

void CSHReportPipeStrainMeasurement::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    columns = 5;
    headerRows = 1;
    // The 14 content rows are two blocks of 7. The 8 footer rows are a title, four result rows and
    // three text lines.
    contentRows = 14;
    footerRows = 8;
    rowHeight = 16;
}

void CSHReportPipeStrainMeasurement::InitializeColumns()
{
    SetColumnProperties(0, 350, 0x84);
    SetColumnProperties(1, 190, 1);
    SetColumnProperties(2, 170, 1);
    SetColumnProperties(3, 110, 2);
    SetColumnProperties(4, 95, 1);
}

void CSHReportPipeStrainMeasurement::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (!m_pMeasurement)
        return;
    // The coupling is taken from the second measurement; without it no row is drawn.
    const CBCoupling* coupling = m_pMeasurement->GetSecondMeasurement().GetCoupling();
    if (!coupling)
        return;
    // Cardan couplings show only the first value of each direction, so their second-value rows
    // stay blank.
    const bool secondValues = coupling->GetCouplingType() != CBBaseCoupling::CT_CARDAN;
    // Values of one direction from one of the three sources: 0 the first
    // measurement, 1 the second, 2 the change between them.
    const auto pair = [&](int source, EDirection direction, QString& firstText, QString& secondText) {
        double first = CJXUnit::UNDEFINED_VALUE;
        double second = CJXUnit::UNDEFINED_VALUE;
        if (source == 0)
            m_pMeasurement->GetFirstMeasurementResults(first, second, direction);
        else if (source == 1)
            m_pMeasurement->GetSecondMeasurementResults(first, second, direction);
        else
            m_pMeasurement->GetPipeStrainResults(first, second, direction);
        // The coupling formats both numbers with its own unit and precision.
        coupling->FormatResultUnitPrecision(first, second, firstText, secondText);
    };
    // The four rows of results: vertical first and second value, then
    // horizontal; index 0-3.
    const auto results = [&](int source, long index) {
        // Indices 0 and 1 are vertical, 2 and 3 horizontal, and odd indices hold the second value.
        // For example, index 3 is the horizontal second value.
        const EDirection direction = index < 2 ? DIRECTION_Y : DIRECTION_X;
        const bool secondRow = index % 2 == 1;
        if (secondRow && !secondValues)
            return;
        QString firstText;
        QString secondText;
        pair(source, direction, firstText, secondText);
        // The direction label goes only on the first row of each pair.
        if (!secondRow)
            DrawCell(painter, 1, direction == DIRECTION_Y ? CITranslator::Str(2359) : CITranslator::Str(2360), false);
        DrawCell(painter, 2, secondRow ? coupling->GetSecondValueName() : coupling->GetFirstValueName(), false);
        DrawCell(painter, 3, secondRow ? secondText : firstText, false);
        DrawCell(
            painter, 4, secondRow ? coupling->GetSecondValueUnitName() : coupling->GetFirstValueUnitName(), false);
    };
    // Formatted with the C locale, so the time layout does not change with the user's language.
    const auto timeText
        = [](const QDateTime& time) { return QLocale::c().toString(time, QStringLiteral("hh:mm:ss")); };

    switch (part) {
    case TABLE_HEADER:
        if (row == 0)
            DrawCell(painter, 0, CITranslator::Str(3454).arg(m_iNumber + 1, 0, 10, QLatin1Char(' ')), false);
        break;
    case TABLE_CONTENT: {
        // Rows 0-6 belong to the first measurement and rows 7-13 to the second. For example, row
        // 10 is local row 3 of the second, its vertical first value.
        const int source = row < 7 ? 0 : 1;
        const long local = row < 7 ? row : row - 7;
        if (local == 0) {
            DrawCell(painter, 0, source == 0 ? CITranslator::Str(3177) : CITranslator::Str(3179), false);
        } else if (local == 1) {
            DrawCell(painter, 1, CITranslator::Str(5281), false);
            DrawCell(painter, 2,
                PipeStrainModeText(source == 0 ? m_pMeasurement->GetFirstMeasurementMode()
                                               : m_pMeasurement->GetSecondMeasurementMode()),
                false);
        } else if (local == 2) {
            DrawCell(painter, 1, CITranslator::Str(5186), false);
            DrawCell(painter, 2,
                timeText(source == 0 ? m_pMeasurement->GetFirstMeasurementTime()
                                     : m_pMeasurement->GetSecondMeasurementTime()),
                false);
        } else if (local >= 3 && local <= 6) {
            // Local rows 3-6 become result indices 0-3.
            results(source, local - 3);
        }
        break;
    }
    case TABLE_FOOTER:
        // Footer row 0 titles the change, rows 1-4 show its results from source 2, and rows 5-7
        // each print one text line.
        if (row == 0)
            DrawCell(painter, 0, CITranslator::Str(3180), false);
        else if (row >= 1 && row <= 4)
            results(2, row - 1);
        else if (row >= 5 && row <= 7)
            DrawCell(painter, 0, row == 5 ? CITranslator::Str(3196) : (row == 6 ? CITranslator::Str(3197) : CITranslator::Str(3198)), false);
        break;
    }
}
