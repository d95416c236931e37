#pragma once

#include "devproto/CMDVeskTelegramGetUpdInfo.h"

// The update information in VeskGyr form.
class CMDVeskGyrTelegramGetUpdInfo : public CMDVeskTelegramGetUpdInfo {
public:
    CMDVeskGyrTelegramGetUpdInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramGetUpdInfo() override;
};
