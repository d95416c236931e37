#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Switches the adapter box into its Gyrenta mode ("GYR_MOD").
class CMDKobbelGyrentaModeTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelGyrentaModeTelegram();
    ~CMDKobbelGyrentaModeTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
