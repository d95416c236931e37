#pragma once

#include "reports/CRElement.h"

#include <Qt>

class CPSPainter;

// The results picture of a levelling report: without a current grid a text
// says so in its place.
class CLVReportResultsGraphical : public CRElement {
    Q_OBJECT
public:
    explicit CLVReportResultsGraphical(CRElement* parent);
    ~CLVReportResultsGraphical() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    virtual void DrawResultsPicture(CPSPainter& painter) = 0;
    // What the element draws at that width, in height; 0 without a current
    // grid, where only a line of text stands.
    virtual int GetBlockHeight(CPSPainter& painter, int width) const = 0;

protected:
    static constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextWordWrap;
    // The document has a grid controller with a current grid.
    static bool HasCurrentGrid();
    // How many printer pixels one pixel of a screen picture takes, so that
    // its tiny digits print at least 6 points high: drawn one to one at a
    // printer's resolution they would be a few points high only. A picture
    // is drawn that much smaller and enlarged pixel by pixel.
    static int PrintScale(CPSPainter& painter);
};
