#include "frame/settings/CJXMainDeviceSettings.h"

CJXMainDeviceSettings::CJXMainDeviceSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainDeviceSettings::~CJXMainDeviceSettings() = default;
