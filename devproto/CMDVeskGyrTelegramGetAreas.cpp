/*
 * Passes tcn, wire and work to the Vesk detector-areas telegram unchanged, then calls
 * SetVeskGyrForm with this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramGetAreas.h"

CMDVeskGyrTelegramGetAreas::CMDVeskGyrTelegramGetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramGetAreas(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramGetAreas"));
}

CMDVeskGyrTelegramGetAreas::~CMDVeskGyrTelegramGetAreas() = default;
