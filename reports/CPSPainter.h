#pragma once

#include "compat/Q3PtrList.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QRect>
#include <QString>

class CJXPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

// The drawing surface of the report engine: one device painter on the
// printer, a PDF printer or preview page pictures, plus what pagination
// needs (current y, page number and count, a switch that turns drawing off
// for the measuring pass, page breaks) and grey-level output when colour
// printing is off. The page size is always that of the printer service's
// current printer, whatever the painter draws on.
class CPSPainter {
public:
    CPSPainter();
    CPSPainter(QPaintDevice* device, bool unclipped);
    CPSPainter(QPaintDevice* device, const QWidget* copyAttributes, bool unclipped);
    virtual ~CPSPainter();
    CPSPainter(const CPSPainter&) = delete;
    CPSPainter& operator=(const CPSPainter&) = delete;

    bool init();

    int GetCurrentY() const { return m_nCurrentY; }
    void SetCurrentY(int y) { m_nCurrentY = y; }
    void MoveCurrentY(int dy) { m_nCurrentY += dy; }

    int GetPageNumber() const { return m_nPageNumber; }
    void SetPageNumber(int page) { m_nPageNumber = page; }
    int GetPageCount() const { return m_nPageCount; }
    void SetPageCount(int count) { m_nPageCount = count; }

    // Drawing is switched on only by a measuring pass of the report.
    bool IsPainting() const { return m_bPainting; }
    void SetPainting(bool on) { m_bPainting = on; }
    bool IsPreview() const { return m_bPreview; }

    // Ends the page and starts the next one; false when that fails.
    bool BreakPage();

    // Height of the text laid out in the rectangle, in the device painter's font.
    int GetTextHeight(const QRect& rect, const QString& text, int flags) const;
    // Same, with tab stops (zero-terminated array, may be null).
    int GetTextHeight(const QRect& rect, const QString& text, int flags, int* tabs) const;
    int GetTextWidth(const QRect& rect, const QString& text, int flags) const;
    // The text shortened in its middle with an ellipsis to the width, in the
    // device painter's font: a cell's clip would cut it inside a letter.
    QString ElidedText(const QString& text, int width) const;

    // The usable page below the page rectangle's top, 50 units kept free at
    // its bottom; -1 without a current printer.
    int GetDeviceHeight() const;
    int GetDeviceWidth() const;
    bool ExceedsPage(const QRect& rect, int height) const;

    void drawText(int x, int y, int w, int h, int flags, const QString& text);
    // Text on an opaque box of the colour (its grey without colour printing),
    // clipped to the box.
    void DrawTextWithBackground(int x, int y, int w, int h, int flags, const QString& text, const QColor& colour);
    void drawPixmap(int x, int y, const QPixmap& picture);
    // Outline and line in the device painter's pen; nothing while drawing is off.
    void drawRect(int x, int y, int w, int h);
    void drawLine(int x1, int y1, int x2, int y2);

    bool EnablePreviewMode(bool enable);
    const Q3PtrList<QPixmap>& GetPagePictures() const { return m_PagePictures; }

    // The rectangle the coordinates of the device painter are relative to;
    // never scaled: the window always has the viewport's size. An empty
    // rectangle while the device painter paints on nothing.
    QRect GetViewport() const;
    void SetViewport(const QRect& rect);

    // The device painter's font; the application font while it paints on nothing.
    QFont GetFont() const;
    void SetFont(const QFont& font);
    // The font as the report draws it: its points counted as device units.
    static QFont InDeviceUnits(const QFont& font);

    CJXPainter* GetDevicePainter() { return m_pDevicePainter; }
    void SetColorPrinting(bool on) { m_bColorPrinting = on; }
    bool IsColorPrinting() const { return m_bColorPrinting; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void EndPrinting();

    // A page break asked for while a page is finished or started (a title
    // too tall for an empty page) is not carried out: it would never end.
    bool IsChangingPage() const { return m_bChangingPage; }
    void SetChangingPage(bool changing) { m_bChangingPage = changing; }

    // The grey that stands for a colour when colour printing is off.
    static int GreyLevel(const QColor& colour);

    // The printer service's current printer; null when there is none.
    static QPrinter* CurrentPrinter();
    // Its page rectangle in device units; empty without a printer.
    static QRect CurrentPageRect();

private:
    bool IsDrawing() const;
    QFontMetrics Metrics() const;
    QPixmap* NewPagePicture(const QRect& pageRect);

    int m_nCurrentY = 0;
    int m_nPageNumber = 1;
    CJXPainter* m_pDevicePainter = nullptr;
    CJXPainter* m_pReturnPainter = nullptr;
    int m_nPageCount = 0;
    bool m_bPainting = false;
    bool m_bPreview = false;
    Q3PtrList<QPixmap> m_PagePictures;
    int m_nPenX = 0;
    int m_nPenY = 0;
    bool m_bColorPrinting = true;
    bool m_bChangingPage = false;
};
