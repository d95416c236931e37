/*
 * Draws the line of the measurement screen. Points with readings get measured or unmeasured
 * pictures, and other points fall back to the base drawing. Init turns off the zoom-out limit and
 * loads the extra pictures. Up, down, their long presses, the decimal point and minus all go
 * through Zoom, while Enter and the other number keys are left unhandled.
 */
#include "apps/straight/views/CSTLineMeasurementWidget.h"

#include "basemodel/CBValue.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPoint>

CSTLineMeasurementWidget::CSTLineMeasurementWidget(QWidget* pParent, Qt::WindowFlags flags)
    : CSTLineWidget(pParent, flags)
{
    Init();
}

CSTLineMeasurementWidget::~CSTLineMeasurementWidget() = default;

void CSTLineMeasurementWidget::Init()
{
    LoadPixmaps();
    // The dimensions screen limits zooming out; here the whole line may show.
    if (CWEViewSingleLine* view = View())
        view->m_bZoomOutLimited = false;
}

void CSTLineMeasurementWidget::LoadPixmaps()
{
    // The base constructor loads the base pictures through its own call.
    m_pixMeasured = CDSDisplayScheme::GetPixmap(0x09000006);
    m_pixUnmeasured = CDSDisplayScheme::GetPixmap(0x09000005);
    m_pixMeasuredFixed = CDSDisplayScheme::GetPixmap(0x09000008);
    m_pixUnmeasuredFixed = CDSDisplayScheme::GetPixmap(0x09000007);
}

void CSTLineMeasurementWidget::UpdateViewportSize()
{
    // The viewport loses a LINE_MARGIN on each side: a 240-pixel widget with a margin of 10 gives
    // 220.
    if (CWEViewSingleLine* view = View())
        view->SetViewportPixelSize(width() - 2 * LINE_MARGIN, height(), false);
}

void CSTLineMeasurementWidget::focusInEvent(QFocusEvent* event)
{
    // Calls the handler of QWidget directly, not the one of CSTLineWidget.
    QWidget::focusInEvent(event);
}

bool CSTLineMeasurementWidget::Zoom(bool in)
{
    if (CWEViewSingleLine* view = View()) {
        if (in)
            view->ZoomIn();
        else
            view->ZoomOut();
    }
    // Repaints and reports the key handled even when no view exists.
    update();
    return true;
}

bool CSTLineMeasurementWidget::OnJoystick(int key)
{
    if (key == WIDGET_KEY_UP || key == WIDGET_KEY_DOWN)
        return Zoom(key == WIDGET_KEY_UP);
    return CSTLineWidget::OnJoystick(key);
}

bool CSTLineMeasurementWidget::OnJoystickLong(int key)
{
    if (key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN)
        return Zoom(key == WIDGET_KEY_LONG_UP);
    return CSTLineWidget::OnJoystickLong(key);
}

bool CSTLineMeasurementWidget::OnHardKey(int key)
{
    // Enter belongs to the screen and its controller.
    if (key == WIDGET_KEY_ENTER)
        return false;
    return CSTLineWidget::OnHardKey(key);
}

bool CSTLineMeasurementWidget::OnNumericKey(int key)
{
    if (key == WIDGET_KEY_NUMERIC_POINT || key == WIDGET_KEY_NUMERIC_MINUS)
        return Zoom(key == WIDGET_KEY_NUMERIC_POINT);
    // Other number keys are not passed to the base and stay unhandled.
    return false;
}

void CSTLineMeasurementWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    // Null points, hidden points and points with no readings use the base drawing.
    if (!point || point->GetMeasurementCount() == 0 || !point->IsVisible()) {
        CSTLineWidget::DrawPoint(painter, point, x, y, focused);
        return;
    }
    const bool measured = point->IsMeasured();
    const QPixmap& picture = measured ? m_pixMeasured : m_pixUnmeasured;
    const QPixmap& pictureFixed = measured ? m_pixMeasuredFixed : m_pixUnmeasuredFixed;
    // Every picture below shares the top-left of the main picture, centred by half its width on
    // both axes.
    const int half = picture.width() / 2;
    const QPoint at(x - half, y - half);
    // Drawn in order: the focus picture underneath, then the offset marker, the point picture, and
    // the custom-name mark on top.
    if (focused)
        painter.drawPixmap(at, point->IsFixed() ? m_pixPointFocusedFixed : m_pixPointFocused);
    if (point->GetOffset().GetValue() != 0.0)
        painter.drawPixmap(at, m_pixPointOffset);
    painter.drawPixmap(at, point->IsFixed() ? pictureFixed : picture);
    if (point->IsUserNamed())
        painter.drawPixmap(at, m_pixPointCustomName);
}
