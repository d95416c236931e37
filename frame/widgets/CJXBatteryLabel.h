#pragma once

#include "frame/widgets/CJXBatteryIcon.h"

#include <QString>

// The battery charge as text, read anew at every update.
class CJXBatteryLabel : public CJXBatteryIcon {
    Q_OBJECT
public:
    explicit CJXBatteryLabel(QWidget* parent);
    ~CJXBatteryLabel() override;

    void UpdateIcon() override;

    // The text of a battery reading: the charge in per cent of the capacity
    // (100 when the capacity is not positive), or the supply text.
    static QString TextFor(int a_iStatus, int a_iCharge, int a_iCapacity);
};
