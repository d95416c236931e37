#pragma once

#include "apps/level/report/CLVReportResultsGraphical.h"

#include <QSize>

class CPSPainter;
class CRElement;

// The surface in a report: the surface result widget's picture of the
// whole grid, as wide as the page and as high as the plate needs, printed
// large enough to be read.
class CFLReportResultsGraphical : public CLVReportResultsGraphical {
    Q_OBJECT
public:
    explicit CFLReportResultsGraphical(CRElement* parent);
    ~CFLReportResultsGraphical() override;

    void DrawResultsPicture(CPSPainter& painter) override;
    int GetBlockHeight(CPSPainter& painter, int width) const override;
    // The picture's size on the printer for an area that wide.
    QSize PictureSize(CPSPainter& painter, int width) const;
};
