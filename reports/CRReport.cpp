/*
 * The root of a report tree. It owns a header and a footer that are created without a parent, so
 * they are drawn only from here and never in the child pass. The header is drawn at the start of
 * the report and of each new page. The footer's height becomes this element's reserved bottom, so
 * page checks keep the footer row free. Finishing a page draws the frame sides from the header
 * bottom down to that reserve and the footer under them, then hands the finish to any parent.
 */
#include "reports/CRReport.h"

#include "reports/CPSPainter.h"
#include "reports/CRFooter.h"
#include "reports/CRHeader.h"

#include <QPainter>
#include <QRect>

CRReport::CRReport(CRElement* parent, int margin, int spacing)
    : CRElement(parent, "CReport", margin, spacing)
    , m_pHeader(new CRHeader(nullptr, "ReportHeader"))
    , m_pFooter(new CRFooter(nullptr, "ReportFooter"))
{
}

CRReport::~CRReport()
{
    // Both were created without a QObject parent and are deleted here.
    delete m_pHeader;
    m_pHeader = nullptr;
    delete m_pFooter;
    m_pFooter = nullptr;
}

void CRReport::SetColor(const QColor& colour)
{
    // The icon is redrawn only for a new colour, or when none exists yet.
    if (colour != m_color || m_colorIcon.isNull()) {
        QPixmap icon(16, 16);
        // The colour's hue at full saturation: a grey has no hue and stays grey.
        icon.fill(QColor::fromHsv(colour.hsvHue(), 255, colour.value(), 255));
        QPainter painter(&icon);
        painter.setPen(Qt::black);
        painter.drawRect(icon.rect().adjusted(0, 0, -1, -1));
        painter.end();
        m_colorIcon = icon;
    }
    m_color = colour;
    m_pHeader->SetColor(colour);
    m_pFooter->SetColor(colour);
}

bool CRReport::DrawBeforeChildren(CPSPainter& painter)
{
    m_pHeader->Draw(painter);
    // The data comes first, so the height measured next is that of the current footer text.
    m_pFooter->GetData();
    m_nFooterHeight = m_pFooter->GetHeight(painter);
    m_nHeaderBottom = m_pHeader->GetCurrentY();
    m_nCurrentY = m_nHeaderBottom + m_nSpacing;
    painter.MoveCurrentY(m_nCurrentY);
    return true;
}

bool CRReport::InitPage(CPSPainter& painter)
{
    const bool result = CRElement::InitPage(painter);
    m_pHeader->Draw(painter);
    m_nHeaderBottom = m_pHeader->GetCurrentY();
    m_nCurrentY = m_nHeaderBottom + m_nSpacing;
    painter.SetCurrentY(m_nCurrentY);
    return result;
}

bool CRReport::FinishPage(CPSPainter& painter)
{
    painter.SetViewport(m_rectViewport);
    // The page bottom in viewport units, above the reserve: a page 1000 high, a viewport top of 0
    // and a reserve of 40 give 960.
    const int bottom = painter.GetDeviceHeight() - m_rectViewport.top() - GetTotalFooterHeight();
    const int width = m_rectViewport.width();
    // The right side on the root's last unit: at its width it would lie
    // just outside a page that has no margins (a PDF page).
    painter.MoveTo(0, m_nHeaderBottom);
    painter.LineTo(0, bottom);
    painter.MoveTo(width - 1, bottom);
    painter.LineTo(width - 1, m_nHeaderBottom);
    painter.SetViewport(QRect(m_rectViewport.left(), bottom, width, m_rectViewport.height()));
    m_pFooter->Draw(painter);
    if (CRElement* parent = GetParentElement())
        return parent->FinishPage(painter);
    return true;
}

bool CRReport::DrawAfterChildren(CPSPainter& painter)
{
    const int width = m_rectViewport.width() - 1;
    painter.MoveTo(0, m_nHeaderBottom);
    painter.LineTo(0, m_nCurrentY);
    painter.LineTo(width, m_nCurrentY);
    painter.LineTo(width, m_nHeaderBottom);
    // Closes the frame at the content end; FinishPage then draws the sides down to the reserve and
    // the footer on this last page.
    painter.SetCurrentY(m_nCurrentY);
    FinishPage(painter);
    // FinishPage leaves the footer's viewport set; this restores the report's viewport.
    painter.SetViewport(m_rectViewport);
    return true;
}
