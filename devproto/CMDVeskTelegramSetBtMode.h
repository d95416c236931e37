#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

// Writes the Bluetooth mode of a Vesk sensor; it takes effect after a reset.
class CMDVeskTelegramSetBtMode : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x031B;

    CMDVeskTelegramSetBtMode(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSetBtMode() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    void SetBluetoothMode(CMDCommon::EBluetoothMode mode)
    {
        m_uiBluetoothMode = static_cast<unsigned int>(mode);
    }
    unsigned int GetBluetoothMode() const { return m_uiBluetoothMode; }

private:
    unsigned int m_uiBluetoothMode;
};
