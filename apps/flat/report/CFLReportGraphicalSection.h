#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CFLReportResultsGraphical;
class CPSPainter;
class CRElement;

// A titled report section holding the picture of the surface.
class CFLReportGraphicalSection : public CRSection {
    Q_OBJECT
public:
    CFLReportGraphicalSection(QFont font, CRElement* parent, QColor color);
    ~CFLReportGraphicalSection() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

    CFLReportResultsGraphical* m_pGraphical;
};
