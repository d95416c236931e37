/*
 * Requests the device information of a sensor and copies the answer's data in fixed blocks:
 * general, two planes, reserved, application and boot, followed by a 16-bit system status. The
 * getters read nothing from the line; they decode those stored copies on demand into version
 * texts, serial number, calibration date and plane geometry. Before the first parsed answer they
 * read the zeroed blocks. A NACK or failed answer leaves the blocks of the last good answer in
 * place.
 */
#include "devproto/CMDVeskTelegramDevInfo.h"

#include "common/JXCommonValues.h"

#include <cstring>

namespace {

// The date and time texts of the build take 12 bytes each in the application block, the date from
// byte 4 and the time from byte 16.
const int VESKDEVINFO_DATE_OFFSET = 4; // in the application block
const int VESKDEVINFO_TIME_OFFSET = 16;
const int VESKDEVINFO_TEXT_SIZE = 12;
// Raw plane sizes and distances are divided by this, so 2500000 becomes 2.5.
const double VESKDEVINFO_PLANE_DIVISOR = 1000000.0;

} // namespace

CMDVeskTelegramDevInfo::CMDVeskTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usSystemStatus(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramDevInfo");
    // Zeroed so that getters called before any answer decode zeros instead of indeterminate bytes.
    std::memset(m_aGeneral, 0, sizeof m_aGeneral);
    std::memset(m_aPlane1, 0, sizeof m_aPlane1);
    std::memset(m_aPlane2, 0, sizeof m_aPlane2);
    std::memset(m_aReserved, 0, sizeof m_aReserved);
    std::memset(m_aApplication, 0, sizeof m_aApplication);
    std::memset(m_aBoot, 0, sizeof m_aBoot);
}

CMDVeskTelegramDevInfo::~CMDVeskTelegramDevInfo() = default;

CJXValueSet CMDVeskTelegramDevInfo::GetSupportedValuesSet()
{
    // Built once on the first call and returned by value on each call.
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_VERSION << JXCommonValues::MD_VALUE_VERSION_HW
        << JXCommonValues::MD_VALUE_VERSION_FW_APP << JXCommonValues::MD_VALUE_VERSION_FW_BOOT
        << JXCommonValues::MD_VALUE_SERIAL_NUMBER << JXCommonValues::MD_VALUE_PLAIN_DISTANCE
        << JXCommonValues::MD_VALUE_CALIBRATION_DATE << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

CJXValueSet CMDVeskTelegramDevInfo::GetSupportedValuesSetForLaserTelegram()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_LASER_VERSION << JXCommonValues::MD_VALUE_LASER_VERSION_HW
        << JXCommonValues::MD_VALUE_LASER_VERSION_FW_APP << JXCommonValues::MD_VALUE_LASER_VERSION_FW_BOOT
        << JXCommonValues::MD_VALUE_LASER_SERIAL_NUMBER << JXCommonValues::MD_VALUE_LASER_CALIBRATION_DATE
        << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_LASER_BATTERY_LEVEL;
    return values;
}

CMDBuffer* CMDVeskTelegramDevInfo::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramDevInfo::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH, data);
    if (!data)
        return status;
    // The blocks follow one another without gaps; these copies rely on ANSWER_DATA_LENGTH, checked
    // by ParseDataAns, covering all six blocks and the 2-byte status read last.
    std::memcpy(m_aGeneral, data, GENERAL_SIZE);
    data += GENERAL_SIZE;
    std::memcpy(m_aPlane1, data, PLANE_SIZE);
    data += PLANE_SIZE;
    std::memcpy(m_aPlane2, data, PLANE_SIZE);
    data += PLANE_SIZE;
    std::memcpy(m_aReserved, data, RESERVED_SIZE);
    data += RESERVED_SIZE;
    std::memcpy(m_aApplication, data, APPLICATION_SIZE);
    data += APPLICATION_SIZE;
    std::memcpy(m_aBoot, data, BOOT_SIZE);
    data += BOOT_SIZE;
    m_usSystemStatus = ReadU16(data);
    return status;
}

QString CMDVeskTelegramDevInfo::VersionText(unsigned short version)
{
    // Version words hold major * 100 + minor: 1203 gives major 12 and minor 3; both are cut to 8
    // bits.
    const int major = (version / 100) & 0xFF;
    const int minor = (version % 100) & 0xFF;
    // Minor values below 10 get a leading zero, so 1203 reads "12.03" and 1215 reads "12.15".
    return QString(minor <= 9 ? "%1.0%2" : "%1.%2").arg(major).arg(minor);
}

QString CMDVeskTelegramDevInfo::FieldText(const unsigned char* field, int size, bool allow0xFF)
{
    // Takes the text up to the first zero byte as Latin-1; a field with no zero byte in size
    // bytes, or a 0xFF byte before it while allow0xFF is false, gives a null text.
    for (int i = 0; i < size; ++i) {
        if (field[i] == 0xFF && !allow0xFF)
            return QString();
        if (field[i] == 0)
            return QString::fromLatin1(reinterpret_cast<const char*>(field), i);
    }
    return QString();
}

QString CMDVeskTelegramDevInfo::GetSerialNumber() const
{
    // The serial number is the first four bytes of the general block, read unsigned.
    return QString::number(ReadU32(m_aGeneral));
}

QString CMDVeskTelegramDevInfo::GetCalibarationDate() const
{
    // The year stands at byte 14 and day * 100 + month at byte 12: 2019 and 1503 give
    // "2019-03-15".
    return GetDate(GeneralU16(14), GeneralU16(12));
}

bool CMDVeskTelegramDevInfo::IsHardwareVersionAvailable() const
{
    // 0xFFFF marks a version the sensor does not report.
    return HardwareVersionWord() != 0xFFFF;
}

bool CMDVeskTelegramDevInfo::IsAppSoftwareVersionAvailable() const
{
    return AppVersionWord() != 0xFFFF;
}

bool CMDVeskTelegramDevInfo::IsBootSoftwareVersionAvailable() const
{
    return BootVersionWord() != 0xFFFF;
}

QString CMDVeskTelegramDevInfo::GetHardwareVersion() const
{
    return IsHardwareVersionAvailable() ? VersionText(HardwareVersionWord()) : QString();
}

QString CMDVeskTelegramDevInfo::GetAppSoftwareVersion() const
{
    return IsAppSoftwareVersionAvailable() ? VersionText(AppVersionWord()) : QString();
}

QString CMDVeskTelegramDevInfo::GetBootSoftwareVersion() const
{
    return IsBootSoftwareVersionAvailable() ? VersionText(BootVersionWord()) : QString();
}

unsigned short CMDVeskTelegramDevInfo::GetRawAppSoftwareVersion() const
{
    return AppVersionWord();
}

bool CMDVeskTelegramDevInfo::IsAppCompilationDateAndTimeAvailable() const
{
    // Both texts must end in a zero byte within their 12 bytes with no 0xFF before it.
    return !FieldText(m_aApplication + VESKDEVINFO_DATE_OFFSET, VESKDEVINFO_TEXT_SIZE).isNull()
        && !FieldText(m_aApplication + VESKDEVINFO_TIME_OFFSET, VESKDEVINFO_TEXT_SIZE).isNull();
}

QString CMDVeskTelegramDevInfo::GetAppCompilationDateAndTime() const
{
    if (!IsAppCompilationDateAndTimeAvailable())
        return QString();
    return QString("%1 %2").arg(FieldText(m_aApplication + VESKDEVINFO_DATE_OFFSET, VESKDEVINFO_TEXT_SIZE),
        FieldText(m_aApplication + VESKDEVINFO_TIME_OFFSET, VESKDEVINFO_TEXT_SIZE));
}

bool CMDVeskTelegramDevInfo::IsSensorVersionAvailable() const
{
    return IsAppSoftwareVersionAvailable() && IsHardwareVersionAvailable()
        && IsAppCompilationDateAndTimeAvailable();
}

QString CMDVeskTelegramDevInfo::GetSensorVersion() const
{
    if (!IsSensorVersionAvailable())
        return QString();
    // The text has the form application version (hardware version) followed by the build date and
    // time.
    return QString("%1(%2) %3")
        .arg(GetAppSoftwareVersion(), GetHardwareVersion(), GetAppCompilationDateAndTime());
}

const unsigned char* CMDVeskTelegramDevInfo::Plane(CMDCommon::EAxis axis) const
{
    switch (axis) {
    case CMDCommon::AXIS_PLANE_1:
        return m_aPlane1;
    case CMDCommon::AXIS_PLANE_2:
        return m_aPlane2;
    default:
        // Any other axis gives null, which the plane getters turn into NaN.
        return nullptr;
    }
}

double CMDVeskTelegramDevInfo::GetPlaneDistance(CMDCommon::EAxis axis) const
{
    const unsigned char* plane = Plane(axis);
    // The distance at byte 8 is read as signed, so 0xFFF0BDC0 gives -1000000 and so -1.0.
    return plane ? static_cast<int>(ReadU32(plane + 8)) / VESKDEVINFO_PLANE_DIVISOR : CMDCommon::GetNan();
}

double CMDVeskTelegramDevInfo::GetXPlaneSize(CMDCommon::EAxis axis) const
{
    const unsigned char* plane = Plane(axis);
    // The X size at byte 0 is read unsigned; the Y size below does the same at byte 4.
    return plane ? ReadU32(plane) / VESKDEVINFO_PLANE_DIVISOR : CMDCommon::GetNan();
}

double CMDVeskTelegramDevInfo::GetYPlaneSize(CMDCommon::EAxis axis) const
{
    const unsigned char* plane = Plane(axis);
    return plane ? ReadU32(plane + 4) / VESKDEVINFO_PLANE_DIVISOR : CMDCommon::GetNan();
}
