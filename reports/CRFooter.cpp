/*
 * Builds and draws the footer row of each report page. GetData joins translated labels with the
 * printing time, the program version and the hardware serial number into one line. GetHeight
 * measures that line in the footer's own font, so the report can keep that much free at the page
 * bottom. DrawBeforeChildren draws the line on the footer colour, frames it and paints the page
 * counter over its right end. Both measuring and drawing use TextHeight plus 10, so for the same
 * viewport the reserved height and the drawn height agree.
 */
#include "reports/CRFooter.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "hardware/CJXHardwareUnit.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

namespace {

const int kFooterTextFlags = 0x1481;
const int kFooterPageCountFlags = 0x1482;

} // namespace

CRFooter::CRFooter(CRElement* parent, const char* name)
    : CRElement(parent, name, 10, 10)
    , m_color(Qt::white)
    , m_font(QStringLiteral("unicode"), 14)
{
}

bool CRFooter::GetData()
{
    CJXApplication* app = CJXApplication::GetApp();
    if (!app)
        return true;
    const char* version = app->GetVersion();
    const QDateTime printingTime = CJXHardwarePrinter::GetInstance()->GetPrintingTime();
    // A null version is formatted as an empty string.
    m_strText = CITranslator::Str(1770) + CJXDateTime::ToString(printingTime, true) + QStringLiteral("  ")
        + CITranslator::Str(1772).arg(QString::fromLatin1(version ? version : "")) + QStringLiteral("  ")
        + CITranslator::Str(1773).arg(CJXHardwareUnit::GetHardwareSerialNumber());
    return true;
}

int CRFooter::TextHeight(CPSPainter& painter, const QRect& rect) const
{
    // Tab stops ending in 0, the same stops the header row uses.
    int tabs[] = { 40, 320, 680, 860, 0 };
    const QRect layout(rect.topLeft(), QSize(rect.width() - 20, rect.height()));
    return painter.GetTextHeight(layout, m_strText, kFooterTextFlags, tabs);
}

int CRFooter::GetHeight(CPSPainter& painter) const
{
    QRect rect = m_rectViewport;
    // Before the footer was ever drawn: a rectangle of the page's size.
    if (rect.width() <= 0)
        rect = QRect(rect.topLeft(), QSize(painter.GetDeviceWidth(), painter.GetDeviceHeight()));
    // The painter's font is swapped only for the measurement and then restored, so callers keep
    // their own font.
    const QFont kept = painter.GetFont();
    painter.SetFont(m_font);
    const int h = TextHeight(painter, rect) + 10;
    painter.SetFont(kept);
    return h;
}

bool CRFooter::DrawBeforeChildren(CPSPainter& painter)
{
    const QFont kept = painter.GetFont();
    const QString pageText
        = CITranslator::Str(1769).arg(painter.GetPageNumber()).arg(painter.GetPageCount());
    const bool hasDevicePainter = painter.GetDevicePainter() != nullptr;
    if (hasDevicePainter)
        painter.SetFont(m_font);

    const int width = m_rectViewport.width();
    const int h = TextHeight(painter, m_rectViewport) + 10;
    // The counter box is its measured text width plus 10: text 60 units wide gives a box 70 wide,
    // starting at width − 70.
    const int pageWidth = painter.GetTextWidth(QRect(0, 0, width, h), pageText, kFooterPageCountFlags) + 10;
    // The full line is drawn first, across the whole row; the counter box is then painted over the
    // line's right end with the same background.
    DrawTextWithBackground(0, 0, width, h, painter, m_strText, kFooterTextFlags, m_color, true);
    // The page counter over the right end of the row.
    DrawTextWithBackground(width - pageWidth, 0, pageWidth, h, painter, pageText, kFooterTextFlags, m_color, true);
    painter.drawRect(0, 0, width, h);

    if (hasDevicePainter)
        painter.SetFont(kept);
    return true;
}
