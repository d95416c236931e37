/*
 * Reuses the basic area block unchanged; only GetTelegramID differs, returning this class's
 * REQUEST_ID 0x0315, which hides the base's 0x0313.
 */
#include "devproto/CMDVeskTelegramSetAreasRot.h"

CMDVeskTelegramSetAreasRot::CMDVeskTelegramSetAreasRot(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramSetAreas(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSetAreasRot");
}

CMDVeskTelegramSetAreasRot::~CMDVeskTelegramSetAreasRot() = default;

unsigned short CMDVeskTelegramSetAreasRot::GetTelegramID() const
{
    return REQUEST_ID;
}
