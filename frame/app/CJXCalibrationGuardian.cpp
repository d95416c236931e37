/*
 * The process's singleton warner; all behaviour comes from CJXCalibrationGuardianBase.
 */
#include "frame/app/CJXCalibrationGuardian.h"

CJXCalibrationGuardian::CJXCalibrationGuardian() { }

CJXCalibrationGuardian::~CJXCalibrationGuardian() { }
