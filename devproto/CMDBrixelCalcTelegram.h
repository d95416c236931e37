/*
 * Declares the calc telegram. Callers set the three distance inputs and send CreateRequest's
 * frame. Once ParseAnswer succeeds, they read the gap and offset results, which are the sensor's
 * thousandths divided by 1000.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// The coupling results the sensor computes from three distances ("calc").
class CMDBrixelCalcTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelCalcTelegram();
    ~CMDBrixelCalcTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    // Inputs.
    double m_dLaserPrismDistance;
    double m_dCouplingPrismDistance;
    double m_dCouplingDiameter;
    // Results.
    double m_dVerticalGap;
    double m_dVerticalOffset;
    double m_dHorizontalGap;
    double m_dHorizontalOffset;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
