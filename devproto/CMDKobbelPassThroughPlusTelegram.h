#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Switches the adapter box into its pass-through-plus mode ("PPLUS").
class CMDKobbelPassThroughPlusTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelPassThroughPlusTelegram();
    ~CMDKobbelPassThroughPlusTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
