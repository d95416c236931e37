/*
 * Declares the "mean" request, whose parsed level of 0 to 9 is stored in the public
 * m_iAverageLevel, which starts at 0.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Reads the sensor's averaging level ("mean").
class CMDBrixelAverageGetTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelAverageGetTelegram();
    ~CMDBrixelAverageGetTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    int m_iAverageLevel;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
