#pragma once

#include "devproto/CMDVeskTelegram.h"

// Asks a Vesk sensor's application firmware who it is (request 0x300,
// answer 0x301 with 322 data bytes).
class CMDVeskTelegramDevInfo : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x300;
    static constexpr unsigned short ANSWER_ID = 0x301;
    static constexpr int ANSWER_DATA_LENGTH = 322;
    // The whole answer received, stuffing included.
    static constexpr int ANSWER_MAX_LENGTH = 668;

    CMDVeskTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramDevInfo() override;

    CMDBuffer* CreateReqMDB() override;
    // The header's status for the device information or a NACK (the data
    // then stay as they were); -5 for any other answer.
    int ParseAnsMDB(const CMDBuffer& received) override;

protected:
    // The answer's data as it came, in its blocks; zero until an answer 0x301.
    unsigned char m_aGeneral[32];
    unsigned char m_aPlane1[32];
    unsigned char m_aPlane2[32];
    unsigned char m_aReserved[128];
    unsigned char m_aApplication[48];
    unsigned char m_aBoot[48];
    unsigned short m_usSystemStatus;
};
