#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Sets the sensor's extend vector ("extend" and two numbers), in thousandths.
class CMDBrixelExtendSetTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelExtendSetTelegram();
    ~CMDBrixelExtendSetTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    // Inputs.
    int m_iExtendX;
    int m_iExtendY;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
