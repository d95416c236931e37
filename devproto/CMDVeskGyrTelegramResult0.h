#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramResult0.h"

// The latest measurement in VeskGyr form: these sensors have no angle V,
// Z acceleration, vibration velocities or LED position status.
class CMDVeskGyrTelegramResult0 : public CMDVeskTelegramResult0 {
public:
    CMDVeskGyrTelegramResult0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramResult0() override;

    static CJXValueSet GetSupportedValuesSet();

    double GetAngleV() const override;
    double GetZDirAcceleration() const override;
    double GetVibRMSVelocity() const override;
    double GetVibZeroPeak() const override;
    unsigned char GetLedPositionStatus() const override;
    double GetAvgAngleV() const override;
    double GetAvgZDirAcceleration() const override;
    double GetAvgVibRMSVelocity() const override;
    double GetAvgVibZeroPeak() const override;
    unsigned char GetAvgLedPositionStatus() const override;
    void DebugResultData() const override;
};
