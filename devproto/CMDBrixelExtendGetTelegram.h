/*
 * Declares the extend reader. After a successful ParseAnswer, the two public integers hold the X
 * and Y components exactly as the sensor sent them.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Reads the sensor's extend vector ("extend"), in thousandths.
class CMDBrixelExtendGetTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelExtendGetTelegram();
    ~CMDBrixelExtendGetTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    int m_iExtendX;
    int m_iExtendY;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
