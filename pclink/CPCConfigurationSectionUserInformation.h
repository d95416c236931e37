/*
 * Declares the user section, whose GenerateConfiguration sends the fixed user and whose
 * SetConfiguration accepts a block and ignores it.
 */
#pragma once

#include "pclink/CPCConfigurationSection.h"

// "UserInformation.ini": the instrument's one fixed user. Read only.
class CPCConfigurationSectionUserInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionUserInformation();
    ~CPCConfigurationSectionUserInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;
};
