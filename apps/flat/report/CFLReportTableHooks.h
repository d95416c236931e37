#pragma once

#include <QRect>
#include <QString>

class CBWResultsCalculator;
class CPSPainter;
class CRElement;
class CRSection;
class CWEGridController;

// What the flatness report sections share: a new page inside a table
// repeats the title bar (not the header rows), a text stands at the
// section's margin over the printable width, and the data they print.
// The straightness report keeps a twin of its own: programs share no
// library.
class CFLReportTableHooks {
public:
    static bool InitPage(CPSPainter& painter, CRSection& section, CRElement* parent, QRect& viewport, int& currentY);
    static bool DrawText(CPSPainter& painter, const QString& text, int flags, const QRect& viewport, int margin,
        int& currentY);

    static bool HasApplication();
    static CWEGridController* Grid();
    static int DistanceUnit();
};

// Declares the shared hooks in a flatness report table.
#define K4_FLAT_REPORT_TABLE_HOOKS                                                                                   \
    bool InitPage(CPSPainter& painter) override                                                                      \
    {                                                                                                                \
        return CFLReportTableHooks::InitPage(painter, *this, GetParentElement(), m_rectViewport, m_nCurrentY);       \
    }                                                                                                                \
    bool DrawText(CPSPainter& painter, const QString& text, int flags) override                                      \
    {                                                                                                                \
        return CFLReportTableHooks::DrawText(painter, text, flags, m_rectViewport, m_nMargin, m_nCurrentY);          \
    }
