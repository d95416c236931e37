#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Sets the sensor's averaging level ("mean" and a digit); a NAK refuses it.
class CMDBrixelAverageSetTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelAverageSetTelegram();
    ~CMDBrixelAverageSetTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();
    // 0-7; other values are ignored.
    void SetAverageLevel(unsigned int level);

    // Input.
    int m_iAverageLevel;
    bool m_bAccepted;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
