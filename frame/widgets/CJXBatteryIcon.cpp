#include "frame/widgets/CJXBatteryIcon.h"

CJXBatteryIcon::CJXBatteryIcon(QWidget* parent)
    : QLabel(parent)
{
    setFixedHeight(18);
}

CJXBatteryIcon::~CJXBatteryIcon() = default;

bool CJXBatteryIcon::OnHardKey(int)
{
    return false;
}

bool CJXBatteryIcon::OnJoystick(int)
{
    return false;
}

bool CJXBatteryIcon::OnJoystickLong(int)
{
    return false;
}

bool CJXBatteryIcon::OnNumericKey(int)
{
    return false;
}
