#pragma once

#include "devproto/CMDGyrentaSweepTelegram.h"

// Ends the sweep recording and chooses the fields of each record; the answer is
// the first packet (an acknowledge run is no answer to it).
class CMDGyrentaSweepStopTelegram : public CMDGyrentaSweepTelegram {
public:
    CMDGyrentaSweepStopTelegram();
    ~CMDGyrentaSweepStopTelegram() override;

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
