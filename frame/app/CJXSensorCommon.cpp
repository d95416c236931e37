/*
 * Builds the display texts for a sensor's port and type: a null description gives an empty string,
 * "RF " and "WID " port prefixes become "BT ", and every "BRIXEL" becomes "LUMOVEX", all
 * case-sensitive.
 */
#include "frame/app/CJXSensorCommon.h"

#include "devcore/framework/CMDDeviceDescription.h"

CJXSensorCommon::~CJXSensorCommon() = default;

QString CJXSensorCommon::GetCommunicationPortName(const CMDDeviceDescription* description, bool shortName)
{
    if (!description)
        return QString();
    QString name = description->GetCommunicationPortName(shortName);
    name.replace("RF ", "BT ", Qt::CaseSensitive);
    name.replace("WID ", "BT ", Qt::CaseSensitive);
    name.replace("BRIXEL", "LUMOVEX", Qt::CaseSensitive);
    return name;
}

QString CJXSensorCommon::GetDeviceTypeName(const CMDDeviceDescription* description)
{
    if (!description)
        return QString();
    return description->GetDeviceTypeName().replace("BRIXEL", "LUMOVEX", Qt::CaseSensitive);
}

QString CJXSensorCommon::GetDeviceTypeName(CJXKorvathenSensor::ESensorType type)
{
    // Only sensor types 3 and 6 have a name here; any other type gives an empty string.
    switch (int(type)) {
    case 3:
        return "LUMOVEX";
    case 6:
        return "KW7";
    default:
        return QString();
    }
}
