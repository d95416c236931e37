/*
 * Implements the page and drawing steps that shaft report tables forward to through
 * K4_SHAFT_REPORT_PAGE_HOOKS. Each step works on the table's own viewport and current y, passed in
 * by reference.
 */
#include "apps/shaft/reports/CSHReportPageHooks.h"

#include "reports/CPSPainter.h"
#include "reports/CRElement.h"

#include <algorithm>

bool CSHReportPageHooks::InitPage(CPSPainter& painter, CRElement* parent, QRect& viewport, int& currentY)
{
    if (parent) {
        // A child starts where its parent's page setup leaves the painter, so the viewport is
        // moved to the painter's y only after that setup.
        parent->InitPage(painter);
        viewport.moveTop(painter.GetCurrentY());
    } else {
        viewport.moveTop(0);
        painter.SetCurrentY(0);
    }
    currentY = 1;
    painter.SetViewport(viewport);
    return true;
}

bool CSHReportPageHooks::FinishPage(CPSPainter& painter, CRElement* parent, const QRect& viewport)
{
    painter.SetViewport(viewport);
    return parent ? parent->FinishPage(painter) : true;
}

bool CSHReportPageHooks::DrawBeforeChildren(CPSPainter& painter, CRSectionTabular& table, long& rowsHeight,
    const QRect& viewport)
{
    table.InitializeTable();
    table.InitializeColumns();
    // The row height is raised to at least the height of a sample line of text, and never lowered.
    rowsHeight = std::max(rowsHeight, long(painter.GetTextHeight(viewport, QStringLiteral("HIgy"), 0x481)));
    if (table.IsDrawingTable())
        return true;
    return table.DrawTable(painter);
}

bool CSHReportPageHooks::DrawText(CPSPainter& painter, const QString& text, int flags, const QRect& viewport,
    int margin, int& currentY)
{
    // Empty text draws nothing and leaves both y values unchanged.
    if (text.isEmpty())
        return true;
    const int h = painter.GetTextHeight(viewport, text, 0x1481);
    // Drawn across the full device width. Both the painter's y and the table's own y then advance
    // by the text height.
    painter.drawText(margin, currentY, painter.GetDeviceWidth(), h, flags, text);
    painter.MoveCurrentY(h);
    currentY += h;
    return true;
}
