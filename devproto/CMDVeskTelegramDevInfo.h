#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

#include <QString>

// Who a Vesk sensor is, answered by its application firmware: serial number,
// calibration date, hardware and firmware versions with the build date, the
// two detector planes and the system status word.
class CMDVeskTelegramDevInfo : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0300;
    static constexpr unsigned short ANSWER_ID = 0x0301;
    static constexpr int ANSWER_DATA_LENGTH = 322;
    static constexpr int ANSWER_MAX_LENGTH = 668;

    CMDVeskTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramDevInfo() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();
    // The values of a request addressed to the laser.
    static CJXValueSet GetSupportedValuesSetForLaserTelegram();

    QString GetSerialNumber() const;
    QString GetCalibarationDate() const;
    bool IsHardwareVersionAvailable() const;
    bool IsAppSoftwareVersionAvailable() const;
    bool IsBootSoftwareVersionAvailable() const;
    QString GetHardwareVersion() const;
    QString GetAppSoftwareVersion() const;
    QString GetBootSoftwareVersion() const;
    unsigned short GetRawAppSoftwareVersion() const;
    bool IsAppCompilationDateAndTimeAvailable() const;
    QString GetAppCompilationDateAndTime() const;
    bool IsSensorVersionAvailable() const;
    QString GetSensorVersion() const;
    double GetPlaneDistance(CMDCommon::EAxis axis) const;
    double GetXPlaneSize(CMDCommon::EAxis axis) const;
    double GetYPlaneSize(CMDCommon::EAxis axis) const;
    unsigned short GetSystemStatus() const { return m_usSystemStatus; }

    // "major.minor" of a version word (major * 100 + minor).
    static QString VersionText(unsigned short version);
    // The zero-terminated text of a field, or a null text when the field has
    // no terminating zero or (unless allowed) holds a 0xFF byte.
    static QString FieldText(const unsigned char* field, int size, bool allow0xFF = false);

protected:
    static constexpr int GENERAL_SIZE = 32;
    static constexpr int PLANE_SIZE = 32;
    static constexpr int RESERVED_SIZE = 128;
    static constexpr int APPLICATION_SIZE = 48;
    static constexpr int BOOT_SIZE = 48;

    unsigned short GeneralU16(int offset) const { return ReadU16(m_aGeneral + offset); }
    unsigned short HardwareVersionWord() const { return GeneralU16(16); }
    unsigned short AppVersionWord() const { return ReadU16(m_aApplication); }
    unsigned short BootVersionWord() const { return ReadU16(m_aBoot); }
    const unsigned char* Plane(CMDCommon::EAxis axis) const;

    unsigned char m_aGeneral[GENERAL_SIZE];
    unsigned char m_aPlane1[PLANE_SIZE];
    unsigned char m_aPlane2[PLANE_SIZE];
    unsigned char m_aReserved[RESERVED_SIZE];
    unsigned char m_aApplication[APPLICATION_SIZE];
    unsigned char m_aBoot[BOOT_SIZE];
    unsigned short m_usSystemStatus;
};
