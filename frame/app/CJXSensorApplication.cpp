#include "frame/app/CJXSensorApplication.h"

CJXSensorApplication::CJXSensorApplication(int& argc, char** argv)
    : CJXApplication(argc, argv)
{
}

CJXSensorApplication::CJXSensorApplication(int& argc, char** argv, bool gui)
    : CJXApplication(argc, argv, gui)
{
}

CJXSensorApplication::~CJXSensorApplication() = default;
