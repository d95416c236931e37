#include "apps/level/report/CLVReportResultsGraphical.h"

#include "apps/level/report/CLVReportTableHooks.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

CLVReportResultsGraphical::CLVReportResultsGraphical(CRElement* parent)
    : CRElement(parent, nullptr, 10, 10)
{
}

CLVReportResultsGraphical::~CLVReportResultsGraphical() = default;

bool CLVReportResultsGraphical::GetData()
{
    return CLVReportData::HasApplication() && CLVReportData::Grid();
}

bool CLVReportResultsGraphical::HasCurrentGrid()
{
    CWEGridController* grid = CLVReportData::Grid();
    return grid && grid->GetWork() && grid->GetWork()->GetCurrentGrid();
}

bool CLVReportResultsGraphical::DrawBeforeChildren(CPSPainter& painter)
{
    if (!CLVReportData::Grid())
        return false;
    if (!HasCurrentGrid()) {
        CRElement::DrawText(painter, CITranslator::Str(2160), TEXT_FLAGS);
        return false;
    }
    const bool result = CRElement::DrawBeforeChildren(painter);
    DrawResultsPicture(painter);
    return result;
}
