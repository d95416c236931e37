/*
 * Builds and decodes the boot loader's device-information telegram. ParseAnsMDB splits the
 * answer's payload into four fixed blocks and a trailing status word, in wire order. The getters
 * then read words and text fields out of those blocks. The version and text helpers are borrowed
 * from CMDVeskTelegramDevInfo so both forms format alike. All blocks are zeroed at construction,
 * so getters called before a successful parse see zeros, for example a serial number of "0".
 */
#include "devproto/CMDVeskTelegramDevInfoBoot.h"

#include "devproto/CMDVeskTelegramDevInfo.h"

#include <cstring>

CMDVeskTelegramDevInfoBoot::CMDVeskTelegramDevInfoBoot(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usSystemStatus(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramDevInfoBoot");
    std::memset(m_aGeneral, 0, sizeof m_aGeneral);
    std::memset(m_aHardware, 0, sizeof m_aHardware);
    std::memset(m_aApplication, 0, sizeof m_aApplication);
    std::memset(m_aBoot, 0, sizeof m_aBoot);
}

CMDVeskTelegramDevInfoBoot::~CMDVeskTelegramDevInfoBoot() = default;

CMDBuffer* CMDVeskTelegramDevInfoBoot::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

// Payload layout traced: 32 general + 32 hardware + 48 application + 48 boot bytes = 160, then a
// 2-byte status at offset 160, for ANSWER_DATA_LENGTH 162. The copy order must match this layout.
int CMDVeskTelegramDevInfoBoot::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH, data);
    // ParseDataAns hands back no payload pointer when it rejects the answer. The stored blocks
    // then keep their earlier contents, and only its status is returned.
    if (!data)
        return status;
    std::memcpy(m_aGeneral, data, GENERAL_SIZE);
    data += GENERAL_SIZE;
    std::memcpy(m_aHardware, data, HARDWARE_SIZE);
    data += HARDWARE_SIZE;
    std::memcpy(m_aApplication, data, APPLICATION_SIZE);
    data += APPLICATION_SIZE;
    std::memcpy(m_aBoot, data, BOOT_SIZE);
    data += BOOT_SIZE;
    m_usSystemStatus = ReadU16(data);
    return status;
}

QString CMDVeskTelegramDevInfoBoot::GetSerialNumber() const
{
    // The serial number is the 32-bit word at the start of the general block, printed in decimal.
    return QString::number(ReadU32(m_aGeneral));
}

// The boot form has no availability test: 0xFFFF reads 143.35.
QString CMDVeskTelegramDevInfoBoot::GetHardwareVersion() const
{
    // The hardware version word sits 16 bytes into the general block, at the same offset that
    // CMDVeskTelegramDevInfo reads it.
    return CMDVeskTelegramDevInfo::VersionText(ReadU16(m_aGeneral + 16));
}

QString CMDVeskTelegramDevInfoBoot::GetAppSoftwareVersion() const
{
    return CMDVeskTelegramDevInfo::VersionText(GetApplicationPartVersion());
}

QString CMDVeskTelegramDevInfoBoot::GetAppCompilationDateAndTime() const
{
    // In the application block, the date text is 12 bytes at offset 4 and the time text is 12
    // bytes at offset 16. 0xFF bytes are let through; only a missing terminating zero gives a null
    // part.
    const QString date = CMDVeskTelegramDevInfo::FieldText(m_aApplication + 4, 12, true);
    const QString time = CMDVeskTelegramDevInfo::FieldText(m_aApplication + 16, 12, true);
    // If either part is null, the result is a null string rather than a half-filled "date time".
    if (date.isNull() || time.isNull())
        return QString();
    return QString("%1 %2").arg(date, time);
}

QString CMDVeskTelegramDevInfoBoot::GetSensorVersion() const
{
    // Gives "app(hw) datetime". A null compilation date is inserted as empty text by QString::arg,
    // which leaves a trailing space.
    return QString("%1(%2) %3")
        .arg(GetAppSoftwareVersion(), GetHardwareVersion(), GetAppCompilationDateAndTime());
}

unsigned short CMDVeskTelegramDevInfoBoot::GetApplicationPartVersion() const
{
    return ReadU16(m_aApplication);
}

// The CRC word follows the version word, two bytes into the application block; the boot block uses
// the same layout.
unsigned short CMDVeskTelegramDevInfoBoot::GetAppPartCrc() const
{
    return ReadU16(m_aApplication + 2);
}

unsigned short CMDVeskTelegramDevInfoBoot::GetBootPartVersion() const
{
    return ReadU16(m_aBoot);
}

unsigned short CMDVeskTelegramDevInfoBoot::GetBootPartCrc() const
{
    return ReadU16(m_aBoot + 2);
}
