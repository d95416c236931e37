/*
 * Draws a titled section. DrawBeforeChildren measures the title in the section font. If the bar,
 * plus what GetHeightKeptWithTitle asks to keep beside it, would run into the reserved bottom, it
 * moves to the next page first. It then draws the bar and starts the children one spacing below
 * it. A page break inside the section runs FinishPage, which draws the sides down to the reserve
 * and passes up to the parent. InitPage then resets y and redraws the bar, marked as continued.
 * m_bTitleBreak sets a break caused by the bar itself apart from these.
 */
#include "reports/CRSection.h"

#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>

namespace {

// Centred both ways, tabs expanded, word wrap.
const int kSectionTitleFlags = 0x1484;

} // namespace

CRSection::CRSection(QFont font, QColor colour, int titleTextId, CRElement* parent, int margin, int spacing)
    : CRElement(parent, "CRSection", margin, spacing)
    , m_font(font)
    , m_nTitleTextId(titleTextId)
    , m_brushHeader(colour, Qt::SolidPattern)
{
    // Each section level keeps 10 more units free at the page bottom than its parent.
    m_nFooterHeight = 10;
}

void CRSection::SetHeaderColor(const QColor& colour)
{
    m_brushHeader = QBrush(colour, Qt::SolidPattern);
}

bool CRSection::DrawBeforeChildren(CPSPainter& painter)
{
    QString title = CITranslator::Str(m_nTitleTextId);
    if (m_bContinuationPage)
        title += QStringLiteral(" ") + CITranslator::Str(1774) + QStringLiteral(" ");

    const QFont kept = painter.GetFont();
    const bool hasDevicePainter = painter.GetDevicePainter() != nullptr;
    if (hasDevicePainter)
        painter.SetFont(m_font);

    const QRect layout(m_rectViewport.topLeft(), QSize(m_rectViewport.width() - 20, m_rectViewport.height()));
    const int h = painter.GetTextHeight(layout, title, kSectionTitleFlags) + 10;
    bool result = true;
    // A block kept with the bar moves along only when it fits on a page.
    int keptBelow = m_bContinuationPage ? 0 : GetHeightKeptWithTitle(painter);
    // Example: a 1000 page, a bar of 30, a block of 950 and a reserve of 60 make 1040, so the
    // block is dropped and only the bar is checked.
    if (keptBelow > 0 && h + keptBelow + GetTotalFooterHeight() > painter.GetDeviceHeight())
        keptBelow = 0;
    if (ExceedsPage(h + keptBelow, painter)) {
        // Set only around the break, so this page's FinishPage draws no frame and the next
        // InitPage repeats no bar.
        m_bTitleBreak = true;
        result = BreakPage(painter);
        m_bTitleBreak = false;
    }
    const int width = m_rectViewport.width();
    DrawTextWithBackground(0, 0, width, h, painter, title, kSectionTitleFlags, m_brushHeader.color(), true);
    painter.drawRect(0, 0, width, h);

    if (hasDevicePainter)
        painter.SetFont(kept);
    // The frame lines below start at the bar's bottom.
    m_nTitleHeight = h;
    m_nCurrentY = h + m_nSpacing;
    return result;
}

int CRSection::GetHeightKeptWithTitle(CPSPainter&)
{
    return 0;
}

bool CRSection::DrawAfterChildren(CPSPainter& painter)
{
    // The bottom line lies 5 units below the last content.
    m_nCurrentY += 5;
    // The right side on the section's last unit, in line with the title bar's frame.
    const int width = m_rectViewport.width() - 1;
    painter.MoveTo(0, m_nTitleHeight);
    painter.LineTo(0, m_nCurrentY);
    painter.LineTo(width, m_nCurrentY);
    painter.LineTo(width, m_nTitleHeight);
    // Moves the painter one spacing past the section, so the next sibling starts apart from it.
    painter.MoveCurrentY(m_nSpacing);
    return true;
}

bool CRSection::FinishPage(CPSPainter& painter)
{
    painter.SetViewport(m_rectViewport);
    // Clamped at 0, so the sides never run upward from the viewport top.
    const int bottom = std::max(0, painter.GetDeviceHeight() - m_rectViewport.top() - GetTotalFooterHeight());
    if (!m_bTitleBreak) {
        const int width = m_rectViewport.width() - 1;
        painter.drawLine(0, m_nTitleHeight, 0, bottom);
        painter.MoveTo(width, m_nTitleHeight);
        painter.LineTo(width, bottom);
        if (m_bCloseFrameAtPageEnd)
            painter.drawLine(0, bottom, width, bottom);
    }
    if (CRElement* parent = GetParentElement())
        return parent->FinishPage(painter);
    return true;
}

bool CRSection::InitPage(CPSPainter& painter)
{
    const bool result = CRElement::InitPage(painter);
    // When no bar is repeated, the sides on this page start at its top.
    m_nCurrentY = 0;
    m_nTitleHeight = 0;
    painter.SetViewport(m_rectViewport);
    // The continued mark is set only for this one call.
    if (m_bCloseFrameAtPageEnd && !m_bTitleBreak) {
        m_bContinuationPage = true;
        DrawBeforeChildren(painter);
        m_bContinuationPage = false;
    }
    return result;
}
