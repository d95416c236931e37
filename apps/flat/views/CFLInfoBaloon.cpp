#include "apps/flat/views/CFLInfoBaloon.h"

#include <QPainter>
#include <QRect>

// No row is current until the focus comes in.
CFLInfoBaloon::CFLInfoBaloon(QWidget* parent, Qt::WindowFlags flags)
    : CLVInfoBaloon(parent, flags, -1)
{
}

CFLInfoBaloon::~CFLInfoBaloon() = default;

// The frame fills the balloon: no arrow.
void CFLInfoBaloon::PaintWidget(QPainter& painter, const QRect&)
{
    m_Frame.Paint(painter, QRect(0, 0, width(), height()));
    PaintRows(painter, height() - 1);
}
