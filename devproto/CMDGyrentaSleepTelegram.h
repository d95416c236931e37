#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// Sets the sensor's sleep time ("t=" and four decimal digits).
class CMDGyrentaSleepTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaSleepTelegram();
    ~CMDGyrentaSleepTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // Set by the caller before the request; read back from the answer.
    int m_iSleepTime;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
