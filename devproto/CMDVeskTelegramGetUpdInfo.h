#pragma once

#include "devproto/CMDVeskTelegram.h"

#include <QString>

// What a Vesk sensor tells about its firmware before an update: version,
// CRC, build date and time, buffer sizes and firmware id.
class CMDVeskTelegramGetUpdInfo : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x020D;
    static constexpr unsigned short ANSWER_ID = 0x020E;
    static constexpr int ANSWER_DATA_LENGTH = 50;
    static constexpr int ANSWER_MAX_LENGTH = 124;

    CMDVeskTelegramGetUpdInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramGetUpdInfo() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    QString GetFirmwareVersion() const;
    unsigned short GetSoftwareCrc() const;
    QString GetCompilationDateAndTime() const;
    unsigned int GetRxBufferSize() const;
    unsigned int GetTxBufferSize() const;
    unsigned short GetSystemStatus() const { return m_usSystemStatus; }
    unsigned char GetFwId() const;

private:
    static constexpr int INFO_SIZE = 48;

    unsigned char m_aInfo[INFO_SIZE];
    unsigned short m_usSystemStatus;
};
