/*
 * Declares the laser identity telegram. CreateReqMDB sends request 0x0319 and ParseAnsMDB handles
 * the 0x031A answer. The availability checks and string getters report the serial number,
 * calibration date and versions, held in the 64-byte m_aData array. GetSupportedValuesSet is
 * static, so it can be queried without a telegram object.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDVeskTelegram.h"

#include <QString>

// The identity of the laser transmitter working with a Vesk sensor: serial
// number, calibration date and versions, each of which may be absent.
class CMDVeskTelegramLaserInfo : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0319;
    static constexpr unsigned short ANSWER_ID = 0x031A;
    static constexpr int ANSWER_DATA_LENGTH = 64;
    static constexpr int ANSWER_MAX_LENGTH = 152;

    CMDVeskTelegramLaserInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramLaserInfo() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    bool IsSerialAvailable() const;
    bool IsCalibrationAvailable() const;
    bool IsHardwareVersionAvailable() const;
    bool IsAppSoftwareVersionAvailable() const;
    bool IsBootSoftwareVersionAvailable() const;
    bool IsVersionAvailable() const;
    QString GetSerialNumber() const;
    QString GetCalibarationDate() const;
    QString GetHardwareVersion() const;
    QString GetAppSoftwareVersion() const;
    QString GetBootSoftwareVersion() const;
    QString GetLaserVersion() const;

private:
    // Reads a 16-bit value at a byte offset into m_aData; offset must lie in 0 to 62 so both bytes
    // fall inside the 64-byte array.
    unsigned short Word(int offset) const { return ReadU16(m_aData + offset); }

    unsigned char m_aData[ANSWER_DATA_LENGTH];
};
