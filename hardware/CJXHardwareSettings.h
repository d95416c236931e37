#pragma once

#include <QString>

// The program's settings as the hardware unit reads and writes them (key
// beep, screen brightness, time zone). The framework above this library
// keeps them in the settings profile, which installs itself here while it is
// the program's profile; without one the unit keeps its defaults.
class CJXHardwareSettings {
public:
    virtual ~CJXHardwareSettings();

    virtual bool GetParam(QString key, QString& value) = 0;
    virtual bool GetParam(QString key, int& value) = 0;
    virtual bool SetParam(QString key, const QString& value) = 0;
    // The zone in half hours that a stored zone text names: every zone the
    // unit writes, also those outside the regional table. False for a text
    // that names no zone.
    virtual bool ParseStoredTimeZone(const QString& stored, int& halfHours) = 0;

    // The settings installed now, or null.
    static CJXHardwareSettings* GetInstalled();
    static void Install(CJXHardwareSettings* settings);
};
