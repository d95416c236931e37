#pragma once

#include "devproto/CMDVeskTelegramSetAreas.h"

// The basic detector areas written in VeskGyr form.
class CMDVeskGyrTelegramSetAreas : public CMDVeskTelegramSetAreas {
public:
    CMDVeskGyrTelegramSetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramSetAreas() override;
};
