#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Switches the adapter box into its pass-through mode ("PASS").
class CMDKobbelPassThroughTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelPassThroughTelegram();
    ~CMDKobbelPassThroughTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
