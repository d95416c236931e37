#include "apps/flat/report/CFLReportGridDescription.h"

#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

namespace {
const int kFlatGridDescriptionRectangular = 1;
const int kFlatGridDescriptionRows = 6;
} // namespace

CFLReportGridDescription::CFLReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CRSectionTabular(font, color, 5088, parent, 10, 5)
{
}

CFLReportGridDescription::~CFLReportGridDescription() = default;

void CFLReportGridDescription::GetTableLayout(
    long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight)
{
    columns = 2;
    headerRows = 0;
    footerRows = 0;
    contentRows = kFlatGridDescriptionRows;
    rowHeight = 16;
}

void CFLReportGridDescription::InitializeColumns()
{
    static const long kFlatGridDescriptionWidths[2] = { 500, 300 };
    for (long column = 0; column < GetColumnsCount(); ++column)
        SetColumnProperties(column, column < 2 ? kFlatGridDescriptionWidths[column] : 20, Qt::AlignLeft);
}

void CFLReportGridDescription::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (part != TABLE_CONTENT || row < 0 || row >= kFlatGridDescriptionRows)
        return;
    static const int kFlatGridDescriptionLabels[kFlatGridDescriptionRows] = { 5402, 5403, 5060, 5404, 5064, 5063 };
    QString value;
    CWEGridController* grid = CFLReportTableHooks::Grid();
    if (CFLReportTableHooks::HasApplication() && grid && CBBusinessSettings::GetInstance()
        && grid->GetCurrentGridType() == kFlatGridDescriptionRectangular) {
        const QString unit = QLatin1Char(' ') + CJXUnit::GetUnit(CFLReportTableHooks::DistanceUnit());
        switch (row) {
        case 0:
            value = QString::number(grid->GetFirstCoordCount());
            break;
        case 1:
            value = QString::number(grid->GetSecondCoordCount());
            break;
        case 2:
            value = grid->GetTotalLength().GetString(true) + unit;
            break;
        case 3:
            value = grid->GetTotalWidth().GetString(true) + unit;
            break;
        case 4:
            value = QString::number(grid->GetHiddenCount());
            break;
        default:
            value = QString::number(grid->GetFixedCount());
            break;
        }
    }
    DrawCell(painter, 0, CITranslator::Str(kFlatGridDescriptionLabels[row]), false);
    DrawCell(painter, 1, value, false);
}
