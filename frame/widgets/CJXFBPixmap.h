#pragma once

#include <QImage>

class QPixmap;

// A picture kept ready for drawing straight into the frame buffer.
class CJXFBPixmap {
public:
    explicit CJXFBPixmap(const QPixmap& pixmap);
    ~CJXFBPixmap();

    // Copies the picture into the frame buffer with its top-left corner at (x, y).
    void Paint(int x, int y) const;

    int m_iWidth;
    int m_iHeight;

private:
    QImage m_Image;
};
