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
};
