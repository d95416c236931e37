#include "apps/straight/views/CSTInfoBaloon.h"

#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QPair>
#include <QRect>
#include <QString>

namespace {

const int kBaloonKeyLeft = 0x3000;
const int kBaloonKeyRight = 0x3001;
const int kBaloonKeyUp = 0x3002;
const int kBaloonKeyDown = 0x3003;
const int kBaloonKeyLongLeft = 0x3004;
const int kBaloonKeyLongRight = 0x3005;
const int kBaloonKeyLongUp = 0x3006;
const int kBaloonKeyLongDown = 0x3007;
const int kBaloonKeyEnter = 0x3008;
const int kBaloonKeyClear = 0x300E;
// Left and right padding of the rows inside the frame.
const int kBaloonRowPadding = 5;

CWEGridController* BaloonGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// Centred, or left-aligned when the text does not fit the cell.
void BaloonDrawCellText(
    QPainter& painter, const QFontMetrics& metrics, const QRect& cell, const QString& text)
{
    const int alignment = metrics.horizontalAdvance(text) > cell.width()
        ? int(Qt::AlignLeft | Qt::AlignVCenter)
        : int(Qt::AlignCenter);
    painter.drawText(cell, alignment, text);
}

} // namespace

CSTInfoBaloon::CSTInfoBaloon(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_iRowHeight(0)
    , m_iCaptionWidth(0)
    , m_iFocusedItem(0)
    , m_iArrowX(-1)
{
    LoadPictures();
}

CSTInfoBaloon::~CSTInfoBaloon()
{
    qDeleteAll(m_Items);
}

void CSTInfoBaloon::LoadPictures()
{
    m_Frame.LoadTableBackgroundFrame();
    m_RowBar.LoadStraightnessTableRow();
    m_FocusedRowBar.LoadStraightnessTableRowFocused();
    CDSDisplayScheme::GetPixmap(ARROW_PICTURE, m_ArrowPixmap);
    m_iRowHeight = 0;
    m_iCaptionWidth = 0;
    m_iFocusedItem = 0;
}

void CSTInfoBaloon::AddItem(CSTInfoBaloonItem* item)
{
    if (!item)
        return;
    m_Items.append(item);
    m_iRowHeight = m_RowBar.GetHeight();
    const int captionWidth = QFontMetrics(font()).boundingRect(item->GetCaption()).width();
    m_iCaptionWidth = qMax(m_iCaptionWidth, captionWidth * 3 / 2);
    if (m_iCaptionWidth > width() / 2)
        m_iCaptionWidth = width() / 2;
}

void CSTInfoBaloon::Clear()
{
    m_iRowHeight = 0;
    m_iCaptionWidth = 0;
    qDeleteAll(m_Items);
    m_Items.clear();
}

int CSTInfoBaloon::GetItemCount() const
{
    return m_Items.count();
}

const CSTInfoBaloonItem* CSTInfoBaloon::GetItem(int index) const
{
    return index >= 0 && index < m_Items.count() ? m_Items.at(index) : nullptr;
}

QPoint CSTInfoBaloon::GetItemPosition(int index) const
{
    if (!GetItem(index))
        return QPoint(0, 0);
    return QPoint(width() - m_iCaptionWidth / 2 - 2 * m_Frame.GetRightMargin(),
        m_Frame.GetTopMargin() + (index + 1) * m_iRowHeight);
}

void CSTInfoBaloon::SetArrowPosition(int globalX)
{
    m_iArrowX = mapFromGlobal(QPoint(globalX, 0)).x() - m_ArrowPixmap.width() / 2;
}

bool CSTInfoBaloon::OnJoystick(int key)
{
    switch (key) {
    case kBaloonKeyLeft:
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->Left();
        return true;
    case kBaloonKeyRight:
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->Right();
        return true;
    case kBaloonKeyUp:
        // Past the first row the highlight leaves the rows and the window
        // moves the focus on.
        if (m_iFocusedItem > -1)
            --m_iFocusedItem;
        if (m_iFocusedItem < 0)
            return false;
        update();
        return true;
    case kBaloonKeyDown:
        if (m_iFocusedItem < m_Items.count())
            ++m_iFocusedItem;
        if (m_iFocusedItem >= m_Items.count())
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
    case kBaloonKeyLongLeft:
        if ((view = CWEViewSingleLine::GetInstance())) {
            view->SetFocusedPosition(QPair<int, int>(1, 0));
            view->Left();
        }
        update();
        return true;
    case kBaloonKeyLongRight: {
        CWEGridController* grid = BaloonGrid();
        if ((view = CWEViewSingleLine::GetInstance()) && grid) {
            view->SetFocusedPosition(QPair<int, int>(int(grid->GetPointCount()) - 2, 0));
            view->Right();
        }
        update();
        return true;
    }
    case kBaloonKeyLongUp:
        if ((view = CWEViewSingleLine::GetInstance()))
            view->ZoomIn();
        update();
        return true;
    case kBaloonKeyLongDown:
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
    case kBaloonKeyEnter:
        emit signalEdit(m_iFocusedItem, 0);
        return true;
    case kBaloonKeyClear:
        emit signalEdit(m_iFocusedItem, kBaloonKeyClear);
        return true;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

bool CSTInfoBaloon::OnNumericKey(int key)
{
    emit signalEdit(m_iFocusedItem, key);
    return true;
}

void CSTInfoBaloon::PaintWidget(QPainter& painter, const QRect&)
{
    const QFontMetrics metrics(font());
    QRect frame(0, 0, width(), height());
    if (m_iArrowX >= 1) {
        frame.setBottom(height() - m_ArrowPixmap.height());
        m_Frame.Paint(painter, frame);
        painter.drawPixmap(m_iArrowX, height() - m_ArrowPixmap.height(), m_ArrowPixmap);
    } else {
        m_Frame.Paint(painter, frame);
    }

    const int rowHeight = m_FocusedRowBar.GetHeight();
    const int top = (frame.bottom() + 1 - m_Items.count() * rowHeight) / 2;
    const bool focused = hasFocus();
    for (int i = 0; i < m_Items.count(); ++i) {
        const int y = top + i * rowHeight;
        const QRect caption(kBaloonRowPadding, y, m_iCaptionWidth + 5, rowHeight);
        const QRect value(m_iCaptionWidth + 11, y, width() - 15 - m_iCaptionWidth, rowHeight);
        const CJXPixmapBar& bar = focused && i == m_iFocusedItem ? m_FocusedRowBar : m_RowBar;
        bar.Paint(painter, caption);
        bar.Paint(painter, value);
        BaloonDrawCellText(painter, metrics, caption, m_Items.at(i)->GetCaption());
        BaloonDrawCellText(painter, metrics, value, m_Items.at(i)->GetValueText());
    }

    // The status bar repaints at once: swapping its message while this
    // paint runs would nest one paint in another, so it waits for the loop.
    if (focused)
        QMetaObject::invokeMethod(this, &CSTInfoBaloon::ShowFocusedHint, Qt::QueuedConnection);
}

void CSTInfoBaloon::ShowFocusedHint()
{
    // The focus may have gone (and the balloon's message with it) meanwhile.
    if (!hasFocus())
        return;
    const CSTInfoBaloonItem* item = GetItem(m_iFocusedItem);
    CJXStatusBarWidget::RestoreMessage();
    CJXStatusBarWidget::AddMessage(item ? item->GetHint() : QStringLiteral(""));
}

void CSTInfoBaloon::focusInEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::TabFocusReason)
        m_iFocusedItem = 0;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_iFocusedItem = m_Items.count() - 1;
    CJXStatusBarWidget::AddMessage(QStringLiteral(""));
    CJXWidget::focusInEvent(event);
}

void CSTInfoBaloon::focusOutEvent(QFocusEvent* event)
{
    CJXStatusBarWidget::RestoreMessage();
    CJXWidget::focusOutEvent(event);
}
