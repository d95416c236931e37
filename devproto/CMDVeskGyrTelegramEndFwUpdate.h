#pragma once

#include "devproto/CMDVeskTelegramEndFwUpdate.h"

// The end of the flashing procedure in VeskGyr form.
class CMDVeskGyrTelegramEndFwUpdate : public CMDVeskTelegramEndFwUpdate {
public:
    CMDVeskGyrTelegramEndFwUpdate(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramEndFwUpdate() override;
};
