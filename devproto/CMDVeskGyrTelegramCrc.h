#pragma once

#include "devproto/CMDVeskTelegramCrc.h"

// The firmware CRCs in VeskGyr form.
class CMDVeskGyrTelegramCrc : public CMDVeskTelegramCrc {
public:
    CMDVeskGyrTelegramCrc(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramCrc() override;
};
