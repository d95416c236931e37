#pragma once

#include "devproto/CMDVeskTelegramSetAreas.h"

// The basic area block under the request id of the rotating form.
class CMDVeskTelegramSetAreasRot : public CMDVeskTelegramSetAreas {
public:
    static constexpr unsigned short REQUEST_ID = 0x0315;

    CMDVeskTelegramSetAreasRot(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSetAreasRot() override;

    unsigned short GetTelegramID() const override;
};
