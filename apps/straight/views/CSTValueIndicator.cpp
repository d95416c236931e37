/*
 * Shows whether the automatic offset or the tube extension is on. The type chooses the on and off
 * pictures and which parameter Update reads; PaintWidget draws the matching picture above its
 * caption and, while active, the value in tiny digits. The type should change through SetType, so
 * that pictures and state follow it. DrawPictureAndCaption is also used by the route control,
 * which lays out its picture the same way.
 */
#include "apps/straight/views/CSTValueIndicator.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWResultXy.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

namespace {

// Pixels between the value's rectangle and the picture's bottom right edges.
const int kIndicatorValueInset = 5;
// The captions' display-scheme font: 8 points.
const int kIndicatorCaptionFont = 8;

// Null without a grid controller or without a work; Update then keeps its last flag and value.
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
    // The type starts as automatic offset, so this loads those pictures and reads the current
    // state.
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
    // The pictures are held by value, so there is nothing to free.
    return true;
}

void CSTValueIndicator::SetType(int type)
{
    // Setting the same type again reloads nothing.
    if (type == m_eType)
        return;
    m_eType = type;
    ReloadPixmaps();
}

void CSTValueIndicator::ReloadPixmaps()
{
    // The state is read before the pictures change. A type other than the two known ones keeps the
    // previous pictures.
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
        // The extension's shown value is the Y of the tube list's result.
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
    const QPoint at = DrawPictureAndCaption(
        painter, rect(), picture, m_eType == TYPE_EXTEND ? CITranslator::Str(5009) : CITranslator::Str(5008));
    const int px = at.x();
    const int py = at.y();
    // While inactive, only the picture and caption are drawn.
    if (!m_bActive)
        return;
    const QString text = m_Value.GetString(true);
    const QSize size = CJXPainter::GetTinyNumberSize(text);
    // The text's last pixel sits 5 pixels inside the picture's corner. For a 40 x 30 picture at
    // (10, 4), the corner is (45, 29); 12 x 7 text then fills x 34 to 45 and y 23 to 29 on a white
    // patch.
    const QPoint bottomRight(
        px + picture.width() - kIndicatorValueInset, py + picture.height() - kIndicatorValueInset);
    const QRect textRect(
        bottomRight.x() - size.width() + 1, bottomRight.y() - size.height() + 1, size.width(), size.height());
    painter.fillRect(textRect, QBrush(Qt::white));
    CJXPainter::DrawTinyNumber(painter, textRect.topLeft(), text);
}

QPoint CSTValueIndicator::DrawPictureAndCaption(
    QPainter& painter, const QRect& area, const QPixmap& picture, const QString& caption)
{
    const QFont font = CDSDisplayScheme::GetFont(kIndicatorCaptionFont);
    const QFontMetrics metrics(font);
    // A pixel of air below the caption, above the next row.
    const int captionHeight = caption.isEmpty() ? 0 : metrics.height() + 1;
    // The picture keeps its top in the area; its transparent bottom rows may
    // lie under the caption.
    const int px = area.left() + (area.width() - picture.width()) / 2;
    // The picture is centred in the height left above the caption. In a 60-pixel area with a
    // 12-pixel caption, a 40-pixel picture sits 4 pixels below the top. A 56-pixel picture clamps
    // to 0 and runs into the caption.
    const int py = area.top() + qMax(0, (area.height() - captionHeight - picture.height()) / 2);
    painter.drawPixmap(px, py, picture);
    if (captionHeight > 0) {
        painter.save();
        painter.setFont(font);
        painter.setPen(QColor(40, 40, 40));
        // The box stops one row above the area's bottom, which is the pixel of air. For an area
        // from 0 to 59 with a caption height of 12, it spans rows 48 to 58.
        const QRect box(area.left(), area.bottom() + 1 - captionHeight, area.width(), captionHeight - 1);
        painter.drawText(
            box, Qt::AlignHCenter | Qt::AlignBottom, metrics.elidedText(caption, Qt::ElideRight, box.width()));
        // Restoring keeps the caller's font and pen.
        painter.restore();
    }
    return QPoint(px, py);
}
