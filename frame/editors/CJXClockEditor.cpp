/*
 * Shared groundwork for the clock editors: the white popup skin and its margins, the current time
 * from the system clock, writing a new date to the board, and the hard-key dispatch that either
 * applies the edit through the subclass's ApplyEdit and leaves, or leaves without it.
 */
#include "frame/editors/CJXClockEditor.h"

#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QBrush>
#include <QPalette>
#include <QWidget>

CJXClockEditor::CJXClockEditor(QWidget* parent)
    : CJXPopUp(parent)
    , m_pFieldFrame(new CJXPixmapFrame())
{
}

CJXClockEditor::~CJXClockEditor()
{
    delete m_pFieldFrame;
}

bool CJXClockEditor::SetupSkin()
{
    m_frame.LoadWhitePopupFrame();
    // The content margins follow the loaded frame, so the fields sit inside its border.
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

QDateTime CJXClockEditor::Now()
{
    return QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs());
}

void CJXClockEditor::SetSystemClocks(const QDateTime& dateTime)
{
    // Without a hardware instance nothing is written and the idle counter is left alone.
    if (!CJXHardware::CheckInstance())
        return;
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SetSystemDate(dateTime);
    CJXHardware::GetInstance()->ResetIdleTimeCounter();
}

void CJXClockEditor::UseTransparentBase()
{
    QPalette transparent = palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        transparent.setBrush(group, QPalette::Base, QBrush(Qt::transparent));
    setPalette(transparent);
}

void CJXClockEditor::EditCurrentField()
{
    // -1 stands for no typed key, so a subclass's OnNumericKey opens its number editor without
    // passing a first key on.
    OnNumericKey(-1);
}

bool CJXClockEditor::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        EditCurrentField();
        break;
    case WIDGET_KEY_BACK:
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
        ApplyEdit();
        ModalExit(0);
        break;
    case CJXWidgetInterface::WIDGET_KEY_MENU:
    case WIDGET_KEY_CLEAR:
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(0);
        break;
    default:
        break;
    }
    // Every key counts as handled, including those that did nothing.
    return true;
}
