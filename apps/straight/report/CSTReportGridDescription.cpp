#include "apps/straight/report/CSTReportGridDescription.h"

#include "apps/straight/report/CSTReportSectionData.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

namespace {
const int kGridDescriptionSingleLine = 3;
}

CSTReportGridDescription::CSTReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CLVReportLabelTable(font, parent, color, 9021, 4, 300)
{
}

CSTReportGridDescription::~CSTReportGridDescription() = default;

void CSTReportGridDescription::GetRowTexts(long row, QString& label, QString& value)
{
    static const int kGridDescriptionLabels[4] = { 5043, 5060, 5064, 5063 };
    label = CITranslator::Str(kGridDescriptionLabels[row]);
    CWEGridController* grid = CSTReportSectionData::Grid();
    if (!CSTReportSectionData::HasApplication() || !grid || !CBBusinessSettings::GetInstance()
        || grid->GetCurrentGridType() != kGridDescriptionSingleLine)
        return;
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
