#include "apps/straight/report/CSTReportResultsDetails.h"

#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

namespace {

const int kResultsDetailsSingleLine = 3;
// After the tolerance's unit.
const int kResultsDetailsToleranceNote = 5054;
} // namespace

// A line's results also depend on the result type it shows, and its
// tolerance carries a note the surface's does not.
CSTReportResultsDetails::CSTReportResultsDetails(QFont font, CRElement* parent, QColor color)
    : CLVReportResultsDetails(font, parent, color, { MEASURED_POINTS, REFERENCE, RESULT_TYPE, TOLERANCE },
        kResultsDetailsSingleLine, kResultsDetailsToleranceNote)
{
}

CSTReportResultsDetails::~CSTReportResultsDetails() = default;

QString CSTReportResultsDetails::ToleranceValueText(CWEGridController& grid, int axis) const
{
    if (axis != CBWTolerance::AXIS_BOTH)
        return CLVReportResultsDetails::ToleranceValueText(grid, axis);
    // A manual tolerance holds one value for both; an automatic one the
    // largest result of each direction.
    const QString vertical = WithResultsUnit(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND));
    const QString horizontal = WithResultsUnit(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_FIRST));
    if (vertical == horizontal)
        return CITranslator::Str(9230).arg(vertical);
    return CITranslator::Str(9231).arg(vertical).arg(horizontal);
}
