/*
 * Declares the hardware section; its SetConfiguration and RereadInformation do nothing, so the PC
 * only reads what GenerateConfiguration builds.
 */
#pragma once

#include "pclink/CPCConfigurationSection.h"

// "HardwareInformation.ini": battery, display and data partition. Read only.
class CPCConfigurationSectionHardwareInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionHardwareInformation();
    ~CPCConfigurationSectionHardwareInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;
    void RereadInformation() override;
};
