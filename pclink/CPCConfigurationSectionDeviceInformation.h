#pragma once

#include "pclink/CPCConfigurationSection.h"

// "DeviceInformation.ini": the date and time with the time zone, encoding,
// serial number, program version and build, edition, link protocol and
// kernel version. The PC sets the date, time and time zone through "Date".
class CPCConfigurationSectionDeviceInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionDeviceInformation();
    ~CPCConfigurationSectionDeviceInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;

    // The ISO 8601 offset of a stored SYS_TIME_ZONE text ("GMT-5:00" gives
    // "+05:00": the stored sign is the POSIX one).
    static QString TimeZoneSuffix(const QString& stored);
};
