#include "frame/settings/CJXMainApplicationSettings.h"

CJXMainApplicationSettings::CJXMainApplicationSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainApplicationSettings::~CJXMainApplicationSettings() = default;
