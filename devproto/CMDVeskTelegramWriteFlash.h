#pragma once

#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskTelegram.h"

// Writes one block of firmware bytes into a Vesk sensor's flash.
class CMDVeskTelegramWriteFlash : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0201;

    CMDVeskTelegramWriteFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramWriteFlash() override;

    int GetAnswerTimeout() const override;
    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    void SetStartAddress(unsigned int address) { m_uiStartAddress = address; }
    // Keeps a copy of the block.
    void SetData(const CMDBuffer& data);

private:
    unsigned int m_uiStartAddress;
    CMDBuffer m_Data;
};
