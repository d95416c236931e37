#pragma once

#include "devproto/CMDVeskTelegram.h"

// Ends a sweep; answered with ACK or NACK.
class CMDVeskTelegramStopSweep : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0310;

    CMDVeskTelegramStopSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramStopSweep() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
};
