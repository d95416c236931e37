#pragma once

#include "pclink/CPCConfigurationSection.h"

// "LanguageInformation.ini": the language in use and the installed ones.
// The PC may switch to an installed language.
class CPCConfigurationSectionLanguageInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionLanguageInformation();
    ~CPCConfigurationSectionLanguageInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;
};
