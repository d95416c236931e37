/*
 * Applies the white popup frame and its margins, and turns any hard key the list passes up into an
 * exit that records that key.
 */
#include "frame/editors/CJXEditorPopupMenu.h"

CJXEditorPopupMenu::CJXEditorPopupMenu(QWidget* parent)
    : CJXListPopup(parent)
{
    Init();
}

CJXEditorPopupMenu::~CJXEditorPopupMenu() = default;

void CJXEditorPopupMenu::Init()
{
    m_iExitHardKey = 0;
}

bool CJXEditorPopupMenu::OnHardKey(int key)
{
    m_iExitHardKey = key;
    // Ends the modal run with -1, so no item counts as chosen.
    ModalExit(-1);
    return true;
}

bool CJXEditorPopupMenu::SetupSkin()
{
    m_frame.LoadWhitePopupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}
