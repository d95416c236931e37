#pragma once

#include "common/CJXCalibrationGuardianBase.h"
#include "common/CJXSingleton.h"

// The standard calibration-due warner of the process.
class CJXCalibrationGuardian : public CJXCalibrationGuardianBase,
                               public CJXSingleton<CJXCalibrationGuardian> {
public:
    CJXCalibrationGuardian();
    ~CJXCalibrationGuardian() override;
};
