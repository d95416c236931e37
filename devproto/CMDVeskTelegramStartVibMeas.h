#pragma once

#include "devproto/CMDVeskTelegram.h"

// Starts a vibration measurement of a Vesk sensor (flags 0) or cancels the
// running one (flags 4).
class CMDVeskTelegramStartVibMeas : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x030A;
    static constexpr unsigned char FLAGS_CANCEL = 4;

    CMDVeskTelegramStartVibMeas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramStartVibMeas() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    void SetFlags(unsigned char flags) { m_ucFlags = flags; }

private:
    unsigned char m_ucFlags;
};
