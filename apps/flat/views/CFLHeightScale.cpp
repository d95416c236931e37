/*
 * Draws a vertical height scale: nine band pictures stacked from the top, the limit height printed
 * at each border between two pictures, and the unit above them. The pictures are loaded once in
 * the constructor through GetLamp. The texts and the unit are read again on every paint from the
 * grid controller's second-axis tolerance, so they follow the current tolerance. When there is no
 * tolerance, PaintWidget stops before drawing anything. Each picture and text it draws is also
 * passed to NotePicture or NoteText.
 */
#include "apps/flat/views/CFLHeightScale.h"

#include "apps/level/results/CLVBandLimits.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// The small point pictures of the bands, from the highest heights down.
const long kHeightScaleLamps[CFLHeightScale::LAMPS]
    = { 0x9000039, 0x9000038, 0x900003A, 0x900003B, 0x9000037, 0x900003C, 0x9000036, 0x9000034, 0x9000035 };
// Room for the unit above the lamps, and the height of one lamp's place.
const int kHeightScaleTop = 13;
const int kHeightScaleCell = 14;
const int kHeightScaleUnitPoints = 8;

// The tolerance the points' colours follow: that of the second axis.
const CBValue* HeightScaleTolerance()
{
    // Checking first keeps GetInstance from running without a controller, and that case counts as
    // having no tolerance.
    if (!CJXSingleton<CWEGridController>::CheckInstance())
        return nullptr;
    const CBValue& value
        = CJXSingleton<CWEGridController>::GetInstance()->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
    // An undefined tolerance is treated the same as a missing one, so the scale stays empty.
    return value.IsDefined() ? &value : nullptr;
}

} // namespace

CFLHeightScale::CFLHeightScale(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    for (int i = 0; i < LAMPS; ++i)
        m_aLamps[i] = GetLamp(i);
}

QPixmap CFLHeightScale::GetLamp(int index)
{
    // Any index outside 0..LAMPS - 1 gives a null pixmap instead of reading past the table.
    return index >= 0 && index < LAMPS ? CDSDisplayScheme::GetPixmap(kHeightScaleLamps[index]) : QPixmap();
}

CFLHeightScale::~CFLHeightScale() = default;

QString CFLHeightScale::GetUnitText()
{
    const CBValue* tolerance = HeightScaleTolerance();
    return tolerance ? CJXUnit::GetEnglishUnit(tolerance->SelectUnit()) : QString();
}

QStringList CFLHeightScale::GetLimitTexts()
{
    const CBValue* tolerance = HeightScaleTolerance();
    if (!tolerance)
        return QStringList();
    // The tolerance is read in its own unit, which is the unit GetUnitText shows.
    const double v = tolerance->GetUnitValue();
    // One decimal count, taken from the size of the tolerance and the unit, is shared by every
    // text so the figures line up.
    const int decimals = CLVBandLimits::Decimals(std::fabs(v), CLVBandLimits::UsualDecimals(GetUnitText()));
    QStringList limits;
    for (int band = 0; band < CLVBandLimits::BANDS; ++band)
        limits << CLVBandLimits::Text(v, band, false, decimals);
    // The second pass runs the bands in reverse with the other flag, so the texts read
    // symmetrically from the top down.
    for (int band = CLVBandLimits::BANDS - 1; band >= 0; --band)
        limits << CLVBandLimits::Text(v, band, true, decimals);
    return limits;
}

void CFLHeightScale::PaintWidget(QPainter& painter, const QRect&)
{
    // This runs before the empty check, so it happens on every paint, even one that draws nothing.
    BeginDrawnLayer();
    const QStringList limits = GetLimitTexts();
    if (limits.isEmpty())
        return;
    QFont unitFont = font();
    unitFont.setPointSize(kHeightScaleUnitPoints);
    painter.setFont(unitFont);
    DrawNotedText(
        painter, QRect(0, 0, width(), kHeightScaleTop - 1), Qt::AlignRight | Qt::AlignTop, GetUnitText());

    // The cell shrinks when the widget is short. A height of 139 gives (139 - 13) / 9 = 14, while
    // 100 gives 87 / 9 = 9.
    const int cell = std::min(kHeightScaleCell, (height() - kHeightScaleTop) / LAMPS);
    for (int i = 0; i < LAMPS; ++i) {
        const QPixmap& lamp = m_aLamps[i];
        // The picture is centred in its cell. A 14-pixel cell with a 10-pixel picture leaves 2
        // pixels above it.
        const QRect at(QPoint(1, kHeightScaleTop + i * cell + (cell - lamp.height()) / 2), lamp.size());
        painter.drawPixmap(at.topLeft(), lamp);
        NotePicture(painter, at, lamp);
    }
    // Each height between the two lamps it parts, right-aligned.
    for (int i = 0; i < limits.size(); ++i) {
        const QSize size = CJXPainter::GetTinyNumberSize(limits[i]);
        // Text i sits on the lower edge of lamp i's cell. With a 14-pixel cell, the first text is
        // at row 27.
        const int boundary = kHeightScaleTop + (i + 1) * cell;
        // The text is centred vertically on the border. A 7-pixel-high text at row 27 starts at
        // row 24.
        const QRect ink(QPoint(width() - size.width(), boundary - size.height() / 2), size);
        CJXPainter::DrawTinyNumber(painter, ink.left(), ink.top(), limits[i]);
        NoteText(painter, ink, limits[i]);
    }
}
