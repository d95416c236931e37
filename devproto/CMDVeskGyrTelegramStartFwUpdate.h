#pragma once

#include "devproto/CMDVeskTelegramStartFwUpdate.h"

// The start of the flashing procedure in VeskGyr form.
class CMDVeskGyrTelegramStartFwUpdate : public CMDVeskTelegramStartFwUpdate {
public:
    CMDVeskGyrTelegramStartFwUpdate(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramStartFwUpdate() override;
};
