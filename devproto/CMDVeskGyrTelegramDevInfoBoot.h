#pragma once

#include "devproto/CMDVeskTelegramDevInfoBoot.h"

// The boot loader's device information in VeskGyr form.
class CMDVeskGyrTelegramDevInfoBoot : public CMDVeskTelegramDevInfoBoot {
public:
    CMDVeskGyrTelegramDevInfoBoot(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramDevInfoBoot() override;
};
