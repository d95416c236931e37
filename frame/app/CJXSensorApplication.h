#pragma once

#include "frame/app/CJXApplication.h"

// The application object with the sensor layer.
class CJXSensorApplication : public CJXApplication {
    Q_OBJECT
public:
    CJXSensorApplication(int& argc, char** argv);
    CJXSensorApplication(int& argc, char** argv, bool gui);
    ~CJXSensorApplication() override;
};
