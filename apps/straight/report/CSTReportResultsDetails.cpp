#include "apps/straight/report/CSTReportResultsDetails.h"

#include "apps/straight/report/CSTReportSectionData.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

namespace {

const int kResultsDetailsSingleLine = 3;

unsigned ResultsDetailsMeasuredVisible(CWEGridController& grid)
{
    unsigned count = 0;
    for (unsigned i = 0; i < grid.GetPointCount(); ++i) {
        CBWPoint* point = grid.GetPoint(int(i), 0);
        if (point && point->IsVisible() && point->IsMeasured())
            ++count;
    }
    return count;
}

} // namespace

CSTReportResultsDetails::CSTReportResultsDetails(QFont font, CRElement* parent, QColor color)
    : CLVReportLabelTable(font, parent, color, 5089, 4, 400)
{
}

CSTReportResultsDetails::~CSTReportResultsDetails() = default;

void CSTReportResultsDetails::GetRowTexts(long row, QString& label, QString& value)
{
    CWEGridController* grid = CSTReportSectionData::Grid();
    const bool available = CSTReportSectionData::HasApplication() && grid;
    switch (row) {
    case 0:
        label = CITranslator::Str(5065);
        if (available)
            value = QString::number(ResultsDetailsMeasuredVisible(*grid));
        break;
    case 1:
        label = CITranslator::Str(5071);
        if (available) {
            const int reference = int(grid->GetResultReference());
            value = reference == 1 ? CITranslator::Str(5033) : reference == 2 ? CITranslator::Str(5032) : QString();
        }
        break;
    case 2:
        label = CITranslator::Str(5028);
        if (available) {
            const int type = int(grid->GetResultType());
            value = type == 1 ? CITranslator::Str(5079)
                : type == 2   ? CITranslator::Str(5078)
                : type == 3   ? CITranslator::Str(5080)
                              : QString();
        }
        break;
    default:
        if (!available)
            break;
        label = CITranslator::Str(grid->IsCurrentToleranceAuto() ? 5039 : 5052);
        if (grid->GetCurrentGridType() == kResultsDetailsSingleLine && grid->GetWork()) {
            const int axis = int(grid->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis());
            if (axis == 1 || axis == 2) {
                value = grid->GetCurrentToleranceValue(CBWTolerance::EToleranceAxis(1)).GetStringAsEntered()
                    + QLatin1Char(' ') + CJXUnit::GetResultsUnit(CSTReportSectionData::DistanceUnit())
                    + QLatin1Char(' ') + CITranslator::Str(5054);
            } else {
                value = CITranslator::Str(5046);
            }
        }
        break;
    }
}
