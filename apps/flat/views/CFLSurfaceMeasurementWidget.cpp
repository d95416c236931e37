/*
 * Draws the measurement screen's surface. It uses the base widget's surface drawing, but points
 * that already hold readings get their own pictures, large or small, showing whether they have a
 * result. Construction first loads the base picture set in the base constructor and then adds this
 * set. It also turns off the zoom-out limit on the shared rectangular view. Enter is left
 * unhandled here, so the owning screen takes it; all other keys go to the base handlers.
 */
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEViewRectangular.h"

#include <QPainter>

namespace {

// Fetched in enum order: measured, then resultless, then the same two small. Index 0 or 1 plus
// PIX_MEASURED_SMALL therefore picks the small form.
const long kMeasuredPictureIds[CFLSurfaceMeasurementWidget::MEASURED_PIXMAP_COUNT] = {
    0x9013026,
    0x9013027,
    0x9013031,
    0x9013030,
};

} // namespace

CFLSurfaceMeasurementWidget::CFLSurfaceMeasurementWidget(QWidget* parent, Qt::WindowFlags flags)
    : CFLSurfaceWidget(parent, flags)
{
    Init();
}

CFLSurfaceMeasurementWidget::~CFLSurfaceMeasurementWidget() = default;

void CFLSurfaceMeasurementWidget::Init()
{
    // The qualified call runs this class's loader. The base constructor's Init has already filled
    // the base set, and only the four measured pictures are added here. The zoom-out flag is set
    // on the shared view singleton, so it holds for every widget that uses that view.
    CFLSurfaceMeasurementWidget::LoadPixmaps();
    if (CWEViewRectangular* view = View())
        view->m_bZoomOutLimited = false;
}

void CFLSurfaceMeasurementWidget::LoadPixmaps()
{
    for (int i = 0; i < MEASURED_PIXMAP_COUNT; ++i)
        m_aMeasuredPixmaps[i] = CDSDisplayScheme::GetPixmap(kMeasuredPictureIds[i]);
}

void CFLSurfaceMeasurementWidget::InitializeViewport()
{
    UpdateViewportSize(false);
    if (CWEViewRectangular* view = View()) {
        const int horizontal = LEFT_MARGIN + RIGHT_MARGIN + SURFACE_POINT_SIZE + 2 * SURFACE_BORDER_SIZE;
        const int vertical = TOP_MARGIN + BOTTOM_MARGIN + SURFACE_POINT_SIZE + 2 * SURFACE_BORDER_SIZE;
        // Its own size sets the scale, as on the results graph: a scale made
        // for another screen's larger graph cut the grid here.
        view->SetViewportPixelSize(width() - horizontal, height() - vertical, true);
    }
}

void CFLSurfaceMeasurementWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    // A null point, a point without readings and a hidden point are all drawn by the base class
    // unchanged.
    if (!point || point->GetMeasurementCount() == 0 || !point->IsVisible()) {
        CFLSurfaceWidget::DrawPoint(painter, point, x, y, focused);
        return;
    }
    // For example, a measured point drawn small gives 0 + 2 = PIX_MEASURED_SMALL, and a resultless
    // large one gives 1 + 0.
    const int index = (point->IsMeasured() ? PIX_MEASURED : PIX_MEASURED_RESULTLESS)
        + (m_bLargePoints ? 0 : PIX_MEASURED_SMALL);
    const QPixmap& measured = m_aMeasuredPixmaps[index];
    const int half = measured.width() / 2;
    // Drawing order sets which piece covers which: the ring first, then the fixed mark, then the
    // measured picture over both, and the name mark on top.
    if (focused) {
        const QPixmap& ring = m_aPixmaps[point->IsFixed() ? PIX_FOCUS_FIXED : PIX_FOCUS];
        painter.drawPixmap(x - ring.width() / 2, y - half, ring);
    }
    if (point->IsFixed()) {
        const QPixmap& fixed = m_aPixmaps[PIX_POINT_FIXED];
        painter.drawPixmap(x - fixed.width() / 2, y - half, fixed);
    }
    painter.drawPixmap(x - half, y - half, measured);
    if (point->IsUserNamed()) {
        const QPixmap& named = m_aPixmaps[m_bLargePoints ? PIX_POINT_NAMED : PIX_POINT_NAMED_SMALL];
        painter.drawPixmap(x - named.width() / 2, y - named.width() / 2, named);
    }
}

bool CFLSurfaceMeasurementWidget::OnJoystick(int key)
{
    return CFLSurfaceWidget::OnJoystick(key);
}

bool CFLSurfaceMeasurementWidget::OnJoystickLong(int key)
{
    return CFLSurfaceWidget::OnJoystickLong(key);
}

bool CFLSurfaceMeasurementWidget::OnHardKey(int key)
{
    // Enter starts a reading: the screen decides, also in edit mode.
    if (key == WIDGET_KEY_ENTER)
        return false;
    return CFLSurfaceWidget::OnHardKey(key);
}

bool CFLSurfaceMeasurementWidget::OnNumericKey(int key)
{
    return CFLSurfaceWidget::OnNumericKey(key);
}
