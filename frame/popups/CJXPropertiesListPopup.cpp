#include "frame/popups/CJXPropertiesListPopup.h"

#include "frame/widgets/CJXWidgetInterface.h"

CJXPropertiesListPopup::CJXPropertiesListPopup(QWidget* parent)
    : CJXListPopup(parent)
{
}

CJXPropertiesListPopup::~CJXPropertiesListPopup() = default;

bool CJXPropertiesListPopup::OnJoystick(int key)
{
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT)
        return true;
    ModalExit(0);
    // The table that opened the popup takes the value as if Enter was pressed.
    CJXWidgetInterface::SendKeyEvent(parentWidget(), WIDGET_KEY_ENTER, 1);
    return false;
}
