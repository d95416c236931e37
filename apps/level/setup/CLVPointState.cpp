/*
 * Maps a point's fixed and visible flags to one of three states, offers them as a checkable list
 * and writes the choice back. Of reads the state; Choose turns a choice of the current state into
 * -1; Apply writes only for a real state. Edit chains them and destroys the popup before the point
 * changes.
 */
#include "apps/level/setup/CLVPointState.h"

#include "basemodel/CBTranslator.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "levelmodel/CBWPoint.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <Qt>

int CLVPointState::Of(const CBWPoint& point)
{
    // Fixed wins: a fixed point that is hidden still reads as STATE_FIXED.
    if (point.IsFixed())
        return STATE_FIXED;
    return point.IsVisible() ? STATE_NORMAL : STATE_HIDDEN;
}

int CLVPointState::Choose(CJXListPopup& popup, int current)
{
    struct StateOption {
        int id, text, hint;
    };
    const StateOption options[]
        = { { STATE_NORMAL, 5167, 5277 }, { STATE_FIXED, 5166, 5278 }, { STATE_HIDDEN, 5165, 5279 } };
    CJXOptionList list;
    for (const StateOption& option : options) {
        CJXOptionListItem& item = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(option.hint);
        item.m_eCheckState = option.id == current ? Qt::Checked : Qt::Unchecked;
        item.m_bCheckable = true;
    }
    const int chosen = popup.SelectOption(list, current);
    // Choosing the already checked state gives -1, so Apply leaves the point alone.
    return chosen == current ? -1 : chosen;
}

void CLVPointState::Apply(CBWPoint& point, int state, QWidget* parent, int timeout)
{
    switch (state) {
    case STATE_NORMAL:
        point.SetVisible(true);
        point.SetFixed(false);
        break;
    case STATE_FIXED:
        point.SetVisible(true);
        // When the model refuses, its last error text is shown, and the point stays visible.
        if (!point.SetFixed(true))
            CJXMessageBox::Info(parent, g_Translator.GetLastError(true), timeout, false);
        break;
    case STATE_HIDDEN:
        // Hiding leaves the fixed flag as it was.
        point.SetVisible(false);
        break;
    default:
        // Cancelled, or the state the point has.
        break;
    }
}

void CLVPointState::Edit(CBWPoint& point, std::unique_ptr<CJXListPopup> popup, QWidget* parent, int timeout)
{
    const int chosen = Choose(*popup, Of(point));
    // The list is destroyed before Apply, so any message box from Apply does not open while the
    // list is still up.
    popup.reset();
    Apply(point, chosen, parent, timeout);
}
