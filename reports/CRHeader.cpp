/*
 * Draws the header row at the top of each page: a translated label with the program's display
 * name, on the header colour and framed, TOP_OFFSET below the page top, and measured the same way
 * as the footer row.
 */
#include "reports/CRHeader.h"

#include "frame/app/CJXApplication.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace {

const int kHeaderTextFlags = 0x1481;

} // namespace

CRHeader::CRHeader(CRElement* parent, const char* name)
    : CRElement(parent, name, 10, 10)
    , m_color(Qt::white)
    , m_font(QStringLiteral("unicode"), 14)
{
}

bool CRHeader::DrawBeforeChildren(CPSPainter& painter)
{
    // CRReport takes this current y after drawing as the bottom of the header.
    m_nCurrentY = TOP_OFFSET;
    const QFont kept = painter.GetFont();
    const bool hasDevicePainter = painter.GetDevicePainter() != nullptr;
    if (hasDevicePainter)
        painter.SetFont(m_font);

    QString text;
    // Without an application the text stays empty, but the framed row is still drawn.
    if (CJXApplication* app = CJXApplication::GetApp())
        text = QStringLiteral(" ") + CITranslator::Str(2553).arg(app->GetDisplayName());

    int tabs[] = { 40, 320, 680, 860, 0 };
    const QRect layout(m_rectViewport.topLeft(), QSize(m_rectViewport.width() - 20, m_rectViewport.height()));
    const int h = painter.GetTextHeight(layout, text, kHeaderTextFlags, tabs) + 10;
    const int width = m_rectViewport.width();
    DrawTextWithBackground(0, TOP_OFFSET, width, h, painter, text, kHeaderTextFlags, m_color, true);
    painter.drawRect(0, TOP_OFFSET, width, h);

    if (hasDevicePainter)
        painter.SetFont(kept);
    return true;
}
