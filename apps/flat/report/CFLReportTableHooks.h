#pragma once

#include "apps/level/report/CLVReportTableHooks.h"

// What the flatness report sections share: the levelling programs' page
// hooks and the data they print.
class CFLReportTableHooks : public CLVReportTableHooks, public CLVReportData { };

// Declares the shared hooks in a flatness report table.
#define K4_FLAT_REPORT_TABLE_HOOKS K4_LEVEL_REPORT_TABLE_HOOKS
