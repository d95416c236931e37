/*
 * Builds the laser-information telegram through its base, then SetVeskGyrForm sets the VeskGyr
 * class ID, class name and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramLaserInfo.h"

CMDVeskGyrTelegramLaserInfo::CMDVeskGyrTelegramLaserInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramLaserInfo(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramLaserInfo"));
}

CMDVeskGyrTelegramLaserInfo::~CMDVeskGyrTelegramLaserInfo() = default;
