// The frame tests run with an application object of their own.

#include "frame/tests/AppFixture.h"

#include "tests/support/TestSupport.h"

namespace {

QApplication* FrameTestMakeApplication(int& argc, char** argv)
{
    return new FrameTestApplication(argc, argv);
}

const k4test::ApplicationFactory s_frameTestApplicationFactory(&FrameTestMakeApplication);

} // namespace
