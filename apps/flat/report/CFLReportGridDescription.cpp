#include "apps/flat/report/CFLReportGridDescription.h"

namespace {
const int kFlatGridDescriptionRectangular = 1;
} // namespace

// A surface is counted in columns and rows and has a width as well.
CFLReportGridDescription::CFLReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CLVReportGridDescription(font, parent, color, 5088, { COLUMNS, ROWS, LENGTH, WIDTH, HIDDEN, FIXED },
        kFlatGridDescriptionRectangular)
{
}

CFLReportGridDescription::~CFLReportGridDescription() = default;
