#pragma once

#include "apps/level/report/CLVReportGraphicalSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;
class CSTReportResultsGraphical;

// A titled report section holding the results graph of one direction; the
// title bar goes to the next page with the graph when that does not fit.
class CSTReportGraphicalSection : public CLVReportGraphicalSection {
    Q_OBJECT
public:
    CSTReportGraphicalSection(QFont font, CRElement* parent, QColor color);
    ~CSTReportGraphicalSection() override;

    void SetDirection(int direction);
    int GetDirection() const { return m_eDirection; }

    CSTReportResultsGraphical* m_pResultsGraph;
    int m_eDirection;

protected:
    CRElement* CreateContent() override;
    int GetHeightKeptWithTitle(CPSPainter& painter) override;
};
