/*
 * Draws a round dial from three pictures the size of the widget. The background holds the mode
 * picture and a translucent disc. The range layer holds the measured and unusable pies and the
 * direction arrow. The points layer holds one tick or sector per reading. PaintWidget copies the
 * dirty area of each layer in that order and draws the sensor live on top, so moving the sensor
 * only invalidates SensorRect. SetControlPosition must come before drawing, since every layer uses
 * its centre and radius.
 */
#include "frame/widgets/CJXMeasurementProgressWidget.h"

#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QResizeEvent>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// MoveSensorToAngle drops an angle equal to this value.
constexpr double kProgressUndefined = -999.666;
constexpr int kProgressAngleText = 3213;
constexpr int kProgressAngleUnit = 6;
constexpr int kProgressLabelFont = 9;
// SetMeasuredPoint numbers only ticks up to this count.
constexpr int kProgressLastNumberedPoint = 19;

// The point at distance d from the centre in the direction of angle a
// (0 up, clockwise, y downwards).
QPointF ProgressPointAt(int cx, int cy, double d, double a)
{
    // Shifts the dial's 0 (up) to the maths 0 (right); with y pointing down, a growing angle then
    // turns clockwise. Example: a = 90 gives theta 0, the point d to the right; a = 0 gives sin
    // -1, the point d above the centre.
    const double theta = (a - 90.0) * M_PI / 180.0;
    return QPointF(cx + d * std::cos(theta), cy + d * std::sin(theta));
}

// Qt's angle in 1/16 degree for an angle of the dial.
int ProgressQtAngle(double a)
{
    // Qt counts counter-clockwise from the right in sixteenths of a degree: dial 0 maps to 1440,
    // dial 90 to 0, dial 180 to -1440. The cast truncates toward zero.
    return static_cast<int>((90.0 - a) * 16.0);
}

} // namespace

const QColor CJXMeasurementProgressWidget::TRANSPARENT_COLOR(255, 255, 255, 0);
const QColor CJXMeasurementProgressWidget::HALF_TRANSPARENT_COLOR(255, 255, 255, 100);

CJXMeasurementProgressWidget::CJXMeasurementProgressWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    Init();
}

CJXMeasurementProgressWidget::~CJXMeasurementProgressWidget() = default;

void CJXMeasurementProgressWidget::Init()
{
    // All geometry stays zero until SetControlPosition; mode 3 selects the multi-point picture in
    // ModePixmapId.
    m_dSensorAngle = 0.0;
    m_iStaticPixmap = 0x800300f;
    m_iMultiPointPixmap = 0x800300d;
    m_iSweepPixmap = 0x8003010;
    m_iPassModePixmap = 0x800300e;
    m_iCWPixmap = 0x8003017;
    m_iCCWPixmap = 0x8003018;
    m_iCenterX = 0;
    m_iCenterY = 0;
    m_iRadius = 0;
    m_iNumberOfPoints = 0;
    m_bSensorConnected = false;
    m_bShowPointNumbers = false;
    m_iLaserPixmap = 0x8003001;
    m_bPaintingEnabled = true;
    m_bShowSensorAngle = false;
    m_iMeasurementMode = 3;
    m_iMeasurementDirection = 0;
}

void CJXMeasurementProgressWidget::RequestRepaint()
{
    // While painting is disabled, requests are dropped; DisablePaiting(false) catches up with one
    // full update.
    if (m_bPaintingEnabled)
        update();
}

void CJXMeasurementProgressWidget::SetControlPosition(int x, int y, int r)
{
    // Only stores the geometry; layers drawn before keep the old centre until they are redrawn.
    m_iCenterX = x;
    m_iCenterY = y;
    m_iRadius = r;
}

void CJXMeasurementProgressWidget::SetMeasurementType(CBBaseMeasurement::EMeasurementMode mode)
{
    m_iMeasurementMode = static_cast<int>(mode);
    // A mode change redraws the background with the new picture and clears points, ranges and the
    // connected flag.
    RepaintEmptyWidget(true);
}

void CJXMeasurementProgressWidget::SetMeasurementDirection(CBBaseMeasurement::EMeasurementDirection direction)
{
    m_iMeasurementDirection = static_cast<int>(direction);
    // The arrow is drawn into the range layer, so this repaint shows a new direction only after
    // the next SetMeasuredRange or SetPassModeMeasuredRange.
    update();
}

void CJXMeasurementProgressWidget::SetSensorConnected(bool connected)
{
    m_bSensorConnected = connected;
    RequestRepaint();
}

void CJXMeasurementProgressWidget::ShowSensorAngle(bool show)
{
    if (m_bShowSensorAngle == show)
        return;
    m_bShowSensorAngle = show;
    RequestRepaint();
}

void CJXMeasurementProgressWidget::ShowMeasuredPointsNumbers(bool show)
{
    // Affects only ticks drawn later; nothing is repainted.
    m_bShowPointNumbers = show;
}

void CJXMeasurementProgressWidget::DisablePaiting(bool disable)
{
    m_bPaintingEnabled = !disable;
    if (m_bPaintingEnabled)
        update();
}

int CJXMeasurementProgressWidget::ModePixmapId() const
{
    // Other modes give -1, and no mode picture is drawn.
    switch (m_iMeasurementMode) {
    case 1:
        return m_iSweepPixmap;
    case 2:
        return m_iStaticPixmap;
    case 3:
        return m_iMultiPointPixmap;
    case 4:
        return m_iPassModePixmap;
    default:
        return -1;
    }
}

void CJXMeasurementProgressWidget::resizeEvent(QResizeEvent* event)
{
    if (!event)
        return;
    // All three layers follow the widget size; RepaintEmptyWidget fills them, since a new
    // QPixmap's pixels are undefined.
    m_BackgroundLayer = QPixmap(event->size());
    m_PointsLayer = QPixmap(event->size());
    m_RangeLayer = QPixmap(event->size());
    RepaintEmptyWidget(true);
}

void CJXMeasurementProgressWidget::RepaintEmptyWidget(bool reset)
{
    // Before the first resize the layers are null, so nothing is drawn and no state is reset.
    if (m_BackgroundLayer.width() <= 0 || m_BackgroundLayer.height() <= 0)
        return;
    m_BackgroundLayer.fill(TRANSPARENT_COLOR);
    {
        QPainter painter(&m_BackgroundLayer);
        const int id = ModePixmapId();
        if (id >= 0)
            painter.drawPixmap(m_iCenterX - 123, m_iCenterY - 88, CDSDisplayScheme::GetPixmap(id));
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The disc keeps the painter's default pen as its outline over the half-transparent fill.
        painter.setBrush(HALF_TRANSPARENT_COLOR);
        painter.drawEllipse(
            QRect(m_iCenterX - m_iRadius, m_iCenterY - m_iRadius, 2 * m_iRadius, 2 * m_iRadius));
    }
    // Clearing the colour map lets the same degree be ticked again; the counter restarts tick
    // numbers at 1.
    m_PointColours.clear();
    m_iNumberOfPoints = 0;
    // With reset the sensor stays hidden until SetSensorConnected(true).
    if (reset)
        m_bSensorConnected = false;
    ClearMeasuredRanges();
    if (!m_PointsLayer.isNull())
        m_PointsLayer.fill(TRANSPARENT_COLOR);
    if (!m_RangeLayer.isNull())
        m_RangeLayer.fill(TRANSPARENT_COLOR);
    update();
}

void CJXMeasurementProgressWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Source and target rectangles match, so only the dirty area is copied: ranges over
    // background, ticks over ranges, sensor over all.
    if (!m_BackgroundLayer.isNull())
        painter.drawPixmap(rect, m_BackgroundLayer, rect);
    if (!m_RangeLayer.isNull())
        painter.drawPixmap(rect, m_RangeLayer, rect);
    if (!m_PointsLayer.isNull())
        painter.drawPixmap(rect, m_PointsLayer, rect);
    if (m_bSensorConnected)
        PaintLaser(painter);
}

void CJXMeasurementProgressWidget::PaintLaser(QPainter& painter)
{
    const QPixmap& sensor = CDSDisplayScheme::GetPixmap(m_iLaserPixmap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(m_iCenterX, m_iCenterY);
    painter.rotate(static_cast<float>(m_dSensorAngle));
    painter.setPen(QColor(Qt::darkRed));
    // After translate and rotate the sensor points along -y; Qt's rotate turns clockwise on
    // screen, matching the dial.
    painter.drawLine(0, 0, 0, -m_iRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The sensor picture is centred on the line, just outside the rim.
    painter.drawPixmap(-sensor.width() / 2, -m_iRadius - sensor.height(), sensor);
    painter.restore();

    // The label appears only for angles in [0, 360], and 360 is printed as 0.
    if (!m_bShowSensorAngle || m_dSensorAngle < 0.0 || m_dSensorAngle > 360.0)
        return;
    int degrees = static_cast<int>(m_dSensorAngle);
    if (degrees == 360)
        degrees = 0;
    const QFont saved = painter.font();
    painter.setFont(CDSDisplayScheme::GetFont(kProgressLabelFont));
    const QString text
        = CITranslator::Str(kProgressAngleText).arg(degrees).arg(CJXUnit::GetEnglishUnit(kProgressAngleUnit));
    // On dials larger than 60 the text rectangle ends 5 pixels below the widget, otherwise 25
    // above its bottom.
    const int height = m_iRadius > 60 ? this->height() + 5 : this->height() - 25;
    CJXPainter::DrawOutlineText(painter, QRect(0, 0, width(), height), Qt::AlignHCenter | Qt::AlignBottom,
        text, Qt::white, Qt::black);
    painter.setFont(saved);
}

void CJXMeasurementProgressWidget::MoveSensorToAngle(double angle)
{
    // A NaN stored here would fail every later comparison and freeze the sensor.
    if (angle == kProgressUndefined || !std::isfinite(angle))
        return;
    // While connected, moves of at most one degree are ignored; 10.0 to 10.8 keeps the old angle.
    // When not connected, the angle is always stored.
    if (m_bSensorConnected) {
        if (std::fabs(angle - m_dSensorAngle) <= 1.0)
            return;
        // The old area is invalidated while m_dSensorAngle still holds the old angle; the new area
        // follows after the store.
        RemoveSensorRepresentation();
    }
    m_dSensorAngle = angle;
    PaintSensorRepresentation();
}

QRect CJXMeasurementProgressWidget::SensorRect() const
{
    const QPixmap& sensor = CDSDisplayScheme::GetPixmap(m_iLaserPixmap);
    const int w = sensor.width();
    const int h = sensor.height();
    // The line box runs from the centre to two picture heights past the rim, one pixel larger all
    // round. Example: centre (100,100), r 50, 10x10 picture at 90°: far point (170,100), box
    // (99,99)-(171,101), widened to (99,94)-(171,106).
    const QPointF far = ProgressPointAt(m_iCenterX, m_iCenterY, m_iRadius + 2.0 * h, m_dSensorAngle);
    QRect line = QRect(QPoint(m_iCenterX, m_iCenterY), far.toPoint()).normalized().adjusted(-1, -1, 1, 1);
    // A box thinner than the picture is widened across the line on one side only: by width for a
    // near-vertical line, by height otherwise.
    if (line.width() < w)
        line.adjust(-w / 2, 0, w / 2, 0);
    else if (line.height() < h)
        line.adjust(0, -h / 2, 0, h / 2);
    const QPointF middle = ProgressPointAt(m_iCenterX, m_iCenterY, m_iRadius + h / 2.0, m_dSensorAngle);
    // A square of the picture width, centred half a picture height outside the rim, covers the
    // picture where the line box misses it.
    const QRect square(static_cast<int>(middle.x()) - w / 2, static_cast<int>(middle.y()) - w / 2, w, w);
    return line.united(square);
}

void CJXMeasurementProgressWidget::PaintSensorRepresentation()
{
    if (m_bPaintingEnabled)
        update(SensorRect());
}

void CJXMeasurementProgressWidget::RemoveSensorRepresentation()
{
    if (m_bPaintingEnabled)
        update(SensorRect());
}

void CJXMeasurementProgressWidget::SetMeasuredPoint(double angle, const QColor& colour)
{
    if (!std::isfinite(angle))
        return;
    // In modes 1, 4 and 9 ticks are keyed by whole degree. The same degree and colour again is
    // dropped, with no count and no drawing. A new colour draws over the old tick.
    if (m_iMeasurementMode == 1 || m_iMeasurementMode == 4 || m_iMeasurementMode == 9) {
        const int key = static_cast<int>(angle);
        auto found = m_PointColours.constFind(key);
        if (found != m_PointColours.constEnd() && found.value() == colour)
            return;
        m_PointColours.insert(key, colour);
    }
    // The count grows even with a null layer, so numbering follows the readings.
    ++m_iNumberOfPoints;
    if (m_PointsLayer.isNull())
        return;
    QPainter painter(&m_PointsLayer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 2));
    const QPointF end = ProgressPointAt(m_iCenterX, m_iCenterY, m_iRadius - 2.0, angle);
    painter.drawLine(QPointF(m_iCenterX, m_iCenterY), end);
    if (m_bShowPointNumbers && m_iNumberOfPoints >= 1 && m_iNumberOfPoints <= kProgressLastNumberedPoint) {
        const QString number = QString::number(m_iNumberOfPoints);
        const QSize size = CJXPainter::GetTinyNumberSize(number);
        // The number goes left of the tick end on the left half and above it on the upper half. At
        // 45° it sits 2 px right and its height plus 2 above; at 200° it sits left and below.
        const int dx = (angle > 180.0 && angle < 360.0) ? -(size.width() + 2) : 2;
        const int dy = (angle >= 90.0 && angle <= 270.0) ? 2 : -(size.height() + 2);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::black);
        CJXPainter::DrawTinyNumber(
            painter, static_cast<int>(end.x()) + dx, static_cast<int>(end.y()) + dy, number);
    }
    painter.end();
    RequestRepaint();
}

QList<QPair<int, int>> CJXMeasurementProgressWidget::CoveredSectors(const QList<double>& angles)
{
    // There is one flag per whole degree. fmod keeps the sign, so -10.5 gives floor -11 and (-11 +
    // 360) % 360 = 349; 725.3 gives 5.
    bool covered[360] = {};
    for (double angle : angles) {
        if (!std::isfinite(angle))
            continue;
        const double whole = std::floor(std::fmod(angle, 360.0));
        covered[(static_cast<int>(whole) + 360) % 360] = true;
    }
    // The sensor marks the degrees of its readings: a turning shaft passed
    // the degrees between two readings up to SECTOR_GAP apart.
    QList<QPair<int, int>> sectors;
    for (int degree = 0; degree < 360; ++degree) {
        if (!covered[degree])
            continue;
        // Degrees come in order, so the gap is measured from the last degree of the latest run:
        // {10, 20, 40} gives (10,20) and (40,40).
        if (!sectors.isEmpty() && degree - sectors.last().second <= SECTOR_GAP)
            sectors.last().second = degree;
        else
            sectors.append(qMakePair(degree, degree));
    }
    // A run near 359 goes on with the one near 0.
    if (sectors.size() > 1 && sectors.first().first + 360 - sectors.last().second <= SECTOR_GAP)
        sectors.first().first = sectors.takeLast().first;
    return sectors;
}

void CJXMeasurementProgressWidget::SetMeasuredSectors(const QList<double>& angles, const QColor& colour)
{
    const QList<QPair<int, int>> sectors = CoveredSectors(angles);
    const int drawn = sectors.size();
    // Each sector counts as one point, whatever the number of angles in it.
    m_iNumberOfPoints += drawn;
    if (!m_PointsLayer.isNull() && drawn > 0) {
        QPainter painter(&m_PointsLayer);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < drawn; ++i)
            DrawSector(painter, sectors.at(i).first, sectors.at(i).second);
        painter.end();
        RequestRepaint();
    }
}

void CJXMeasurementProgressWidget::DrawSector(QPainter& painter, int first, int last)
{
    const double rim = m_iRadius - 2.0;
    const QRectF circle(m_iCenterX - rim, m_iCenterY - rim, 2.0 * rim, 2.0 * rim);
    const QPointF centre(m_iCenterX, m_iCenterY);
    if (first == last) {
        painter.drawLine(centre, ProgressPointAt(m_iCenterX, m_iCenterY, rim, first));
        return;
    }
    // Degree d covers d up to d + 1.
    int span = last + 1 - first;
    if (span <= 0)
        span += 360;
    if (span >= 360) {
        painter.drawEllipse(circle);
        return;
    }
    painter.drawLine(centre, ProgressPointAt(m_iCenterX, m_iCenterY, rim, first));
    painter.drawLine(centre, ProgressPointAt(m_iCenterX, m_iCenterY, rim, first + span));
    // A negative span makes Qt's arc run clockwise on screen, like the dial.
    painter.drawArc(circle, ProgressQtAngle(first), -span * 16);
}

void CJXMeasurementProgressWidget::DrawPie(QPainter& painter, double start, double span)
{
    // The pie sits one pixel inside the disc outline.
    const QRect rect(
        m_iCenterX - m_iRadius + 1, m_iCenterY - m_iRadius + 1, 2 * m_iRadius - 2, 2 * m_iRadius - 2);
    painter.drawPie(rect, ProgressQtAngle(start), static_cast<int>(-span * 16.0));
}

void CJXMeasurementProgressWidget::DrawDirectionArrow(QPainter& painter)
{
    if (m_iMeasurementDirection == 0)
        return;
    const QPixmap& arrow
        = CDSDisplayScheme::GetPixmap(m_iMeasurementDirection == 1 ? m_iCWPixmap : m_iCCWPixmap);
    // On a widget wider than 9/10 of the arrow, a 5/9 copy is drawn at a nearer offset. Otherwise
    // the full picture goes at the mode picture's offset.
    if (width() > arrow.width() * 9 / 10) {
        const QPixmap small = arrow.scaled(
            arrow.width() * 5 / 9, arrow.height() * 5 / 9, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(m_iCenterX - 70, m_iCenterY - 48, small);
    } else {
        painter.drawPixmap(m_iCenterX - 123, m_iCenterY - 88, arrow);
    }
}

void CJXMeasurementProgressWidget::PaintRangeLayer(
    const QColor& colour, const std::function<void(QPainter&)>& drawPies)
{
    if (m_RangeLayer.isNull())
        return;
    // The layer is rebuilt from scratch, so only the latest measured range and the current wrong
    // ranges show.
    m_RangeLayer.fill(TRANSPARENT_COLOR);
    QPainter painter(&m_RangeLayer);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor fill(colour);
    // The fill is set to alpha 75 whatever the alpha of colour.
    fill.setAlpha(75);
    painter.setBrush(fill);
    drawPies(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawDirectionArrow(painter);
    painter.end();
    RequestRepaint();
}

void CJXMeasurementProgressWidget::SetMeasuredRange(double start, double end, const QColor& colour)
{
    PaintRangeLayer(colour, [&](QPainter& painter) {
        // An end below the start wraps through 0: 300 to 20 gives an 80° pie. Wrong pairs go on
        // top in translucent white, and empty pairs left by DeleteWrongRange are skipped.
        DrawPie(painter, start, end < start ? end + 360.0 - start : end - start);
        painter.setBrush(QColor(255, 255, 255, 70));
        for (int i = 0; i + 1 < m_aWrongRanges.size(); i += 2) {
            const double s = m_aWrongRanges[i];
            const double e = m_aWrongRanges[i + 1];
            if (s != e)
                DrawPie(painter, s, e - s);
        }
    });
}

void CJXMeasurementProgressWidget::SetPassModeMeasuredRange(double start, double end, const QColor& colour)
{
    PaintRangeLayer(colour, [&](QPainter& painter) {
        // The pies fill the gaps: start to the first sorted value, each second value to the next,
        // the last to end. Example: start 0, wrong [40, 60], end 180 gives 0–40 and 60–180.
        std::sort(m_aWrongRanges.begin(), m_aWrongRanges.end());
        auto pie = [&](double from, double to) {
            // Gaps whose absolute ends differ by at most 1° are not drawn.
            if (std::fabs(std::fabs(from) - std::fabs(to)) <= 1.0)
                return;
            DrawPie(painter, from, to <= from ? to + 360.0 - from : to - from);
        };
        double p = start;
        for (int i = 0; i + 1 < m_aWrongRanges.size(); i += 2) {
            pie(p, m_aWrongRanges[i]);
            p = m_aWrongRanges[i + 1];
        }
        pie(p, end);
    });
}

void CJXMeasurementProgressWidget::AddMeasuredRangeWrong(double a, double b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // The shorter way round is stored. (10, 350): 10 + 360 - 350 = 20 is less than 340, so the
    // pairs are (349.5, 360) and (0, 10).
    if (lo + 360.0 - hi >= hi - lo) {
        m_aWrongRanges << lo - 0.5 << hi;
    } else {
        m_aWrongRanges << hi - 0.5 << 360.0;
        m_aWrongRanges << 0.0 << lo;
    }
}

void CJXMeasurementProgressWidget::DeleteWrongRanges(double a, double b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // Splits (a, b) the same way as AddMeasuredRangeWrong, so both calls cover the same intervals.
    if (lo + 360.0 - hi >= hi - lo) {
        DeleteWrongRange(lo - 0.5, hi);
    } else {
        DeleteWrongRange(hi - 0.5, 360.0);
        DeleteWrongRange(0.0, lo);
    }
}

void CJXMeasurementProgressWidget::DeleteWrongRange(double x, double y)
{
    // Pairs appended here are not looked at again.
    const int count = m_aWrongRanges.size() / 2;
    for (int i = 0; i < count; ++i) {
        const double s = m_aWrongRanges[2 * i];
        const double e = m_aWrongRanges[2 * i + 1];
        // Pairs that do not overlap [x, y] are left alone.
        if (y < s || x > e)
            continue;
        // The part before the deleted one stays (empty when none), the part
        // after it is kept as a pair of its own.
        m_aWrongRanges[2 * i + 1] = std::max(s, x);
        if (y < e)
            m_aWrongRanges << y << e;
    }
}

void CJXMeasurementProgressWidget::ClearMeasuredRanges()
{
    // Only the wrong ranges are cleared; the range layer keeps its pies until it is redrawn or
    // filled.
    m_aWrongRanges.clear();
}
