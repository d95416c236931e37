#pragma once

#include "apps/level/report/CLVReportTableHooks.h"

// The straightness report tables' page hooks: those of both levelling
// programs.
using CSTReportTableHooks = CLVReportTableHooks;

// Declares the shared hooks in a straightness report table.
#define K4_STRAIGHT_REPORT_TABLE_HOOKS K4_LEVEL_REPORT_TABLE_HOOKS
