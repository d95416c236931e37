#include "apps/flat/report/CFLReportGridDescription.h"

#include "apps/flat/report/CFLReportTableHooks.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

namespace {
const int kFlatGridDescriptionRectangular = 1;
const int kFlatGridDescriptionRows = 6;
} // namespace

CFLReportGridDescription::CFLReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CLVReportLabelTable(font, parent, color, 5088, kFlatGridDescriptionRows, 300)
{
}

CFLReportGridDescription::~CFLReportGridDescription() = default;

void CFLReportGridDescription::GetRowTexts(long row, QString& label, QString& value)
{
    static const int kFlatGridDescriptionLabels[kFlatGridDescriptionRows] = { 5402, 5403, 5060, 5404, 5064, 5063 };
    label = CITranslator::Str(kFlatGridDescriptionLabels[row]);
    CWEGridController* grid = CFLReportTableHooks::Grid();
    if (!CFLReportTableHooks::HasApplication() || !grid || !CBBusinessSettings::GetInstance()
        || grid->GetCurrentGridType() != kFlatGridDescriptionRectangular)
        return;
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
