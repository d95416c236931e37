#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

// The two status words of a Brixel measurement answer as laser status,
// device status and the laser position on the detector. Keeps no state.
class CMDBrixelTelegramStatus {
public:
    CMDBrixelTelegramStatus();
    virtual ~CMDBrixelTelegramStatus();

    // The spot as the answer gave it (before linearization).
    virtual CMDCommon::ELaserPosition LaserPosition(
        double x, double y, unsigned short firstWord, unsigned short secondWord) const;
    virtual CMDStatusSet LaserStatus(unsigned short firstWord, unsigned short secondWord) const;
    // Adds the life-cycle status when it is one of device off .. device ready.
    virtual CMDStatusSet DeviceStatus(
        unsigned short firstWord, unsigned short secondWord, CMDCommon::EDeviceStatus lifeCycle) const;

private:
    void Init();
};
