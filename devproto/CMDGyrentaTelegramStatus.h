#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

class CMDGyrentaTelegram;

// The two status words of a Gyrenta answer as laser status, device status
// and the laser position on the detector. Keeps no state.
class CMDGyrentaTelegramStatus {
public:
    CMDGyrentaTelegramStatus();
    virtual ~CMDGyrentaTelegramStatus();

    // Spot coordinates of plane 1 (x1, y1) and plane 2 (x2, y2) after
    // linearization.
    virtual CMDCommon::ELaserPosition LaserPosition(const CMDGyrentaTelegram& telegram, double x1, double y1,
        double x2, double y2, CMDCommon::EDeviceMode mode);
    virtual CMDStatusSet LaserStatus(const CMDGyrentaTelegram& telegram);
    // Adds the life-cycle status when it is one of device off .. device ready.
    virtual CMDStatusSet DeviceStatus(const CMDGyrentaTelegram& telegram, CMDCommon::EDeviceStatus lifeCycle);
};
