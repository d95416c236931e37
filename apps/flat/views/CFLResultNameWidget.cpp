#include "apps/flat/views/CFLResultNameWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QResizeEvent>

constexpr int CFLResultNameWidget::LABEL_BOTTOM_POSITION;

CFLResultNameWidget::CFLResultNameWidget(QWidget* parent, Qt::WindowFlags flags)
    : CFLResultWidget(parent, flags)
{
    Init();
}

CFLResultNameWidget::~CFLResultNameWidget() = default;

void CFLResultNameWidget::Init()
{
    QFont font = this->font();
    font.setWeight(50);
    font.setPixelSize(m_iFontPixelSize);
    setFont(font);
    m_Background = CDSDisplayScheme::GetPixmap(0x900A001);
}

void CFLResultNameWidget::SetName(const QString& name)
{
    m_sName = name;
}

void CFLResultNameWidget::resizeEvent(QResizeEvent* event)
{
    CFLResultWidget::resizeEvent(event);
    const int bw = m_Background.width();
    m_rValue = QRect(QPoint(bw - 104, 5), QPoint(bw - 5, LABEL_BOTTOM_POSITION));
    m_rText = QRect(QPoint(bw - 159, 5), QPoint(bw - 130, LABEL_BOTTOM_POSITION));
    m_rName = QRect(QPoint(40, 4), QPoint(139, LABEL_BOTTOM_POSITION - 1));
}

void CFLResultNameWidget::PaintWidget(QPainter& painter, const QRect&)
{
    PaintValueLine(painter);
    // A name as wide as its field starts at the left so its beginning shows.
    const bool fits = QFontMetrics(font()).horizontalAdvance(m_sName) < m_rName.width();
    painter.drawText(m_rName, (fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_sName);
}
