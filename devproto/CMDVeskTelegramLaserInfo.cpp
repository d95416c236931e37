/*
 * Reads the laser unit's identity: serial number, calibration date and hardware, application and
 * boot version words. The whole payload is copied into m_aData. Each field is then read at a fixed
 * offset, and an all-ones value marks it as absent. Each text getter checks availability first and
 * returns an empty string when the field is absent. VersionText from CMDVeskTelegramDevInfo
 * formats the version words.
 */
#include "devproto/CMDVeskTelegramLaserInfo.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDVeskTelegramDevInfo.h"

#include <cstring>

namespace {

// Byte offsets into m_aData. The serial number is the 32-bit word at 0; the rest are 16-bit words.
const int LASERINFO_CALIBRATION_DAY_MONTH = 8;
const int LASERINFO_CALIBRATION_YEAR = 10;
const int LASERINFO_HARDWARE = 12;
const int LASERINFO_APPLICATION = 16;
const int LASERINFO_BOOT = 18;
// Marker for a 16-bit field the laser does not provide.
const unsigned short LASERINFO_ABSENT = 0xFFFF;

} // namespace

CMDVeskTelegramLaserInfo::CMDVeskTelegramLaserInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramLaserInfo");
    std::memset(m_aData, 0, sizeof m_aData);
}

CMDVeskTelegramLaserInfo::~CMDVeskTelegramLaserInfo() = default;

CJXValueSet CMDVeskTelegramLaserInfo::GetSupportedValuesSet()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_LASER_SERIAL_NUMBER << JXCommonValues::MD_VALUE_LASER_CALIBRATION_DATE
        << JXCommonValues::MD_VALUE_LASER_VERSION << JXCommonValues::MD_VALUE_LASER_VERSION_HW
        << JXCommonValues::MD_VALUE_LASER_VERSION_FW_APP << JXCommonValues::MD_VALUE_LASER_VERSION_FW_BOOT
        << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

CMDBuffer* CMDVeskTelegramLaserInfo::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramLaserInfo::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH, data);
    if (!data)
        return status;
    // Copies as many bytes as m_aData holds. A rejected answer leaves the old copy.
    std::memcpy(m_aData, data, sizeof m_aData);
    return status;
}

bool CMDVeskTelegramLaserInfo::IsSerialAvailable() const
{
    // An all-ones serial word means no serial number is stored.
    return ReadU32(m_aData) != 0xFFFFFFFFu;
}

bool CMDVeskTelegramLaserInfo::IsCalibrationAvailable() const
{
    // Both calibration words must be present; either one at 0xFFFF makes the date unavailable.
    return Word(LASERINFO_CALIBRATION_DAY_MONTH) != LASERINFO_ABSENT
        && Word(LASERINFO_CALIBRATION_YEAR) != LASERINFO_ABSENT;
}

bool CMDVeskTelegramLaserInfo::IsHardwareVersionAvailable() const
{
    return Word(LASERINFO_HARDWARE) != LASERINFO_ABSENT;
}

bool CMDVeskTelegramLaserInfo::IsAppSoftwareVersionAvailable() const
{
    return Word(LASERINFO_APPLICATION) != LASERINFO_ABSENT;
}

bool CMDVeskTelegramLaserInfo::IsBootSoftwareVersionAvailable() const
{
    return Word(LASERINFO_BOOT) != LASERINFO_ABSENT;
}

bool CMDVeskTelegramLaserInfo::IsVersionAvailable() const
{
    // The combined laser version needs the hardware and application words; the boot word is not
    // required.
    return IsHardwareVersionAvailable() && IsAppSoftwareVersionAvailable();
}

QString CMDVeskTelegramLaserInfo::GetSerialNumber() const
{
    // An absent field gives an empty but not null string, unlike FieldText, which returns null
    // text.
    return IsSerialAvailable() ? QString::number(ReadU32(m_aData)) : QString("");
}

QString CMDVeskTelegramLaserInfo::GetCalibarationDate() const
{
    if (!IsCalibrationAvailable())
        return QString("");
    // GetDate takes the year word first and the day-month word second.
    return GetDate(Word(LASERINFO_CALIBRATION_YEAR), Word(LASERINFO_CALIBRATION_DAY_MONTH));
}

QString CMDVeskTelegramLaserInfo::GetHardwareVersion() const
{
    return IsHardwareVersionAvailable() ? CMDVeskTelegramDevInfo::VersionText(Word(LASERINFO_HARDWARE))
                                        : QString("");
}

QString CMDVeskTelegramLaserInfo::GetAppSoftwareVersion() const
{
    return IsAppSoftwareVersionAvailable() ? CMDVeskTelegramDevInfo::VersionText(Word(LASERINFO_APPLICATION))
                                           : QString("");
}

QString CMDVeskTelegramLaserInfo::GetBootSoftwareVersion() const
{
    return IsBootSoftwareVersionAvailable() ? CMDVeskTelegramDevInfo::VersionText(Word(LASERINFO_BOOT))
                                            : QString("");
}

QString CMDVeskTelegramLaserInfo::GetLaserVersion() const
{
    if (!IsVersionAvailable())
        return QString("");
    // Gives "app(hw)", the same pattern as the sensor version without the build date.
    return QString("%1(%2)").arg(GetAppSoftwareVersion(), GetHardwareVersion());
}
