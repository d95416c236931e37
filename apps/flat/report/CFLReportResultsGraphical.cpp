#include "apps/flat/report/CFLReportResultsGraphical.h"

#include "apps/flat/report/CFLReportTableHooks.h"
#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QPixmap>
#include <QRect>

#include <memory>

namespace {
const int kFlatResultsGraphicalFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextWordWrap;
}

CFLReportResultsGraphical::CFLReportResultsGraphical(CRElement* parent)
    : CRElement(parent, nullptr, 10, 10)
{
}

CFLReportResultsGraphical::~CFLReportResultsGraphical() = default;

bool CFLReportResultsGraphical::GetData()
{
    return CFLReportTableHooks::HasApplication() && CFLReportTableHooks::Grid();
}

bool CFLReportResultsGraphical::DrawBeforeChildren(CPSPainter& painter)
{
    CWEGridController* grid = CFLReportTableHooks::Grid();
    if (!grid)
        return false;
    if (!grid->GetWork() || !grid->GetWork()->GetCurrentGrid()) {
        CRElement::DrawText(painter, CITranslator::Str(2160), kFlatResultsGraphicalFlags);
        return false;
    }
    const bool result = CRElement::DrawBeforeChildren(painter);
    DrawResultsPicture(painter);
    return result;
}

void CFLReportResultsGraphical::DrawResultsPicture(CPSPainter& painter)
{
    CWEGridController* grid = CFLReportTableHooks::Grid();
    if (!grid || !grid->GetWork() || !grid->GetWork()->GetCurrentGrid() || !painter.GetDevicePainter())
        return;
    const int w = painter.GetViewport().width();
    if (w <= 0)
        return;
    const int h = w / 3;
    std::unique_ptr<CFLSurfaceResultWidget> surface(new CFLSurfaceResultWidget(nullptr, Qt::WindowFlags()));
    if (ExceedsPage(m_nCurrentY + h, painter))
        BreakPage(painter);
    surface->resize(w, h);
    const QPixmap picture = surface->GrabPixmap();
    DrawPixmap(painter, picture, kFlatResultsGraphicalFlags);
}
