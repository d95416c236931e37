#include "apps/straight/views/CSTResultNameWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QResizeEvent>

namespace {

// The name's rectangle: from x 40, 100 pixels wide.
const int kResultNameLeft = 40;
const int kResultNameRight = 139;

} // namespace

CSTResultNameWidget::CSTResultNameWidget(QWidget* parent, Qt::WindowFlags flags)
    : CSTResultWidget(parent, flags)
{
    Init();
}

CSTResultNameWidget::~CSTResultNameWidget() = default;

void CSTResultNameWidget::Init()
{
    QFont font = this->font();
    font.setWeight(50);
    font.setPixelSize(m_iFontPixelSize);
    setFont(font);
    m_pixBackground = CDSDisplayScheme::GetPixmap(0x0900A001);
}

void CSTResultNameWidget::SetName(const QString& name)
{
    m_strName = name;
}

void CSTResultNameWidget::resizeEvent(QResizeEvent* event)
{
    CSTResultWidget::resizeEvent(event);
    const int wb = m_pixBackground.width();
    m_rectValue = QRect(QPoint(wb - 104, LABEL_TOP_POSITION), QPoint(wb - 5, LABEL_BOTTOM_POSITION));
    m_rectCaption = QRect(QPoint(wb - 159, LABEL_TOP_POSITION), QPoint(wb - 130, LABEL_BOTTOM_POSITION));
    m_rectName
        = QRect(QPoint(kResultNameLeft, LABEL_TOP_POSITION), QPoint(kResultNameRight, LABEL_BOTTOM_POSITION));
}

void CSTResultNameWidget::PaintWidget(QPainter& painter, const QRect&)
{
    PaintBase(painter);
    // A long name starts at the left edge so that its beginning stays visible.
    const bool fits = QFontMetrics(font()).horizontalAdvance(m_strName) < m_rectName.width();
    painter.drawText(m_rectName, (fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_strName);
}
