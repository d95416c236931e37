#include "apps/flat/report/CFLReportResultsDetails.h"

namespace {
const int kFlatResultsDetailsRectangular = 1;
} // namespace

// A surface offers no result type to choose, and its tolerance has no note.
CFLReportResultsDetails::CFLReportResultsDetails(QFont font, CRElement* parent, QColor color)
    : CLVReportResultsDetails(
        font, parent, color, { MEASURED_POINTS, REFERENCE, TOLERANCE }, kFlatResultsDetailsRectangular, 0)
{
}

CFLReportResultsDetails::~CFLReportResultsDetails() = default;
