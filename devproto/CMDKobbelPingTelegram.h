#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Pings the adapter box ("PING"); the system itself never sends it.
class CMDKobbelPingTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelPingTelegram();
    ~CMDKobbelPingTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
