/*
 * Paints an angle display off-screen and then copies it to the widget. A heap QPixmap sized from
 * the control size is the buffer. SetAngle stores the angle and text, marks the buffer dirty and
 * schedules a repaint. paintEvent redraws the buffer only while it is dirty, as chosen by the draw
 * mode: mode 0 gives background and fixed axes, mode 1 runs DrawBuffer (axes, text, turned device
 * picture), and any other mode gives background only. Every drawing step saves and restores the
 * painter, so transforms do not leak between steps.
 */
#include "common/CJXVESKAngleControlBase.h"
#include "common/CJXUnit.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {
} // namespace

CJXVESKAngleControlBase::CJXVESKAngleControlBase(QWidget* parent)
    : QWidget(parent)
{
    Init();
}

// Defined even though it is declared pure, because derived destructors call it. The base deletes
// the buffer it allocated.
CJXVESKAngleControlBase::~CJXVESKAngleControlBase()
{
    delete m_pPixmap;
}

bool CJXVESKAngleControlBase::Init()
{
    return ResizePixmap();
}

bool CJXVESKAngleControlBase::ResizePixmap()
{
    delete m_pPixmap;
    m_pPixmap = new QPixmap(m_nControlWidth, m_nControlHeight);
    return m_pPixmap != nullptr;
}

// Only stores the size and resizes the widget. The buffer keeps its old size until ResizePixmap
// runs, while centring uses the new size at once.
void CJXVESKAngleControlBase::SetControlSize(int width, int height)
{
    m_nControlWidth = width;
    m_nControlHeight = height;
    resize(width, height);
}

void CJXVESKAngleControlBase::SetAngle(const double& angle, const QString& text)
{
    // An unchanged angle returns before any repaint is scheduled, even when the text differs.
    if (angle == m_dAngle)
        return;
    // An undefined angle keeps the last picture's angle but still repaints.
    if (angle != CJXUnit::UNDEFINED_VALUE) {
        m_dAngle = angle;
        m_strText = text;
    }
    m_bDirty = true;
    update();
}

bool CJXVESKAngleControlBase::DrawBackground()
{
    if (!m_pPixmap)
        return false;
    // Falls back to gray when no application object exists to supply a palette.
    const QColor color = QCoreApplication::instance()
        ? QApplication::palette().brush(QPalette::Active, QPalette::Window).color()
        : QColor(Qt::gray);
    m_pPixmap->fill(color);
    return true;
}

bool CJXVESKAngleControlBase::GetDevicePixmap(QPixmap&)
{
    return true;
}

bool CJXVESKAngleControlBase::ShiftPainterToCenter(QPainter* painter) const
{
    if (!painter)
        return false;
    // Integer halves: a 500 by 500 control puts the origin at 250, 250.
    painter->translate(m_nControlWidth / 2, m_nControlHeight / 2);
    return true;
}

bool CJXVESKAngleControlBase::PreparePaiterToDrawDevice(QPainter* painter, const QPixmap& device) const
{
    if (!painter)
        return false;
    // Rotates about the centre set by ShiftPainterToCenter, then shifts back by half the picture
    // so that its middle sits on the centre.
    painter->rotate(m_dAngle);
    painter->translate(-(device.width() / 2), -(device.height() / 2));
    return true;
}

bool CJXVESKAngleControlBase::DrawAxis(QPainter* painter, bool rotated)
{
    if (!m_pPixmap || !painter)
        return false;
    painter->save();
    ShiftPainterToCenter(painter);
    if (rotated)
        painter->rotate(m_dAngle);
    // The lines run a full width and height either side of the centre, so the turned cross still
    // reaches the edges.
    painter->drawLine(-m_nControlWidth, 0, m_nControlWidth, 0);
    painter->drawLine(0, -m_nControlHeight, 0, m_nControlHeight);
    painter->restore();
    return true;
}

bool CJXVESKAngleControlBase::DrawTexts(QPainter* painter)
{
    if (!painter)
        return false;
    painter->save();
    ShiftPainterToCenter(painter);
    // The offsets cancel the centring: in a 500 by 500 control the text baseline lies at x 22, y
    // 500, the bottom edge.
    painter->drawText(QPoint(-m_nControlWidth / 2 + 22, -m_nControlHeight / 2 + 500), m_strText);
    painter->restore();
    return true;
}

bool CJXVESKAngleControlBase::DrawDevice(QPainter* painter)
{
    if (!m_pPixmap || !painter)
        return false;
    QPixmap device;
    // The base supplies an empty picture, so nothing is drawn unless a derived class fills it.
    GetDevicePixmap(device);
    painter->save();
    ShiftPainterToCenter(painter);
    PreparePaiterToDrawDevice(painter, device);
    painter->drawPixmap(0, 0, device);
    painter->restore();
    return true;
}

bool CJXVESKAngleControlBase::DrawBuffer()
{
    if (!m_pPixmap || m_pPixmap->isNull())
        return false;
    QPainter painter(m_pPixmap);
    bool ok = true;
    if (m_bAxesOn) {
        // Each drawing call runs before ok is tested, so a failed step still lets the later steps
        // draw.
        ok = DrawAxis(&painter, false) && ok;
        ok = DrawAxis(&painter, true) && ok;
    }
    ok = DrawTexts(&painter) && ok;
    ok = DrawDevice(&painter) && ok;
    return ok;
}

void CJXVESKAngleControlBase::paintEvent(QPaintEvent* event)
{
    if (!event || !m_pPixmap)
        return;
    // The buffer is redrawn only while dirty; otherwise the last buffer is copied as it is.
    if (m_bDirty) {
        DrawBackground();
        if (m_nDrawMode == 0) {
            if (m_bAxesOn && !m_pPixmap->isNull()) {
                QPainter painter(m_pPixmap);
                DrawAxis(&painter, false);
            }
        } else if (m_nDrawMode == 1) {
            DrawBuffer();
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_pPixmap);
}
