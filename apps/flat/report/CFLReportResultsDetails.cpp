#include "apps/flat/report/CFLReportResultsDetails.h"

#include "apps/flat/report/CFLReportTableHooks.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

namespace {
const int kFlatResultsDetailsRectangular = 1;
} // namespace

CFLReportResultsDetails::CFLReportResultsDetails(QFont font, CRElement* parent, QColor color)
    : CLVReportLabelTable(font, parent, color, 5089, 3, 400)
{
}

CFLReportResultsDetails::~CFLReportResultsDetails() = default;

void CFLReportResultsDetails::GetRowTexts(long row, QString& label, QString& value)
{
    CWEGridController* grid = CFLReportTableHooks::HasApplication() ? CFLReportTableHooks::Grid() : nullptr;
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
}
