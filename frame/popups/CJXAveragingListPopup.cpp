/*
 * Gives the list popup the averaging frame skin and takes the frame's four margins as content
 * margins, so the items sit inside the frame.
 */
#include "frame/popups/CJXAveragingListPopup.h"

CJXAveragingListPopup::CJXAveragingListPopup(QWidget* parent)
    : CJXListPopup(parent)
{
}

CJXAveragingListPopup::~CJXAveragingListPopup() = default;

bool CJXAveragingListPopup::SetupSkin()
{
    m_frame.LoadAveragingFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}
