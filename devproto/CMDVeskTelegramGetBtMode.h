#pragma once

#include "devproto/CMDVeskTelegram.h"

// Reads the Bluetooth mode of a Vesk sensor.
class CMDVeskTelegramGetBtMode : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x031C;
    static constexpr unsigned short ANSWER_ID = 0x031D;

    CMDVeskTelegramGetBtMode(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramGetBtMode() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    // The mode of the last accepted answer; 0 before any.
    unsigned int GetBluetoothMode() const { return m_uiBluetoothMode; }

private:
    unsigned int m_uiBluetoothMode;
};
