#pragma once

#include "devproto/CMDVeskTelegramLaserInfo.h"

// The laser information in VeskGyr form.
class CMDVeskGyrTelegramLaserInfo : public CMDVeskTelegramLaserInfo {
public:
    CMDVeskGyrTelegramLaserInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramLaserInfo() override;
};
