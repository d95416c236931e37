#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Switches the adapter box into its OEM sensor mode ("OEM_SEN").
class CMDKobbelOemSensorTelegram : public CMDKobbelTelegram {
public:
    CMDKobbelOemSensorTelegram();
    ~CMDKobbelOemSensorTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;
};
