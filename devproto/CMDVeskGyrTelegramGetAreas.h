#pragma once

#include "devproto/CMDVeskTelegramGetAreas.h"

// The basic detector areas read in VeskGyr form.
class CMDVeskGyrTelegramGetAreas : public CMDVeskTelegramGetAreas {
public:
    CMDVeskGyrTelegramGetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramGetAreas() override;
};
