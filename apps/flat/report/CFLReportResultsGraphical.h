#pragma once

#include "apps/level/report/CLVReportResultsGraphical.h"

class CPSPainter;
class CRElement;

// The surface in a report: the surface result widget's picture of the
// whole grid, one third as high as it is wide.
class CFLReportResultsGraphical : public CLVReportResultsGraphical {
    Q_OBJECT
public:
    explicit CFLReportResultsGraphical(CRElement* parent);
    ~CFLReportResultsGraphical() override;

    void DrawResultsPicture(CPSPainter& painter) override;
    int GetBlockHeight(CPSPainter& painter, int width) const override;
};
