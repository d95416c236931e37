/*
 * Constructs the update-information telegram through its base, then SetVeskGyrForm switches its
 * class ID, name and zero-run escaping to VeskGyr.
 */
#include "devproto/CMDVeskGyrTelegramGetUpdInfo.h"

CMDVeskGyrTelegramGetUpdInfo::CMDVeskGyrTelegramGetUpdInfo(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramGetUpdInfo(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramGetUpdInfo"));
}

CMDVeskGyrTelegramGetUpdInfo::~CMDVeskGyrTelegramGetUpdInfo() = default;
