#include "apps/straight/report/CSTReportGridDescription.h"

#include "apps/straight/report/CSTReportSectionData.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

namespace {
const int kGridDescriptionSingleLine = 3;
}

CSTReportGridDescription::CSTReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CRSectionTabular(font, color, 5088, parent, 10, 5)
{
}

CSTReportGridDescription::~CSTReportGridDescription() = default;

void CSTReportGridDescription::GetTableLayout(
    long& columns, long& headerRows, long& footerRows, long& contentRows, long& rowHeight)
{
    columns = 2;
    headerRows = 0;
    footerRows = 0;
    contentRows = 4;
    rowHeight = 16;
}

void CSTReportGridDescription::InitializeColumns()
{
    static const long kGridDescriptionWidths[2] = { 500, 300 };
    for (long column = 0; column < GetColumnsCount(); ++column)
        SetColumnProperties(column, column < 2 ? kGridDescriptionWidths[column] : 20, Qt::AlignLeft);
}

void CSTReportGridDescription::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    if (part != TABLE_CONTENT || row < 0 || row > 3)
        return;
    static const int kGridDescriptionLabels[4] = { 5043, 5060, 5064, 5063 };
    QString value;
    CWEGridController* grid = CSTReportSectionData::Grid();
    if (CSTReportSectionData::HasApplication() && grid && CBBusinessSettings::GetInstance()
        && grid->GetCurrentGridType() == kGridDescriptionSingleLine) {
        switch (row) {
        case 0:
            value = QString::number(grid->GetPointCount());
            break;
        case 1:
            value = grid->GetTotalLength().GetString(true) + QLatin1Char(' ')
                + CJXUnit::GetUnit(CSTReportSectionData::DistanceUnit());
            break;
        case 2:
            value = QString::number(grid->GetHiddenCount());
            break;
        default:
            value = QString::number(grid->GetFixedCount());
            break;
        }
    }
    DrawCell(painter, 0, CITranslator::Str(kGridDescriptionLabels[row]), false);
    DrawCell(painter, 1, value, false);
}
