// The tests run with the program's own application object.

#include "apps/flat/app/CFLApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* FlatTestMakeApplication(int& argc, char** argv)
{
    return new CFLApplication(argc, argv);
}

const k4test::ApplicationFactory s_flatTestApplicationFactory(&FlatTestMakeApplication);

} // namespace
