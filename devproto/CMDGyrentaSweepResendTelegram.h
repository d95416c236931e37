#pragma once

#include "devproto/CMDGyrentaSweepTelegram.h"

// Asks for the last packet of the recorded sweep again.
class CMDGyrentaSweepResendTelegram : public CMDGyrentaSweepTelegram {
public:
    CMDGyrentaSweepResendTelegram();
    ~CMDGyrentaSweepResendTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // The sensor accepted the request.
    bool m_bAnswer;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
