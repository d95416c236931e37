#include "apps/flat/report/CFLReportResultsDetails.h"

#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

namespace {
const int kFlatResultsDetailsRectangular = 1;
} // namespace

CFLReportResultsDetails::CFLReportResultsDetails(QFont font, CRElement* parent, QColor color)
    : CRSectionTabular(font, color, 5089, parent, 10, 5)
{
}

CFLReportResultsDetails::~CFLReportResultsDetails() = default;

void CFLReportResultsDetails::GetTableLayout(
    long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight)
{
    columns = 2;
    headerRows = 0;
    footerRows = 0;
    contentRows = 3;
    rowHeight = 16;
}

void CFLReportResultsDetails::InitializeColumns()
{
    static const long kFlatResultsDetailsWidths[2] = { 500, 400 };
    for (long column = 0; column < GetColumnsCount(); ++column)
        SetColumnProperties(column, column < 2 ? kFlatResultsDetailsWidths[column] : 20, Qt::AlignLeft);
}

void CFLReportResultsDetails::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (part != TABLE_CONTENT || row < 0 || row > 2)
        return;
    CWEGridController* grid = CFLReportTableHooks::HasApplication() ? CFLReportTableHooks::Grid() : nullptr;
    QString label;
    QString value;
    switch (row) {
    case 0:
        label = CITranslator::Str(5065);
        if (grid)
            value = QString::number(grid->GetMeasuredPointCount());
        break;
    case 1:
        label = CITranslator::Str(5071);
        if (grid) {
            const int reference = grid->GetResultReference();
            if (reference == CBWResultsParameters::REFERENCE_POINTS)
                value = CITranslator::Str(5033);
            else if (reference == CBWResultsParameters::REFERENCE_PLANE)
                value = CITranslator::Str(5032);
        }
        break;
    default:
        if (!grid)
            break;
        label = CITranslator::Str(grid->IsCurrentToleranceAuto() ? 5039 : 5052);
        if (grid->GetCurrentGridType() == kFlatResultsDetailsRectangular && grid->GetWork()) {
            const int axis = grid->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis();
            if (axis == CBWTolerance::AXIS_SECOND || axis == CBWTolerance::AXIS_BOTH)
                value = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).GetStringAsEntered() + QLatin1Char(' ')
                    + CJXUnit::GetResultsUnit(CFLReportTableHooks::DistanceUnit());
            else
                value = CITranslator::Str(5046);
        }
        break;
    }
    DrawCell(painter, 0, label, false);
    DrawCell(painter, 1, value, false);
}
