/*
 * Paints a result widget. The constructor loads the background picture and font and sets values to
 * show as millimetre distances. PlaceLabels, called from the programs' resizeEvent, turns offsets
 * from the picture's right edge into value and caption rectangles. PaintValueLine draws the
 * picture, then the value, rendered by RenderValue into a pixmap and right-aligned in its
 * rectangle, then the caption. The setters only store; repainting is left to the owner.
 */
#include "apps/level/views/CLVResultWidget.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>

namespace {

// The smallest number font tried while the value does not fit.
const int kLevelResultSmallestPixelSize = 5;
// Pixels between the number's end and its unit, and between the value
// picture and its rectangle's right edge.
const int kLevelResultUnitGap = 5;
const int kLevelResultRightInset = 5;

} // namespace

CLVResultWidget::CLVResultWidget(QWidget* parent, Qt::WindowFlags flags, long background)
    : CJXWidget(parent, flags)
{
    InitLook(background);
    // Set once here; both SetValue overloads change only the number, so this representation stays.
    m_Value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
}

CLVResultWidget::~CLVResultWidget() = default;

void CLVResultWidget::InitLook(long background)
{
    QFont font = this->font();
    font.setWeight(50);
    font.setPixelSize(m_iFontPixelSize);
    setFont(font);
    m_pixBackground = CDSDisplayScheme::GetPixmap(background);
}

QSize CLVResultWidget::GetBackgroundSize() const
{
    return m_pixBackground.size();
}

void CLVResultWidget::SetValue(double value)
{
    m_Value = value;
}

void CLVResultWidget::SetValue(const CBValue& value)
{
    m_Value = value.GetValue();
}

void CLVResultWidget::SetCaption(const QString& caption)
{
    m_strCaption = caption;
}

void CLVResultWidget::PlaceLabels(const QRect& value, const QRect& caption)
{
    const int right = m_pixBackground.width();
    // Example: with a picture 300 wide, a value rectangle from x -104 to -5 becomes x 196 to 295.
    m_rectValue = value.translated(right, 0);
    m_rectCaption = caption.translated(right, 0);
}

QPixmap CLVResultWidget::RenderValue(const CBWValue& value, const QRect& rect, const QFont& font)
{
    // The model writes "---" for an undefined value; here only its unit shows.
    const QString text = value.IsDefined() ? value.GetString(true) : QString();
    const QString unit = CJXUnit::GetEnglishUnit(value.SelectUnit());
    const int width = rect.width();
    int size = font.pixelSize();
    QFont numberFont = font;
    QFont unitFont = font;
    QRect bounds;
    int unitX = 0;
    int ascent = 0;
    int total = 0;
    do {
        numberFont.setPixelSize(size);
        unitFont.setWeight(50);
        // The unit is drawn at half the number's size, never below pixel size 1.
        unitFont.setPixelSize(qMax(1, size / 2));
        const QFontMetrics numberMetrics(numberFont);
        bounds = numberMetrics.boundingRect(text);
        // An empty number still gives the line its height.
        if (text.isEmpty())
            bounds = QRect(0, -numberMetrics.ascent(), 0, numberMetrics.height());
        unitX = bounds.right() + kLevelResultUnitGap;
        ascent = numberMetrics.ascent();
        // The unit counts for at most half the rectangle, so the fit is reached by shrinking the
        // number.
        const int unitWidth = qMin(QFontMetrics(unitFont).horizontalAdvance(unit), width / 2);
        total = unitX + unitWidth - bounds.left() + 1;
        // Example: at size 14, a number spanning x 0 to 39 puts the unit at 44, and a 20 pixel
        // unit gives a total of 65. That is over a 60 pixel rectangle, so size 13 is tried next,
        // and so on down to 5; if it still does not fit, the wider picture is kept.
        --size;
    } while (total > width && size >= kLevelResultSmallestPixelSize);

    // At least 1 by 1, so an empty measurement still makes a valid image; the transparent fill
    // lets the background show between the glyphs.
    QImage image(qMax(1, total), qMax(1, bounds.height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(numberFont);
    painter.drawText(0, ascent, text);
    painter.setFont(unitFont);
    painter.drawText(unitX, ascent, unit);
    painter.end();
    return QPixmap::fromImage(image);
}

void CLVResultWidget::PaintValueLine(QPainter& painter)
{
    painter.drawPixmap(0, 0, m_pixBackground);
    const QPixmap number = RenderValue(m_Value, m_rectValue, font());
    QRect placed(0, 0, number.width(), number.height());
    // The value is first centred vertically on the rectangle, then moved so that its right edge
    // sits 5 pixels inside the rectangle's right edge.
    placed.moveCenter(m_rectValue.center());
    placed.moveRight(m_rectValue.right() - kLevelResultRightInset);
    painter.drawPixmap(placed.topLeft(), number);
    painter.drawText(m_rectCaption, Qt::AlignRight | Qt::AlignVCenter, m_strCaption);
}

void CLVResultWidget::PaintName(QPainter& painter, const QRect& rect, const QString& name)
{
    // The test is strictly less than, so a name exactly as wide as the rectangle is left-aligned.
    const bool fits = QFontMetrics(font()).horizontalAdvance(name) < rect.width();
    painter.drawText(rect, (fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, name);
}

void CLVResultWidget::PaintWidget(QPainter& painter, const QRect&)
{
    PaintValueLine(painter);
}
