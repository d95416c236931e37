#include "frame/settings/CJXMainConfiguration.h"

CJXMainConfiguration::CJXMainConfiguration(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainConfiguration::~CJXMainConfiguration() = default;
