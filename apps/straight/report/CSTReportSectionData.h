#pragma once

#include "apps/level/report/CLVReportTableHooks.h"

// What the straightness report sections read: the same as in the flatness
// report.
using CSTReportSectionData = CLVReportData;
