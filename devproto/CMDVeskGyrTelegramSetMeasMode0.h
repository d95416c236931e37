#pragma once

#include "devproto/CMDVeskTelegramSetMeasMode0.h"

// The measurement-mode request in VeskGyr form.
class CMDVeskGyrTelegramSetMeasMode0 : public CMDVeskTelegramSetMeasMode0 {
public:
    CMDVeskGyrTelegramSetMeasMode0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramSetMeasMode0() override;
};
