/*
 * Shows a CJXOptionList as a modal vertical list between two arrow labels, inside the margins of
 * the submenu frame skin. SelectOption fills and sizes the list, puts an empty status message up
 * while the popup runs and restores the previous one afterwards. The modal loop ends with the
 * activated item's id, or with -1 or -2 from the hard keys. Selection changes are forwarded as
 * signalActiveElementChanged and keep the arrows pointing at items hidden above or below.
 */
#include "frame/popups/CJXListPopup.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapBar.h"

#include <QLabel>
#include <QSize>
#include <QVBoxLayout>
#include <QtGlobal>

CJXListPopup::CJXListPopup(QWidget* parent)
    : CJXAdjustedPopUp(parent)
{
    Init();
}

CJXListPopup::~CJXListPopup()
{
    // Children reparented elsewhere are Qt's business; orphans are ours.
    for (QWidget* child : { static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pUpArrow),
             static_cast<QWidget*>(m_pDownArrow) }) {
        if (child && !child->parent())
            delete child;
    }
}

void CJXListPopup::Init()
{
    m_pList = new CJXListWidget(this);
    m_pUpArrow = new QLabel(this);
    m_pDownArrow = new QLabel(this);
    m_pLayout = new QVBoxLayout(this);
    CJXPixmapBar bar;
    bar.LoadYellowSelectionFrame();
    m_pList->SetSelectionFrame(bar);
    m_pList->SetCyclic(true);
    m_upArrow = CDSDisplayScheme::GetPixmap(0x4001024);
    m_downArrow = CDSDisplayScheme::GetPixmap(0x4001025);
    m_pUpArrow->setPixmap(m_upArrow);
    m_pDownArrow->setPixmap(m_downArrow);
    m_pUpArrow->setFixedSize(m_upArrow.size());
    m_pDownArrow->setFixedSize(m_upArrow.size());
    // No margins or spacing inside the layout; the frame's margins are applied to the popup itself
    // in SetupSkin.
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pUpArrow, 0, Qt::AlignHCenter);
    m_pLayout->addWidget(m_pList);
    m_pLayout->addWidget(m_pDownArrow, 0, Qt::AlignHCenter);
}

bool CJXListPopup::SetupSkin()
{
    m_frame.LoadSubmenuFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

int CJXListPopup::SelectOption(const CJXOptionList& list, int selectedIndex)
{
    if (!m_pList)
        return -1;
    // Pushed for the popup's lifetime; RestoreMessage after the modal loop brings back the
    // previous message.
    CJXStatusBarWidget::AddMessage(QString());
    SetupSkin();
    m_pList->SetContent(list, Qt::Vertical);
    const QSize content = m_pList->GetContentSize();
    // The list never grows past MAXIMUM_LIST_HEIGHT; longer content stays inside it, and the
    // arrows report what is hidden.
    m_pList->setFixedSize(content.width(), qMin(content.height(), MAXIMUM_LIST_HEIGHT));
    m_pList->SetSelectedItem(selectedIndex);
    // UniqueConnection keeps repeated SelectOption calls on the same popup from connecting the
    // slots twice.
    connect(m_pList, &CJXListWidget::signalItemActivated, this, &CJXListPopup::slotItemActivated,
        Qt::UniqueConnection);
    connect(m_pList, &CJXListWidget::signalSelectionChanged, this, &CJXListPopup::slotSelectionChanged,
        Qt::UniqueConnection);
    setFixedSize(MinimumSize());
    setFocusProxy(m_pList);
    UpdateArrows();
    // Blocks until ModalExit; the status message is restored whichever way the loop ended.
    const int result = ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    return result;
}

int CJXListPopup::GetSelectedItemIndex() const
{
    return m_pList ? m_pList->GetSelectedItem() : 0;
}

void CJXListPopup::SetShortcutForSelectionOnly()
{
    if (m_pList)
        m_pList->SetShortcutForSelectionOnly();
}

void CJXListPopup::slotItemActivated(int a_iIndex)
{
    // Out-of-range indexes are ignored and the loop keeps running; a valid one ends it with the
    // item's id, not its index.
    if (!m_pList || a_iIndex < 0 || a_iIndex >= m_pList->GetItemCount())
        return;
    ModalExit(m_pList->GetContent().m_items.at(a_iIndex).m_iId);
}

void CJXListPopup::slotSelectionChanged(int a_iCurrent, int)
{
    emit signalActiveElementChanged(a_iCurrent);
    UpdateArrows();
}

void CJXListPopup::UpdateArrows()
{
    if (!m_pList)
        return;
    const int count = m_pList->GetItemCount();
    // An arrow shows while the first or last item is out of view; an empty list shows neither.
    m_pUpArrow->setPixmap(count > 0 && !m_pList->IsItemVisible(0) ? m_upArrow : QPixmap());
    m_pDownArrow->setPixmap(count > 0 && !m_pList->IsItemVisible(count - 1) ? m_downArrow : QPixmap());
}

bool CJXListPopup::OnHardKey(int key)
{
    switch (key) {
    // Screen and menu keys close the popup with -2 and report the key as unhandled, leaving it to
    // the screen handling outside the popup.
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(-2);
        return false;
    // These keys end the loop with -1 and are consumed; a chosen item ends it through
    // slotItemActivated instead.
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_CLEAR:
    case WIDGET_KEY_HARD_LONG_CLEAR:
        ModalExit(-1);
        return true;
    default:
        return CJXAdjustedPopUp::OnHardKey(key);
    }
}
