#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

class CPSPainter;

// A node of the report tree: draws its own content before and after its
// children, places the children one below the other in its viewport and
// takes part in page breaks, which finish the page upwards to the root and
// start the next one downwards from it. Children and parent are elements.
class CRElement : public QObject {
    Q_OBJECT
public:
    CRElement(CRElement* parent, const char* name, int margin, int spacing);
    ~CRElement() override;

    virtual bool Draw(CPSPainter& painter);
    virtual bool GetData();
    virtual bool InitPage(CPSPainter& painter);
    virtual bool FinishPage(CPSPainter& painter);
    virtual int GetTotalFooterHeight() const;
    virtual int CalculateHeight(CPSPainter& painter);
    virtual bool DrawBeforeChildren(CPSPainter& painter);
    virtual bool DrawAfterChildren(CPSPainter& painter);
    virtual bool BreakPage(CPSPainter& painter);
    virtual bool DrawText(CPSPainter& painter, const QString& text, int flags);

    void DestroyChildren();
    // Keeps a copy of the entries before the terminating 0; null keeps the old copy.
    void SetTabArray(int* tabs);
    const int* GetTabArray() const { return m_pTabArray; }

    bool DrawText(int x, int y, CPSPainter& painter, const QString& text, int flags, bool advance);
    bool DrawTextWithBackground(int x, int y, int w, int h, CPSPainter& painter, const QString& text, int flags,
        const QColor& colour, bool advance);
    bool DrawPixmap(int x, int y, CPSPainter& painter, const QPixmap& picture, int flags, bool advance);
    bool DrawPixmap(CPSPainter& painter, const QPixmap& picture, int flags);

    // Content reaching down to y would run into the area kept free at the page bottom.
    bool ExceedsPage(int y, CPSPainter& painter) const;
    int GetWidth(bool full) const;

    int GetCurrentY() const { return m_nCurrentY; }
    // Measured by the last Draw, across pages; -1 before.
    int GetHeight() const { return m_nHeight; }
    const QRect& GetViewport() const { return m_rectViewport; }
    int GetMargin() const { return m_nMargin; }
    int GetSpacing() const { return m_nSpacing; }
    void SetSpacing(int spacing) { m_nSpacing = spacing; }
    int GetFooterHeight() const { return m_nFooterHeight; }
    CRElement* GetParentElement() const;

protected:
    int m_nFooterHeight = 0;
    int m_nCurrentY = 0;
    int m_nMargin;
    int m_nSpacing;
    int m_nHeight = -1;
    int* m_pTabArray = nullptr;
    QRect m_rectViewport;
    bool m_bKeepTogether = true;
    // The last pass placed a child by a height it no longer has.
    bool m_bLayoutUnsettled = false;

private:
    // The page check of the drawing operations: breaks the page when content
    // of height h at y would not fit and continues at the new current y.
    bool FitOnPage(int& y, int h, CPSPainter& painter);
    void Advance(int y, int h, CPSPainter& painter, bool advance);
};
