#include "apps/straight/report/CSTReportResultsDetails.h"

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
