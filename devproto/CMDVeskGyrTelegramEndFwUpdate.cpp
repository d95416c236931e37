/*
 * Passes tcn, wire and work to the Vesk end-of-update telegram unchanged, then calls
 * SetVeskGyrForm with this class's own name.
 */
#include "devproto/CMDVeskGyrTelegramEndFwUpdate.h"

CMDVeskGyrTelegramEndFwUpdate::CMDVeskGyrTelegramEndFwUpdate(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramEndFwUpdate(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramEndFwUpdate"));
}

CMDVeskGyrTelegramEndFwUpdate::~CMDVeskGyrTelegramEndFwUpdate() = default;
