#pragma once

#include <QtGlobal>

class QPixmap;

// A picture converted once into turned rows of RGB565 pixels with run-coded
// transparency, copied straight into the frame buffer past Qt's painting.
class CJXFBPixmap {
public:
    CJXFBPixmap();
    explicit CJXFBPixmap(const QPixmap& pixmap);
    ~CJXFBPixmap();
    CJXFBPixmap(const CJXFBPixmap&) = delete;
    CJXFBPixmap& operator=(const CJXFBPixmap&) = delete;

    // Codes the picture; a picture without pixels keeps the previous contents.
    void Convert(const QPixmap& pixmap);
    void Clear();
    // Copies the picture into the frame buffer, row r into line x + r from
    // pixel y on; what would lie outside the pixel memory is skipped.
    void Paint(int x, int y) const;

    // Pixels of every row: the source picture's height.
    int m_iRowLength;
    // Rows: the source picture's width.
    int m_iRowCount;
    // Coded rows: a count n > 0 and n RGB565 words, or -n for n transparent pixels.
    qint16** m_ppRows;

    static quint16 ToRgb565(quint32 argb)
    {
        return quint16(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb & 0xFF) >> 3));
    }
};
