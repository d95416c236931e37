#include "devproto/CMDVeskGyrTelegramStartSweep.h"

CMDVeskGyrTelegramStartSweep::CMDVeskGyrTelegramStartSweep(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramStartSweep(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramStartSweep"));
}

CMDVeskGyrTelegramStartSweep::~CMDVeskGyrTelegramStartSweep() = default;

// These sensors have no angle V: the criterion stays off.
void CMDVeskGyrTelegramStartSweep::SetNewSweepPointAngleV(double) { }
