#pragma once

#include "reports/CRElement.h"

#include <QBrush>
#include <QColor>
#include <QFont>

class CPSPainter;

// A titled block of a report: a framed title bar on the section's colour
// above its children, and a frame of left, bottom and right lines around
// everything below the bar. A page break inside the section closes the frame
// at the page bottom and repeats the title bar, marked as continued, on the
// next page.
class CRSection : public CRElement {
    Q_OBJECT
public:
    CRSection(QFont font, QColor colour, int titleTextId, CRElement* parent, int margin, int spacing);

    void SetHeaderColor(const QColor& colour);
    const QBrush& GetHeaderBrush() const { return m_brushHeader; }
    int GetTitleHeight() const { return m_nTitleHeight; }
    const QFont& GetFont() const { return m_font; }
    // True while the page start redraws the section's content before its
    // children: the title bar then says that the section is continued.
    bool IsContinuationPage() const { return m_bContinuationPage; }

    bool InitPage(CPSPainter& painter) override;
    bool FinishPage(CPSPainter& painter) override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    bool DrawAfterChildren(CPSPainter& painter) override;

protected:
    // What has to stand on the page of the title bar (0: nothing): when it
    // does not fit under the bar, the section starts on the next page.
    virtual int GetHeightKeptWithTitle(CPSPainter& painter);

    int m_nTitleHeight = 0;
    QFont m_font;
    int m_nTitleTextId;
    bool m_bCloseFrameAtPageEnd = true;
    QBrush m_brushHeader;

private:
    bool m_bContinuationPage = false;
    // The title bar itself did not fit and moves the section to the next
    // page: nothing of it is on the page left, and the bar is drawn once.
    bool m_bTitleBreak = false;
};
