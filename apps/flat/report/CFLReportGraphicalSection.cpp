#include "apps/flat/report/CFLReportGraphicalSection.h"

#include "apps/flat/report/CFLReportResultsGraphical.h"
#include "apps/flat/report/CFLReportTableHooks.h"
#include "reports/CPSPainter.h"

CFLReportGraphicalSection::CFLReportGraphicalSection(QFont font, CRElement* parent, QColor color)
    : CRSection(font, color, 5057, parent, 10, 5)
    , m_pGraphical(nullptr)
{
}

CFLReportGraphicalSection::~CFLReportGraphicalSection()
{
    // Still a child, the picture goes with the section's children.
    if (m_pGraphical && !m_pGraphical->parent())
        delete m_pGraphical;
}

bool CFLReportGraphicalSection::GetData()
{
    if (CFLReportTableHooks::HasApplication() && !m_pGraphical)
        m_pGraphical = new CFLReportResultsGraphical(this);
    return true;
}

bool CFLReportGraphicalSection::DrawBeforeChildren(CPSPainter& painter)
{
    return CRSection::DrawBeforeChildren(painter);
}
