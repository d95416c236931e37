#pragma once

#include "devproto/CMDVeskTelegramDevInfo.h"

// The device-information request in VeskGyr form.
class CMDVeskGyrTelegramDevInfo : public CMDVeskTelegramDevInfo {
public:
    CMDVeskGyrTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramDevInfo() override;
};
