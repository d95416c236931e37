/*
 * Passes tcn, wire and work to the Vesk flash-erase telegram unchanged, then calls SetVeskGyrForm
 * with this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramEraseFlash.h"

CMDVeskGyrTelegramEraseFlash::CMDVeskGyrTelegramEraseFlash(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramEraseFlash(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramEraseFlash"));
}

CMDVeskGyrTelegramEraseFlash::~CMDVeskGyrTelegramEraseFlash() = default;
