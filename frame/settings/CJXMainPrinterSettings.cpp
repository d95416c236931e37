#include "frame/settings/CJXMainPrinterSettings.h"

CJXMainPrinterSettings::CJXMainPrinterSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
}

CJXMainPrinterSettings::~CJXMainPrinterSettings() = default;
