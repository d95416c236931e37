#pragma once

#include "reports/CRElement.h"

class CPSPainter;

// The surface in a report: the surface result widget's picture of the
// whole grid, one third as high as it is wide.
class CFLReportResultsGraphical : public CRElement {
    Q_OBJECT
public:
    explicit CFLReportResultsGraphical(CRElement* parent);
    ~CFLReportResultsGraphical() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    void DrawResultsPicture(CPSPainter& painter);
};
