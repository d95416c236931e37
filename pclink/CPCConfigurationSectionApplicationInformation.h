#pragma once

#include "pclink/CPCConfigurationSection.h"

// "ApplicationInformation.ini": the measuring applications with names and
// versions, the shaft program's defaults, and the device-wide resolution,
// workflow assistant, current document and units. The PC may set the
// workflow assistant and the distance unit.
class CPCConfigurationSectionApplicationInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionApplicationInformation();
    ~CPCConfigurationSectionApplicationInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;
};
