#include "frame/popups/CJXPropertiesListPopup.h"

#include "frame/widgets/CJXWidgetInterface.h"

CJXPropertiesListPopup::CJXPropertiesListPopup(QWidget* parent)
    : CJXListPopup(parent)
{
}

CJXPropertiesListPopup::~CJXPropertiesListPopup() = default;

bool CJXPropertiesListPopup::OnJoystick(int key)
{
    if (key != 0x3000 && key != 0x3001)
        return true;
    ModalExit(0);
    // The table that opened the popup takes the value as if Enter was pressed.
    CJXWidgetInterface::SendKeyEvent(parentWidget(), 0x3008, 1);
    return false;
}
