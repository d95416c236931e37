/*
 * Draws where the laser hits the detector, using a cached background pixmap. Repaint rebuilds that
 * pixmap from the scheme picture and adds the axes, the current sensor's centred-area marker and
 * the sensor name. Trace mode stamps past dots onto it. PaintWidget copies it to the screen and
 * adds the warning, the dot and the caption. SetDisplayMaxValues has to be called with positive
 * maxima first, since it sets the scale from sensor units to pixels; until then SetLaserPosition
 * does nothing.
 */
#include "frame/widgets/CJXLaserPositionWidget.h"

#include "common/CJXPort.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QRegularExpression>
#include <QResizeEvent>

#include <climits>
#include <cmath>

const QColor CJXLaserPositionWidget::BACKGROUNDCOLOR(255, 255, 255, 70);
const QColor CJXLaserPositionWidget::LASERCOLOR(255, 0, 0, 255);
const QColor CJXLaserPositionWidget::TRACINGCOLOR(0, 255, 0, 255);
const QColor CJXLaserPositionWidget::MIDDLECOLOR(0, 100, 0, 50);

CJXLaserPositionWidget::CJXLaserPositionWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    m_BackgroundPixmap = CDSDisplayScheme::GetPixmap(0x8003009);
    m_LaserPixmap = CDSDisplayScheme::GetPixmap(0x8003000);
    // The widget's size is fixed to the background picture's size.
    setMinimumSize(m_BackgroundPixmap.size());
    setMaximumSize(m_BackgroundPixmap.size());
    // The default widths stay in place when no sensor is on the current channel.
    ReadAreaWidths();
}

CJXLaserPositionWidget::~CJXLaserPositionWidget() = default;

CMDDeviceInterface* CJXLaserPositionWidget::GetCurrentSensor()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel())
                 : nullptr;
}

int CJXLaserPositionWidget::TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int CJXLaserPositionWidget::AreaWidthToInt(double width)
{
    // Newer sensors answer NaN for an area they lack.
    if (!std::isfinite(width) || std::fabs(width) >= static_cast<double>(INT_MAX))
        return 0;
    return static_cast<int>(width);
}

double CJXLaserPositionWidget::FiniteOrUndefined(double value)
{
    return std::isfinite(value) ? value : UNDEFINED_VALUE;
}

void CJXLaserPositionWidget::ReadAreaWidths()
{
    if (CMDDeviceInterface* sensor = GetCurrentSensor()) {
        m_iOuterAreaWidth = AreaWidthToInt(sensor->GetAreaWidth(CMDCommon::LASER_POSITION_END));
        m_iCenteredAreaWidth = AreaWidthToInt(sensor->GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED));
    }
}

void CJXLaserPositionWidget::SetDisplayMaxValues(double x, double y)
{
    // Maxima that are not positive keep the previous scale and drawing area.
    if (x > 0 && y > 0) {
        // Keeps 10 pixels of margin at each side and 35 pixels vertically in all: 220 by 235
        // pixels give half-sizes of 100 and 100.
        const int halfWidth = (width() - 20) / 2;
        const int halfHeight = (height() - 35) / 2;
        const int smaller = qMin(halfWidth, halfHeight);
        // A view too small for a drawing area keeps showing nothing.
        if (smaller > 0) {
            m_dDisplayMaxX = x;
            m_dDisplayMaxY = y;
            m_iHalfWidth = halfWidth;
            m_iHalfHeight = halfHeight;
            // Units per pixel, dividing the larger maximum by the smaller half-size so both axes
            // fit: maxima of 50 and 30 over 100 pixels give 0.5.
            m_dScale = qMax(x, y) / smaller;
        }
    }
    // Area widths are read again so the marker follows the sensor that is now on the channel.
    ReadAreaWidths();
    Repaint();
    update();
}

int CJXLaserPositionWidget::GetXInWidgetCoordinates(double x)
{
    // Before a scale is set, every position maps to the centre.
    if (m_dScale == 0.0)
        return m_iHalfWidth + 10;
    // The value is cut to tenths of a unit first: with scale 0.5 and half width 100, x = 1.23
    // becomes 1.2, which is 2.4 pixels, giving column 112.
    return TruncateToInt(std::trunc(x * 10.0) / 10.0 / m_dScale + m_iHalfWidth + 10);
}

int CJXLaserPositionWidget::GetYInWidgetCoordinates(double y)
{
    if (m_dScale == 0.0)
        return m_iHalfHeight + 10;
    // Negated so that positive y lies above the centre: with the same numbers, y = 1.23 gives row
    // 107.
    return TruncateToInt(std::trunc(-y * 10.0) / 10.0 / m_dScale + m_iHalfHeight + 10);
}

void CJXLaserPositionWidget::SetLaserPosition(double x, double y, const QColor& traceColour)
{
    if (m_dScale == 0.0)
        return;
    // A position that is not finite becomes -999.666, which hides the dot whenever the display
    // maxima are smaller than that.
    x = FiniteOrUndefined(x);
    y = FiniteOrUndefined(y);
    // Beyond either maximum the dot disappears, and the last pixel position is kept.
    if (std::fabs(x) > m_dDisplayMaxX || std::fabs(y) > m_dDisplayMaxY) {
        m_iLaserVisible = 0;
        update();
        return;
    }
    const int px = GetXInWidgetCoordinates(x);
    const int py = GetYInWidgetCoordinates(y);
    QRect oldArea;
    // In trace mode the previous dot is stamped into the cached background before the dot moves,
    // leaving a trail that lasts until the next Repaint.
    if (m_bTraceMode) {
        QPainter painter(&m_BackgroundPixmap);
        PaintTraceIndicator(painter, traceColour);
        // The square from 7 pixels before to 6 pixels after the old position covers where the dot
        // was drawn.
        oldArea = QRect(QPoint(m_iLaserX - 7, m_iLaserY - 7), QPoint(m_iLaserX + 6, m_iLaserY + 6));
    } else if (m_iLaserVisible) {
        oldArea = QRect(QPoint(m_iLaserX - 7, m_iLaserY - 7), QPoint(m_iLaserX + 6, m_iLaserY + 6));
    } else {
        // If no dot was shown before, the whole widget is refreshed.
        oldArea = rect();
    }
    m_iLaserVisible = 1;
    m_iLaserX = px;
    m_iLaserY = py;
    // The two squares only, not the box around them.
    update(QRegion(oldArea) + QRegion(QRect(QPoint(px - 7, py - 7), QPoint(px + 6, py + 6))));
}

void CJXLaserPositionWidget::SetLaserPositionOutOfRange()
{
    // Hides the dot when either display maximum is below 99; otherwise the dot is placed at (99,
    // 99).
    SetLaserPosition(99.0, 99.0, TRACINGCOLOR);
}

void CJXLaserPositionWidget::ResetLaser()
{
    // Rebuilding the background also removes any trace.
    Repaint();
    m_iLaserVisible = 0;
    update();
}

void CJXLaserPositionWidget::SetInitializing()
{
    m_bWarningShown = false;
    ResetLaser();
}

void CJXLaserPositionWidget::SetAutoSensorName()
{
    CMDDeviceInterface* sensor = GetCurrentSensor();
    if (!sensor)
        return;
    const int port = sensor->GetCommunicationPort();
    QString name;
    // Only radio ports get a name; any other port clears it.
    if (port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_LAST) {
        // The first standalone run of five or more digits in the Bluetooth name goes into a
        // translated text. If there is no such run, the name shown stays as it was.
        static const QRegularExpression digits(QStringLiteral("\\b(\\d{5,})\\b"));
        const QRegularExpressionMatch match = digits.match(sensor->GetBluetoothName());
        if (!match.hasMatch())
            return;
        name = CITranslator::Str(2582).arg(match.captured(1));
    }
    // Redraws only on a change, since Repaint also wipes the trace.
    if (name != m_sSensorName) {
        m_sSensorName = name;
        Repaint();
        update();
    }
}

void CJXLaserPositionWidget::Repaint()
{
    m_BackgroundPixmap = GetBackgroundPixmap();
    // Without a picture nothing is drawn on it.
    if (m_BackgroundPixmap.isNull())
        return;
    QPainter painter(&m_BackgroundPixmap);
    PaintAxisAndCircle(painter);
    PaintSensorName(painter);
}

QPixmap CJXLaserPositionWidget::GetBackgroundPixmap()
{
    // A deep copy, so drawing on it leaves the scheme's picture untouched.
    return CDSDisplayScheme::GetPixmap(0x8003009).copy();
}

void CJXLaserPositionWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Copies only the exposed part of the cached background.
    painter.drawPixmap(rect, m_BackgroundPixmap, rect);
    if (m_bWarningShown)
        PaintWarning(painter, QRect(QPoint(0, 8), QPoint(width() - 1, height() - 4)), 14);
    PaintLaserIndicator(painter);
    if (!m_sCaption.isEmpty())
        painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 4)),
            Qt::AlignHCenter | Qt::AlignBottom, m_sCaption);
}

void CJXLaserPositionWidget::PaintWarning(QPainter& painter, const QRect& rect, int maxChars)
{
    const QFont font = painter.font();
    const QPen pen = painter.pen();
    painter.setPen(Qt::red);
    painter.setFont(CDSDisplayScheme::GetFont(0x109));
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, CITranslator::Str(1852).left(maxChars));
    painter.setFont(font);
    painter.setPen(pen);
}

void CJXLaserPositionWidget::PaintLaserIndicator(QPainter& painter)
{
    // The dot's picture is placed 6 pixels up and to the left of the position.
    if (m_iLaserVisible)
        painter.drawPixmap(m_iLaserX - 6, m_iLaserY - 6, m_LaserPixmap);
}

void CJXLaserPositionWidget::PaintTraceIndicator(QPainter& painter, const QColor& colour)
{
    if (!m_iLaserVisible)
        return;
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.setPen(colour);
    // A small disc around the position in the given colour, drawn into whatever the painter
    // targets.
    painter.drawEllipse(QRect(QPoint(m_iLaserX - 3, m_iLaserY - 3), QPoint(m_iLaserX + 2, m_iLaserY + 2)));
}

void CJXLaserPositionWidget::PaintAxisAndCircle(QPainter& painter)
{
    CMDDeviceInterface* sensor = GetCurrentSensor();
    if (!sensor)
        return;
    const int centreX = m_iHalfWidth + 10;
    const int centreY = m_iHalfHeight + 10;
    // The manual device answers 0 and the newer sensors NaN for an area they
    // lack: no marker then, only the axes.
    const bool marker = m_iOuterAreaWidth > 0 && m_iCenteredAreaWidth > 0;
    // The marker radius is scaled from the half width by the ratio of the centred width to the
    // outer width: 6000, 2500 and half width 100 give r = 41. The product is taken in 64 bits and
    // capped, so the doubled offsets stay inside int.
    const int r = marker
        ? static_cast<int>(qMin<qint64>(
            static_cast<qint64>(m_iHalfWidth) * m_iCenteredAreaWidth / m_iOuterAreaWidth, INT_MAX / 4))
        : 0;
    const int left = centreX - r;
    const int top = centreY - r;
    // The band runs from y 13 to 31 pixels above the bottom, 3 pixels short of the vertical axis'
    // lower end.
    PaintCentredArea(painter, sensor, marker, left, top, r, 13, height() - 31);
    // The axes pass through the centre and use the pen that PaintCentredArea leaves.
    painter.drawLine(10, centreY, width() - 10, centreY);
    painter.drawLine(centreX, 13, centreX, height() - 28);
}

void CJXLaserPositionWidget::PaintCentredArea(QPainter& painter, CMDDeviceInterface* sensor, bool marker,
    int left, int top, int r, int bandTop, int bandBottom)
{
    // This fill is used by the band, the rectangle and the circle alike.
    painter.setBrush(QBrush(MIDDLECOLOR, Qt::SolidPattern));
    if (m_bBandMode) {
        // In band mode only the pen's style changes, so the axes keep the painter's colour and go
        // back to solid lines.
        QPen pen = painter.pen();
        if (marker) {
            pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            painter.drawRect(QRect(QPoint(left, bandTop), QPoint(left + 2 * r - 1, bandBottom)));
        }
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::black);
        if (marker) {
            const QRect area(QPoint(left, top), QPoint(left + 2 * r - 1, top + 2 * r - 1));
            // The shape is asked of the sensor; any answer other than a rectangle draws a circle.
            if (sensor->GetAreaShape(CMDCommon::LASER_POSITION_CENTERED) == CMDCommon::AREA_SHAPE_RECTANGLE) {
                painter.drawRect(area);
            } else {
                // Smoothing is switched on for the circle only and switched off again before the
                // axes.
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawEllipse(area);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
        }
    }
}

void CJXLaserPositionWidget::PaintSensorName(QPainter& painter)
{
    if (!m_bShowSensorName)
        return;
    painter.setFont(CDSDisplayScheme::GetFont(9));
    painter.setPen(Qt::blue);
    painter.drawText(QRect(QPoint(10, 10), QPoint(width() - 11, height() - 26)),
        Qt::AlignHCenter | Qt::AlignBottom, m_sSensorName);
}

void CJXLaserPositionWidget::resizeEvent(QResizeEvent* event)
{
    if (!event)
        return;
    // Recomputes the half-sizes and the scale for the new size from the maxima already set. Before
    // any maxima are set, this only rereads the widths and repaints.
    SetDisplayMaxValues(m_dDisplayMaxX, m_dDisplayMaxY);
    Repaint();
}
