#include "frame/widgets/CJXBatteryLabel.h"

#include "frame/widgets/CDSDisplayScheme.h"

CJXBatteryLabel::CJXBatteryLabel(QWidget* parent)
    : CJXBatteryIcon(parent)
{
    setFont(CDSDisplayScheme::GetFont(0x109));
}

CJXBatteryLabel::~CJXBatteryLabel() = default;
