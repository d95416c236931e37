#pragma once

#include <QRect>
#include <QString>

class CPSPainter;
class CRElement;
class CRSection;

// The page hooks the straightness report tables share: a new page inside a
// table repeats the title bar (not the header rows), and a text stands at
// the section's margin over the printable width.
class CSTReportTableHooks {
public:
    static bool InitPage(CPSPainter& painter, CRSection& section, CRElement* parent, QRect& viewport, int& currentY);
    static bool DrawText(CPSPainter& painter, const QString& text, int flags, const QRect& viewport, int margin,
        int& currentY);
};

// Declares the shared hooks in a straightness report table.
#define K4_STRAIGHT_REPORT_TABLE_HOOKS                                                                               \
    bool InitPage(CPSPainter& painter) override                                                                      \
    {                                                                                                                \
        return CSTReportTableHooks::InitPage(painter, *this, GetParentElement(), m_rectViewport, m_nCurrentY);       \
    }                                                                                                                \
    bool DrawText(CPSPainter& painter, const QString& text, int flags) override                                      \
    {                                                                                                                \
        return CSTReportTableHooks::DrawText(painter, text, flags, m_rectViewport, m_nMargin, m_nCurrentY);          \
    }
