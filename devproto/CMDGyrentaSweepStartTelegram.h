#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// Starts the sensor's sweep recording; the sensor answers with an
// acknowledge or a refusal run of three control bytes.
class CMDGyrentaSweepStartTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaSweepStartTelegram();
    ~CMDGyrentaSweepStartTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    static CJXValueSet GetSupportedValuesSet();

    bool m_bAcknowledge;

private:
    void Init();
};
