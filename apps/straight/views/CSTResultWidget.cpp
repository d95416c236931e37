#include "apps/straight/views/CSTResultWidget.h"

#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QResizeEvent>

namespace {

// The smallest value font tried while a value does not fit.
const int kResultSmallestPixelSize = 5;
// Pixels between the value's end and the unit, and between the value
// picture and the rectangle's right edge.
const int kResultUnitGap = 5;
const int kResultRightInset = 5;

} // namespace

constexpr int CSTResultWidget::LABEL_TOP_POSITION;
constexpr int CSTResultWidget::LABEL_BOTTOM_POSITION;

CSTResultWidget::CSTResultWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_iFontPixelSize(14)
{
    Init();
}

CSTResultWidget::~CSTResultWidget() = default;

void CSTResultWidget::Init()
{
    QFont font = this->font();
    font.setWeight(50);
    font.setPixelSize(m_iFontPixelSize);
    setFont(font);
    m_pixBackground = CDSDisplayScheme::GetPixmap(0x0900A000);
    m_Value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
}

bool CSTResultWidget::OnJoystick(int key)
{
    return CJXWidget::OnJoystick(key);
}

bool CSTResultWidget::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CSTResultWidget::OnHardKey(int key)
{
    return CJXWidget::OnHardKey(key);
}

bool CSTResultWidget::OnNumericKey(int key)
{
    return CJXWidget::OnNumericKey(key);
}

QSize CSTResultWidget::GetBackgroundSize() const
{
    return m_pixBackground.size();
}

void CSTResultWidget::SetValue(double value)
{
    m_Value = value;
}

void CSTResultWidget::SetValue(const CBValue& value)
{
    m_Value = value.GetValue();
}

void CSTResultWidget::SetCaption(const QString& caption)
{
    m_strCaption = caption;
}

void CSTResultWidget::resizeEvent(QResizeEvent* event)
{
    const int wb = m_pixBackground.width();
    m_rectValue = QRect(QPoint(wb - 124, LABEL_TOP_POSITION), QPoint(wb - 5, LABEL_BOTTOM_POSITION));
    m_rectCaption = QRect(QPoint(wb - 169, LABEL_TOP_POSITION), QPoint(wb - 140, LABEL_BOTTOM_POSITION));
    CJXWidget::resizeEvent(event);
}

QPixmap CSTResultWidget::MakeValuePixmap(const QRect& rect) const
{
    // The model writes "---" for an undefined value; here it shows as its unit only.
    const QString text = m_Value.IsDefined() ? m_Value.GetString(true) : QString();
    const QString unit = CJXUnit::GetEnglishUnit(m_Value.SelectUnit());
    const QFont base = font();
    int size = base.pixelSize();
    QFont valueFont = base;
    QFont unitFont = base;
    QRect bounds;
    int unitX = 0;
    int ascent = 0;
    int right = 0;
    do {
        valueFont.setPixelSize(size);
        unitFont.setWeight(50);
        unitFont.setPixelSize(size / 2);
        const QFontMetrics valueMetrics(valueFont);
        bounds = valueMetrics.boundingRect(text);
        // Without a number the unit still needs the line's height.
        if (text.isEmpty())
            bounds = QRect(0, -valueMetrics.ascent(), 0, valueMetrics.height());
        unitX = bounds.right() + kResultUnitGap;
        ascent = valueMetrics.ascent();
        const int unitWidth = qMin(QFontMetrics(unitFont).horizontalAdvance(unit), rect.width() / 2);
        right = unitX + unitWidth;
        --size;
    } while (right - bounds.left() + 1 > rect.width() && size >= kResultSmallestPixelSize);

    QImage image(qMax(1, right - bounds.left() + 1), qMax(1, bounds.height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(valueFont);
    painter.drawText(0, ascent, text);
    painter.setFont(unitFont);
    painter.drawText(unitX, ascent, unit);
    painter.end();
    return QPixmap::fromImage(image);
}

void CSTResultWidget::PaintBase(QPainter& painter)
{
    painter.drawPixmap(0, 0, m_pixBackground);
    const QPixmap value = MakeValuePixmap(m_rectValue);
    QRect placed(0, 0, value.width(), value.height());
    placed.moveCenter(QPoint(
        (m_rectValue.left() + m_rectValue.right()) / 2, (m_rectValue.top() + m_rectValue.bottom()) / 2));
    placed.moveRight(m_rectValue.right() - kResultRightInset);
    painter.drawPixmap(placed.topLeft(), value);
    painter.drawText(
        QRectF(m_rectCaption.left(), m_rectCaption.top(), m_rectCaption.width(), m_rectCaption.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_strCaption);
}

void CSTResultWidget::PaintWidget(QPainter& painter, const QRect&)
{
    PaintBase(painter);
}
