// These tests run with an application object on the controls application.

#include "frame/tests/controls/ControlsFixture.h"

namespace {

QApplication* ControlsTestMakeApplication(int& argc, char** argv)
{
    return new ControlsTestApplication(argc, argv);
}

const k4test::ApplicationFactory s_controlsTestApplicationFactory(&ControlsTestMakeApplication);

} // namespace
