#include "apps/flat/report/CFLReportResultsGraphical.h"

#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "reports/CPSPainter.h"

#include <QPixmap>
#include <QRect>

#include <memory>

CFLReportResultsGraphical::CFLReportResultsGraphical(CRElement* parent)
    : CLVReportResultsGraphical(parent)
{
}

CFLReportResultsGraphical::~CFLReportResultsGraphical() = default;

void CFLReportResultsGraphical::DrawResultsPicture(CPSPainter& painter)
{
    if (!HasCurrentGrid() || !painter.GetDevicePainter())
        return;
    const int w = painter.GetViewport().width();
    if (w <= 0)
        return;
    const int h = GetBlockHeight(painter, w);
    std::unique_ptr<CFLSurfaceResultWidget> surface(new CFLSurfaceResultWidget(nullptr, Qt::WindowFlags()));
    if (ExceedsPage(m_nCurrentY + h, painter))
        BreakPage(painter);
    surface->resize(w, h);
    const QPixmap picture = surface->GrabPixmap();
    DrawPixmap(painter, picture, TEXT_FLAGS);
}

int CFLReportResultsGraphical::GetBlockHeight(CPSPainter&, int width) const
{
    return HasCurrentGrid() ? width / 3 : 0;
}
