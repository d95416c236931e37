#pragma once

#include "common/CJXKorvathenSensor.h"

#include <QString>

class CMDDeviceDescription;

// The texts under which the screens show a sensor's port and type.
class CJXSensorCommon {
public:
    virtual ~CJXSensorCommon();

    // Radio ports show as "BT ", the Brixel family under its brand name.
    static QString GetCommunicationPortName(const CMDDeviceDescription* description, bool shortName);
    static QString GetDeviceTypeName(const CMDDeviceDescription* description);
    static QString GetDeviceTypeName(CJXKorvathenSensor::ESensorType type);
};
