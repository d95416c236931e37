#pragma once

#include "devproto/CMDVeskTelegram.h"

// Asks a Vesk sensor to clear the power-status (reset) bit of its system
// status word; answered with ACK or NACK.
class CMDVeskTelegramResetPowerStatus : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0307;

    CMDVeskTelegramResetPowerStatus(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramResetPowerStatus() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
};
