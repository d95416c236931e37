#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Asks the adapter box to acknowledge ("CHECK"); the system itself never sends it.
class CMDKobbelCheckTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelCheckTelegram();
    ~CMDKobbelCheckTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
