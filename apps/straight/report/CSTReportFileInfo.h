#pragma once

#include "apps/level/report/CLVReportFileInfo.h"

// The file information section of the straightness report.
class CSTReportFileInfo : public CLVReportFileInfo {
    Q_OBJECT
public:
    using CLVReportFileInfo::CLVReportFileInfo;
};
