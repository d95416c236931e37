/*
 * Passes tcn, wire and work to the Vesk device-information telegram unchanged, then calls
 * SetVeskGyrForm with this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramDevInfo.h"

CMDVeskGyrTelegramDevInfo::CMDVeskGyrTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramDevInfo(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramDevInfo"));
}

CMDVeskGyrTelegramDevInfo::~CMDVeskGyrTelegramDevInfo() = default;
