/*
 * Declares the power-status reset whose constructor switches the inherited telegram to VeskGyr
 * form; it declares nothing else but the destructor.
 */
#pragma once

#include "devproto/CMDVeskTelegramResetPowerStatus.h"

// The power-status reset in VeskGyr form.
class CMDVeskGyrTelegramResetPowerStatus : public CMDVeskTelegramResetPowerStatus {
public:
    CMDVeskGyrTelegramResetPowerStatus(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramResetPowerStatus() override;
};
