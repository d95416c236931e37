#pragma once

#include "devproto/CMDVeskTelegramStopSweep.h"

// The end of a sweep in VeskGyr form.
class CMDVeskGyrTelegramStopSweep : public CMDVeskTelegramStopSweep {
public:
    CMDVeskGyrTelegramStopSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramStopSweep() override;
};
