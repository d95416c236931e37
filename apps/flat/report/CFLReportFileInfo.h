#pragma once

#include "apps/level/report/CLVReportFileInfo.h"

// The file information section of the flatness report.
class CFLReportFileInfo : public CLVReportFileInfo {
    Q_OBJECT
public:
    using CLVReportFileInfo::CLVReportFileInfo;
};
