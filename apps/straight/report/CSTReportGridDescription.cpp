#include "apps/straight/report/CSTReportGridDescription.h"

namespace {
const int kGridDescriptionSingleLine = 3;
}

// A line has points, not columns and rows, and no width; its section is
// titled after the line.
CSTReportGridDescription::CSTReportGridDescription(QFont font, CRElement* parent, QColor color)
    : CLVReportGridDescription(
        font, parent, color, 9021, { POINTS, LENGTH, HIDDEN, FIXED }, kGridDescriptionSingleLine)
{
}

CSTReportGridDescription::~CSTReportGridDescription() = default;
