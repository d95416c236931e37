// The results tests run with the shaft program's own application object.

#include "apps/shaft/shell/CSHApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* ResultsTestMakeApplication(int& argc, char** argv)
{
    return new CSHApplication(argc, argv);
}

const k4test::ApplicationFactory s_resultsTestApplicationFactory(&ResultsTestMakeApplication);

} // namespace
