/*
 * Builds the submenu panel, a skinned frame holding a list widget with the yellow selection bar.
 * Each time it is handed an option list, the panel sizes itself around that list's content.
 */
#include "frame/popups/CJXMenuPopup.h"

#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapBar.h"

#include <QSize>

CJXMenuPopup::CJXMenuPopup(QWidget* parent)
    : CJXPopUp(parent)
{
    Init();
}

CJXMenuPopup::~CJXMenuPopup() = default;

void CJXMenuPopup::Init()
{
    m_bSkinLoaded = SetupSkin();
    m_pList = new CJXListWidget(this);
    CJXPixmapBar bar;
    bar.LoadYellowSelectionFrame();
    m_pList->SetSelectionFrame(bar);
    m_pList->setFont(CDSDisplayScheme::GetFont(10));
    m_pList->SetCyclic(true);
    // Focus given to the panel goes to its list.
    setFocusProxy(m_pList);
}

bool CJXMenuPopup::SetupSkin()
{
    m_frame.LoadSubmenuFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXMenuPopup::ShowContent(const CJXOptionList* list, int selected, Qt::Orientation orientation)
{
    if (!m_pList || !list)
        return;
    m_pContent = list;
    // The skin is reloaded on every show, so the margins used for sizing below are current.
    m_bSkinLoaded = SetupSkin();
    m_pList->SetContent(*list, orientation);
    const QSize content = m_pList->GetContentSize();
    // The panel is the list's content plus the frame margins. For example, content of 100x60 with
    // margins of 5 on every side gives 110x70, and the list sits at the left and top margin.
    setFixedSize(content.width() + m_frame.GetLeftMargin() + m_frame.GetRightMargin(),
        content.height() + m_frame.GetTopMargin() + m_frame.GetBottomMargin());
    m_pList->setFixedSize(content);
    m_pList->move(m_frame.GetLeftMargin(), m_frame.GetTopMargin());
    m_pList->SetSelectedItem(selected);
    m_pList->show();
    show();
}

void CJXMenuPopup::GrayNumericalShortcuts(bool grayed)
{
    if (m_pList)
        m_pList->GrayNumericalShortcuts(grayed);
}

bool CJXMenuPopup::OnJoystick(int)
{
    // Left, right and the ends of the list belong to the menu.
    return false;
}
