/*
 * Declares the CRC request: its request and answer ids, a fixed 32-byte answer data block of which
 * only the first four bytes are read, and the two values it keeps.
 */
#pragma once

#include "devproto/CMDVeskTelegram.h"

// The CRCs a Vesk sensor computes over its boot and application parts.
class CMDVeskTelegramCrc : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0209;
    static constexpr unsigned short ANSWER_ID = 0x020A;
    static constexpr int ANSWER_DATA_LENGTH = 32;
    static constexpr int ANSWER_MAX_LENGTH = 88;

    CMDVeskTelegramCrc(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramCrc() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    unsigned short GetBootPartCrc() const { return m_usBootPartCrc; }
    unsigned short GetAppPartCrc() const { return m_usAppPartCrc; }

private:
    // 0 until an answer with data has been parsed.
    unsigned short m_usBootPartCrc;
    unsigned short m_usAppPartCrc;
};
