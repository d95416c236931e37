/*
 * Prints one soft-foot measurement as a table. Two header rows give the measurement number and the
 * smallest soft foot. Two content rows then show feet 1-2 and 3-4 with the distance unit. A
 * diagnosis runs over the measurement on every row call, before any cell is drawn.
 */
#include "apps/shaft/reports/CSHReportSoftFoot.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "softfoot/CBSFDiagnosis.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>
#include <QLatin1Char>

CSHReportSoftFoot::CSHReportSoftFoot(CBSFFeetState* measurement, int index, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pMeasurement(measurement)
    , m_iIndex(index)
{
}

CSHReportSoftFoot::~CSHReportSoftFoot() = default;

void CSHReportSoftFoot::GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
    long& rowHeight)
{
    columns = 4;
    headerRows = 2;
    footerRows = 0;
    contentRows = 2;
    rowHeight = 16;
}

void CSHReportSoftFoot::InitializeColumns()
{
    SetColumnProperties(0, 530, 1);
    SetColumnProperties(1, 140, 2);
    SetColumnProperties(2, 140, 2);
    SetColumnProperties(3, 90, 1);
}

void CSHReportSoftFoot::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (!m_pMeasurement)
        return;
    const QString unit = QStringLiteral("[")
        + CJXUnit::GetResultsUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) + QStringLiteral("]");
    {
        // The diagnosis marks the feet; the report prints none of it.
        CBSFDiagnosis diagnosis(m_pMeasurement, nullptr, nullptr);
        // Runs on each DrawRow call, so once per header and content row; the diagnosis object ends
        // with this block.
        diagnosis.Diagnose(m_pMeasurement);
    }
    const auto footValue = [this](int index) {
        CBSFFoot* foot = m_pMeasurement->GetFootAt(index);
        // A missing foot gives an empty cell.
        return foot ? foot->GetSFValue().GetString(true) : QString();
    };
    if (part == TABLE_HEADER) {
        if (row == 0) {
            // The index is zero-based, so index 0 prints as 1.
            DrawCell(painter, 0, CITranslator::Str(2192).arg(m_iIndex + 1, 0, 10, QLatin1Char(' ')), false);
        } else if (row == 1) {
            DrawCell(painter, 0, CITranslator::Str(2194), false);
            DrawCell(painter, 2, m_pMeasurement->GetMinSF().GetString(true), false);
            DrawCell(painter, 3, unit, false);
        }
        return;
    }
    if (part != TABLE_CONTENT || (row != 0 && row != 1))
        return;
    // Row labels are one-based, so row 0 prints 1.
    DrawCell(painter, 0, QStringLiteral("\t") + CITranslator::Str(1440).arg(int(row) + 1, 0, 10, QLatin1Char(' ')),
        false);
    // Row r shows feet 2r and 2r+1; row 1, for example, shows zero-based feet 2 and 3.
    DrawCell(painter, 1, footValue(int(2 * row)), false);
    DrawCell(painter, 2, footValue(int(2 * row + 1)), false);
    DrawCell(painter, 3, unit, false);
}
