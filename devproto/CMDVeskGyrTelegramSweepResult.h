/*
 * Declares the VeskGyr sweep result: a static value set, getters that give NaN or 0xFFFF for the
 * quantities these sensors lack, and its own debug dump.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramSweepResult.h"

// Sweep results in VeskGyr form: no angle V, laser angle, Z acceleration
// or distrust laser angle.
class CMDVeskGyrTelegramSweepResult : public CMDVeskTelegramSweepResult {
public:
    CMDVeskGyrTelegramSweepResult(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramSweepResult() override;

    // Static, so it can be called before any telegram exists.
    static CJXValueSet GetSupportedValuesSet();

    double GetActualAngleV() const override;
    double GetActualAngleLaser() const override;
    double GetActualZDirAcceleration() const override;
    unsigned short GetActualDistrustLaserAngle() const override;
    // The per-point getters keep the base's index parameter but ignore it.
    double GetSweepAngleV(int i) const override;
    double GetSweepAngleLaser(int i) const override;
    double GetSweepZDirAcceleration(int i) const override;
    unsigned short GetSweepDistrustLaserAngle(int i) const override;
    void DebugResultData() const override;
};
