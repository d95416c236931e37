#pragma once

#include "devproto/CMDVeskTelegramDevInfo.h"

// The device-information request in VeskGyr form: device class 0x4815 and
// zero runs escaped.
class CMDVeskGyrTelegramDevInfo : public CMDVeskTelegramDevInfo {
public:
    CMDVeskGyrTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramDevInfo() override;
};
