/*
 * Draws the laser position view with a begin point. A cached background pixmap holds the axes, the
 * centred-area circle, the sensor name and the begin marker. Each paint copies only the dirty part
 * of that cache and then draws the laser dot, and the line from the begin point to the dot, on
 * top. SetDisplayMaxValues derives m_dScale, the device units per pixel, from the display maxima
 * and the widget size. Until m_dScale is nonzero, SetLaserPosition and SetBeginPosition return
 * without effect. Positions beyond the maxima hide the dot or invalidate the begin point.
 */
#include "frame/widgets/CJXVectorLaserPositionWidget.h"

#include "devcore/framework/CMDDeviceInterface.h"
#include "devproto/CMDCommon.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>

#include <climits>
#include <cmath>

CJXVectorLaserPositionWidget::CJXVectorLaserPositionWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXLaserPositionWidget(parent, flags)
{
    m_BeginPixmap = CDSDisplayScheme::GetPixmap(0x800a003);
    // -100 keeps the dot outside the widget; GetLaserDotPosition reports the same pair while the
    // dot is hidden.
    m_iLaserX = -100;
    m_iLaserY = -100;
    // A scale of 0 means no display range yet, and it blocks both position setters.
    m_dScale = 0.0;
    m_BackgroundPixmap = CDSDisplayScheme::GetPixmap(0x800a002);
    // The widget is fixed to the size of the background pixmap.
    setMinimumSize(m_BackgroundPixmap.size());
    setMaximumSize(m_BackgroundPixmap.size());
    ReadCenteredAreaWidth();
}

CJXVectorLaserPositionWidget::~CJXVectorLaserPositionWidget() = default;

// With no current sensor the previous width stays; a non-finite width becomes 0, which later gives
// a radius of 0 and no area marker.
void CJXVectorLaserPositionWidget::ReadCenteredAreaWidth()
{
    if (CMDDeviceInterface* sensor = GetCurrentSensor()) {
        const double width = sensor->GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED);
        m_dCenteredAreaWidth = std::isfinite(width) ? width : 0.0;
    }
}

// The scale is the larger units-per-pixel ratio, so both axes fit inside a 10-pixel margin.
// Example: a 220×220 widget gives halves of 100; x=2.0 and y=1.0 give max(0.02, 0.01) = 0.02.
// Non-positive maxima, or a widget too small for the margin, keep the old values, but the view is
// still rebuilt and repainted.
void CJXVectorLaserPositionWidget::SetDisplayMaxValues(double x, double y)
{
    if (x > 0 && y > 0) {
        const int halfWidth = (width() - 20) / 2;
        const int halfHeight = (height() - 20) / 2;
        if (halfWidth > 0 && halfHeight > 0) {
            m_dDisplayMaxX = x;
            m_dDisplayMaxY = y;
            m_iHalfWidth = halfWidth;
            m_iHalfHeight = halfHeight;
            m_dScale = qMax(x / halfWidth, y / halfHeight);
        }
    }
    ReadCenteredAreaWidth();
    Repaint();
    update();
}

QPixmap CJXVectorLaserPositionWidget::GetBackgroundPixmap()
{
    // copy() gives the painter a pixmap of its own to draw on, not the one the scheme returned.
    return CDSDisplayScheme::GetPixmap(0x800a002).copy();
}

// Rebuilds the cache in layer order, so the begin marker lies over the axes. With a null pixmap
// the cache stays null.
void CJXVectorLaserPositionWidget::Repaint()
{
    m_BackgroundPixmap = GetBackgroundPixmap();
    if (m_BackgroundPixmap.isNull())
        return;
    QPainter painter(&m_BackgroundPixmap);
    PaintAxisAndCircle(painter);
    PaintSensorName(painter);
    PaintBeginIndicator(painter);
}

void CJXVectorLaserPositionWidget::resizeEvent(QResizeEvent* event)
{
    if (!event)
        return;
    // Passing the stored maxima back in recomputes the half sizes and the scale for the new size,
    // and rebuilds the cache.
    SetDisplayMaxValues(m_dDisplayMaxX, m_dDisplayMaxY);
    if (event->size().isEmpty())
        return;
    // The canvas takes the event's size, so the cache covers the whole widget even where the
    // scheme pixmap is smaller. An empty size keeps the cache that Repaint built.
    QPixmap resized(event->size());
    resized.fill(Qt::transparent);
    QPainter painter(&resized);
    painter.drawPixmap(0, 0, m_BackgroundPixmap);
    PaintAxisAndCircle(painter);
    PaintSensorName(painter);
    PaintBeginIndicator(painter);
    painter.end();
    m_BackgroundPixmap = resized;
}

void CJXVectorLaserPositionWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    // The dot and the line are never baked into the cache. That is why moving the dot only needs
    // an update of the boxes it touched.
    painter.drawPixmap(rect, m_BackgroundPixmap, rect);
    if (m_bWarningShown)
        PaintWarning(painter, QRect(QPoint(0, 5), QPoint(width() - 1, height() - 1)), 16);
    PaintLaserIndicator(painter);
}

void CJXVectorLaserPositionWidget::PaintAxisAndCircle(QPainter& painter)
{
    // The radius in pixels is half the centred-area width divided by the scale. Example: 0.2 at a
    // scale of 0.02 gives 0.1 / 0.02 = 5.
    const int r = m_dScale != 0.0 ? TruncateToInt(m_dCenteredAreaWidth * 0.5 / m_dScale) : 10;
    const int centreX = width() / 2;
    const int centreY = height() / 2;
    CMDDeviceInterface* sensor = GetCurrentSensor();
    // Without a sensor nothing is drawn, not even the axes.
    if (!sensor)
        return;
    // A marker larger than the view would only overflow the arithmetic.
    const bool marker = r > 0 && r < INT_MAX / 4;
    const int left = marker ? centreX - r : centreX;
    const int top = marker ? centreY - r : centreY;
    // Without a marker, left and top fall back to the centre point.
    PaintCentredArea(painter, sensor, marker, left, top, r, 12, height() - 13);
    painter.drawLine(9, centreY, width() - 10, centreY);
    painter.drawLine(centreX, 12, centreX, height() - 13);
}

void CJXVectorLaserPositionWidget::PaintSensorName(QPainter& painter)
{
    if (m_sSensorName.isEmpty() || !m_bShowSensorName)
        return;
    painter.setFont(CDSDisplayScheme::GetFont(9));
    painter.setPen(Qt::blue);
    painter.drawText(QRect(QPoint(9, 9), QPoint(width() - 12, height() - 12)),
        Qt::AlignHCenter | Qt::AlignBottom, m_sSensorName);
}

void CJXVectorLaserPositionWidget::PaintBeginIndicator(QPainter& painter)
{
    // The marker is drawn only while m_iBeginValid is exactly 1.
    if (m_iBeginHidden || m_iBeginValid != 1 || m_BeginPixmap.isNull())
        return;
    painter.drawPixmap(
        m_iBeginX - m_BeginPixmap.width() / 2, m_iBeginY - m_BeginPixmap.height() / 2, m_BeginPixmap);
}

void CJXVectorLaserPositionWidget::PaintLaserIndicator(QPainter& painter)
{
    if (!m_iLaserVisible)
        return;
    painter.drawPixmap(m_iLaserX - 6, m_iLaserY - 6, m_LaserPixmap);
    // Antialiasing is switched on for the line only and switched off again afterwards.
    if (!m_iBeginHidden && m_iBeginValid) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawLine(m_iBeginX, m_iBeginY, m_iLaserX, m_iLaserY);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

void CJXVectorLaserPositionWidget::SetBeginPosition(double x, double y)
{
    // With no scale the position cannot be mapped to pixels.
    if (m_iBeginHidden || m_dScale == 0.0)
        return;
    x = FiniteOrUndefined(x);
    y = FiniteOrUndefined(y);
    // Leaving the range invalidates the begin point only once. The cache is rebuilt without the
    // marker and the whole widget is updated; later out-of-range calls find m_iBeginValid at 0 and
    // do nothing.
    if (std::fabs(x) > m_dDisplayMaxX || std::fabs(y) > m_dDisplayMaxY) {
        if (m_iBeginValid) {
            m_iBeginValid = 0;
            m_BackgroundPixmap = CDSDisplayScheme::GetPixmap(0x800a002).copy();
            if (!m_BackgroundPixmap.isNull()) {
                QPainter painter(&m_BackgroundPixmap);
                PaintAxisAndCircle(painter);
                PaintSensorName(painter);
            }
            update();
        }
        return;
    }
    m_iBeginX = GetXInWidgetCoordinates(x);
    m_iBeginY = GetYInWidgetCoordinates(y);
    // A coordinate equal to UNDEFINED_VALUE leaves the valid flag as it was.
    if (x != UNDEFINED_VALUE && y != UNDEFINED_VALUE)
        m_iBeginValid = 1;
    if (!m_BackgroundPixmap.isNull()) {
        QPainter painter(&m_BackgroundPixmap);
        PaintBeginIndicator(painter);
    }
    // The update covers a 10-pixel square around the new begin point.
    update(QRect(QPoint(m_iBeginX - 5, m_iBeginY - 5), QPoint(m_iBeginX + 4, m_iBeginY + 4)));
}

// Covers the dot's 14-pixel square and the begin point's 10-pixel square, and everything between
// them, so the line is included. Example: dot (50,60) and begin (100,100) give (43,53) to
// (104,104).
QRect CJXVectorLaserPositionWidget::BoxWithBegin(int dotX, int dotY) const
{
    return QRect(QPoint(qMin(dotX - 7, m_iBeginX - 5), qMin(dotY - 7, m_iBeginY - 5)),
        QPoint(qMax(dotX + 7, m_iBeginX + 5) - 1, qMax(dotY + 7, m_iBeginY + 5) - 1));
}

void CJXVectorLaserPositionWidget::SetLaserPosition(double x, double y, const QColor& /*colour*/)
{
    if (m_dScale == 0.0)
        return;
    x = FiniteOrUndefined(x);
    y = FiniteOrUndefined(y);
    // An out-of-range dot is hidden with a full update, even when it was already hidden.
    if (std::fabs(x) > m_dDisplayMaxX || std::fabs(y) > m_dDisplayMaxY) {
        m_iLaserVisible = 0;
        update();
        return;
    }
    const int px = GetXInWidgetCoordinates(x);
    const int py = GetYInWidgetCoordinates(y);
    // The same pixel position while visible needs no repaint.
    if (px == m_iLaserX && py == m_iLaserY && m_iLaserVisible)
        return;
    const QRect oldArea
        = (m_iLaserVisible && m_iBeginValid == 1) ? BoxWithBegin(m_iLaserX, m_iLaserY) : rect();
    m_iLaserVisible = 1;
    m_iLaserX = px;
    m_iLaserY = py;
    if (m_iBeginValid != 1)
        update();
    else
        update(oldArea.united(BoxWithBegin(px, py)));
}

// Rebuilds the cache first, then hides the dot and repaints everything.
void CJXVectorLaserPositionWidget::ResetLaser()
{
    Repaint();
    m_iLaserVisible = 0;
    update();
}

void CJXVectorLaserPositionWidget::GetLaserDotPosition(int& x, int& y) const
{
    if (m_iLaserVisible) {
        x = m_iLaserX;
        y = m_iLaserY;
    } else {
        x = -100;
        y = -100;
    }
}
