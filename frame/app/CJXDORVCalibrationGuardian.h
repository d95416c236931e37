#pragma once

#include "common/CJXSingleton.h"
#include "frame/app/CJXCalibrationGuardianBase.h"

// The calibration-due warner of the DORV sensor family: the common warner
// with the family's own texts, one per process.
class CJXDORVCalibrationGuardian : public CJXCalibrationGuardianBase,
                                   public CJXSingleton<CJXDORVCalibrationGuardian> {
public:
    CJXDORVCalibrationGuardian();
    ~CJXDORVCalibrationGuardian() override;

    int GetSensorCalibrationTextId() const override;
    // No laser text for this family.
    int GetLaserCalibrationTextId() const override;
};
