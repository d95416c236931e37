#pragma once

#include "devproto/CMDVeskTelegramStartSweep.h"

// The start of a sweep in VeskGyr form: there is no angle-V criterion.
class CMDVeskGyrTelegramStartSweep : public CMDVeskTelegramStartSweep {
public:
    CMDVeskGyrTelegramStartSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramStartSweep() override;

    void SetNewSweepPointAngleV(double degrees) override;
};
