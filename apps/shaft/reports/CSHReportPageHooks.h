#pragma once

#include "reports/CRSectionTabular.h"

#include <QRect>
#include <QString>

class CPSPainter;
class CRElement;

// The page hooks every machine and coupling table of the shaft reports
// shares: the tables stand without a title bar and without a frame, and a
// page break inside a table repeats none of its header rows.
class CSHReportPageHooks {
public:
    static bool InitPage(CPSPainter& painter, CRElement* parent, QRect& viewport, int& currentY);
    static bool FinishPage(CPSPainter& painter, CRElement* parent, const QRect& viewport);
    // Lays the table out and draws it, unless it is already being drawn.
    static bool DrawBeforeChildren(CPSPainter& painter, CRSectionTabular& table, long& rowsHeight,
        const QRect& viewport);
    // Text at the margin that moves the current y without breaking the page.
    static bool DrawText(CPSPainter& painter, const QString& text, int flags, const QRect& viewport, int margin,
        int& currentY);
};

// Declares the shared hooks in a shaft report table.
#define K4_SHAFT_REPORT_PAGE_HOOKS                                                                                    \
    bool InitPage(CPSPainter& painter) override                                                                      \
    {                                                                                                                \
        return CSHReportPageHooks::InitPage(painter, GetParentElement(), m_rectViewport, m_nCurrentY);               \
    }                                                                                                                \
    bool FinishPage(CPSPainter& painter) override                                                                    \
    {                                                                                                                \
        return CSHReportPageHooks::FinishPage(painter, GetParentElement(), m_rectViewport);                          \
    }                                                                                                                \
    bool DrawBeforeChildren(CPSPainter& painter) override                                                            \
    {                                                                                                                \
        return CSHReportPageHooks::DrawBeforeChildren(painter, *this, m_nRowsHeight, m_rectViewport);                \
    }                                                                                                                \
    bool DrawAfterChildren(CPSPainter&) override { return true; }                                                    \
    bool DrawText(CPSPainter& painter, const QString& text, int flags) override                                      \
    {                                                                                                                \
        return CSHReportPageHooks::DrawText(painter, text, flags, m_rectViewport, m_nMargin, m_nCurrentY);           \
    }
