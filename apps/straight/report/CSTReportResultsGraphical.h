#pragma once

#include "apps/level/report/CLVReportResultsGraphical.h"

class CPSPainter;
class CRElement;

// The results graph of the current line in a report: a caption and a
// picture, one third as high as it is wide, that the result line view
// renders in its printing form for one result direction.
class CSTReportResultsGraphical : public CLVReportResultsGraphical {
    Q_OBJECT
public:
    explicit CSTReportResultsGraphical(CRElement* parent);
    ~CSTReportResultsGraphical() override;

    void SetDirection(int direction) { m_eDirection = direction; }
    int GetDirection() const { return m_eDirection; }
    void DrawResultsPicture(CPSPainter& painter) override;
    // The caption and the picture of a graph as wide as width.
    int GetBlockHeight(CPSPainter& painter, int width) const override;

    int m_eDirection;
};
