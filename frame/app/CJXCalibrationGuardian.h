#pragma once

#include "common/CJXSingleton.h"
#include "frame/app/CJXCalibrationGuardianBase.h"

// The standard calibration-due warner of the process.
class CJXCalibrationGuardian : public CJXCalibrationGuardianBase,
                               public CJXSingleton<CJXCalibrationGuardian> {
public:
    CJXCalibrationGuardian();
    ~CJXCalibrationGuardian() override;
};
