#pragma once

#include "devproto/CMDVeskTelegram.h"

// Restarts a Vesk sensor; after a positive answer the link is gone.
class CMDVeskTelegramReset : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0202;

    CMDVeskTelegramReset(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramReset() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
};
