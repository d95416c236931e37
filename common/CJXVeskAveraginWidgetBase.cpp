/*
 * Draws a vertical scale of numbers with the selected one written in a box with its unit, plus an
 * optional extra choice below the scale. The selection is an index into m_Values; when the extra
 * choice is enabled, the index equal to the list's count stands for it. slotUp and slotDown step
 * the index cyclically and repaint. paintEvent fetches every picture through the virtual
 * GetPixmap, so the base class on its own paints with empty pixmaps.
 */
#include "common/CJXVeskAveraginWidgetBase.h"

#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVector>

namespace {
const int TEXT_UNIT = K4_TEXT(1954);
const int TEXT_EXTRA_CHOICE = K4_TEXT(3450);
const int EXTRA_STRIP_HEIGHT = 32;
const int LABEL_X = 55;
const int TICK_X = 125;
// Integer arithmetic makes this 137; the scale bar and both extra choice pictures are placed
// relative to it.
const int TICK_CENTER_X = 125 + 25 / 2;
const int VALUE_X = 150;

QString Number(double value)
{
    // Two decimals and no padding, e.g. 2.5 becomes "2.50".
    return QString("%1").arg(value, 0, 'f', 2, QChar(' '));
}
} // namespace

CJXVeskAveraginWidgetBase::CJXVeskAveraginWidgetBase(
    QWidget* parent, Q3ValueList<double> values, int selected, bool extraChoice, int)
    : QWidget(parent)
    , m_Values(values)
    , m_nSelected(selected)
    , m_bExtraChoice(extraChoice)
{
    setObjectName("MeasurementProgressWidget");
}

int CJXVeskAveraginWidgetBase::SelectedValue()
{
    return m_nSelected;
}

bool CJXVeskAveraginWidgetBase::GetPixmap(eBitmapsID, QPixmap&)
{
    // Returns false and leaves the pixmap as it was, so callers here draw whatever pixmap they
    // passed in.
    return false;
}

void CJXVeskAveraginWidgetBase::slotUp()
{
    const int count = m_Values.count();
    // Moving up from the top wraps around: with 3 values, index 0 becomes 3 (the extra choice)
    // when it is enabled, otherwise 2.
    if (m_nSelected > 0)
        --m_nSelected;
    else
        m_nSelected = m_bExtraChoice ? count : count - 1;
    update();
}

void CJXVeskAveraginWidgetBase::slotDown()
{
    const int count = m_Values.count();
    // With the extra choice, 3 values step 2 -> 3 -> 0; an index above the count also goes back to
    // 0. Without it, 2 -> 0.
    if (m_bExtraChoice)
        m_nSelected = m_nSelected >= count ? 0 : m_nSelected + 1;
    else
        m_nSelected = m_nSelected < count - 1 ? m_nSelected + 1 : 0;
    update();
}

void CJXVeskAveraginWidgetBase::paintEvent(QPaintEvent*)
{
    // Columns: labels from x 55, ticks from x 125, the value box from x 150;
    // the strip of the extra choice is the bottom 32 pixels.
    const int h = height();
    const int scaleHeight = h - EXTRA_STRIP_HEIGHT;
    QPainter painter(this);
    const QFontMetrics fm(painter.font());
    const int halfText = fm.height() / 2;

    QPixmap bar;
    GetPixmap(eScaleBar, bar);
    // The bar starts half a text height down and is one text height shorter than the scale, so it
    // spans from the first tick's y to the last tick's y.
    painter.drawTiledPixmap(QRect(TICK_CENTER_X, halfText, bar.width(), scaleHeight - fm.height()), bar);

    // Even spacing from the top to the bottom of the scale; a single entry
    // sits at the top.
    const int n = m_Values.count();
    // Example: height 232 gives a scale of 200; with a font height of 20 and 5 values, step = 180
    // / 4 = 45 and ys = 10, 55, 100, 145, 190.
    const double step = n > 1 ? double(scaleHeight - fm.height()) / (n - 1) : 0.0;
    QVector<int> ys(n);
    for (int i = 0; i < n; ++i)
        ys[i] = int(i * step + halfText);

    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    // This height comes from the widget's font, not from the 12-point painter font just set.
    const QFontMetrics fm2 = fontMetrics();

    QPixmap picture; // ticks and extra choice share one picture
    int previous = 0;
    for (int i = 0; i < n; ++i) {
        GetPixmap(eTick, picture);
        painter.drawPixmap(TICK_X, ys[i], picture);
        // previous advances on every tick, so a label is hidden when its tick is less than half a
        // text height below the tick before it. With height 20 and ticks 8 apart, only the first
        // label shows.
        if (ys[i] - previous >= fm2.height() / 2)
            painter.drawText(QRect(LABEL_X, ys[i] - fm2.height() / 2 + picture.height(), 67, fm2.height()),
                Qt::AlignRight, Number(m_Values[i]));
        previous = ys[i];
    }

    font = painter.font();
    font.setWeight(75);
    painter.setFont(font);

    const int center = Qt::AlignHCenter | Qt::AlignVCenter;
    // Index n is the extra choice; it is drawn in the else branch, and only when the extra choice
    // is enabled.
    if (m_nSelected != n) {
        // A selection outside the list shows nothing selected.
        if (m_nSelected >= 0 && m_nSelected < n) {
            const int y = ys[m_nSelected];
            GetPixmap(eTickSelected, picture);
            painter.drawPixmap(TICK_X, y, picture);
            QPixmap box;
            GetPixmap(eValueBox, box);
            painter.drawPixmap(VALUE_X, y - box.height() / 2 + 1, box);
            // The text area is at least 83 by 32 pixels even when the box picture is smaller or
            // empty.
            const QRect text(153, y - box.height() / 2, box.width() <= 82 ? 83 : box.width(),
                box.height() <= 31 ? 32 : box.height());
            painter.drawText(text, center,
                QString("%1 %2").arg(Number(m_Values[m_nSelected]), CITranslator::Str(TEXT_UNIT)));
        }
        if (m_bExtraChoice) {
            GetPixmap(eExtraChoice, picture);
            const int x = TICK_CENTER_X - picture.width() / 2;
            painter.drawPixmap(x, h - 31, picture);
            painter.drawText(QRect(x, h - EXTRA_STRIP_HEIGHT, picture.width(), picture.height()), center,
                CITranslator::Str(TEXT_EXTRA_CHOICE));
        }
    } else if (m_bExtraChoice) {
        GetPixmap(eExtraChoiceSelected, picture);
        const int x = TICK_CENTER_X - picture.width() / 2;
        painter.drawPixmap(x, h - 31, picture);
        painter.drawText(QRect(x, h - EXTRA_STRIP_HEIGHT, picture.width(), picture.height()), center,
            CITranslator::Str(TEXT_EXTRA_CHOICE));
    }
}
