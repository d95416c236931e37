/*
 * Declares the flash-erase request 0x0200. The caller sets both range addresses and then lets the
 * base class build and send the request.
 */
#pragma once

#include "devproto/CMDVeskTelegram.h"

// Erases an address range of a Vesk sensor's flash.
class CMDVeskTelegramEraseFlash : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0200;

    CMDVeskTelegramEraseFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramEraseFlash() override;

    int GetAnswerTimeout() const override;
    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    // The setters take effect only if called before CreateReqMDB, which reads the addresses when
    // it builds the request.
    void SetStartAddress(unsigned int address) { m_uiStartAddress = address; }
    void SetEndAddress(unsigned int address) { m_uiEndAddress = address; }

private:
    unsigned int m_uiStartAddress;
    unsigned int m_uiEndAddress;
};
