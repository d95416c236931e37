#include "common/CJXCalibrationGuardian.h"

CJXCalibrationGuardian::CJXCalibrationGuardian() { }

CJXCalibrationGuardian::~CJXCalibrationGuardian() { }
