/*
 * Declares the boot-loader device-information telegram: request 0x0205, answer 0x0206. It carries
 * the serial number, the hardware word, and version-plus-CRC words for the application and boot
 * parts, with a system status word. Each getter reads from blocks that only ParseAnsMDB fills.
 */
#pragma once

#include "devproto/CMDVeskTelegram.h"

#include <QString>

// The boot loader's form of the device information: versions and CRCs of
// the boot part and of the application part, asked before and after flashing.
class CMDVeskTelegramDevInfoBoot : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0205;
    static constexpr unsigned short ANSWER_ID = 0x0206;
    // 162 = GENERAL_SIZE + HARDWARE_SIZE + APPLICATION_SIZE + BOOT_SIZE + 2 status bytes. Changing
    // any block size without changing this breaks the parse.
    static constexpr int ANSWER_DATA_LENGTH = 162;
    static constexpr int ANSWER_MAX_LENGTH = 348;

    CMDVeskTelegramDevInfoBoot(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramDevInfoBoot() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    QString GetSerialNumber() const;
    QString GetHardwareVersion() const;
    QString GetAppSoftwareVersion() const;
    QString GetAppCompilationDateAndTime() const;
    QString GetSensorVersion() const;
    unsigned short GetApplicationPartVersion() const;
    unsigned short GetAppPartCrc() const;
    unsigned short GetBootPartVersion() const;
    unsigned short GetBootPartCrc() const;
    unsigned short GetSystemStatus() const { return m_usSystemStatus; }

protected:
    static constexpr int GENERAL_SIZE = 32;
    static constexpr int HARDWARE_SIZE = 32;
    static constexpr int APPLICATION_SIZE = 48;
    static constexpr int BOOT_SIZE = 48;

    // Serial number at byte 0 and hardware version word at byte 16.
    unsigned char m_aGeneral[GENERAL_SIZE];
    unsigned char m_aHardware[HARDWARE_SIZE];
    // Version word at 0, CRC at 2, date text at 4, time text at 16.
    unsigned char m_aApplication[APPLICATION_SIZE];
    unsigned char m_aBoot[BOOT_SIZE];
    unsigned short m_usSystemStatus;
};
