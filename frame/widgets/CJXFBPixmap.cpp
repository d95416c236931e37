#include "frame/widgets/CJXFBPixmap.h"

#include "frame/hardware/CJXFrameBuffer.h"

#include <QPixmap>

CJXFBPixmap::CJXFBPixmap(const QPixmap& pixmap)
    : m_iWidth(pixmap.width())
    , m_iHeight(pixmap.height())
    , m_Image(pixmap.toImage().convertToFormat(QImage::Format_ARGB32))
{
}

CJXFBPixmap::~CJXFBPixmap() = default;

void CJXFBPixmap::Paint(int x, int y) const
{
    CJXFrameBuffer::Instance()->Draw(x, y, m_Image);
}
