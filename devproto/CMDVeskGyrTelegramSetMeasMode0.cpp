/*
 * Builds the measurement-mode request through its base, then puts it in VeskGyr form: VeskGyr
 * class ID, class name and zero-run escaping.
 */
#include "devproto/CMDVeskGyrTelegramSetMeasMode0.h"

CMDVeskGyrTelegramSetMeasMode0::CMDVeskGyrTelegramSetMeasMode0(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramSetMeasMode0(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramSetMeasMode0"));
}

CMDVeskGyrTelegramSetMeasMode0::~CMDVeskGyrTelegramSetMeasMode0() = default;
