/*
 * Builds the firmware-update start through its base; SetVeskGyrForm then sets the VeskGyr class
 * ID, class name and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramStartFwUpdate.h"

CMDVeskGyrTelegramStartFwUpdate::CMDVeskGyrTelegramStartFwUpdate(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramStartFwUpdate(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramStartFwUpdate"));
}

CMDVeskGyrTelegramStartFwUpdate::~CMDVeskGyrTelegramStartFwUpdate() = default;
