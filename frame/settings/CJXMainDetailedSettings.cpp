#include "frame/settings/CJXMainDetailedSettings.h"

CJXMainDetailedSettings::CJXMainDetailedSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainDetailedSettings::~CJXMainDetailedSettings() = default;
