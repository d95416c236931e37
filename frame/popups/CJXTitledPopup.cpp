/*
 * Adds a title to the popup skin. SetTitle stores the text and invalidates the cached background,
 * and PaintSkin draws the frame with the title over it, so the title is repainted only when the
 * background is rebuilt.
 */
#include "frame/popups/CJXTitledPopup.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QPainter>
#include <QRect>

namespace {
const int TITLED_POPUP_FONT = 0x10A;
} // namespace

const QPoint CJXTitledPopup::TITLE_POSITION(31, 8);

CJXTitledPopup::CJXTitledPopup(QWidget* parent)
    : CJXPopUp(parent)
{
}

CJXTitledPopup::~CJXTitledPopup() = default;

void CJXTitledPopup::SetTitle(const QString& title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    InvalidateBackground();
}

bool CJXTitledPopup::SetupSkin()
{
    m_frame.LoadTitledPopupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXTitledPopup::PaintSkin(QPainter& painter, const QRect& rect)
{
    // For a 200x100 popup the text band runs from (31, 8) to (168, 107), 138 pixels wide; an empty
    // title paints the frame alone.
    CJXPopUp::PaintSkin(painter, rect);
    if (m_strTitle.isEmpty())
        return;
    painter.setFont(CDSDisplayScheme::GetFont(TITLED_POPUP_FONT));
    // A band with 31 pixels free on each side, 8 below the top edge.
    painter.drawText(QRect(QPoint(TITLE_POSITION.x(), TITLE_POSITION.y()),
                         QPoint(width() - TITLE_POSITION.x() - 1, height() - 1 + TITLE_POSITION.y())),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_strTitle);
}
