#pragma once

#include "devproto/CMDVeskTelegramReset.h"

// The sensor reset in VeskGyr form.
class CMDVeskGyrTelegramReset : public CMDVeskTelegramReset {
public:
    CMDVeskGyrTelegramReset(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramReset() override;
};
