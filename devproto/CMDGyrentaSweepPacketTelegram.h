#pragma once

#include "devproto/CMDGyrentaSweepTelegram.h"

// Fetches the next packet of the recorded sweep.
class CMDGyrentaSweepPacketTelegram : public CMDGyrentaSweepTelegram {
public:
    CMDGyrentaSweepPacketTelegram();
    ~CMDGyrentaSweepPacketTelegram() override;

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
