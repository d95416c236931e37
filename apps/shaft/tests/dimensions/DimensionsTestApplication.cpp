// The dimensions screen's tests run with the program's own application object.

#include "apps/shaft/shell/CSHApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* DimensionsTestMakeApplication(int& argc, char** argv)
{
    return new CSHApplication(argc, argv);
}

const k4test::ApplicationFactory s_dimensionsTestApplicationFactory(&DimensionsTestMakeApplication);

} // namespace
