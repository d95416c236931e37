/*
 * Gives the DORV family's calibration text numbers: its own sensor text, and -1 because the family
 * has no laser text.
 */
#include "frame/app/CJXDORVCalibrationGuardian.h"

CJXDORVCalibrationGuardian::CJXDORVCalibrationGuardian() = default;

CJXDORVCalibrationGuardian::~CJXDORVCalibrationGuardian() = default;

int CJXDORVCalibrationGuardian::GetSensorCalibrationTextId() const
{
    return 3564;
}

int CJXDORVCalibrationGuardian::GetLaserCalibrationTextId() const
{
    return -1;
}
