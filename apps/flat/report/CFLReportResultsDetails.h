#pragma once

#include "apps/level/report/CLVReportResultsDetails.h"

#include <QColor>
#include <QFont>

class CRElement;

// How the results of a flatness report were made: measured points, result
// reference and tolerance.
class CFLReportResultsDetails : public CLVReportResultsDetails {
    Q_OBJECT
public:
    CFLReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CFLReportResultsDetails() override;
};
