/*
 * Builds the stop-sweep telegram through its base, then SetVeskGyrForm switches it to the VeskGyr
 * class ID, name and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramStopSweep.h"

CMDVeskGyrTelegramStopSweep::CMDVeskGyrTelegramStopSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramStopSweep(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramStopSweep"));
}

CMDVeskGyrTelegramStopSweep::~CMDVeskGyrTelegramStopSweep() = default;
