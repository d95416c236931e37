// The device screens run with an application object of the sensor application.

#include "devscreens/tests/DevScreensFixture.h"

namespace {

QApplication* DevScreensMakeApplication(int& argc, char** argv)
{
    return new DevScreensTestApplication(argc, argv);
}

const k4test::ApplicationFactory s_devScreensApplicationFactory(&DevScreensMakeApplication);

} // namespace
