#include "apps/straight/report/CSTReportGraphicalSection.h"

#include "apps/straight/report/CSTReportResultsGraphical.h"
#include "apps/straight/report/CSTReportSectionData.h"
#include "reports/CPSPainter.h"

CSTReportGraphicalSection::CSTReportGraphicalSection(QFont font, CRElement* parent, QColor color)
    : CRSection(font, color, 5057, parent, 10, 5)
    , m_pResultsGraph(nullptr)
    , m_eDirection(1)
{
}

CSTReportGraphicalSection::~CSTReportGraphicalSection()
{
    // Still a child, the graph goes with the section's children.
    if (m_pResultsGraph && !m_pResultsGraph->parent())
        delete m_pResultsGraph;
}

void CSTReportGraphicalSection::SetDirection(int direction)
{
    m_eDirection = direction;
    if (m_pResultsGraph)
        m_pResultsGraph->SetDirection(direction);
}

bool CSTReportGraphicalSection::GetData()
{
    if (CSTReportSectionData::HasApplication() && !m_pResultsGraph) {
        m_pResultsGraph = new CSTReportResultsGraphical(this);
        m_pResultsGraph->SetDirection(m_eDirection);
    }
    return true;
}

bool CSTReportGraphicalSection::DrawBeforeChildren(CPSPainter& painter)
{
    return CRSection::DrawBeforeChildren(painter);
}

int CSTReportGraphicalSection::GetHeightKeptWithTitle(CPSPainter& painter)
{
    // The graph stands in the section's viewport less its margin.
    if (!m_pResultsGraph)
        return 0;
    return m_nSpacing + m_pResultsGraph->GetBlockHeight(painter, m_rectViewport.width() - m_nMargin);
}
