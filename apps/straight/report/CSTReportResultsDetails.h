#pragma once

#include "apps/level/report/CLVReportResultsDetails.h"

#include <QColor>
#include <QFont>

class CRElement;

// How the results of a straightness report were made: measured points,
// result reference, result type and tolerance.
class CSTReportResultsDetails : public CLVReportResultsDetails {
    Q_OBJECT
public:
    CSTReportResultsDetails(QFont font, CRElement* parent, QColor color);
    ~CSTReportResultsDetails() override;

protected:
    // Both axes name the two directions the tolerance judges.
    QString ToleranceValueText(CWEGridController& grid, int axis) const override;
};
