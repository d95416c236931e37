// The report tests run with an application object of their own: the page
// header and footer ask it for the program's name and version.

#include "reports/tests/ReportsFixture.h"

#include "tests/support/TestSupport.h"

namespace {

QApplication* ReportsTestMakeApplication(int& argc, char** argv)
{
    return new ReportsTestApplication(argc, argv);
}

const k4test::ApplicationFactory s_reportsTestApplicationFactory(&ReportsTestMakeApplication);

} // namespace
