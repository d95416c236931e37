#pragma once

#include "devproto/CMDVeskTelegramEraseFlash.h"

// The flash erase in VeskGyr form.
class CMDVeskGyrTelegramEraseFlash : public CMDVeskTelegramEraseFlash {
public:
    CMDVeskGyrTelegramEraseFlash(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramEraseFlash() override;
};
