#include "apps/straight/report/CSTReportGraphicalSection.h"

#include "apps/straight/report/CSTReportResultsGraphical.h"
#include "reports/CPSPainter.h"

CSTReportGraphicalSection::CSTReportGraphicalSection(QFont font, CRElement* parent, QColor color)
    : CLVReportGraphicalSection(font, parent, color)
    , m_pResultsGraph(nullptr)
    , m_eDirection(1)
{
}

CSTReportGraphicalSection::~CSTReportGraphicalSection() = default;

void CSTReportGraphicalSection::SetDirection(int direction)
{
    m_eDirection = direction;
    if (m_pResultsGraph)
        m_pResultsGraph->SetDirection(direction);
}

CRElement* CSTReportGraphicalSection::CreateContent()
{
    m_pResultsGraph = new CSTReportResultsGraphical(this);
    m_pResultsGraph->SetDirection(m_eDirection);
    return m_pResultsGraph;
}

int CSTReportGraphicalSection::GetHeightKeptWithTitle(CPSPainter& painter)
{
    // The graph stands in the section's viewport less its margin.
    if (!m_pResultsGraph)
        return 0;
    return m_nSpacing + m_pResultsGraph->GetBlockHeight(painter, m_rectViewport.width() - m_nMargin);
}
