#pragma once

#include "frame/widgets/CJXBatteryIcon.h"

// The battery charge as text.
class CJXBatteryLabel : public CJXBatteryIcon {
    Q_OBJECT
public:
    explicit CJXBatteryLabel(QWidget* parent);
    ~CJXBatteryLabel() override;
};
