/*
 * Declares the telegram that opens firmware flashing for an address range; the caller sets both
 * addresses before CreateReqMDB builds the request.
 */
#pragma once

#include "devproto/CMDVeskTelegram.h"

// Opens the flashing procedure of a Vesk sensor for an address range.
class CMDVeskTelegramStartFwUpdate : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x020B;

    CMDVeskTelegramStartFwUpdate(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramStartFwUpdate() override;

    int GetAnswerTimeout() const override;
    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    void SetStartAddress(unsigned int address) { m_uiStartAddress = address; }
    void SetEndAddress(unsigned int address) { m_uiEndAddress = address; }

private:
    // Both start at 0; the range is sent as given, with no check that start precedes end.
    unsigned int m_uiStartAddress;
    unsigned int m_uiEndAddress;
};
