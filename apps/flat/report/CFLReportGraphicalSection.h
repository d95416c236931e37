#pragma once

#include "apps/level/report/CLVReportGraphicalSection.h"

#include <QColor>
#include <QFont>

class CFLReportResultsGraphical;
class CRElement;

// A titled report section holding the picture of the surface.
class CFLReportGraphicalSection : public CLVReportGraphicalSection {
    Q_OBJECT
public:
    CFLReportGraphicalSection(QFont font, CRElement* parent, QColor color);
    ~CFLReportGraphicalSection() override;

    CFLReportResultsGraphical* m_pGraphical;

protected:
    CLVReportResultsGraphical* CreateContent() override;
};
