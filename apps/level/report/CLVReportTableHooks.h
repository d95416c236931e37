#pragma once

#include <QRect>
#include <QString>

class CBWResultsCalculator;
class CPSPainter;
class CRElement;
class CRSection;
class CWEGridController;

// The page hooks the levelling programs' report tables share: a new page
// inside a table repeats the title bar (not the header rows), and a text
// stands at the section's margin over the printable width.
class CLVReportTableHooks {
public:
    static bool InitPage(
        CPSPainter& painter, CRSection& section, CRElement* parent, QRect& viewport, int& currentY);
    static bool DrawText(CPSPainter& painter, const QString& text, int flags, const QRect& viewport,
        int margin, int& currentY);
};

// What the levelling programs' report sections read: each is null where it
// is missing, so that a section prints its labels alone.
class CLVReportData {
public:
    static bool HasApplication();
    static CWEGridController* Grid();
    static CBWResultsCalculator* Calculator();
    // The current distance unit of the business settings (1 metric).
    static int DistanceUnit();
};

// Declares the shared hooks in a levelling report table.
#define K4_LEVEL_REPORT_TABLE_HOOKS                                                                          \
    bool InitPage(CPSPainter& painter) override                                                              \
    {                                                                                                        \
        return CLVReportTableHooks::InitPage(                                                                \
            painter, *this, GetParentElement(), m_rectViewport, m_nCurrentY);                                \
    }                                                                                                        \
    bool DrawText(CPSPainter& painter, const QString& text, int flags) override                              \
    {                                                                                                        \
        return CLVReportTableHooks::DrawText(painter, text, flags, m_rectViewport, m_nMargin, m_nCurrentY);  \
    }
