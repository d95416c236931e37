#include "apps/flat/report/CFLReportResultsGraphical.h"

#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "reports/CPSPainter.h"

#include <QPixmap>
#include <QRect>
#include <QSize>

#include <algorithm>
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
    const int scale = PrintScale(painter);
    const QSize size = PictureSize(painter, w);
    std::unique_ptr<CFLSurfaceResultWidget> surface(new CFLSurfaceResultWidget(nullptr, Qt::WindowFlags()));
    if (ExceedsPage(m_nCurrentY + size.height(), painter))
        BreakPage(painter);
    // Drawn smaller and enlarged pixel by pixel, so that its values and
    // names can be read; a plate too tall for the width stands centred.
    surface->resize(size.width() / scale, size.height() / scale);
    QPixmap picture = surface->GrabPixmap();
    if (scale > 1)
        picture = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int centred = (TEXT_FLAGS & ~int(Qt::AlignLeft)) | Qt::AlignHCenter;
    DrawPixmap(painter, picture, picture.width() < w ? centred : TEXT_FLAGS);
}

// As wide as the area and as high as the plate needs, at most half a page.
QSize CFLReportResultsGraphical::PictureSize(CPSPainter& painter, int width) const
{
    const int scale = PrintScale(painter);
    const int highest = std::max(1, painter.GetDeviceHeight() / 2);
    return CFLSurfaceResultWidget::PictureSize(width / scale, highest / scale) * scale;
}

int CFLReportResultsGraphical::GetBlockHeight(CPSPainter& painter, int width) const
{
    return HasCurrentGrid() ? PictureSize(painter, width).height() : 0;
}
