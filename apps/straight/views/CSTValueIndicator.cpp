#include "apps/straight/views/CSTValueIndicator.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWResultXy.h"
#include "levelviews/CWEGridController.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace {

// Pixels between the value's rectangle and the picture's bottom right edges.
const int kIndicatorValueInset = 5;

CBWMeasurementParameters* IndicatorParameters()
{
    if (!CJXSingleton<CWEGridController>::CheckInstance())
        return nullptr;
    CBWFlamiroWork* work = CJXSingleton<CWEGridController>::GetInstance()->GetWork();
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

} // namespace

CSTValueIndicator::CSTValueIndicator(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_bActive(false)
    , m_eType(TYPE_AUTO_OFFSET)
{
    LoadPixmaps();
}

CSTValueIndicator::~CSTValueIndicator() = default;

bool CSTValueIndicator::LoadPixmaps()
{
    ReloadPixmaps();
    return true;
}

bool CSTValueIndicator::FreePixmaps()
{
    return true;
}

void CSTValueIndicator::SetType(int type)
{
    if (type == m_eType)
        return;
    m_eType = type;
    ReloadPixmaps();
}

void CSTValueIndicator::ReloadPixmaps()
{
    Update();
    if (m_eType == TYPE_AUTO_OFFSET) {
        CDSDisplayScheme::GetPixmap(0x09004001, m_pixOn);
        CDSDisplayScheme::GetPixmap(0x09004003, m_pixOff);
    } else if (m_eType == TYPE_EXTEND) {
        CDSDisplayScheme::GetPixmap(0x09004000, m_pixOn);
        CDSDisplayScheme::GetPixmap(0x09004002, m_pixOff);
    }
}

void CSTValueIndicator::Update()
{
    CBWMeasurementParameters* parameters = IndicatorParameters();
    if (!parameters)
        return;
    if (m_eType == TYPE_AUTO_OFFSET) {
        m_bActive = parameters->IsAutoOffsetEnabled();
        m_Value = parameters->GetAutoOffset();
    } else if (m_eType == TYPE_EXTEND) {
        m_bActive = parameters->IsExtendByTubeEnabled();
        m_Value = parameters->GetExtendByTubeList().GetResult().GetY();
    }
}

QPixmap& CSTValueIndicator::GetCurrentPixmap()
{
    return m_bActive ? m_pixOn : m_pixOff;
}

void CSTValueIndicator::PaintWidget(QPainter& painter, const QRect&)
{
    painter.fillRect(rect(), QBrush(Qt::transparent));
    const QPixmap& picture = GetCurrentPixmap();
    const int px = (width() - picture.width()) / 2;
    const int py = (height() - picture.height()) / 2;
    painter.drawPixmap(px, py, picture);
    if (!m_bActive)
        return;
    const QString text = m_Value.GetString(true);
    const QSize size = CJXPainter::GetTinyNumberSize(text);
    const QPoint bottomRight(
        px + picture.width() - kIndicatorValueInset, py + picture.height() - kIndicatorValueInset);
    const QRect textRect(
        bottomRight.x() - size.width() + 1, bottomRight.y() - size.height() + 1, size.width(), size.height());
    painter.fillRect(textRect, QBrush(Qt::white));
    CJXPainter::DrawTinyNumber(painter, textRect.topLeft(), text);
}
