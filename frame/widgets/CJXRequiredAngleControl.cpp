/*
 * Draws a round gauge of permitted angles and holds its state. Setters store the ranges,
 * normalised to [0, 360), along with the current angle, a text and the hint flag. Changes that
 * alter the picture call update(), which brings Qt back to PaintWidget. Range tests and stepping
 * compare angles through AngleDifference, and IsInRange also drives the popup's status text.
 */
#include "frame/widgets/CJXRequiredAngleControl.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Sensor pictures, one per view mode; SetGyrentaMode picks among them.
constexpr long kRequiredSensorPlain = 0x8003001;
constexpr long kRequiredSensorGyrenta = 0x8003002;
constexpr long kRequiredSensorDorv = 0x8003003;
constexpr long kRequiredBackground = 0x4006000;
constexpr int kRequiredTextInRange = 2795;
constexpr int kRequiredTextOutOfRange = 2796;
constexpr int kRequiredTextDegree = 257;
constexpr int kRequiredTextManual = 2246;
constexpr int kRequiredBoldFont = 0x100;
constexpr int kRequiredSmallBoldFont = 0x109;

} // namespace

const QPoint CJXRequiredAngleControl::CENTER_DEVIATION(15, 0);

CJXRequiredAngleControl::CJXRequiredAngleControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    Init();
}

CJXRequiredAngleControl::~CJXRequiredAngleControl() = default;

// An angle of -1 marks it as unknown: nothing is in range and no sensor is drawn.
void CJXRequiredAngleControl::Init()
{
    m_aRequiredRanges.clear();
    m_SensorPixmap = CDSDisplayScheme::GetPixmap(kRequiredSensorPlain);
    m_dCurrentAngle = -1.0;
    m_strText.clear();
    m_bShowAngleHints = true;
    m_iViewMode = VIEW_PLAIN;
}

// fmod keeps the sign, so -30 stays -30 until the first loop makes it 330, and 720 becomes 0. NaN
// and infinities come back unchanged.
double CJXRequiredAngleControl::NormalizeAngle(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    // fmod first: a huge angle would take forever in whole turns.
    angle = std::fmod(angle, 360.0);
    while (angle < 0.0)
        angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

// Signed shortest turn from b to a, in [-180, 180): a = 10, b = 350 gives -340 + 360 = 20, and
// swapped it gives -20. A result of zero or more means a lies up to half a turn clockwise of b.
double CJXRequiredAngleControl::AngleDifference(double a, double b)
{
    const double d = NormalizeAngle(a) - NormalizeAngle(b);
    if (d < -180.0)
        return d + 360.0;
    if (d >= 180.0)
        return d - 360.0;
    return d;
}

// A start above the end marks a range that crosses 0. Stepping follows the order in which ranges
// were added, not their order around the circle.
void CJXRequiredAngleControl::AddRequiredRange(double start, double end)
{
    m_aRequiredRanges.append(SRange { NormalizeAngle(start), NormalizeAngle(end) });
}

void CJXRequiredAngleControl::ClearRequiredRanges()
{
    m_aRequiredRanges.clear();
}

void CJXRequiredAngleControl::ShowAngleHints(bool show)
{
    m_bShowAngleHints = show;
}

void CJXRequiredAngleControl::SetGyrentaMode(EViewModes mode)
{
    if (m_iViewMode == mode)
        return;
    m_iViewMode = mode;
    long id = kRequiredSensorPlain;
    if (mode == VIEW_GYRENTA)
        id = kRequiredSensorGyrenta;
    else if (mode == VIEW_DORV)
        id = kRequiredSensorDorv;
    m_SensorPixmap = CDSDisplayScheme::GetPixmap(id);
}

void CJXRequiredAngleControl::slotSetAngle(double a_dAngle)
{
    // The control would draw a rotation by NaN.
    if (!std::isfinite(a_dAngle))
        return;
    // A move of up to 2 degrees is dropped without a repaint only if both angles have the same
    // sign and neither is 0. So 100 to 101.5 is ignored, but a change from the unknown -1 to a
    // real angle, or any move to exactly 0, redraws.
    if (std::fabs(AngleDifference(a_dAngle, m_dCurrentAngle)) <= 2.0 && m_dCurrentAngle * a_dAngle > 0.0)
        return;
    // A negative angle means unknown and is kept as given; 370 is stored as 10.
    m_dCurrentAngle = a_dAngle < 0.0 ? a_dAngle : NormalizeAngle(a_dAngle);
    update();
}

void CJXRequiredAngleControl::slotSetText(QString a_strText)
{
    m_strText = a_strText;
    update();
}

bool CJXRequiredAngleControl::IsInRange() const
{
    const double a = m_dCurrentAngle;
    if (a < 0.0)
        return false;
    for (const SRange& range : m_aRequiredRanges) {
        const double s = range.start;
        const double e = range.end;
        // A range that crosses 0 is split at 0. For 350..10, a = 355 passes the first half with
        // differences 5 and 5, and a = 5 passes the second half with 5 and 5.
        if (e >= s) {
            if (AngleDifference(a, s) >= 0.0 && AngleDifference(e, a) >= 0.0)
                return true;
        } else if ((AngleDifference(a, s) >= 0.0 && AngleDifference(0.0, a) >= 0.0)
            || (AngleDifference(a, 0.0) >= 0.0 && AngleDifference(e, a) >= 0.0)) {
            return true;
        }
    }
    return false;
}

// A wrapped range adds a whole turn to its end before halving: 350..10 gives 350 + 20 / 2 = 360,
// normalised to 0.
double CJXRequiredAngleControl::Middle(const SRange& range)
{
    if (range.end >= range.start)
        return (range.start + range.end) * 0.5;
    return NormalizeAngle(range.start + (range.end + 360.0 - range.start) * 0.5);
}

// AngleDifference wraps, so a range like 350..10 needs no split here. An unknown -1 is not
// rejected and is tested as 359.
int CJXRequiredAngleControl::FindStepRange() const
{
    for (int i = 0; i < m_aRequiredRanges.size(); ++i) {
        const SRange& range = m_aRequiredRanges[i];
        if (AngleDifference(m_dCurrentAngle, range.start) >= 0.0
            && AngleDifference(range.end, m_dCurrentAngle) >= 0.0)
            return i;
    }
    return -1;
}

// Moves to the middle of the range after the one holding the angle, wrapping from the last to
// index 0. Nothing happens when no range holds the angle.
void CJXRequiredAngleControl::SelectNextValidAngle()
{
    const int i = FindStepRange();
    if (i < 0)
        return;
    m_dCurrentAngle = Middle(m_aRequiredRanges[i + 1 < m_aRequiredRanges.size() ? i + 1 : 0]);
    update();
}

void CJXRequiredAngleControl::SelectPreviousValidAngle()
{
    const int i = FindStepRange();
    if (i < 0)
        return;
    m_dCurrentAngle = Middle(m_aRequiredRanges[i > 0 ? i - 1 : m_aRequiredRanges.size() - 1]);
    update();
}

// Otherwise it takes the middle of the first range and steps once. With ranges A and B it ends in
// the middle of B; with A alone it lands back in the middle of A.
void CJXRequiredAngleControl::SelectFirstValidAngle()
{
    if (IsInRange() || m_aRequiredRanges.isEmpty())
        return;
    m_dCurrentAngle = Middle(m_aRequiredRanges.first());
    SelectNextValidAngle();
}

void CJXRequiredAngleControl::PaintWidget(QPainter& painter, const QRect&)
{
    const QRect contents = contentsRect();
    const int side = std::min(contents.width(), contents.height());
    // The sensor picture stands outside the circle, so its height comes off the radius: a 180 x
    // 140 contents rectangle and a 20 px picture give 70 - 20 = 50. A widget too small for the
    // picture draws nothing.
    const int radius = side / 2 - m_SensorPixmap.height();
    if (radius < 0)
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The centre is taken from the full widget, not the contents rectangle, and shifted by
    // CENTER_DEVIATION; the background is centred on the same point.
    const QPoint centre = QPoint(width() / 2, height() / 2) + CENTER_DEVIATION;
    const QRect circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    const QPixmap& background = CDSDisplayScheme::GetPixmap(kRequiredBackground);
    painter.drawPixmap(CENTER_DEVIATION.x() + (width() - background.width()) / 2,
        CENTER_DEVIATION.y() + (height() - background.height()) / 2, background);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0, 128));
    painter.drawEllipse(circle);

    painter.setBrush(QColor(32, 255, 32));
    for (const SRange& range : m_aRequiredRanges) {
        // Qt counts sixteenths of a degree counter-clockwise from three o'clock, while this
        // control counts clockwise from the top. So 0..90 starts at 90 - 90 = 0 with a span of
        // 1440, which is the upper right quarter.
        painter.drawPie(circle, static_cast<int>(NormalizeAngle(90.0 - range.end) * 16.0),
            static_cast<int>(AngleDifference(range.end, range.start) * 16.0));
    }

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);

    // The painter is rotated about the centre, then moved up to the rim. The line runs back to the
    // centre, and the picture stands on the rim, centred on the line.
    if (m_dCurrentAngle >= 0.0) {
        painter.translate(centre);
        painter.rotate(m_dCurrentAngle);
        painter.translate(0, -radius);
        painter.drawLine(0, 0, 0, radius);
        painter.drawPixmap(-m_SensorPixmap.width() / 2, -m_SensorPixmap.height(), m_SensorPixmap);
    }

    // The sensor rotation must be undone before any text is drawn. A set text replaces the hints.
    if (!m_strText.isEmpty()) {
        painter.resetTransform();
        painter.setFont(CDSDisplayScheme::GetFont(kRequiredBoldFont));
        CJXPainter::DrawOutlineText(painter, circle, Qt::AlignCenter, m_strText, Qt::black, Qt::white);
    } else if (m_bShowAngleHints && m_dCurrentAngle >= 0.0) {
        painter.resetTransform();
        painter.setFont(CDSDisplayScheme::GetFont(kRequiredBoldFont));
        // The angle shown below the hint is cut to whole degrees, so 359.7 shows as 359.
        if (IsInRange()) {
            CJXPainter::DrawOutlineText(painter, circle.adjusted(-10, -10, 10, 10), Qt::AlignCenter,
                CITranslator::Str(kRequiredTextInRange), Qt::black, Qt::white);
        } else {
            CJXPainter::DrawOutlineText(painter, circle, Qt::AlignCenter,
                CITranslator::Str(kRequiredTextOutOfRange), Qt::black, Qt::yellow);
        }
        painter.setFont(CDSDisplayScheme::GetFont(kRequiredSmallBoldFont));
        CJXPainter::DrawOutlineText(painter, circle, Qt::AlignHCenter | Qt::AlignBottom,
            QString("%1%2")
                .arg(static_cast<int>(m_dCurrentAngle))
                .arg(CITranslator::Str(kRequiredTextDegree)),
            Qt::white, Qt::black);
    }
    painter.restore();

    // The popup turns hints off in manual mode, which puts the manual note in a 60 px strip along
    // the bottom.
    if (!m_bShowAngleHints) {
        CJXPixmapFrame frame;
        frame.LoadHintInfoFrame();
        frame.Paint(painter, QRect(0, height() - 60, width(), 60));
        painter.setFont(CDSDisplayScheme::GetFont(kRequiredSmallBoldFont));
        CJXPainter::DrawOutlineText(painter, rect(), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignBottom,
            CITranslator::Str(kRequiredTextManual), Qt::black, Qt::white);
    }
}
