/*
 * A modal panel whose skin is drawn lazily: the first paint after Init or InvalidateBackground
 * loads the frame through SetupSkin and paints it with PaintSkin into a transparent pixmap the
 * size of the widget. Later paints copy from that pixmap. Subclasses change the look by overriding
 * SetupSkin and PaintSkin.
 */
#include "frame/popups/CJXPopUp.h"

#include <QColor>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QtGlobal>

CJXPopUp::CJXPopUp(QWidget* parent)
    : CJXModalWindow(parent, Qt::SubWindow)
{
    // A popup without a parent is still built; the missing parent is only logged.
    if (!parent)
        qWarning("WARNING!!! CJXPopUp created without parent. This is wrong! WARNING!!!");
    Init();
}

CJXPopUp::~CJXPopUp() = default;

void CJXPopUp::Init()
{
    m_bSkinLoaded = false;
    m_bBackgroundValid = false;
}

void CJXPopUp::InvalidateBackground()
{
    m_bSkinLoaded = false;
    m_bBackgroundValid = false;
}

void CJXPopUp::SetPosition(int x, int y)
{
    QWidget::move(x, y);
}

bool CJXPopUp::SetupSkin()
{
    m_frame.LoadYellowPopupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXPopUp::PaintSkin(QPainter& painter, const QRect& rect)
{
    m_frame.Paint(painter, rect);
}

void CJXPopUp::PaintWidget(QPainter& painter, const QRect& rect)
{
    if (!m_bBackgroundValid) {
        m_background = QPixmap(size());
        m_background.fill(Qt::transparent);
        m_bBackgroundValid = true;
        QPainter skin(&m_background);
        if (!m_bSkinLoaded)
            m_bSkinLoaded = SetupSkin();
        PaintSkin(skin, QRect(0, 0, width(), height()));
    }
    // Only the part being repainted is copied from the cache, at the same place.
    painter.drawPixmap(rect, m_background, rect);
}

// Example: a layout minimum of 100x40, 10-pixel margins on every side and an own minimum of 0x0
// give 120x60.
QSize CJXPopUp::MinimumSize() const
{
    const QSize own = minimumSize();
    if (!layout())
        return own;
    const QMargins margins = contentsMargins();
    const QSize inner = layout()->minimumSize();
    return QSize(qMax(inner.width() + margins.left() + margins.right(), own.width()),
        qMax(inner.height() + margins.top() + margins.bottom(), own.height()));
}

bool CJXPopUp::OnJoystick(int)
{
    return true;
}

bool CJXPopUp::OnJoystickLong(int)
{
    return true;
}

bool CJXPopUp::OnNumericKey(int)
{
    return true;
}

// Any mouse release ends the modal run with 0.
void CJXPopUp::mouseReleaseEvent(QMouseEvent*)
{
    ModalExit(0);
}
