/*
 * Builds the basic area-setting telegram through its base, then SetVeskGyrForm switches its class
 * ID, name and zero-run escaping to VeskGyr.
 */
#include "devproto/CMDVeskGyrTelegramSetAreas.h"

CMDVeskGyrTelegramSetAreas::CMDVeskGyrTelegramSetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramSetAreas(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramSetAreas"));
}

CMDVeskGyrTelegramSetAreas::~CMDVeskGyrTelegramSetAreas() = default;
