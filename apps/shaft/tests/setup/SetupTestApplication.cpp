// The setup screens tests run with the program's own application object.

#include "apps/shaft/shell/CSHApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* SetupTestMakeApplication(int& argc, char** argv)
{
    return new CSHApplication(argc, argv);
}

const k4test::ApplicationFactory s_setupTestApplicationFactory(&SetupTestMakeApplication);

} // namespace
