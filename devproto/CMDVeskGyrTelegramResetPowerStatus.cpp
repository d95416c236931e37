/*
 * Builds the power-status reset through its base, then SetVeskGyrForm makes requests and expected
 * answers use the VeskGyr device class and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramResetPowerStatus.h"

CMDVeskGyrTelegramResetPowerStatus::CMDVeskGyrTelegramResetPowerStatus(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramResetPowerStatus(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramResetPowerStatus"));
}

CMDVeskGyrTelegramResetPowerStatus::~CMDVeskGyrTelegramResetPowerStatus() = default;
