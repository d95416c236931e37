#pragma once

#include "pclink/CPCConfigurationSection.h"

// "PrinterInformation.ini": the printer or PDF output in use, waiting jobs,
// the installed printers and the current printer's paper settings. The PC
// may choose a printer or PDF output.
class CPCConfigurationSectionPrinterInformation : public CPCConfigurationSection {
public:
    CPCConfigurationSectionPrinterInformation();
    ~CPCConfigurationSectionPrinterInformation() override;

    int GenerateConfiguration() override;
    QString GetConfigurationName() override;
    void SetConfiguration(CPCByteBuffer* block) override;
};
