// The frame tests run with an application object of their own.

#include "frame/tests/AppFixture.h"
#include "pclink/CPCApplicationLink.h"

#include "tests/support/TestSupport.h"

namespace {

QApplication* FrameTestMakeApplication(int& argc, char** argv)
{
    // The application object starts the PC link, as in a program.
    CPCApplicationLink::Install();
    return new FrameTestApplication(argc, argv);
}

const k4test::ApplicationFactory s_frameTestApplicationFactory(&FrameTestMakeApplication);

} // namespace
