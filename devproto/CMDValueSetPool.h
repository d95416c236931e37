#pragma once

#include "common/CJXValueSet.h"

// Value sets shared by the telegrams and devices. Each is built on first use
// and read-only afterwards; the accessors hand out the shared set.
class CMDValueSetPool {
public:
    virtual ~CMDValueSetPool();

    // The shared set that is always empty.
    static const CJXValueSet& Empty();
    // Point x and y and the angle.
    static const CJXValueSet& XYAngle();
    // Averaged point x and y.
    static const CJXValueSet& XYAveraged();
    // Laser transmission, laser position status, laser status, device status.
    static const CJXValueSet& LaserDeviceStatus();
    // Point and averaged point, x and y.
    static const CJXValueSet& MaskAllCoordinates();
    static const CJXValueSet& MaskAllAngles();
    // The ellipse's coefficients, constant, point count and deviation.
    static const CJXValueSet& MaskAllResults();
    // Laser position status, laser status, device status.
    static const CJXValueSet& MaskAllStatuses();
};
