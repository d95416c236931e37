/*
 * Builds the flash-write telegram through its base; SetVeskGyrForm then applies the VeskGyr class
 * ID, name and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramWriteFlash.h"

CMDVeskGyrTelegramWriteFlash::CMDVeskGyrTelegramWriteFlash(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramWriteFlash(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramWriteFlash"));
}

CMDVeskGyrTelegramWriteFlash::~CMDVeskGyrTelegramWriteFlash() = default;
