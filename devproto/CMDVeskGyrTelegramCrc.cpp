/*
 * Passes tcn, wire and work to the Vesk CRC telegram unchanged, then calls SetVeskGyrForm with
 * this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramCrc.h"

CMDVeskGyrTelegramCrc::CMDVeskGyrTelegramCrc(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramCrc(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramCrc"));
}

CMDVeskGyrTelegramCrc::~CMDVeskGyrTelegramCrc() = default;
