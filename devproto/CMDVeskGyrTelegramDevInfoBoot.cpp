/*
 * Passes tcn, wire and work to the Vesk boot device-information telegram unchanged, then calls
 * SetVeskGyrForm with this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramDevInfoBoot.h"

CMDVeskGyrTelegramDevInfoBoot::CMDVeskGyrTelegramDevInfoBoot(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramDevInfoBoot(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramDevInfoBoot"));
}

CMDVeskGyrTelegramDevInfoBoot::~CMDVeskGyrTelegramDevInfoBoot() = default;
