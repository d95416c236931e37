/*
 * Declares the sweep telegram; unlike the point telegrams its supported-value set is read through
 * a virtual const member and holds only the address.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Starts a sweep recording of the sensor ("sweep").
class CMDBrixelSweepTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelSweepTelegram();
    ~CMDBrixelSweepTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    virtual CJXValueSet GetSupportedValuesSet() const;

    static const CJXValueSet s_ValueTypeMask;

private:
    void Init();
};
