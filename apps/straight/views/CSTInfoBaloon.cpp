/*
 * Shows the rows of a CLVInfoBaloon in a framed box, with an optional arrow picture along its
 * bottom, and turns key presses into view moves, highlight moves or edit requests. Left and right
 * step the single-line view. Long presses jump its focus near either end or zoom it. Up and down
 * move m_iCurrentItem and return false once it runs off either end, so the key is left unhandled.
 * Enter, clear and every numeric key emit signalEdit with the highlighted row and leave the
 * editing to the receiver. SetArrowPosition must set m_iArrowX before a paint for the arrow to
 * appear.
 */
#include "apps/straight/views/CSTInfoBaloon.h"

#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QPainter>
#include <QPair>
#include <QRect>

namespace {

// Gives null when no grid controller instance exists, and the long right press then leaves the
// view alone.
CWEGridController* BaloonGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

} // namespace

// The first row is highlighted from the start.
CSTInfoBaloon::CSTInfoBaloon(QWidget* parent, Qt::WindowFlags flags)
    : CLVInfoBaloon(parent, flags, 0)
{
    LoadPictures();
}

CSTInfoBaloon::~CSTInfoBaloon() = default;

void CSTInfoBaloon::LoadPictures()
{
    CDSDisplayScheme::GetPixmap(ARROW_PICTURE, m_ArrowPixmap);
}

QPoint CSTInfoBaloon::GetItemPosition(int index) const
{
    if (!GetItem(index))
        return QPoint(0, 0);
    // x sits half the caption width plus two right margins in from the right edge, and y is the
    // bottom of the row: a top margin of 4 and a row height of 20 give 44 for index 1.
    return QPoint(width() - m_iCaptionWidth / 2 - 2 * m_Frame.GetRightMargin(),
        m_Frame.GetTopMargin() + (index + 1) * m_iRowHeight);
}

void CSTInfoBaloon::SetArrowPosition(int globalX)
{
    // Maps to widget x and backs off half the picture width so the arrow centres on globalX: a
    // mapped x of 100 with a 16-pixel picture gives 92. A result below 1 hides the arrow in
    // PaintWidget.
    m_iArrowX = mapFromGlobal(QPoint(globalX, 0)).x() - m_ArrowPixmap.width() / 2;
}

bool CSTInfoBaloon::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->Left();
        return true;
    case WIDGET_KEY_RIGHT:
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->Right();
        return true;
    case WIDGET_KEY_UP:
        // Past the first row the highlight leaves the rows and the window
        // moves the focus on.
        if (m_iCurrentItem > -1)
            --m_iCurrentItem;
        if (m_iCurrentItem < 0)
            return false;
        update();
        return true;
    case WIDGET_KEY_DOWN:
        // With three rows, a press on row 2 moves to 3, which equals the count, so false is
        // returned without a repaint.
        if (m_iCurrentItem < m_Items.count())
            ++m_iCurrentItem;
        if (m_iCurrentItem >= m_Items.count())
            return false;
        update();
        return true;
    default:
        return CJXWidget::OnJoystick(key);
    }
}

bool CSTInfoBaloon::OnJoystickLong(int key)
{
    CWEViewSingleLine* view = nullptr;
    switch (key) {
    case WIDGET_KEY_LONG_LEFT:
        if ((view = CWEViewSingleLine::GetInstance())) {
            // Focus is set one point in from the first point, and only then does Left step.
            view->SetFocusedPosition(QPair<int, int>(1, 0));
            view->Left();
        }
        update();
        return true;
    case WIDGET_KEY_LONG_RIGHT: {
        CWEGridController* grid = BaloonGrid();
        if ((view = CWEViewSingleLine::GetInstance()) && grid) {
            // With five points the focus goes to index 3 before Right steps. A missing grid skips
            // both calls, but the balloon still repaints and reports the key handled.
            view->SetFocusedPosition(QPair<int, int>(int(grid->GetPointCount()) - 2, 0));
            view->Right();
        }
        update();
        return true;
    }
    case WIDGET_KEY_LONG_UP:
        if ((view = CWEViewSingleLine::GetInstance()))
            view->ZoomIn();
        update();
        return true;
    case WIDGET_KEY_LONG_DOWN:
        if ((view = CWEViewSingleLine::GetInstance()))
            view->ZoomOut();
        update();
        return true;
    default:
        return CJXWidget::OnJoystickLong(key);
    }
}

bool CSTInfoBaloon::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // 0 as the key marks Enter; clear passes its own code so the receiver can tell the two
        // apart.
        emit signalEdit(m_iCurrentItem, 0);
        return true;
    case WIDGET_KEY_CLEAR:
        emit signalEdit(m_iCurrentItem, WIDGET_KEY_CLEAR);
        return true;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

bool CSTInfoBaloon::OnNumericKey(int key)
{
    emit signalEdit(m_iCurrentItem, key);
    return true;
}

// The arrow takes the bottom of the balloon from the frame.
void CSTInfoBaloon::PaintWidget(QPainter& painter, const QRect&)
{
    QRect frame(0, 0, width(), height());
    // Only a value of 1 or more draws the arrow. The frame then ends above the picture, and
    // PaintRows gets that shorter bottom.
    if (m_iArrowX >= 1) {
        frame.setBottom(height() - m_ArrowPixmap.height());
        m_Frame.Paint(painter, frame);
        painter.drawPixmap(m_iArrowX, height() - m_ArrowPixmap.height(), m_ArrowPixmap);
    } else {
        m_Frame.Paint(painter, frame);
    }
    PaintRows(painter, frame.bottom());
}
