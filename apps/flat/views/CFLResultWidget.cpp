#include "apps/flat/views/CFLResultWidget.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QResizeEvent>

namespace {

const int kFlatResultSmallestPixelSize = 5;
const int kFlatResultUnitGap = 5;
const int kFlatResultRightInset = 5;

} // namespace

CFLResultWidget::CFLResultWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_iFontPixelSize(14)
{
    Init();
}

CFLResultWidget::~CFLResultWidget() = default;

void CFLResultWidget::Init()
{
    QFont font = this->font();
    font.setWeight(50);
    font.setPixelSize(m_iFontPixelSize);
    setFont(font);
    m_Background = CDSDisplayScheme::GetPixmap(0x9018002);
    m_Value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
}

QSize CFLResultWidget::GetBackgroundSize() const
{
    return m_Background.size();
}

void CFLResultWidget::SetValue(double value)
{
    m_Value = value;
}

void CFLResultWidget::SetValue(const CBValue& value)
{
    m_Value = value.GetValue();
}

void CFLResultWidget::SetText(const QString& text)
{
    m_sText = text;
}

void CFLResultWidget::resizeEvent(QResizeEvent* event)
{
    const int bw = m_Background.width();
    m_rValue = QRect(QPoint(bw - 103, 10), QPoint(bw - 4, 24));
    m_rText = QRect(QPoint(bw - 131, 10), QPoint(bw - 105, 24));
    QWidget::resizeEvent(event);
}

QPixmap CFLResultWidget::RenderValue(const CBWValue& value, const QRect& rect, const QFont& font)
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
        unitFont.setPixelSize(qMax(1, size / 2));
        const QFontMetrics numberMetrics(numberFont);
        bounds = numberMetrics.boundingRect(text);
        // An empty number still gives the line its height.
        if (text.isEmpty())
            bounds = QRect(0, -numberMetrics.ascent(), 0, numberMetrics.height());
        unitX = bounds.right() + kFlatResultUnitGap;
        ascent = numberMetrics.ascent();
        const int unitWidth = qMin(QFontMetrics(unitFont).horizontalAdvance(unit), width / 2);
        total = unitX + unitWidth - bounds.left() + 1;
        --size;
    } while (total > width && size >= kFlatResultSmallestPixelSize);

    QImage image(qMax(1, total), qMax(1, bounds.height()), QImage::Format_ARGB32);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(numberFont);
    painter.drawText(0, ascent, text);
    painter.setFont(unitFont);
    painter.drawText(unitX, ascent, unit);
    painter.end();
    return QPixmap::fromImage(image);
}

void CFLResultWidget::PaintValueLine(QPainter& painter)
{
    painter.drawPixmap(0, 0, m_Background);
    const QPixmap number = RenderValue(m_Value, m_rValue, font());
    QRect placed(0, 0, number.width(), number.height());
    placed.moveCenter(m_rValue.center());
    placed.moveRight(m_rValue.right() - kFlatResultRightInset);
    painter.drawPixmap(placed.topLeft(), number);
    painter.drawText(m_rText, Qt::AlignRight | Qt::AlignVCenter, m_sText);
}

void CFLResultWidget::PaintWidget(QPainter& painter, const QRect&)
{
    PaintValueLine(painter);
}
