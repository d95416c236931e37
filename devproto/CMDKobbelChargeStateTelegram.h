#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDKobbelTelegram.h"

// Reads the adapter box's battery charge ("CHARGE"); the box answers "85%",
// or a text starting "CRITIICAL" when its battery is nearly empty.
class CMDKobbelChargeStateTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelChargeStateTelegram();
    ~CMDKobbelChargeStateTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;

    // Percent; -2 critical battery; -1 no usable answer.
    int GetChargeState() const;
    // The charge rounded down to a quarter (75, 50, 25, 0); -2, -1 as above.
    int GetKobbelBattStatus() const;
    static CJXValueSet GetSupportedValuesSet();

    static const CJXValueSet m_ValueTypeMask;
};
