/*
 * Builds the reset telegram through its base; SetVeskGyrForm then makes requests carry, and
 * answers require, the VeskGyr class ID.
 */
#include "devproto/CMDVeskGyrTelegramReset.h"

CMDVeskGyrTelegramReset::CMDVeskGyrTelegramReset(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramReset(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramReset"));
}

CMDVeskGyrTelegramReset::~CMDVeskGyrTelegramReset() = default;
