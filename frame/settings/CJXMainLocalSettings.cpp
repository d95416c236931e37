#include "frame/settings/CJXMainLocalSettings.h"

CJXMainLocalSettings::CJXMainLocalSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainLocalSettings::~CJXMainLocalSettings() = default;
