/*
 * Declares the request 0x020C that finishes flashing. It carries a guard word, uses the long flash
 * answer timeout and expects a bare acknowledgement.
 */
#pragma once

#include "devproto/CMDVeskTelegram.h"

// Closes the flashing procedure of a Vesk sensor.
class CMDVeskTelegramEndFwUpdate : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x020C;

    CMDVeskTelegramEndFwUpdate(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramEndFwUpdate() override;

    int GetAnswerTimeout() const override;
    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
};
