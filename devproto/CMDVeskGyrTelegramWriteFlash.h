#pragma once

#include "devproto/CMDVeskTelegramWriteFlash.h"

// The flash write in VeskGyr form.
class CMDVeskGyrTelegramWriteFlash : public CMDVeskTelegramWriteFlash {
public:
    CMDVeskGyrTelegramWriteFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramWriteFlash() override;
};
