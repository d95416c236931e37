/*
 * Declares the telegram for the sensor's error reading, with the usual CMDGyrentaTelegram
 * overrides for the request, the answer parser, the timeout, the header type and the check type,
 * plus m_iErrorNumber and a static value mask.
 */
#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// Reads the sensor's error number and status words ('e').
class CMDGyrentaErrorTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaErrorTelegram();
    ~CMDGyrentaErrorTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    int m_iErrorNumber;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
