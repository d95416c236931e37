#pragma once

#include "devproto/CMDStatusSet.h"

// The position-LED byte of a Vesk result.
class CMDVeskTelegramLedStatus {
public:
    explicit CMDVeskTelegramLedStatus(unsigned char status);
    virtual ~CMDVeskTelegramLedStatus();

    CMDStatusSet GetLedStatus() const;

private:
    unsigned char m_ucStatus;
};
